// Text of the system code page, as the form classes keep it, made UTF-8 for drawing and for
// the automation's captions, and back. A font meant for Big5 or GB2312 text (its character
// set) shows its bytes in that code page instead, whatever the system's.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace toolkit {

// Decodes `ansi` in the system code page (an invalid sequence becomes "?") into UTF-8.
std::string AnsiToUtf8(const std::string& ansi);

// Encodes UTF-8 text in the system code page; nothing when it is not valid UTF-8 or holds a
// character that the code page cannot carry.
std::optional<std::string> Utf8ToAnsi(const std::string& utf8);

// The end of the character that starts at byte `at` of text in the system code page: a lead
// byte of a double-byte code page (936, 950, 54936) takes the byte after it (and GB18030's
// four-byte sequences their four), any other byte stands alone; never past the text's end.
std::size_t AnsiCharEnd(const std::string& ansi, std::size_t at);

// A caption as drawn: a single "&" marks the next character as the one for the keyboard and is
// not drawn; "&&" is drawn as "&".
std::string CaptionText(const std::string& caption);

// The code page of a font's character set: 950 for CHINESEBIG5_CHARSET, 936 for
// GB2312_CHARSET, the system code page (CP_ACP) for any other.
unsigned CharsetCodePage(int charset);
// As the two above, in the code page of `charset`.
std::string AnsiToUtf8(const std::string& ansi, int charset);
std::optional<std::string> Utf8ToAnsi(const std::string& utf8, int charset);

}  // namespace toolkit
