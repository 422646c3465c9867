// The stand-in for an accessibility interface: a program outside a window (the host, a screen
// reader) finds the window's named parts and acts on them as a person would. It is sent
// WM_AUTOMATION with an AutomationRequest as its lParam; a window that knows the message answers
// 1, any other window 0 (DefWindowProcA).
#pragma once

#include <string>
#include <vector>

#include "platform/win32/windows.h"

// In the system range, where no other message of the platform lies.
inline constexpr UINT WM_AUTOMATION = 0x03F0;

namespace platform {

struct AutomationElement {
  std::string name;     // the part's name in its form, e.g. "ToolButton1", "AutoTrad"
  std::string kind;     // "button", "separator", "menu item", "menu", "hint", "edit", ...
  std::string caption;  // UTF-8; a hint's or an edit's text, a menu item's caption
  RECT bounds{};        // in the window's client coordinates; empty for menu items
  bool visible = false;
  bool enabled = true;  // usable: it and its parents are enabled
  bool checked = false;
  int image = -1;    // index in the part's image list, -1 for none
  std::string hint;  // UTF-8; the tip a person sees when resting the mouse on it
};

struct AutomationRequest {
  enum class Action {
    kList,    // fills `elements` with every part of the window, menus' items included
    kInvoke,  // does to `name` what a click does: a button is pressed; a menu item is reached
              // by opening its menu (and sub-menus) and is then chosen
    kSet,     // gives `name` the value `value` as a person enters it (typing, ticking, keys)
  };
  Action action = Action::kList;
  std::string name;
  std::string value;  // kSet: UTF-8
  // Answers: whether `name` was found (kInvoke, kSet), the parts (kList), and what stopped a
  // found part from taking the action (kSet, kInvoke), empty when it was done.
  bool found = false;
  std::vector<AutomationElement> elements;
  std::string error;
};

}  // namespace platform
