/*
 * Serves tables through the platform's resource lookup, turning a failed one into an exception.
 */
#include "engine/resource_data.h"

#include <string>

#include "engine/engine_error.h"
#include "platform/win32/resources.h"

// Declared at global scope: inside engine it would name a different function.
platform::ResourceTable KestrovaEngineResources();

namespace engine {

std::string_view RawResource(std::string_view name) {
  auto data = platform::FindResourceData(KestrovaEngineResources(), "RCDATA", name);
  if (!data) throw EngineError("Built-in table " + std::string(name) + " is missing");
  return *data;
}

}  // namespace engine
