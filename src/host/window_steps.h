// Doing the steps of window_script.h in a browser window, saying on the console what each does.
#pragma once

#include <vector>

#include "host/browser_window.h"
#include "host/command_line.h"
#include "host/dom/document.h"
#include "host/window_script.h"

namespace host {

// Runs the steps in order; stops at the first that fails, after saying why, and answers false.
bool RunWindowSteps(BrowserWindow& window, const std::vector<WindowStep>& steps,
                    const Console& console);

// One line per document, frames after the page that holds them, in document order; what
// loading passed over goes to the errors.
void ReportPage(const dom::Document& document, const Console& console);

}  // namespace host
