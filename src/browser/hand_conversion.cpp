/*
 * Runs one conversion at a time under a process-wide flag, which a scope object clears on return
 * or throw.
 */
#include "browser/hand_conversion.h"

#include "browser/page_conversion.h"
#include "browser/shared_state.h"

namespace browser {

bool TakeConversionBusy() {
  return !SharedState::Get().conversion_busy.exchange(true);
}

HandConvertedScope::HandConvertedScope(const void* browser) : browser_(browser) {
  if (browser_) SharedState::Get().AddHandConverted(browser_);
}

HandConvertedScope::~HandConvertedScope() {
  if (browser_) SharedState::Get().RemoveHandConverted(browser_);
}

ConversionBusyScope::~ConversionBusyScope() {
  // This body runs before listed_ is destroyed, so the flag is clear before the browser leaves the
  // list.
  SharedState::Get().conversion_busy = false;
}

bool ConvertPageByHand(IWebBrowser2* browser, engine::TConvDirection direction) {
  if (!TakeConversionBusy()) return false;
  // Built only once the flag is taken: otherwise its destructor would clear the flag of another
  // running conversion.
  const ConversionBusyScope busy(browser);
  ConvertPageWithFrames(browser, direction, true, false);
  return true;
}

}  // namespace browser
