/*
 * Reads and writes the browser properties and the document character set that the helper works
 * with. Property access goes through GetBrowserProperty and PutBrowserProperty, which throw on a
 * null browser or a failing call. The document character set is reached through HtmlDocument, and
 * there a null browser or a missing document means nothing to do. PropertyText turns whatever type
 * a property came back as into text.
 */
#include "browser/browser_properties.h"

#include "browser/com_check.h"
#include "browser/frames.h"
#include "browser/ids.h"
#include "platform/browser/html_document.h"
#include "platform/com/bstr.h"

namespace browser {
namespace {

using engine::WideString;
using platform::Bstr;
using platform::ComPtr;
using platform::Variant;

WideString AsciiWide(const std::string& text) {
  // Widens char by char, which is right for ASCII only; the number texts passed in are ASCII.
  return WideString(text.begin(), text.end());
}

// The text of a property value; non-string values as their plain decimal or truth value.
WideString PropertyText(const VARIANT& value) {
  switch (value.vt) {
    case VT_BSTR:
      return WideString(platform::BstrView(value.bstrVal));
    case VT_I2:
      return AsciiWide(std::to_string(value.iVal));
    case VT_I4:
      return AsciiWide(std::to_string(value.lVal));
    case VT_UI1:
      return AsciiWide(std::to_string(value.bVal));
    case VT_R8:
      // std::to_string prints six decimals, so 1.5 becomes "1.500000".
      return AsciiWide(std::to_string(value.dblVal));
    case VT_BOOL:
      return value.boolVal ? u"True" : u"False";
    default:
      // An unlisted type gives "?" so that it stays apart from an empty value; a null object
      // reference counts as empty.
      return HoldsNothing(value) ? WideString() : u"?";
  }
}

}  // namespace

ComPtr<IHTMLDocument2> HtmlDocument(IWebBrowser2& browser) {
  ComPtr<IDispatch> dispatch;
  OleCheck(browser.get_Document(dispatch.Put()));
  ComPtr<IHTMLDocument2> document;
  if (dispatch && FAILED(dispatch.As(&document))) document.Reset();
  return document;
}

std::u16string HelperPropertyName() {
  return platform::WideStringFromGUID(kHelperClsid);
}

bool HoldsNothing(const VARIANT& value) {
  switch (value.vt) {
    case VT_EMPTY:
    case VT_NULL:
      return true;
    case VT_DISPATCH:
      return value.pdispVal == nullptr;
    case VT_UNKNOWN:
      return value.punkVal == nullptr;
    default:
      return false;
  }
}

Variant GetBrowserProperty(IWebBrowser2* browser, std::u16string_view name) {
  if (!browser) throw ComError(E_POINTER);
  Bstr key(name);
  Variant value;
  OleCheck(browser->GetProperty(key.Get(), value.Put()));
  Variant direct;
  // Follows a by-reference value and makes a copy, so the result stays valid when `value` is freed
  // on return.
  OleCheck(VariantCopyInd(direct.Put(), value.get()));
  return direct;
}

void PutBrowserProperty(IWebBrowser2* browser, std::u16string_view name, const VARIANT& value) {
  if (!browser) throw ComError(E_POINTER);
  Bstr key(name);
  OleCheck(browser->PutProperty(key.Get(), value));
}

WideString ReadOrigCharset(IWebBrowser2* browser) {
  return PropertyText(*GetBrowserProperty(browser, kOrigCharsetProperty));
}

void WriteOrigCharset(IWebBrowser2* browser, std::u16string_view charset) {
  const Variant value = Variant::Adopt(platform::VariantBstr(charset));
  PutBrowserProperty(browser, kOrigCharsetProperty, *value);
}

WideString ReadDocumentCharset(IWebBrowser2* browser) {
  if (!browser) return {};
  try {
    const ComPtr<IHTMLDocument2> document = HtmlDocument(*browser);
    if (!document) return {};
    Bstr charset;
    OleCheck(document->get_charset(charset.Put()));
    return WideString(charset.view());
  } catch (const std::exception&) {
    // A failed read looks like an unknown character set; HandleBeforeNavigate2 then finds it
    // different from a recorded one and still tries to restore that.
    return {};
  }
}

void WriteDocumentCharset(IWebBrowser2* browser, std::u16string_view charset) {
  if (!browser) return;
  const ComPtr<IHTMLDocument2> document = HtmlDocument(*browser);
  if (!document) return;
  Bstr text(charset);
  OleCheck(document->put_charset(text.Get()));
}

void PutHelperProperty(IWebBrowser2* browser, IDispatch* helper) {
  const Variant value = Variant::Adopt(platform::VariantDispatch(helper));
  PutBrowserProperty(browser, HelperPropertyName(), *value);
}

void PublishHelper(IWebBrowser2* browser, IDispatch* helper) noexcept {
  if (!browser) return;
  try {
    PutHelperProperty(browser, helper);
    // The browser itself has been served by now, so a failure among the frames leaves it
    // published.
    const int count = GetFrameCount(browser);
    for (int i = 0; i < count; ++i)
      if (const ComPtr<IWebBrowser2> frame = GetFrameBrowser(browser, i))
        PutHelperProperty(frame.Get(), helper);
  } catch (const std::exception&) {
    // The frames left are not published; the helper is found on the top browser then.
  }
}

bool SameTextIgnoringCase(std::u16string_view a, std::u16string_view b) {
  // Only A to Z fold: 'B' (66) becomes 98, which is 'b'. Other letters must match exactly,
  // whatever the locale.
  const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? c + 32 : c; };
  // Equal lengths also keep b[i] within range below.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

}  // namespace browser
