// Conversions through the platform's code pages, with Windows' flags 0. An unknown or missing
// code page gives an empty result.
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

// The same on buffers, for text that is converted a piece at a time; they return what they
// wrote. `units` has room for one unit per byte, which every code page needs at most; `bytes`
// has room for two bytes per unit, which only the double-byte code pages (936, 950) fit in.
std::size_t CodePageToWide(std::string_view bytes, unsigned code_page, char16_t* units);
std::size_t WideToDoubleByte(std::u16string_view text, unsigned code_page, char* bytes);

}  // namespace engine
