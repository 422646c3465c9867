/*
 * Answers a message box without showing one: the call is packed into a record for the installed
 * handler, or printed to standard error when there is none.
 */
#include "platform/win32/message_box.h"

#include <cstdio>
#include <utility>

#include "platform/win32/process_handler.h"

namespace {

platform::ProcessHandler<platform::MessageBoxHandler>& Handler() {
  static platform::ProcessHandler<platform::MessageBoxHandler> handler;
  return handler;
}

int FirstButton(UINT type) {
  // The low four bits hold the button set: MB_YESNO | MB_ICONQUESTION is 0x24, masked to 4, so the
  // answer is IDYES.
  return (type & 0x0F) == MB_YESNO ? IDYES : IDOK;
}

}  // namespace

int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type) {
  platform::MessageBoxCall call{owner, text ? text : "", caption ? caption : "", type};
  const platform::MessageBoxHandler handler = Handler().Get();
  if (handler) return handler(call);
  std::fprintf(stderr, "[%s] %s\n", call.caption.c_str(), call.text.c_str());
  return FirstButton(type);
}

namespace platform {

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
  return Handler().Exchange(std::move(handler));
}

}  // namespace platform
