// A form's controls as the browser treats them: their current values (what a person typed, or
// the page's own) and what submitting the form sends.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/dom/node.h"

namespace host::dom {

// The input, select and textarea elements inside `form`, in document order.
std::vector<Node*> FormControls(const Node& form);

// Whether `name` (any letter case) is the attribute that holds a control's value.
bool IsValueAttribute(std::string_view name);

// A control's value: an input's value attribute ("" without one); a textarea's text; a select's
// value attribute once set, else its chosen option's (the first with "selected", else the
// first) value attribute, else that option's text.
std::u16string ControlValue(const Node& control);
// Sets the value that ControlValue reads: a textarea's text becomes it; a select chooses the
// first option of that value, or takes the value as its attribute when none has it.
void SetControlValue(Node& control, std::u16string value);

// The pairs of name and value that submitting `form` sends, in document order: every named
// control that is not disabled, but check boxes and radio buttons only when checked (value
// "on" without one) and no buttons, images or files.
std::vector<std::pair<std::u16string, std::u16string>> SubmittedFields(const Node& form);

}  // namespace host::dom
