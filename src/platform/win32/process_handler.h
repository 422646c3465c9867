// A handler that the host or a test installs for the whole process (message boxes, modal
// windows, colour boxes, text metrics): read and replaced under its own lock, and called by
// whoever read it with no lock held, so that a handler may show another box meanwhile.
#pragma once

#include <mutex>
#include <utility>

namespace platform {

template <typename Handler>
class ProcessHandler {
 public:
  Handler Get() const {
    std::lock_guard lock(mutex_);
    return handler_;
  }
  // Installs `handler` and returns the one it replaces.
  Handler Exchange(Handler handler) {
    std::lock_guard lock(mutex_);
    std::swap(handler_, handler);
    return handler;
  }

 private:
  mutable std::mutex mutex_;
  Handler handler_;
};

}  // namespace platform
