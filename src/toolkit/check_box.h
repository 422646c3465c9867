// Check boxes: a click toggles Checked, then fires OnClick. Setting Checked from code fires
// OnClick too when it changes the state, as the form library does.
#pragma once

#include <string>

#include "toolkit/win_control.h"

namespace toolkit {

class TCheckBox : public TWinControl {
 public:
  explicit TCheckBox(TComponent* owner);

  // Bytes in the system code page.
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption) { caption_ = caption; }
  bool Checked() const { return checked_; }
  void SetChecked(bool checked);

  void Click() override;
  // Space clicks it.
  void KeyDown(WORD& key, TShiftState shift) override;

 protected:
  // The box (with a tick when checked) and the caption beside it.
  void Paint(platform::DeviceContext& context) override;

 private:
  std::string caption_;
  bool checked_ = false;
};

}  // namespace toolkit
