// Single-line edit boxes. Text is bytes in the system code page.
#pragma once

#include <string>

#include "toolkit/win_control.h"

namespace toolkit {

class TEdit : public TWinControl {
 public:
  explicit TEdit(TComponent* owner);

  const std::string& Text() const { return text_; }
  // Fires OnChange when the text changes; cut to MaxLength bytes when that is above 0.
  void SetText(const std::string& text);
  int MaxLength() const { return max_length_; }
  void SetMaxLength(int length) { max_length_ = length; }
  bool ReadOnly() const { return read_only_; }
  void SetReadOnly(bool read_only) { read_only_ = read_only; }

  TNotifyEvent OnChange;

 protected:
  // White box, sunken frame, the text.
  void Paint(platform::DeviceContext& context) override;

 private:
  std::string text_;
  int max_length_ = 0;
  bool read_only_ = false;
};

}  // namespace toolkit
