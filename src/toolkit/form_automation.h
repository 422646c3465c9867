// The answer of a form's window to WM_AUTOMATION: its parts as a person sees them, and what a
// person does to them.
//
// kList names, in this order: the form ("form", its bounds its outer frame, see
// TForm::FrameRect); every control on it, parents before their children ("toolbar", "button",
// "separator", "edit", "spin edit", "hot key", "label", "check box", "group box",
// "page control", "tab sheet", "combo box", "grid", "image", "control"), each grid followed by the
// cells in view ("cell", named "GRID[col,row]", checked for the current one); every hint window it
// owns, at any depth ("hint", its text and rectangle); then every pop-up menu it owns ("menu")
// followed by its items, sub-items after their parent ("menu item", "separator"). Captions are
// UTF-8 (an edit's text, a spin edit's, a hot key's shortcut as text, a tab sheet's tab, the
// chosen item of a combo box as it reads);
// bounds are in the form's client coordinates (a hint's rectangle too), empty for menus and
// their items. A control is visible when it and its parents within the form are (the form's
// own visibility is the form's part), and a tab sheet when its tab is; enabled when it and its
// parents are. A control's hint is listed when its ShowHint is on. Parts without a name are
// left out.
//
// kInvoke and kSet act on the named part and set `found` when there is one that a person can
// reach. A part on a tab sheet that is not shown gets its sheet shown first, as a person clicks
// the tab; a part that is then hidden or disabled is left alone, not found, with `error` saying
// why. `found` is set before anything is done, so an error that a handler raises (shown as the
// error box) still counts as found; a value the part refuses leaves `error` set.
// - kInvoke: a tool button or push button is pressed (a windowed one takes the focus first;
//   a button with a DropdownMenu opens that menu); a check box is clicked; a tab sheet is
//   shown by its tab; an edit, spin edit, hot key, combo box or grid takes the focus; a cell
//   is clicked (pressed and let go in its middle, a title cell too).
//   A menu item is chosen through its menu: a menu carried as the PopupMenu of a control is
//   opened by a right click on that control, one carried as a tool button's DropdownMenu by
//   pressing that button, any other is opened directly at the form's origin; OnPopup fires,
//   sub-menus open, then the item's Click.
// - kSet: a check box takes "0" or "1" (clicked when it differs); an edit takes text (typed
//   in the code page of its font's character set, Big5 or GB2312, else the system's; refused
//   when that cannot carry it); a combo box the caption of an item, or its number from 0
//   (picked from the list); a spin edit a whole number
//   (typed); a hot key a shortcut as text, e.g. "Ctrl+Alt+T", or "None" (pressed as those
//   keys; refused as the control refuses it); a cell is clicked, its editing begun, and the
//   value typed into whichever edit then has the focus (the grid's own editor, or a control
//   that the grid's owner puts over the cell). The control is left with the focus.
#pragma once

#include "platform/win32/automation.h"

namespace toolkit {

class TForm;

void AnswerAutomation(TForm& form, platform::AutomationRequest& request);

}  // namespace toolkit
