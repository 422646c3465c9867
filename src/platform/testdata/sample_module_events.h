// The DllMain calls of the sample modules, as the test program records them.
#pragma once

#include <string>
#include <vector>

#include "platform/win32/modules.h"

namespace platform_test {

struct SampleModuleEvent {
  std::string name;  // the module's target name
  HMODULE module;
  DWORD reason;
};

// Every call so far, oldest first; Clear forgets them.
std::vector<SampleModuleEvent> SampleModuleEvents();
void ClearSampleModuleEvents();

}  // namespace platform_test
