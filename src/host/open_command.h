// "open PAGE [--save OUT]": loads a page with its frames the way the browser would and reports
// each document; with --save, writes the page and its frames back out in their character sets.
#pragma once

#include <span>
#include <string>

#include "host/command_line.h"

namespace host {

PreparedCommand PrepareOpenCommand(std::span<const std::string> args);

}  // namespace host
