// Controls made as a form resource makes them: owned by the form, named, on their parent, at
// their bounds (design pixels).
#pragma once

#include <string>

#include "toolkit/win_control.h"

namespace ui {

template <typename Control>
Control* Place(toolkit::TComponent* form, toolkit::TWinControl* parent, const std::string& name,
               int left, int top, int width, int height) {
  auto* control = new Control(form);
  control->SetName(name);
  control->SetParent(parent);
  control->SetBounds(left, top, width, height);
  return control;
}

// A control on the form itself.
template <typename Control>
Control* Place(toolkit::TWinControl* form, const std::string& name, int left, int top, int width,
               int height) {
  return Place<Control>(form, form, name, left, top, width, height);
}

}  // namespace ui
