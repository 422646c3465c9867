// The seven hot keys: a key pressed in the page (as the helper's connections report it)
// converts the page or the clipboard or zooms the page of the window's top-level browser.
#include "browser/browser_helper.h"
#include "browser/clipboard_conversion.h"
#include "browser/com_check.h"
#include "browser/hand_conversion.h"
#include "browser/page_zoom.h"
#include "browser/shared_state.h"

namespace browser {
namespace {

using platform::ComPtr;

constexpr std::uint16_t kShift = 0x2000;
constexpr std::uint16_t kCtrl = 0x4000;
constexpr std::uint16_t kAlt = 0x8000;

bool Down(HRESULT (IHTMLEventObj::*read)(VARIANT_BOOL*), IHTMLEventObj& event) {
  VARIANT_BOOL down = VARIANT_FALSE;
  OleCheck((event.*read)(&down));
  return down != VARIANT_FALSE;
}

}  // namespace

void TIEBrowserHelper::HandleDocumentKeyDown(IHTMLEventObj* event) {
  std::uint16_t modifiers = 0;
  if (Down(&IHTMLEventObj::get_altKey, *event)) modifiers |= kAlt;
  if (Down(&IHTMLEventObj::get_ctrlKey, *event)) modifiers |= kCtrl;
  if (Down(&IHTMLEventObj::get_shiftKey, *event)) modifiers |= kShift;
  LONG code = 0;
  OleCheck(event->get_keyCode(&code));
  const auto key = static_cast<std::uint16_t>(code & 0xFFFF);
  // A key code beyond one byte is no shortcut, and matches nothing: an entry of 0 has no key.
  if ((key & 0xFF00) != 0) return;
  const auto shortcut = static_cast<std::uint16_t>(key | modifiers);
  const ComPtr<IWebBrowser2> top = TopBrowser;
  const HotKeyTable table = SharedState::Get().Snapshot().hot_keys;
  for (std::size_t entry = 0; entry < table.size(); ++entry) {
    if (table[entry] == 0 || table[entry] != shortcut) continue;
    switch (entry) {
      case 0:
      case 1:
        // While a page conversion by hand runs anywhere in the process, nothing at all is done.
        if (!ConvertPageByHand(top.Get(),
                               entry == 0 ? engine::cdToTraditional : engine::cdToSimplified))
          return;
        break;
      case 2:
        ConvertClipboard(engine::cdToTraditional);
        break;
      case 3:
        ConvertClipboard(engine::cdToSimplified);
        break;
      case 4:
        StepZoom(top.Get(), true);
        break;
      case 5:
        StepZoom(top.Get(), false);
        break;
      default:
        SetZoom(top.Get(), 100);
    }
  }
}

}  // namespace browser
