#include "toolkit/form_automation.h"

#include <string>
#include <vector>

#include "toolkit/ansi_text.h"
#include "toolkit/button.h"
#include "toolkit/check_box.h"
#include "toolkit/edit.h"
#include "toolkit/form.h"
#include "toolkit/hint_window.h"
#include "toolkit/label.h"
#include "toolkit/popup_menu.h"
#include "toolkit/spin_edit.h"
#include "toolkit/tool_bar.h"
#include "toolkit/tool_button.h"

namespace toolkit {

namespace {

using platform::AutomationElement;
using platform::AutomationRequest;

// Visible with its parents, the form itself left out.
bool VisibleInForm(const TControl& control) {
  for (const TControl* c = &control; c && !dynamic_cast<const TForm*>(c); c = c->Parent())
    if (!c->Visible()) return false;
  return true;
}

bool Reachable(const TControl& control) {
  return VisibleInForm(control) && control.Enabled();
}

// The item and its parent items up to the menu's root.
bool VisibleInMenu(const TMenuItem& item) {
  for (const TMenuItem* i = &item; i && i->Parent(); i = i->Parent())
    if (!i->Visible()) return false;
  return true;
}

bool Reachable(const TMenuItem& item) {
  for (const TMenuItem* i = &item; i && i->Parent(); i = i->Parent())
    if (!i->Visible() || !i->Enabled()) return false;
  return true;
}

RECT Offset(RECT rect, POINT by) {
  return {rect.left + by.x, rect.top + by.y, rect.right + by.x, rect.bottom + by.y};
}

AutomationElement Describe(TControl& control, POINT origin) {
  AutomationElement e;
  e.name = control.Name();
  e.bounds = Offset(control.BoundsRect(), origin);
  e.visible = VisibleInForm(control);
  if (auto* button = dynamic_cast<TToolButton*>(&control)) {
    e.kind = button->IsSeparator() ? "separator" : "button";
    e.caption = AnsiToUtf8(button->Caption());
    e.checked = button->Down();
    e.image = button->ImageIndex();
  } else if (dynamic_cast<TToolBar*>(&control)) {
    e.kind = "toolbar";
  } else if (auto* push = dynamic_cast<TButton*>(&control)) {
    e.kind = "button";
    e.caption = AnsiToUtf8(push->Caption());
  } else if (auto* edit = dynamic_cast<TEdit*>(&control)) {
    e.kind = "edit";
    e.caption = AnsiToUtf8(edit->Text());
  } else if (auto* spin = dynamic_cast<TSpinEdit*>(&control)) {
    e.kind = "spin edit";
    e.caption = std::to_string(spin->Value());
  } else if (auto* label = dynamic_cast<TLabel*>(&control)) {
    e.kind = "label";
    e.caption = AnsiToUtf8(label->Caption());
  } else if (auto* box = dynamic_cast<TCheckBox*>(&control)) {
    e.kind = "check box";
    e.caption = AnsiToUtf8(box->Caption());
    e.checked = box->Checked();
  } else {
    e.kind = "control";
  }
  return e;
}

// Every control under `parent`, parents before children; `origin` is the parent's client
// origin in the form's client coordinates.
template <typename Visit>
void WalkControls(TWinControl& parent, POINT origin, const Visit& visit) {
  for (int i = 0; i < parent.ControlCount(); ++i) {
    TControl* control = parent.Controls(i);
    visit(*control, origin);
    if (auto* windowed = dynamic_cast<TWinControl*>(control))
      WalkControls(*windowed, {origin.x + control->Left(), origin.y + control->Top()}, visit);
  }
}

// Every component owned by `owner` at any depth, owners first.
template <typename Visit>
void WalkOwned(const TComponent& owner, const Visit& visit) {
  for (int i = 0; i < owner.ComponentCount(); ++i) {
    TComponent* component = owner.Components(i);
    visit(*component);
    WalkOwned(*component, visit);
  }
}

std::vector<TPopupMenu*> Menus(const TForm& form) {
  std::vector<TPopupMenu*> menus;
  WalkOwned(form, [&menus](TComponent& c) {
    if (auto* menu = dynamic_cast<TPopupMenu*>(&c)) menus.push_back(menu);
  });
  return menus;
}

void ListItems(const TMenuItem& parent, std::vector<AutomationElement>& out) {
  for (int i = 0; i < parent.Count(); ++i) {
    const TMenuItem& item = *parent.Items(i);
    if (!item.Name().empty()) {
      AutomationElement e;
      e.name = item.Name();
      e.kind = item.IsLine() ? "separator" : "menu item";
      e.caption = AnsiToUtf8(item.Caption());
      e.visible = VisibleInMenu(item);
      e.checked = item.Checked();
      e.image = item.ImageIndex();
      out.push_back(std::move(e));
    }
    ListItems(item, out);
  }
}

void List(TForm& form, std::vector<AutomationElement>& out) {
  AutomationElement self;
  self.name = form.Name();
  self.kind = "form";
  self.caption = AnsiToUtf8(form.Caption());
  self.bounds = form.ClientRect();
  self.visible = form.Visible();
  if (!self.name.empty()) out.push_back(std::move(self));
  WalkControls(form, {0, 0}, [&out](TControl& control, POINT origin) {
    if (!control.Name().empty()) out.push_back(Describe(control, origin));
  });
  const POINT screen = form.ClientToScreen({0, 0});
  WalkOwned(form, [&out, screen](TComponent& c) {
    auto* hint = dynamic_cast<THintWindow*>(&c);
    if (!hint || hint->Name().empty()) return;
    AutomationElement e;
    e.name = hint->Name();
    e.kind = "hint";
    e.caption = AnsiToUtf8(hint->Caption());
    e.bounds = Offset(hint->HintRect(), {-screen.x, -screen.y});
    e.visible = hint->Shown();
    out.push_back(std::move(e));
  });
  for (TPopupMenu* menu : Menus(form)) {
    if (!menu->Name().empty()) {
      AutomationElement e;
      e.name = menu->Name();
      e.kind = "menu";
      out.push_back(std::move(e));
    }
    ListItems(*menu->Items(), out);
  }
}

TMenuItem* FindItem(const TMenuItem& parent, const std::string& name) {
  for (int i = 0; i < parent.Count(); ++i) {
    TMenuItem* item = parent.Items(i);
    if (item->Name() == name) return item;
    if (TMenuItem* below = FindItem(*item, name)) return below;
  }
  return nullptr;
}

// Opens `menu` as a person would, with `choice` (may be null) as the item chosen. False when
// the control that carries the menu cannot be reached.
bool OpenMenu(TForm& form, TPopupMenu& menu, TMenuItem* choice) {
  TControl* right_clicked = nullptr;
  TToolButton* pressed = nullptr;
  WalkControls(form, {0, 0}, [&](TControl& control, POINT) {
    if (!right_clicked && control.PopupMenu() == &menu) right_clicked = &control;
    auto* button = dynamic_cast<TToolButton*>(&control);
    if (!pressed && button && button->DropdownMenu() == &menu) pressed = button;
  });
  if (right_clicked) {
    if (!Reachable(*right_clicked)) return false;
    menu.ChooseNext(choice);
    right_clicked->ContextPopup({right_clicked->Width() / 2, right_clicked->Height() / 2});
  } else if (pressed) {
    if (!Reachable(*pressed)) return false;
    menu.ChooseNext(choice);
    pressed->PressArrow();
  } else {
    const POINT at = form.ClientToScreen({0, 0});
    menu.ChooseNext(choice);
    menu.Popup(at.x, at.y);
  }
  return true;
}

void Invoke(TForm& form, AutomationRequest& request) {
  const std::string& name = request.name;
  if (name.empty()) return;
  TControl* target = nullptr;
  WalkControls(form, {0, 0}, [&](TControl& control, POINT) {
    if (!target && control.Name() == name) target = &control;
  });
  if (target) {
    if (!Reachable(*target)) return;
    request.found = true;
    if (auto* button = dynamic_cast<TToolButton*>(target))
      button->Press();
    else if (!dynamic_cast<TEdit*>(target) && !dynamic_cast<TSpinEdit*>(target))
      target->Click();
    return;
  }
  for (TPopupMenu* menu : Menus(form)) {
    if (menu->Name() == name) {
      request.found = OpenMenu(form, *menu, nullptr);
      return;
    }
    TMenuItem* item = FindItem(*menu->Items(), name);
    if (!item) continue;
    if (!Reachable(*item) || item->IsLine()) return;
    // Found before the menu opens: a handler's error, shown as the error box, still counts.
    request.found = true;
    request.found = OpenMenu(form, *menu, item);
    return;
  }
}

}  // namespace

void AnswerAutomation(TForm& form, AutomationRequest& request) {
  if (request.action == AutomationRequest::Action::kList) {
    request.elements.clear();
    List(form, request.elements);
  } else {
    request.found = false;
    Invoke(form, request);
  }
}

}  // namespace toolkit
