// "machine show" and "machine set KEY VALUE": the settings kept in the machine folder.
#pragma once

#include <span>
#include <string>

#include "host/command_line.h"

namespace host {

PreparedCommand PrepareMachineCommand(std::span<const std::string> args);

}  // namespace host
