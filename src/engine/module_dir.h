// The folder of the library that holds the engine.
#pragma once

#include "engine/types.h"

namespace engine {

// The folder of the module that holds this code (the product library, or a program that links
// the engine), with a trailing "/"; empty when the platform cannot tell.
AnsiString GetModuleDir();

}  // namespace engine
