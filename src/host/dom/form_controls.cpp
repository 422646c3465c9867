/*
 * Works out control values from attributes and child text on each call and keeps no state of its
 * own, so what SetControlValue writes into the tree is what ControlValue and SubmittedFields read
 * next. SubmittedFields filters the list from FormControls and takes each value from ControlValue,
 * except for checked boxes and radio buttons, whose default differs.
 */
#include "host/dom/form_controls.h"

#include "host/dom/document.h"

namespace host::dom {
namespace {

// `otherwise` stands in only for a missing attribute; one that is present but empty gives "".
std::u16string AttributeOr(const Node& node, std::string_view name, std::u16string otherwise) {
  const std::u16string* value = node.GetAttribute(name);
  return value ? *value : otherwise;
}

std::u16string InputType(const Node& control) {
  std::u16string type = AttributeOr(control, "type", u"text");
  for (char16_t& c : type)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  return type;
}

std::vector<Node*> Options(const Node& select) {
  return ElementsByTagName(select, "option");
}

Node* ChosenOption(const Node& select) {
  const std::vector<Node*> options = Options(select);
  for (Node* option : options)
    if (option->GetAttribute("selected")) return option;
  return options.empty() ? nullptr : options.front();
}

std::u16string OptionValue(const Node& option) {
  const std::u16string* value = option.GetAttribute("value");
  return value ? *value : TextContent(option);
}

}  // namespace

std::vector<Node*> FormControls(const Node& form) {
  std::vector<Node*> controls;
  // One pass over all elements keeps the three kinds of control in document order, which three
  // separate lookups joined together would not.
  for (Node* element : ElementsByTagName(form, "*"))
    if (element->HasTag("input") || element->HasTag("select") || element->HasTag("textarea"))
      controls.push_back(element);
  return controls;
}

bool IsValueAttribute(std::string_view name) {
  static constexpr std::string_view kValue = "value";
  if (name.size() != kValue.size()) return false;
  // Setting bit 0x20 lower-cases an ASCII letter: 'V' (0x56) becomes 'v' (0x76). The size check
  // above keeps the index inside kValue.
  for (std::size_t i = 0; i < name.size(); ++i)
    if ((name[i] | 0x20) != kValue[i]) return false;
  return true;
}

std::u16string ControlValue(const Node& control) {
  if (control.HasTag("textarea")) return TextContent(control);
  if (control.HasTag("select")) {
    // This attribute outranks the options; SetControlValue leaves it when no option has the value.
    if (const std::u16string* value = control.GetAttribute("value")) return *value;
    const Node* option = ChosenOption(control);
    return option ? OptionValue(*option) : std::u16string();
  }
  return AttributeOr(control, "value", u"");
}

void SetControlValue(Node& control, std::u16string value) {
  if (control.HasTag("textarea")) {
    // Its text is its value, and what a saved page shows in it.
    while (Node* child = control.first_child()) control.RemoveChild(child);
    control.AppendChild(Node::CreateText(std::move(value)));
    return;
  }
  if (control.HasTag("select")) {
    // The match is found before any option is touched, so a value without an option leaves the
    // selection as it was.
    Node* chosen = nullptr;
    for (Node* option : Options(control))
      if (!chosen && OptionValue(*option) == value) chosen = option;
    if (chosen) {
      // Every mark has to go, because ChosenOption takes the first one and an earlier leftover
      // would win.
      for (Node* option : Options(control)) option->RemoveAttribute("selected");
      chosen->SetAttribute("selected", u"");
      // An old value attribute would hide the newly chosen option from ControlValue.
      control.RemoveAttribute("value");
      return;
    }
  }
  control.SetAttribute("value", std::move(value));
}

std::vector<std::pair<std::u16string, std::u16string>> SubmittedFields(const Node& form) {
  std::vector<std::pair<std::u16string, std::u16string>> fields;
  for (const Node* control : FormControls(form)) {
    const std::u16string* name = control->GetAttribute("name");
    if (!name || name->empty() || control->GetAttribute("disabled")) continue;
    if (control->HasTag("input")) {
      const std::u16string type = InputType(*control);
      if (type == u"submit" || type == u"reset" || type == u"button" || type == u"image" ||
          type == u"file")
        continue;
      // value="" sends an empty string; "on" is only for a box without the attribute.
      if ((type == u"checkbox" || type == u"radio")) {
        if (!control->GetAttribute("checked")) continue;
        fields.emplace_back(*name, AttributeOr(*control, "value", u"on"));
        continue;
      }
    }
    fields.emplace_back(*name, ControlValue(*control));
  }
  return fields;
}

}  // namespace host::dom
