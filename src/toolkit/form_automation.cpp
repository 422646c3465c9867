/*
 * Answers a driver that lists, presses or fills in the parts of a form by name, acting through the
 * focus moves, clicks and key presses a person would cause. Listing walks the child controls for
 * their bounds and the owned components for hints and menus. The other requests find the named
 * part, show the tab it lies on and check that it can be used before they act. The outcome travels
 * back in the request: whether the part was found, and an error text when it cannot be used or
 * refuses the value.
 */
#include "toolkit/form_automation.h"

#include <cstdio>
#include <string>
#include <vector>

#include "platform/win32/code_pages.h"
#include "platform/win32/keyboard.h"
#include "toolkit/ansi_text.h"
#include "toolkit/bit_btn.h"
#include "toolkit/check_box.h"
#include "toolkit/combo_box.h"
#include "toolkit/edit.h"
#include "toolkit/form.h"
#include "toolkit/group_box.h"
#include "toolkit/hint_window.h"
#include "toolkit/hot_key.h"
#include "toolkit/image.h"
#include "toolkit/integer_text.h"
#include "toolkit/label.h"
#include "toolkit/page_control.h"
#include "toolkit/popup_menu.h"
#include "toolkit/speed_button.h"
#include "toolkit/spin_edit.h"
#include "toolkit/string_grid.h"
#include "toolkit/tool_bar.h"
#include "toolkit/tool_button.h"

namespace toolkit {

namespace {

using platform::AutomationElement;
using platform::AutomationRequest;

// Visible with its parents, the form itself left out; a tab sheet counts as visible while its
// tab is.
bool VisibleInForm(const TControl& control) {
  // The tab rule applies only to the sheet asked about. A sheet met further up must itself be
  // Visible, so a control on a hidden page counts as hidden.
  for (const TControl* c = &control; c && !dynamic_cast<const TForm*>(c); c = c->Parent()) {
    if (c == &control) {
      if (const auto* sheet = dynamic_cast<const TTabSheet*>(c)) {
        if (!sheet->TabVisible() || !sheet->PageControl()) return false;
        continue;
      }
    }
    if (!c->Visible()) return false;
  }
  return true;
}

bool Reachable(const TControl& control) {
  return VisibleInForm(control) && control.EnabledWithParents();
}

// The item and its parent items up to the menu's root.
bool VisibleInMenu(const TMenuItem& item) {
  // The loop ends at the item without a parent, the menu's root, whose own flags are not looked
  // at.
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

// Writes the form that FindTarget reads back, such as "Grid1[2,0]" for column 2 of row 0.
std::string CellName(const TStringGrid& grid, int col, int row) {
  return grid.Name() + "[" + std::to_string(col) + "," + std::to_string(row) + "]";
}

AutomationElement Describe(TControl& control, POINT origin) {
  AutomationElement e;
  e.name = control.Name();
  e.bounds = Offset(control.BoundsRect(), origin);
  e.visible = VisibleInForm(control);
  e.enabled = control.EnabledWithParents();
  if (control.ShowHint()) e.hint = AnsiToUtf8(control.Hint());
  // The first cast that fits decides, so a derived class has to stand before its base. TSpinEdit
  // is also a TEdit and would be listed as a plain edit if the two were swapped.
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
  } else if (auto* speed = dynamic_cast<TSpeedButton*>(&control)) {
    e.kind = "button";
    e.caption = AnsiToUtf8(speed->Caption());
  } else if (auto* spin = dynamic_cast<TSpinEdit*>(&control)) {
    e.kind = "spin edit";
    e.caption = AnsiToUtf8(spin->Text());
  } else if (auto* edit = dynamic_cast<TEdit*>(&control)) {
    e.kind = "edit";
    e.caption = AnsiToUtf8(edit->Text());
  } else if (auto* hot_key = dynamic_cast<THotKey*>(&control)) {
    e.kind = "hot key";
    e.caption = ShortCutToText(hot_key->HotKey());
  } else if (auto* label = dynamic_cast<TLabel*>(&control)) {
    e.kind = "label";
    e.caption = AnsiToUtf8(label->Caption());
  } else if (auto* box = dynamic_cast<TCheckBox*>(&control)) {
    e.kind = "check box";
    e.caption = AnsiToUtf8(box->Caption());
    e.checked = box->Checked();
  } else if (auto* group = dynamic_cast<TGroupBox*>(&control)) {
    e.kind = "group box";
    e.caption = AnsiToUtf8(group->Caption());
  } else if (dynamic_cast<TPageControl*>(&control)) {
    e.kind = "page control";
  } else if (auto* sheet = dynamic_cast<TTabSheet*>(&control)) {
    e.kind = "tab sheet";
    e.caption = AnsiToUtf8(sheet->Caption());
    e.checked = sheet->PageControl() && sheet->PageControl()->ActivePage() == sheet;
  } else if (auto* combo = dynamic_cast<TCustomComboBox*>(&control)) {
    e.kind = "combo box";
    // A negative index means that nothing is chosen, and the caption stays empty.
    if (combo->ItemIndex() >= 0) e.caption = AnsiToUtf8(combo->ItemCaption(combo->ItemIndex()));
  } else if (dynamic_cast<TStringGrid*>(&control)) {
    e.kind = "grid";
  } else if (dynamic_cast<TImage*>(&control)) {
    e.kind = "image";
  } else {
    e.kind = "control";
  }
  return e;
}

// The cells of a grid that lie in view.
void DescribeCells(TStringGrid& grid, POINT origin, std::vector<AutomationElement>& out) {
  // Cell rectangles count from the grid's own corner. With the origin at (10, 20) and the grid at
  // (5, 8) in its parent, a cell at {64, 24, 128, 48} is listed at {79, 52, 143, 76}.
  const POINT at{origin.x + grid.Left(), origin.y + grid.Top()};
  for (int row = 0; row < grid.RowCount(); ++row)
    for (int col = 0; col < grid.ColCount(); ++col) {
      const RECT rect = grid.CellRect(col, row);
      // A cell scrolled out of view has an empty rectangle and is left out of the list.
      if (rect.right <= rect.left) continue;
      AutomationElement e;
      e.name = CellName(grid, col, row);
      e.kind = "cell";
      e.caption = AnsiToUtf8(grid.Cells(col, row));
      e.bounds = Offset(rect, at);
      e.visible = VisibleInForm(grid);
      e.enabled = grid.EnabledWithParents();
      e.checked = col == grid.Col() && row == grid.Row();
      out.push_back(std::move(e));
    }
}

// Every control under `parent`, parents before children; `origin` is the parent's client
// origin in the form's client coordinates.
template <typename Visit>
void WalkControls(TWinControl& parent, POINT origin, const Visit& visit) {
  // The visitor gets the origin of the parent, not of the control, since BoundsRect is relative to
  // the parent. An edit at (5, 8) in a group box at (10, 20) is visited with (10, 20) and so lies
  // at (15, 28) on the form.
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
  // Menus are no child controls, so they are looked for among the owned components.
  WalkOwned(form, [&menus](TComponent& c) {
    if (auto* menu = dynamic_cast<TPopupMenu*>(&c)) menus.push_back(menu);
  });
  return menus;
}

void ListItems(const TMenuItem& parent, std::vector<AutomationElement>& out) {
  for (int i = 0; i < parent.Count(); ++i) {
    const TMenuItem& item = *parent.Items(i);
    // An item without a name cannot be asked for and is left out, but its sub-items are still
    // listed.
    if (!item.Name().empty()) {
      AutomationElement e;
      e.name = item.Name();
      e.kind = item.IsLine() ? "separator" : "menu item";
      e.caption = AnsiToUtf8(item.Caption());
      e.visible = VisibleInMenu(item);
      // Stricter than the item's own switch: an item under a disabled or hidden parent item reads
      // as disabled.
      e.enabled = Reachable(item);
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
  self.bounds = form.FrameRect();
  self.visible = form.Visible();
  self.enabled = form.Enabled();
  if (!self.name.empty()) out.push_back(std::move(self));
  WalkControls(form, {0, 0}, [&out](TControl& control, POINT origin) {
    if (control.Name().empty()) return;
    out.push_back(Describe(control, origin));
    // Cells follow right after their grid in the list.
    if (auto* grid = dynamic_cast<TStringGrid*>(&control)) DescribeCells(*grid, origin, out);
  });
  // Hint windows are placed in screen coordinates, so the form's client origin is taken off. With
  // that origin at (100, 50), a hint at (130, 90) is listed at (30, 40).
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

// Searches depth first, an item before its sub-items; the first match wins when a name occurs
// twice.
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
  // A control that has the menu as its context menu goes before a tool button that drops it down.
  // With neither, the menu pops up at the form's client origin and no control has to be reachable.
  TControl* right_clicked = nullptr;
  TToolButton* pressed = nullptr;
  WalkControls(form, {0, 0}, [&](TControl& control, POINT) {
    if (!right_clicked && control.PopupMenu() == &menu) right_clicked = &control;
    auto* button = dynamic_cast<TToolButton*>(&control);
    if (!pressed && button && button->DropdownMenu() == &menu) pressed = button;
  });
  if (right_clicked) {
    if (!Reachable(*right_clicked)) return false;
    // Set only after the check above, so a refused request leaves the menu without a choice, and
    // before the menu opens, so that the choice is there when it does.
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

// The part a request names: a control, or a cell of a grid ("GRID[col,row]").
struct Target {
  // For a cell, `control` and `grid` are the same grid. For a plain control `grid` is null, even
  // when the control is a grid, and Invoke and Set use this to tell the two apart.
  TControl* control = nullptr;
  TStringGrid* grid = nullptr;
  int col = -1;
  int row = -1;
};

Target FindTarget(TForm& form, const std::string& name) {
  Target target;
  WalkControls(form, {0, 0}, [&](TControl& control, POINT) {
    if (!target.control && control.Name() == name) target.control = &control;
  });
  // A control with exactly this name goes before the reading as a cell.
  if (target.control) return target;
  const std::size_t open = name.find('[');
  // The search for '[' is tested first, which also keeps back() from being called on an empty
  // name.
  if (open == std::string::npos || name.back() != ']') return target;
  int col = 0;
  int row = 0;
  char end = 0;
  // Three fields must be read, the last being the character after the row number: "[2,3]" gives 2,
  // 3 and ']', while "[2]" stops after one. Whether the grid has such a cell is left to ClickCell.
  if (std::sscanf(name.c_str() + open, "[%d,%d%c", &col, &row, &end) != 3 || end != ']')
    return target;
  WalkControls(form, {0, 0}, [&](TControl& control, POINT) {
    auto* grid = dynamic_cast<TStringGrid*>(&control);
    if (!target.grid && grid && control.Name() == name.substr(0, open)) target.grid = grid;
  });
  if (target.grid) {
    target.control = target.grid;
    target.col = col;
    target.row = row;
  }
  return target;
}

// Shows the tab sheets that hold `control`, the outermost first, as a person clicks their tabs.
void BringIntoView(TControl& control) {
  std::vector<TTabSheet*> sheets;
  // Goes from the inside out and inserts at the front, which leaves the outermost sheet first.
  // That order matters: an inner page control is reachable only once the page around it is shown.
  for (TControl* c = control.Parent(); c; c = c->Parent())
    if (auto* sheet = dynamic_cast<TTabSheet*>(c)) sheets.insert(sheets.begin(), sheet);
  for (TTabSheet* sheet : sheets) {
    TPageControl* pages = sheet->PageControl();
    if (pages && pages->ActivePage() != sheet && Reachable(*pages)) pages->SelectPage(sheet);
  }
}

// Why a person cannot use the control, or "" when they can.
std::string Unusable(const TControl& control) {
  // Hidden is reported ahead of disabled when both are true.
  if (!VisibleInForm(control)) return control.Name() + " is hidden";
  if (!control.EnabledWithParents()) return control.Name() + " is disabled";
  return "";
}

void Focus(TControl& control) {
  auto* windowed = dynamic_cast<TWinControl*>(&control);
  // SetFocus throws for a control that cannot take the focus, so this asks first and otherwise
  // does nothing.
  if (windowed && windowed->TabStop() && windowed->CanFocus()) windowed->SetFocus();
}

// The control a click at `point` (in `parent`'s client coordinates) lands on: the last one
// painted there, inside the containers it lies in.
TControl* HitTest(TWinControl& parent, POINT point) {
  // Runs backwards because later controls are painted over earlier ones. Right and bottom edges
  // lie outside: a control from 10 to 50 is hit at 49 but not at 50. A container with no child at
  // the point is the hit itself.
  for (int i = parent.ControlCount(); i-- > 0;) {
    TControl* control = parent.Controls(i);
    if (!control->Visible()) continue;
    const RECT r = control->BoundsRect();
    if (point.x < r.left || point.x >= r.right || point.y < r.top || point.y >= r.bottom) continue;
    if (auto* windowed = dynamic_cast<TWinControl*>(control))
      return HitTest(*windowed, {point.x - r.left, point.y - r.top});
    return control;
  }
  return &parent;
}

// A click on a cell, in its middle; a control that lies over the cell takes the click.
bool ClickCell(TForm& form, const Target& target, std::string& error) {
  TStringGrid& grid = *target.grid;
  // The column and row come straight from the request's text, so they are checked before the grid
  // is asked about them.
  if (target.col < 0 || target.col >= grid.ColCount() || target.row < 0 ||
      target.row >= grid.RowCount()) {
    error = grid.Name() + " has no cell [" + std::to_string(target.col) + "," +
            std::to_string(target.row) + "] (" + std::to_string(grid.ColCount()) + " columns, " +
            std::to_string(grid.RowCount()) + " rows)";
    return false;
  }
  // A person scrolls the cell into view before clicking it (a title is always in view).
  if (grid.CellRect(target.col, target.row).right <= 0) grid.FocusCell(target.col, target.row);
  // Taken only now, since FocusCell may have scrolled the grid and moved the cell.
  const RECT rect = grid.CellRect(target.col, target.row);
  const int x = (rect.left + rect.right) / 2;
  const int y = (rect.top + rect.bottom) / 2;
  const POINT on_form = form.ScreenToClient(grid.ClientToScreen({x, y}));
  TControl* hit = HitTest(form, on_form);
  // The grid's own editor lying over the cell counts as the cell. Any other control there only
  // gets the focus, and the call still returns true: false is kept for a cell that does not exist.
  if (hit != &grid && hit != grid.InplaceEditor()) {
    Focus(*hit);
    return true;
  }
  grid.MouseDown(TMouseButton::mbLeft, 0, x, y);
  grid.MouseUp(TMouseButton::mbLeft, 0, x, y);
  return true;
}

void Invoke(TForm& form, AutomationRequest& request) {
  const std::string& name = request.name;
  if (name.empty()) return;
  const Target target = FindTarget(form, name);
  if (TControl* control = target.control) {
    // Has to come before the check for usability, or a control on a tab not yet shown would be
    // reported as hidden.
    BringIntoView(*control);
    if (auto* sheet = dynamic_cast<TTabSheet*>(control)) {
      TPageControl* pages = sheet->PageControl();
      if (!pages || !Reachable(*pages) || !sheet->TabVisible()) {
        request.error = name + " cannot be shown";
        return;
      }
      request.found = true;
      pages->SelectPage(sheet);
      return;
    }
    request.error = Unusable(*control);
    if (!request.error.empty()) return;
    // Set before acting, so a part that was usable counts as found whatever its handlers then do.
    request.found = true;
    if (target.grid && target.col >= 0) {
      ClickCell(form, target, request.error);
      return;
    }
    // A tool button is pressed without being given the focus first.
    if (auto* button = dynamic_cast<TToolButton*>(control)) {
      button->Press();
      return;
    }
    Focus(*control);
    // For edits, hot keys and grids a click means no more than taking the focus; other controls
    // also get their Click.
    if (!dynamic_cast<TEdit*>(control) && !dynamic_cast<THotKey*>(control) &&
        !dynamic_cast<TStringGrid*>(control))
      control->Click();
    return;
  }
  for (TPopupMenu* menu : Menus(form)) {
    if (menu->Name() == name) {
      request.found = OpenMenu(form, *menu, nullptr);
      return;
    }
    TMenuItem* item = FindItem(*menu->Items(), name);
    if (!item) continue;
    // A separator or an item that cannot be reached leaves `found` false and, unlike a control, no
    // error text.
    if (!Reachable(*item) || item->IsLine()) return;
    // Found before the menu opens: a handler's error, shown as the error box, still counts.
    request.found = true;
    // Takes the mark back when the control that carries the menu cannot be reached.
    request.found = OpenMenu(form, *menu, item);
    return;
  }
}

// Types `value` into an edit (a spin edit takes whole numbers only).
void TypeInto(TEdit& edit, const std::string& value, const std::string& name, std::string& error) {
  // Checked before typing, so a refused value leaves the spin edit's text as it was.
  if (dynamic_cast<TSpinEdit*>(&edit) && !IntegerOf(value)) {
    error = name + " takes a whole number, not \"" + value + "\"";
    return;
  }
  // Typed through the box's font: a Big5 or GB2312 font takes the text in its code page.
  const int charset = static_cast<const TEdit&>(edit).Font().Charset;
  const std::optional<std::string> ansi = Utf8ToAnsi(value, charset);
  if (!ansi) {
    const unsigned code_page = CharsetCodePage(charset);
    // CP_ACP only stands for the system's code page, so GetACP supplies the actual number for the
    // message.
    error = name + ": \"" + value + "\" holds characters that code page " +
            std::to_string(code_page == CP_ACP ? GetACP() : code_page) + " cannot carry";
    return;
  }
  if (!edit.TypeText(*ansi)) error = name + " is read-only";
}

// Picks the item whose caption is `value`, else the one numbered `value` (from 0).
void PickItem(TCustomComboBox& combo, const std::string& value, std::string& error) {
  // Captions go before numbers. With the items "10", "20" and "30", the value "20" picks the
  // second by its caption, while "2" matches no caption and picks the third by its index.
  const int count = static_cast<int>(combo.Items().size());
  for (int i = 0; i < count; ++i)
    if (AnsiToUtf8(combo.ItemCaption(i)) == value) {
      combo.SelectItem(i);
      return;
    }
  // A value that is no number and an index that SelectItem turns down end in the same error.
  const std::optional<std::int32_t> index = IntegerOf(value);
  if (!index || !combo.SelectItem(*index))
    error = combo.Name() + " has no item \"" + value + "\" (" + std::to_string(count) +
            " items, numbered from 0)";
}

void SetHotKey(TForm& form, THotKey& hot_key, const std::string& value, std::string& error) {
  const std::optional<TShortCut> shortcut = TextToShortCut(value);
  if (!shortcut) {
    error = hot_key.Name() + ": \"" + value + "\" names no key (e.g. Ctrl+Alt+T, or None)";
    return;
  }
  // What the control should hold afterwards, worked out before the key is pressed. An empty
  // shortcut is always expected to be kept, and is entered as Backspace.
  const std::optional<TShortCut> kept =
      *shortcut == 0 ? std::optional<TShortCut>(0) : hot_key.Accepted(*shortcut);
  TShiftState shift = 0;
  // Splits the shortcut into held modifiers and the key in its low byte: Ctrl+Alt+T becomes ssCtrl
  // and ssAlt held while T is pressed.
  if (*shortcut & scShift) shift |= ssShift;
  if (*shortcut & scCtrl) shift |= ssCtrl;
  if (*shortcut & scAlt) shift |= ssAlt;
  form.PressKey(*shortcut == 0 ? VK_BACK : static_cast<WORD>(*shortcut & 0xFF), shift);
  // The key went through the form like any other, so only the control's value now tells whether it
  // was taken.
  if (!kept || hot_key.HotKey() != *kept)
    error = hot_key.Name() + " refuses " + ShortCutToText(*shortcut);
}

void Set(TForm& form, AutomationRequest& request) {
  const std::string& name = request.name;
  const std::string& value = request.value;
  const Target target = FindTarget(form, name);
  TControl* control = target.control;
  // Only controls and cells take a value; for another name, such as a menu item's, `found` stays
  // false.
  if (!control) return;
  BringIntoView(*control);
  // A reference into the request, so what the helpers write here reaches the caller.
  std::string& error = request.error;
  error = Unusable(*control);
  if (!error.empty()) return;
  request.found = true;
  if (target.grid && target.col >= 0) {
    if (!ClickCell(form, target, error)) return;
    // The click has to come first, since it moves the grid to the cell. The value is then typed
    // into whichever edit has the focus, and without one, or without goEditing, the cell counts as
    // not editable.
    target.grid->SetEditorMode(true);
    auto* edit = dynamic_cast<TEdit*>(form.ActiveControl());
    if (!edit || !(target.grid->Options() & goEditing))
      error = name + " cannot be edited";
    else
      TypeInto(*edit, value, name, error);
    return;
  }
  if (auto* box = dynamic_cast<TCheckBox*>(control)) {
    if (value != "0" && value != "1") {
      error = name + " takes 0 or 1, not \"" + value + "\"";
      return;
    }
    Focus(*box);
    // Clicked instead of set, so the box's click handling runs as it would for a person, and only
    // when the state differs: "1" on a checked box changes nothing.
    if (box->Checked() != (value == "1")) box->Click();
  } else if (auto* edit = dynamic_cast<TEdit*>(control)) {
    Focus(*edit);
    TypeInto(*edit, value, name, error);
  } else if (auto* hot_key = dynamic_cast<THotKey*>(control)) {
    Focus(*hot_key);
    SetHotKey(form, *hot_key, value, error);
  } else if (auto* combo = dynamic_cast<TCustomComboBox*>(control)) {
    Focus(*combo);
    PickItem(*combo, value, error);
  } else {
    error = name + " takes no value";
  }
}

}  // namespace

void AnswerAutomation(TForm& form, AutomationRequest& request) {
  // Results of an earlier answer are cleared first, so a request can be used again. Listing leaves
  // `found` alone, and an action that is neither kList nor kSet is treated as a press.
  request.error.clear();
  if (request.action == AutomationRequest::Action::kList) {
    request.elements.clear();
    List(form, request.elements);
  } else {
    request.found = false;
    if (request.action == AutomationRequest::Action::kSet)
      Set(form, request);
    else
      Invoke(form, request);
  }
}

}  // namespace toolkit
