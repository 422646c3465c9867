// The engine's exceptions: the message says what failed and where.
#pragma once

#include <source_location>
#include <stdexcept>
#include <string>

namespace engine {

class EngineError : public std::runtime_error {
 public:
  explicit EngineError(const std::string& what,
                       std::source_location where = std::source_location::current())
      : std::runtime_error(what + " (" + where.file_name() + ":" + std::to_string(where.line()) +
                           ")") {}
};

}  // namespace engine
