// What a person does in the browser window of "open", in the order the flags give it: clicks on
// the toolbar, pictures, and the dialogs that open meanwhile, driven through their controls.
//
// Flags: --click NAME (a part of the toolbar), --screenshot PNG (the topmost open dialog with
// its frame, else the toolbar), --dialog-set NAME=VALUE, --dialog-click NAME, --dialog-page NAME,
// --dialog-close (the topmost open dialog, as its close box does), --dialog-color RRGGBB (how
// colour boxes are answered from then on; without it they are cancelled). A dialog that opens
// takes the flags that follow until it closes; one still open when they run out, or after a
// flag that failed, is closed by its close box. The toolbar cannot be clicked while a dialog is
// open, as a modal dialog keeps it from the person; nor can the caller's steps on the page be
// done meanwhile. Several windows may run their steps at once, each on its own thread: the
// dialogs and colour boxes of a thread are answered by that thread's steps.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "host/command_line.h"
#include "host/toolbar_bands.h"

namespace host {

struct OpenStep {
  enum class Kind {
    kClick,
    kScreenshot,
    kSet,
    kInvoke,
    kPage,
    kClose,
    kColor,
    kAction,  // done by the caller on the page (a context-menu entry, a script, a key...)
  };
  Kind kind;
  std::string name;       // the part, or the picture's file
  std::string value;      // kSet: the value; kColor: RRGGBB
  std::size_t index = 0;  // kAction: the caller's own number for it
};

// Whether the step acts on the toolbar or its dialogs, so that there must be a toolbar.
bool NeedsToolbar(const OpenStep& step);

// Does a step of the caller's kinds; false, having said why, when it fails.
using PageStep = std::function<bool(const OpenStep& step)>;

// When args[i] is one of the flags above, adds its step, moves i past its value and answers
// true. Throws UsageError for a flag without its value or with a malformed one.
bool ParseOpenStep(std::span<const std::string> args, std::size_t& i, std::vector<OpenStep>& steps);

// Does the steps in order, printing each and what it brings up. False, with the reason on
// `console.err`, when a step could not be done; the steps after it are not done. A picture that
// cannot be written is said and clears `drawn`, and the steps go on.
bool RunOpenSteps(ToolbarBands& bands, const std::vector<OpenStep>& steps, const Console& console,
                  const PageStep& page_step, bool& drawn);

}  // namespace host
