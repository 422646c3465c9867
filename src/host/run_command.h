// The host's command runner: what kestrova-browser's main does, callable in-process by tests.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace host {

// Runs one command line (`args` without the program name): checks the command's arguments,
// opens the machine folder, answers message boxes on `out` and runs the command. Returns the
// exit status: 0 done, 1 failed, 2 usage error (with the usage text on `err`). Never throws.
// The machine folder and message-box handler are process-wide, so calls must not overlap.
int RunCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace host
