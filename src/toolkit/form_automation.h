// The answer of a form's window to WM_AUTOMATION: its parts as a person sees them, and a
// click on one of them as a person makes it.
//
// kList names, in this order: the form ("form"); every control on it, parents before their
// children ("toolbar", "button", "separator", "edit", "spin edit", "label", "check box",
// "control"); every hint window it owns, at any depth ("hint", its text and rectangle); then
// every pop-up menu it owns ("menu") followed by its items, sub-items after their parent
// ("menu item", "separator"). Captions are UTF-8; bounds are in the form's client
// coordinates (a hint's rectangle too), empty for menus and their items. A control is visible
// when it and its parents within the form are (the form's own visibility is the form's part);
// a menu item when it and its parent items are. Parts without a name are left out.
//
// kInvoke acts on the named part and sets `found` when there is one that a person can reach
// (shown, enabled; for a menu item every item on its path visible and enabled):
// - a tool button or push button is pressed (a button with a DropdownMenu opens that menu);
//   a check box is clicked; an edit takes the focus;
// - a menu item is chosen through its menu: a menu carried as the PopupMenu of a control is
//   opened by a right click on that control, one carried as a tool button's DropdownMenu by
//   pressing that button, any other is opened directly at the form's origin; OnPopup fires,
//   sub-menus open, then the item's Click. `found` is set before anything is done, so an
//   error that a handler raises (shown as the error box) still counts as found.
#pragma once

#include "platform/win32/automation.h"

namespace toolkit {

class TForm;

void AnswerAutomation(TForm& form, platform::AutomationRequest& request);

}  // namespace toolkit
