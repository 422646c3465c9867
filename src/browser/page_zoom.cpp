#include "browser/page_zoom.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "browser/browser_properties.h"
#include "browser/com_check.h"
#include "browser/frames.h"
#include "browser/shared_state.h"
#include "browser/url_mask.h"
#include "platform/browser/html_document.h"
#include "platform/com/variant.h"

namespace browser {
namespace {

using platform::ComPtr;

constexpr std::int64_t kNormalZoom = 100;
constexpr std::int64_t kMinStepZoom = 10;

template <typename T>
void NeedObject(const ComPtr<T>& object) {
  if (!object) throw ComError(E_POINTER);
}

// The inline style of the body of the browser's document; throws at the first part missing.
ComPtr<IHTMLStyle3> BodyStyle(IWebBrowser2& browser) {
  ComPtr<IDispatch> dispatch;
  OleCheck(browser.get_Document(dispatch.Put()));
  NeedObject(dispatch);
  ComPtr<IHTMLDocument2> document;
  OleCheck(dispatch.As(&document));
  ComPtr<IHTMLElement> body;
  OleCheck(document->get_body(body.Put()));
  NeedObject(body);
  ComPtr<IHTMLStyle> style;
  OleCheck(body->get_style(style.Put()));
  NeedObject(style);
  ComPtr<IHTMLStyle3> zoom_style;
  OleCheck(style.As(&zoom_style));
  NeedObject(zoom_style);
  return zoom_style;
}

template <typename Number>
std::u16string NumberText(Number value) {
  char digits[64];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  return std::u16string(digits, end);
}

// The zoom as text, the empty text read as "100%". A value without a text form throws.
std::u16string ZoomText(IHTMLStyle3& style) {
  platform::Variant read;
  OleCheck(style.get_zoom(read.Put()));
  platform::Variant value;
  OleCheck(VariantCopyInd(value.Put(), read.get()));
  std::u16string text;
  switch (value->vt) {
    case VT_EMPTY:
      break;
    case VT_BSTR:
      text = platform::BstrView(value->bstrVal);
      break;
    case VT_I2:
      text = NumberText(value->iVal);
      break;
    case VT_I4:
      text = NumberText(value->lVal);
      break;
    case VT_UI1:
      text = NumberText(value->bVal);
      break;
    case VT_R4:
      text = NumberText(value->fltVal);
      break;
    case VT_R8:
      text = NumberText(value->dblVal);
      break;
    default:
      throw ComError(DISP_E_TYPEMISMATCH);
  }
  return text.empty() ? u"100%" : text;
}

// The text without its last character, read as a whole decimal number (an optional sign, then
// digits). A number beyond 64 bits saturates instead of wrapping. False when it is no number.
bool ReadPercent(std::u16string_view text, std::int64_t& percent) {
  text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text[0] == u'+' || text[0] == u'-')) {
    negative = text[0] == u'-';
    text.remove_prefix(1);
  }
  if (text.empty()) return false;
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  std::int64_t n = 0;
  for (const char16_t c : text) {
    if (c < u'0' || c > u'9') return false;
    const int digit = c - u'0';
    n = n > (kMax - digit) / 10 ? kMax : n * 10 + digit;
  }
  percent = negative ? -n : n;
  return true;
}

std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<std::int64_t>::max()
               : std::numeric_limits<std::int64_t>::min();
}

std::u16string PercentText(std::int64_t percent) {
  return NumberText(percent) + u"%";
}

void WriteZoom(IHTMLStyle3& style, const std::u16string& text) {
  platform::Variant value = platform::Variant::Adopt(platform::VariantBstr(text));
  if (!value->bstrVal) throw ComError(E_OUTOFMEMORY);
  OleCheck(style.put_zoom(*value));
}

// The URL as the patterns see it: a local path as a file URL, a bare host with its "/", lower
// case.
std::string MatchedUrl(std::string url) {
  if (url.find(":\\") != std::string::npos) {
    url = SlashesForward(url);
    url = LowerAnsi(url.substr(0, 7)) == "file://" ? "file:///" + url.substr(7) : "file:///" + url;
  } else if (const std::size_t last = url.rfind('/');
             last != std::string::npos && last > 0 && url[last - 1] == '/') {
    url += '/';
  }
  return LowerAnsi(url);
}

}  // namespace

std::int64_t StepZoom(IWebBrowser2* browser, bool zoom_in) {
  std::int64_t result = kNormalZoom;
  if (!browser) return result;
  try {
    ComPtr<IHTMLStyle3> style = BodyStyle(*browser);
    std::int64_t n = 0;
    if (!ReadPercent(ZoomText(*style), n)) return result;
    const std::int64_t step = SharedState::Get().Snapshot().zoom_increment;
    n = SaturatingAdd(n, zoom_in ? step : -step);
    result = std::max(n, kMinStepZoom);
    WriteZoom(*style, PercentText(result));
  } catch (const std::exception&) {
    // A page that cannot be zoomed keeps its zoom; the answer says what was tried.
  }
  return result;
}

void SetZoom(IWebBrowser2* browser, std::int64_t percent) {
  if (!browser) return;
  try {
    ComPtr<IWebBrowser2> top = GetTopLevelBrowser(browser);
    if (!top) return;
    ComPtr<IHTMLStyle3> style = BodyStyle(*top);
    const std::u16string target = PercentText(percent);
    if (!SameTextIgnoringCase(ZoomText(*style), target)) WriteZoom(*style, target);
  } catch (const std::exception&) {
    // The page keeps its zoom.
  }
}

void ApplyAutoZoom(IWebBrowser2* browser, const std::string& url, InvalidPatterns invalid) {
  if (!browser) return;
  const std::string matched = MatchedUrl(url);
  // A copy, so that a dialog on another thread may rebuild the list meanwhile.
  const Settings settings = SharedState::Get().Snapshot();
  std::int64_t zoom = settings.auto_zoom_default;
  // Searched from the end: of two matching patterns, the one entered later wins.
  for (auto entry = settings.auto_zoom_list.rbegin(); entry != settings.auto_zoom_list.rend();
       ++entry) {
    bool matches = false;
    try {
      matches = MatchesMask(LowerAnsi(entry->pattern), matched);
    } catch (const InvalidMask&) {
      if (invalid == InvalidPatterns::kThrow) throw;
    }
    if (matches) {
      zoom = entry->zoom;
      break;
    }
  }
  SetZoom(browser, zoom);
}

}  // namespace browser
