#include "host/message_boxes.h"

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

// A dialog's title, or, for one without, the name its form gives itself.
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

}  // namespace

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
        out << "[message box] " << ToConsole(call.caption) << ": " << ToConsole(call.text) << '\n'
            << std::flush;
        return FirstButton(call.type);
      })) {}

ConsoleMessageBoxes::~ConsoleMessageBoxes() {
  platform::SetMessageBoxHandler(previous_);
}

ConsoleModalWindows::ConsoleModalWindows(std::ostream& out)
    : previous_(platform::SetModalWindowHandler([&out](HWND window) {
        out << "[dialog] " << DialogName(window) << '\n' << std::flush;
        return IDCANCEL;
      })) {}

ConsoleModalWindows::~ConsoleModalWindows() {
  platform::SetModalWindowHandler(previous_);
}

}  // namespace host
