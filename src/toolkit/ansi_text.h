// Text of the system code page, as the form classes keep it, made UTF-8 for drawing and for
// the automation's captions, and back.
#pragma once

#include <optional>
#include <string>

namespace toolkit {

// Decodes `ansi` in the system code page (an invalid sequence becomes "?") into UTF-8.
std::string AnsiToUtf8(const std::string& ansi);

// Encodes UTF-8 text in the system code page; nothing when it is not valid UTF-8 or holds a
// character that the code page cannot carry.
std::optional<std::string> Utf8ToAnsi(const std::string& utf8);

}  // namespace toolkit
