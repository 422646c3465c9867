// Spin edits: a whole number kept within MinValue and MaxValue (when MaxValue > MinValue;
// with both equal, as at the start, there is no limit).
#pragma once

#include "toolkit/win_control.h"

namespace toolkit {

class TSpinEdit : public TWinControl {
 public:
  explicit TSpinEdit(TComponent* owner);

  int MinValue() const { return min_value_; }
  int MaxValue() const { return max_value_; }
  // A new limit clamps the value anew.
  void SetMinValue(int value);
  void SetMaxValue(int value);
  int Value() const { return value_; }
  // Clamped into the limits; fires OnChange when the kept value changes.
  void SetValue(int value);
  int Increment() const { return increment_; }
  void SetIncrement(int increment) { increment_ = increment; }
  // The arrows: Value plus or minus Increment, clamped.
  void StepUp() { SetValue(value_ + increment_); }
  void StepDown() { SetValue(value_ - increment_); }

  TNotifyEvent OnChange;

 protected:
  // The edit box with the value and the two arrows.
  void Paint(platform::DeviceContext& context) override;

 private:
  int Clamped(int value) const;

  int min_value_ = 0;
  int max_value_ = 0;
  int value_ = 0;
  int increment_ = 1;
};

}  // namespace toolkit
