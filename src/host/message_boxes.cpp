#include "host/message_boxes.h"

#include <mutex>

#include "host/console_text.h"
#include "platform/win32/automation.h"
#include "platform/win32/code_pages.h"
#include "platform/win32/windows.h"

namespace host {
namespace {

// The Windows answers of the buttons that the platform does not name.
constexpr int kIdAbort = 3;
constexpr int kIdRetry = 4;

// The box's text is in the system code page; bytes that the platform cannot convert are shown
// as they are rather than dropping the box.
std::string ToConsole(const std::string& text) {
  return CodePageToUtf8(CP_ACP, text).value_or(text);
}

}  // namespace

std::string DialogName(HWND window) {
  char title[512] = {};
  GetWindowTextA(window, title, sizeof title);
  if (title[0]) return ToConsole(title);
  platform::AutomationRequest request;
  SendMessageA(window, WM_AUTOMATION, 0, reinterpret_cast<LPARAM>(&request));
  for (const platform::AutomationElement& element : request.elements)
    if (element.kind == "form") return element.name;
  return "";
}

namespace {

thread_local std::ostream* thread_output = nullptr;

// The thread's own output, else `out`, for one line at a time: windows on several threads may
// show boxes at once.
void PrintLine(std::ostream& out, const std::string& line) {
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  (thread_output ? *thread_output : out) << line << '\n' << std::flush;
}

}  // namespace

ThreadOutput::ThreadOutput(std::ostream& out) : previous_(thread_output) {
  thread_output = &out;
}

ThreadOutput::~ThreadOutput() {
  thread_output = previous_;
}

int FirstButton(UINT type) {
  switch (type & 0x0F) {
    case 2:  // MB_ABORTRETRYIGNORE
      return kIdAbort;
    case 3:  // MB_YESNOCANCEL
    case MB_YESNO:
      return IDYES;
    case 5:  // MB_RETRYCANCEL
      return kIdRetry;
    case 6:  // MB_CANCELTRYCONTINUE
      return IDCANCEL;
    default:  // MB_OK, MB_OKCANCEL
      return IDOK;
  }
}

ConsoleMessageBoxes::ConsoleMessageBoxes(std::ostream& out)
    : previous_(platform::SetMessageBoxHandler([&out](const platform::MessageBoxCall& call) {
        PrintLine(out, "[message box] " + ToConsole(call.caption) + ": " + ToConsole(call.text));
        return FirstButton(call.type);
      })) {}

ConsoleMessageBoxes::~ConsoleMessageBoxes() {
  platform::SetMessageBoxHandler(previous_);
}

ConsoleModalWindows::ConsoleModalWindows(std::ostream& out)
    : previous_(platform::SetModalWindowHandler([&out](HWND window) {
        PrintLine(out, "[dialog] " + DialogName(window));
        return IDCANCEL;
      })) {}

ConsoleModalWindows::~ConsoleModalWindows() {
  platform::SetModalWindowHandler(previous_);
}

}  // namespace host
