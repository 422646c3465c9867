// The library's start-up at process attach and its unload at process detach.
#pragma once

#include <string>

#include "browser/band_form_port.h"

namespace browser {

// Runs every module's start-up step in order. A failing step undoes the steps before it (and
// itself) in reverse order, shows an error box that names the failure and returns false.
// `module_dir` is the library's own folder, with a trailing "/"; `make_form` makes the toolbar
// form of each desk band.
bool StartLibrary(const std::string& module_dir, const BandFormFactory& make_form);

// The unload steps, in the reverse order of start-up; they act only on what exists.
void StopLibrary();

// 2 when the process is Windows Explorer (its executable's file name, case ignored), else 0.
unsigned char CheckExplorerHost();

}  // namespace browser
