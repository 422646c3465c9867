// Single-line edit boxes. Text is bytes in the system code page, and never holds a line break:
// a text given or typed is cut at its first CR or LF (these texts end up as lines of files).
//
// A change of the text reaches OnChange as the system's edit reports it: an EN_CHANGE
// notification to the parent's window, which the parent reflects back (win_control.h); before
// the edit has a window, or without a parent, OnChange fires at once.
#pragma once

#include <string>

#include "toolkit/win_control.h"

namespace toolkit {

class TEdit : public TWinControl {
 public:
  explicit TEdit(TComponent* owner);

  const std::string& Text() const { return text_; }
  // Cut at a line break, then to MaxLength bytes when that is above 0; reports a change.
  void SetText(const std::string& text);
  // What a person types into the box: the text replaces what was there (as after selecting
  // all), cut as SetText cuts it. False, with nothing changed, for a read-only box.
  bool TypeText(const std::string& text);
  int MaxLength() const { return max_length_; }
  void SetMaxLength(int length) { max_length_ = length; }
  bool ReadOnly() const { return read_only_; }
  void SetReadOnly(bool read_only) { read_only_ = read_only; }
  // Whether taking the focus selects the whole text (on by default).
  bool AutoSelect() const { return auto_select_; }
  void SetAutoSelect(bool auto_select) { auto_select_ = auto_select; }

  TNotifyEvent OnChange;

 protected:
  // Fires OnChange.
  virtual void Change();
  // CN_COMMAND with EN_CHANGE: Change.
  void WndProc(TMessage& message) override;
  // White box, sunken frame, the text.
  void Paint(platform::DeviceContext& context) override;
  // The text as drawn.
  virtual std::string DisplayText() const { return text_; }

 private:
  std::string text_;
  int max_length_ = 0;
  bool read_only_ = false;
  bool auto_select_ = true;
};

}  // namespace toolkit
