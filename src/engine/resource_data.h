// The engine's built-in tables, compiled into the library and looked up by name.
#pragma once

#include <string_view>

namespace engine {

// The bytes of raw-data resource `name` (case ignored); throws EngineError when it is missing.
std::string_view RawResource(std::string_view name);

}  // namespace engine
