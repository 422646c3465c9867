// Percent-encoding of the bytes that are not ASCII.
#pragma once

#include <string_view>

#include "engine/types.h"

namespace engine {

// Every byte from 0x80 up becomes "%" and two upper-case hexadecimal digits; others are copied.
AnsiString PercentEncode(std::string_view bytes);

}  // namespace engine
