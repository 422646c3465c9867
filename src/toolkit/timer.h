// Timers on the platform's clock (SetTimer on a window of their own). A timer runs while it is
// Enabled with an Interval above 0; each period that passes fires OnTimer once when the
// thread that made it pumps its messages. Changing Enabled or Interval starts the period anew.
// An exception from OnTimer is shown as the standard error box.
#pragma once

#include "platform/win32/windows.h"
#include "toolkit/component.h"

namespace toolkit {

class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* owner);
  ~TTimer() override;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Milliseconds.
  UINT Interval() const { return interval_; }
  void SetInterval(UINT interval);
  // Whether the platform timer is running now.
  bool Running() const { return running_; }

  TNotifyEvent OnTimer;

 private:
  void UpdateTimer();
  void Fire();

  bool enabled_ = true;
  UINT interval_ = 1000;
  bool running_ = false;
  HWND window_ = nullptr;
};

}  // namespace toolkit
