/*
 * Each change of state passes through UpdateTimer, which stops a running timer before deciding
 * whether to start one. The window is made at the first start and kept for later ones; its handler
 * turns WM_TIMER into Fire, which calls OnTimer.
 */
#include "toolkit/timer.h"

#include "toolkit/event_dispatch.h"

namespace toolkit {

namespace {

constexpr UINT_PTR kTimerId = 1;

}  // namespace

TTimer::TTimer(TComponent* owner) : TComponent(owner) {
  UpdateTimer();
}

TTimer::~TTimer() {
  if (!window_) return;
  // The handler captures this, so it comes off before DestroyWindow, which sends messages of its
  // own.
  platform::SetWindowHandler(window_, {});
  DestroyWindow(window_);
}

void TTimer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  UpdateTimer();
}

void TTimer::SetInterval(UINT interval) {
  if (interval == interval_) return;
  interval_ = interval;
  UpdateTimer();
}

void TTimer::UpdateTimer() {
  if (running_) {
    KillTimer(window_, kTimerId);
    running_ = false;
  }
  if (!enabled_ || interval_ == 0) return;
  if (!window_) {
    // A hidden window of the calling thread receives the WM_TIMER messages.
    platform::WindowParams params;
    params.class_name = "TTimer";
    params.handler = [this](HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
      if (message != WM_TIMER) return DefWindowProcA(window, message, wparam, lparam);
      Fire();
      return LRESULT{0};
    };
    window_ = platform::CreateWindow(params);
  }
  running_ = window_ && SetTimer(window_, kTimerId, interval_, nullptr) != 0;
}

void TTimer::Fire() {
  // KillTimer leaves WM_TIMER messages already posted in the queue; one arriving after a stop ends
  // here.
  if (!running_) return;
  // A copy: the handler may free the timer.
  const TNotifyEvent handler = OnTimer;
  FireEvent(handler, this);
}

}  // namespace toolkit
