// For tests: a thread with a message loop of its own, as another window of the browser runs on,
// that runs tasks handed to it inside that loop.
#pragma once

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>

#include "platform/win32/windows.h"

namespace platform {

class PumpingThread {
 public:
  // The thread message that carries a task; other messages of the test start above it.
  static constexpr UINT kRunTask = WM_USER + 1;

  PumpingThread() : thread_([this] { Loop(); }) { id_ = ready_.get_future().get(); }
  ~PumpingThread() {
    PostThreadMessageA(id_, WM_QUIT, 0, 0);
    thread_.join();
  }
  PumpingThread(const PumpingThread&) = delete;
  PumpingThread& operator=(const PumpingThread&) = delete;

  DWORD id() const { return id_; }

  // Runs `task` on the thread and waits for it, pumping this thread's messages meanwhile so
  // that the task may send to windows of this thread.
  template <typename Task>
  auto Run(Task task) -> decltype(task()) {
    using Result = decltype(task());
    auto packaged = std::make_shared<std::packaged_task<Result()>>(std::move(task));
    auto future = packaged->get_future();
    auto* call = new std::function<void()>([packaged] { (*packaged)(); });
    PostThreadMessageA(id_, kRunTask, 0, reinterpret_cast<LPARAM>(call));
    while (future.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
      PumpMessages();
    return future.get();
  }

 private:
  void Loop() {
    MSG msg;
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);  // makes the queue
    ready_.set_value(GetCurrentThreadId());
    while (GetMessageA(&msg, nullptr, 0, 0)) {
      if (!msg.hwnd && msg.message == kRunTask) {
        std::unique_ptr<std::function<void()>> call(
            reinterpret_cast<std::function<void()>*>(msg.lParam));
        (*call)();
      } else {
        DispatchMessageA(&msg);
      }
    }
  }

  std::promise<DWORD> ready_;
  DWORD id_ = 0;
  std::thread thread_;
};

}  // namespace platform
