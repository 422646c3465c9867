// Text of the system code page, as the form classes keep it, made UTF-8 for drawing and for
// the automation's captions.
#pragma once

#include <string>

namespace toolkit {

// Decodes `ansi` in the system code page (an invalid sequence becomes "?") into UTF-8.
std::string AnsiToUtf8(const std::string& ansi);

}  // namespace toolkit
