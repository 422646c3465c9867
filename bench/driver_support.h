// What the file drivers share: the encodings' names on the command line, whole-file reads and
// atomic writes that say what went wrong, and standard output that reports a failed write.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/types.h"

namespace drivers {

// utf16le, utf16be, utf8, gbk, big5 (and unknown, which no option takes).
std::string_view EncodingName(engine::TTextEncoding encoding);
// One of the five names above; nothing for any other text.
std::optional<engine::TTextEncoding> ParseEncoding(std::string_view name);
inline constexpr std::string_view kEncodingNames = "utf16le, utf16be, utf8, gbk or big5";

// False with a message that names the file and says what went wrong.
bool ReadFile(const std::string& path, std::string& bytes, std::string& error);
// Replaces the file with `bytes` only once they are all written (a temporary file is renamed
// over it), so a failure leaves it as it was; false with a message as above.
bool WriteFile(const std::string& path, std::string_view bytes, std::string& error);

// Writes to standard output; false when the bytes did not all reach it (flushed at once).
bool WriteOut(std::string_view bytes);

}  // namespace drivers
