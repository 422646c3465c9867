#include "platform/win32/modal_windows.h"

#include <mutex>

namespace {

std::mutex handler_mutex;
platform::ModalWindowHandler& Handler() {
  static platform::ModalWindowHandler handler;
  return handler;
}

}  // namespace

namespace platform {

ModalWindowHandler SetModalWindowHandler(ModalWindowHandler handler) {
  std::lock_guard lock(handler_mutex);
  std::swap(Handler(), handler);
  return handler;
}

int RunModalWindow(HWND window) {
  ModalWindowHandler handler;
  {
    std::lock_guard lock(handler_mutex);
    handler = Handler();
  }
  return handler ? handler(window) : 2;
}

}  // namespace platform
