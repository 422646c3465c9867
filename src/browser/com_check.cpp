/*
 * Turns failing results of the browser's document calls into exceptions, and wraps the reads and
 * writes that page walks repeat. The HRESULT of each document call here goes through OleCheck,
 * which throws ComError; a call that succeeds but yields no object is thrown as well, so a
 * returned pointer can be used untested. Collections come from the document, CollectionItem takes
 * typed members out of them, and the attribute functions work on one element at a time.
 */
#include "browser/com_check.h"

#include <string>

#include "platform/com/bstr.h"
#include "platform/com/variant.h"
#include "platform/win32/error_text.h"

namespace browser {
namespace {

std::string Describe(HRESULT code) {
  const std::string text = platform::HresultText(code);
  return "A call to the browser failed" + (text.empty() ? "" : ": " + text);
}

}  // namespace

ComError::ComError(HRESULT code, const char* file, int line)
    : std::runtime_error(Describe(code)), code_(code), file_(file), line_(line) {}

void OleCheck(HRESULT hr, const char* file, int line) {
  // FAILED looks at the sign bit alone, so S_FALSE passes just as S_OK does. Helpers here call
  // this with the default place, so the error names the helper's line and not its caller's.
  if (FAILED(hr)) throw ComError(hr, file, line);
}

namespace {

// An integer variant: it holds nothing to free, so it needs no owner.
VARIANT IntegerVariant(LONG value) {
  VARIANT v{};
  v.vt = VT_I4;
  v.lVal = value;
  return v;
}

}  // namespace

template <typename T>
platform::ComPtr<T> CollectionItem(IHTMLElementCollection& collection, LONG position) {
  platform::ComPtr<IDispatch> member;
  OleCheck(collection.item(IntegerVariant(position), IntegerVariant(0), member.Put()));
  // The call may succeed and still give no member, so the pointer is tested before As is asked for
  // T.
  if (!member) throw ComError(E_NOINTERFACE);
  platform::ComPtr<T> typed;
  OleCheck(member.As(&typed));
  return typed;
}

namespace {

platform::ComPtr<IHTMLElementCollection> Present(platform::ComPtr<IHTMLElementCollection> c) {
  if (!c) throw ComError(E_POINTER);
  return c;
}

}  // namespace

platform::ComPtr<IHTMLElementCollection> AllElements(IHTMLDocument2& document) {
  platform::ComPtr<IHTMLElementCollection> all;
  OleCheck(document.get_all(all.Put()));
  return Present(std::move(all));
}

platform::ComPtr<IHTMLElementCollection> Links(IHTMLDocument2& document) {
  platform::ComPtr<IHTMLElementCollection> links;
  OleCheck(document.get_links(links.Put()));
  return Present(std::move(links));
}

platform::ComPtr<IHTMLElementCollection> ElementsByTag(IHTMLDocument2& document,
                                                       std::u16string_view tag) {
  platform::ComPtr<IHTMLDocument3> document3;
  // getElementsByTagName belongs to IHTMLDocument3, so a document without that interface fails
  // here, before any search.
  OleCheck(platform::ComPtr<IHTMLDocument2>(&document).As(&document3));
  platform::Bstr name(tag);
  platform::ComPtr<IHTMLElementCollection> elements;
  OleCheck(document3->getElementsByTagName(name.Get(), elements.Put()));
  return Present(std::move(elements));
}

// The template's body is visible in this source file alone. A walk over another element type needs
// its own line here, and one in the header, or it will not link.
template platform::ComPtr<IHTMLElement> CollectionItem(IHTMLElementCollection&, LONG);
template platform::ComPtr<IHTMLFontElement> CollectionItem(IHTMLElementCollection&, LONG);
template platform::ComPtr<IHTMLBaseFontElement> CollectionItem(IHTMLElementCollection&, LONG);

AttributeValue GetAttributeValue(IHTMLElement& element, std::u16string_view name) {
  const platform::Bstr bstr_name(name);
  return GetAttributeValue(element, bstr_name.Get());
}

AttributeValue GetAttributeValue(IHTMLElement& element, BSTR name) {
  platform::Variant value;
  OleCheck(element.getAttribute(name, 0, value.Put()));
  AttributeValue out;
  switch (value->vt) {
    case VT_EMPTY:
      out.kind = AttributeValue::kNoValue;
      break;
    case VT_DISPATCH:
    case VT_UNKNOWN:
      // The object pointers share one place in the variant's union, so punkVal serves for
      // VT_DISPATCH too.
      out.kind = value->punkVal ? AttributeValue::kNull : AttributeValue::kNoValue;
      break;
    case VT_BSTR:
      out.kind = AttributeValue::kText;
      out.text = engine::WideString(platform::BstrView(value->bstrVal));
      break;
    default:
      out.kind = AttributeValue::kNull;
      break;
  }
  return out;
}

void SetAttributeText(IHTMLElement& element, std::u16string_view name,
                      const engine::WideString& text) {
  const platform::Bstr bstr_name(name);
  SetAttributeText(element, bstr_name.Get(), text);
}

void SetAttributeText(IHTMLElement& element, BSTR name, const engine::WideString& text) {
  platform::Variant value = platform::Variant::Adopt(platform::VariantBstr(text));
  OleCheck(element.setAttribute(name, *value, 0));
}

}  // namespace browser
