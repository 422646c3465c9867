// Whole-string conversions through the platform's code pages, with Windows' flags 0. An unknown
// or missing code page gives an empty result.
#pragma once

#include "engine/types.h"

namespace engine {

WideString CodePageToWide(std::string_view bytes, unsigned code_page);
// The same into `out`, reusing its storage.
void CodePageToWide(std::string_view bytes, unsigned code_page, WideString& out);

// Units that the code page cannot carry become its own default character, "?".
AnsiString WideToCodePage(std::u16string_view text, unsigned code_page);

// The same with another default character; `used_default` tells whether any unit needed it.
AnsiString WideToCodePage(std::u16string_view text, unsigned code_page, char default_char,
                          bool& used_default);

}  // namespace engine
