#include "platform/win32/message_box.h"

#include <cstdio>
#include <mutex>

namespace {

std::mutex handler_mutex;
platform::MessageBoxHandler& Handler() {
  static platform::MessageBoxHandler handler;
  return handler;
}

int FirstButton(UINT type) {
  return (type & 0x0F) == MB_YESNO ? IDYES : IDOK;
}

}  // namespace

int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type) {
  platform::MessageBoxCall call{owner, text ? text : "", caption ? caption : "", type};
  platform::MessageBoxHandler handler;
  {
    std::lock_guard lock(handler_mutex);
    handler = Handler();
  }
  if (handler) return handler(call);
  std::fprintf(stderr, "[%s] %s\n", call.caption.c_str(), call.text.c_str());
  return FirstButton(type);
}

namespace platform {

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
  std::lock_guard lock(handler_mutex);
  std::swap(Handler(), handler);
  return handler;
}

}  // namespace platform
