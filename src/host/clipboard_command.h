// "clipboard get", "clipboard set TEXT" and "clipboard set-ansi HEX": the machine's clipboard
// as a person would use it from the console, in UTF-8.
#pragma once

#include <span>
#include <string>

#include "host/command_line.h"

namespace host {

PreparedCommand PrepareClipboardCommand(std::span<const std::string> args);

}  // namespace host
