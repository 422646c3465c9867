// The commands that load a library as the browser would: "regsvr [-u] LIB" calls its
// DllRegisterServer or DllUnregisterServer, "load LIB" only loads and unloads it.
#pragma once

#include <span>
#include <string>

#include "host/command_line.h"

namespace host {

PreparedCommand PrepareRegsvrCommand(std::span<const std::string> args);
PreparedCommand PrepareLoadCommand(std::span<const std::string> args);

}  // namespace host
