// Whole numbers as the form classes read them from text: blanks before the number, an optional
// sign, decimal digits, nothing after; within 32 bits.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace toolkit {

std::optional<std::int32_t> IntegerOf(std::string_view text);

// As the text-to-integer conversion reads them: as IntegerOf, or hexadecimal digits after $, x,
// X or 0x (after the sign, if any).
std::optional<std::int32_t> IntegerOrHexOf(std::string_view text);

}  // namespace toolkit
