// Whole-string conversions through the platform's code pages, with Windows' flags 0 and the
// code page's own default character. An unknown or missing code page gives an empty result.
#pragma once

#include "engine/types.h"

namespace engine {

WideString CodePageToWide(std::string_view bytes, unsigned code_page);
AnsiString WideToCodePage(std::u16string_view text, unsigned code_page);

}  // namespace engine
