// What the file drivers share: the encodings' names on the command line, whole-file reads and
// atomic writes that say what went wrong, and standard output that reports a failed write.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/types.h"
#include "platform/win32/files.h"

namespace drivers {

// utf16le, utf16be, utf8, gbk, big5 (and unknown, which no option takes).
std::string_view EncodingName(engine::TTextEncoding encoding);
// One of the five names above; nothing for any other text.
std::optional<engine::TTextEncoding> ParseEncoding(std::string_view name);
inline constexpr std::string_view kEncodingNames = "utf16le, utf16be, utf8, gbk or big5";

// False with a message that names the file and says what went wrong.
bool ReadFile(const std::string& path, std::string& bytes, std::string& error);
bool MapFile(const std::string& path, platform::MappedFile& file, std::string& error);

// Replaces the file with `bytes` only once they are all written (a temporary file is renamed
// over it), so a failure leaves it as it was; false with a message as above.
bool WriteFile(const std::string& path, std::string_view bytes, std::string& error);
// The same with bytes that come a part at a time: Open, Write for each part, then Commit.
class FileWriter {
 public:
  explicit FileWriter(std::string path) : path_(std::move(path)) {}
  bool Open(std::string& error);
  bool Write(std::string_view bytes, std::string& error);
  bool Commit(std::string& error);

 private:
  bool Failed(std::string& error) const;
  std::string path_;
  platform::AtomicFileWriter writer_;
};

// Writes to standard output; false when the bytes did not all reach it (flushed at once).
bool WriteOut(std::string_view bytes);

// When "--help" is among `args` (before any "--"), prints `usage` on standard output and gives
// the exit code: 0, or 1 with a message when standard output cannot be written.
std::optional<int> Help(std::string_view program, const std::vector<std::string_view>& args,
                        std::string_view usage);

}  // namespace drivers
