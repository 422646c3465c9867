/*
 * Carries out the toolbar's page conversions and reads the address and zoom of its page. The
 * readings go from the browser to its document and on to the property wanted: a missing browser,
 * document or body gives an empty result, while a failed COM call is thrown.
 */
#include "ui/band_commands.h"

#include <cstdio>
#include <string>

#include "browser/clipboard_conversion.h"
#include "browser/com_check.h"
#include "browser/hand_conversion.h"
#include "browser/page_conversion.h"
#include "engine/code_page_text.h"
#include "platform/browser/html_document.h"
#include "platform/browser/html_element.h"
#include "platform/browser/html_style.h"
#include "platform/com/bstr.h"
#include "platform/com/variant.h"
#include "platform/win32/windows.h"

namespace ui {
namespace {

using browser::OleCheck;
using browser::SharedState;
using platform::ComPtr;

ComPtr<IHTMLDocument2> HtmlDocumentOf(IWebBrowser2* browser) {
  ComPtr<IHTMLDocument2> document;
  if (!browser) return document;
  ComPtr<IDispatch> dispatch;
  OleCheck(browser->get_Document(dispatch.Put()));
  // A document of another kind lacks this interface, and the failed query throws.
  if (dispatch) OleCheck(dispatch.As(&document));
  return document;
}

std::string VariantText(const VARIANT& value) {
  switch (value.vt) {
    case VT_EMPTY:
    case VT_NULL:
      return "";
    case VT_BSTR:
      return engine::WideToCodePage(platform::BstrView(value.bstrVal),
                                    SharedState::Get().SystemCodePage());
    case VT_I2:
      return std::to_string(value.iVal);
    case VT_I4:
      return std::to_string(value.lVal);
    // %g keeps six significant digits and drops trailing zeros: 1.5 gives "1.5", 1234567 gives
    // "1.23457e+06".
    case VT_R8: {
      char text[32];
      std::snprintf(text, sizeof text, "%g", value.dblVal);
      return text;
    }
    default:
      throw browser::ComError(DISP_E_TYPEMISMATCH);
  }
}

}  // namespace

void ConvertPageByHand(IWebBrowser2* browser, engine::TConvDirection direction, HWND owner) {
  if (!browser::CheckChineseCodePages(owner)) return;
  browser::ConvertPageByHand(browser, direction);
}

void ConvertPageForMode(IWebBrowser2* browser, browser::TAutoConvertMode mode) {
  if (mode != browser::acToSimplified && mode != browser::acToTraditional) return;
  // Taken only after the mode check, so a mode that converts nothing never holds the flag.
  if (!browser::TakeConversionBusy()) return;
  // Frees the flag on every way out, including an exception from the conversion.
  const browser::ConversionBusyScope busy(nullptr);
  browser::ConvertPageWithFrames(
      browser, mode == browser::acToSimplified ? engine::cdToSimplified : engine::cdToTraditional,
      true, false);
  // Runs while busy still holds the flag, so a message handled here that asks for a conversion for
  // a mode is turned away.
  platform::PumpMessages();
}

std::optional<int> AutoButtonImage(browser::TAutoConvertMode mode, bool auto_zoom) {
  // Shifts the whole set: 5, 6 and 7 become 11, 12 and 13.
  const int zoomed = auto_zoom ? 6 : 0;
  switch (mode) {
    case browser::acNone:
      return 5 + zoomed;
    case browser::acToSimplified:
      return 7 + zoomed;
    case browser::acToTraditional:
      return 6 + zoomed;
  }
  return std::nullopt;
}

std::optional<std::string> DocumentUrl(IWebBrowser2* browser) {
  const ComPtr<IHTMLDocument2> document = HtmlDocumentOf(browser);
  if (!document) return std::nullopt;
  platform::Bstr url;
  OleCheck(document->get_URL(url.Put()));
  return engine::WideToCodePage(url.view(), SharedState::Get().SystemCodePage());
}

std::string BodyZoomText(IWebBrowser2* browser) {
  const ComPtr<IHTMLDocument2> document = HtmlDocumentOf(browser);
  if (!document) return "";
  ComPtr<IHTMLElement> body;
  OleCheck(document->get_body(body.Put()));
  if (!body) return "";
  ComPtr<IHTMLStyle> style;
  OleCheck(body->get_style(style.Put()));
  // The call can succeed and still hand back no style, which would leave nothing to query below.
  if (!style) throw browser::ComError(E_NOINTERFACE);
  ComPtr<IHTMLStyle3> style3;
  OleCheck(style.As(&style3));
  platform::Variant zoom;
  OleCheck(style3->get_zoom(zoom.Put()));
  return VariantText(*zoom);
}

}  // namespace ui
