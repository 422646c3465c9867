// Spin edits: an edit box for a whole number with two arrows, kept within MinValue and
// MaxValue (when MaxValue > MinValue; with both equal, as at the start, there is no limit).
//
// The box holds text as typed. Value reads that text as a number, or gives MinValue when it is
// none, without the limits; setting Value (or a limit) writes the number kept within them. The
// limits are applied to typed text when the box loses the focus, after OnExit has run: an
// OnExit handler still reads the number as typed.
#pragma once

#include "toolkit/edit.h"

namespace toolkit {

class TSpinEdit : public TEdit {
 public:
  explicit TSpinEdit(TComponent* owner);

  int MinValue() const { return min_value_; }
  int MaxValue() const { return max_value_; }
  // A new limit clamps the value anew.
  void SetMinValue(int value);
  void SetMaxValue(int value);
  // See the top of this file.
  int Value() const;
  void SetValue(int value);
  // `value` kept within the limits.
  int CheckValue(int value) const;
  int Increment() const { return increment_; }
  void SetIncrement(int increment) { increment_ = increment; }
  // The arrows: Value plus or minus Increment, clamped.
  void StepUp() { SetValue(Value() + increment_); }
  void StepDown() { SetValue(Value() - increment_); }

  // The up and down keys step the value.
  void KeyDown(WORD& key, TShiftState shift) override;

 protected:
  // OnExit, then the limits.
  void DoExit() override;
  // The edit box with the text and the two arrows.
  void Paint(platform::DeviceContext& context) override;

 private:
  int min_value_ = 0;
  int max_value_ = 0;
  int increment_ = 1;
};

}  // namespace toolkit
