// Whole strings through MultiByteToWideChar and WideCharToMultiByte, with Windows' flags 0:
// the one place where callers size, call and trim. CP_ACP is the machine's system code page.
//
// Each returns false, with `out` empty, when the platform cannot convert the code page (unknown
// or not installed) or the text is too long for an int length; an empty input is an empty
// output and true. `out` keeps its storage between calls.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/win32/code_pages.h"

namespace platform {

bool CodePageToWide(UINT code_page, std::string_view bytes, std::u16string& out);

// `default_char` null: the code page's own ("?"). `used_default`, when given, tells whether any
// unit needed it; the Unicode forms take neither, as on Windows.
bool WideToCodePage(UINT code_page, std::u16string_view text, std::string& out,
                    const char* default_char = nullptr, bool* used_default = nullptr);

// The same, nullopt where the above give false.
std::optional<std::u16string> CodePageToWide(UINT code_page, std::string_view bytes);
std::optional<std::string> WideToCodePage(UINT code_page, std::u16string_view text);

}  // namespace platform
