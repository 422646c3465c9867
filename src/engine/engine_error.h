// The engine's exceptions. The message is the text that users read, and nothing else; where it
// was raised is kept beside it, for tests and logs.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

class EngineError : public std::runtime_error {
 public:
  // The defaults take the place of the throw (std::source_location needs a newer clang). The
  // build maps the source folder away, so the file is relative to the repository.
  explicit EngineError(const std::string& what, const char* file = __builtin_FILE(),
                       int line = __builtin_LINE())
      : std::runtime_error(what), file_(file), line_(line) {}

  const char* file() const { return file_; }
  int line() const { return line_; }

 private:
  const char* file_;
  int line_;
};

}  // namespace engine
