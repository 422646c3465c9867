// The engine's exceptions: the message says what failed and where.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

class EngineError : public std::runtime_error {
 public:
  // The defaults take the place of the throw (std::source_location needs a newer clang).
  explicit EngineError(const std::string& what, const char* file = __builtin_FILE(),
                       int line = __builtin_LINE())
      : std::runtime_error(what + " (" + file + ":" + std::to_string(line) + ")") {}
};

}  // namespace engine
