// Page conversion that the user asked for, from the toolbar, its menus or a hot key: one at a
// time in the whole process (ConversionBusy), and while it runs the browser is on the list of
// browsers converted by hand, which keeps the helper's automatic conversion away from it.
#pragma once

#include "engine/types.h"
#include "platform/browser/web_browser.h"

namespace browser {

// Sets ConversionBusy unless it is set: one test and set, so that two windows on two threads
// cannot both start. False when another conversion by hand runs.
bool TakeConversionBusy();

// Puts the browser (when given) on the hand-converted list, and on every way out takes it off
// again (one entry).
class HandConvertedScope {
 public:
  explicit HandConvertedScope(const void* browser);
  ~HandConvertedScope();
  HandConvertedScope(const HandConvertedScope&) = delete;
  HandConvertedScope& operator=(const HandConvertedScope&) = delete;

 private:
  const void* browser_;
};

// Once ConversionBusy is taken: the browser (when given) on the hand-converted list as above,
// and ConversionBusy cleared on every way out.
class ConversionBusyScope {
 public:
  explicit ConversionBusyScope(const void* hand_converted) : listed_(hand_converted) {}
  ~ConversionBusyScope();
  ConversionBusyScope(const ConversionBusyScope&) = delete;
  ConversionBusyScope& operator=(const ConversionBusyScope&) = delete;

 private:
  HandConvertedScope listed_;
};

// The page and all its frames, converted as the user asked, unless another conversion by hand
// runs: then nothing is done and the answer is false. Checks no code page. Drops the
// conversion's failures, as ConvertPageWithFrames does.
bool ConvertPageByHand(IWebBrowser2* browser, engine::TConvDirection direction);

}  // namespace browser
