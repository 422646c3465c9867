// The host's answer to the product's message boxes: each box is printed to the console's output
// as "[message box] CAPTION: TEXT" (UTF-8) and answered with its first button, as a person who
// always takes the default would.
#pragma once

#include <ostream>
#include <string>

#include "platform/win32/message_box.h"
#include "platform/win32/modal_windows.h"

namespace host {

// The button that comes first in a box of this type (MB_YESNO: IDYES, MB_RETRYCANCEL: IDRETRY).
int FirstButton(UINT type);

// A dialog's title as UTF-8, or, for one without, the name its form gives itself.
std::string DialogName(HWND window);

// Installs the printing handler for its lifetime and puts the previous handler back after,
// so that the handler never outlives the stream it writes to.
class ConsoleMessageBoxes {
 public:
  explicit ConsoleMessageBoxes(std::ostream& out);
  ~ConsoleMessageBoxes();
  ConsoleMessageBoxes(const ConsoleMessageBoxes&) = delete;
  ConsoleMessageBoxes& operator=(const ConsoleMessageBoxes&) = delete;

 private:
  platform::MessageBoxHandler previous_;
};

// The same for dialogs shown modally: each is printed as "[dialog] TITLE" (the name its form
// gives itself when it has no title) and closed with Cancel, as a person who looks and leaves
// would.
class ConsoleModalWindows {
 public:
  explicit ConsoleModalWindows(std::ostream& out);
  ~ConsoleModalWindows();
  ConsoleModalWindows(const ConsoleModalWindows&) = delete;
  ConsoleModalWindows& operator=(const ConsoleModalWindows&) = delete;

 private:
  platform::ModalWindowHandler previous_;
};

// While it lives, the boxes and dialogs shown on this thread are printed to `out` instead of the
// handlers' own stream: the output of one browser window when several run at once.
class ThreadOutput {
 public:
  explicit ThreadOutput(std::ostream& out);
  ~ThreadOutput();
  ThreadOutput(const ThreadOutput&) = delete;
  ThreadOutput& operator=(const ThreadOutput&) = delete;

 private:
  std::ostream* previous_;
};

}  // namespace host
