// For the tests of texts kept in a code page: the bytes read back through the platform's own
// code page, so that a wrong byte cannot hide behind a copy of the code's hex.
#pragma once

#include <string>

#include "platform/win32/code_page_strings.h"

namespace ui::testing {

inline std::u16string Decode(const char* bytes, unsigned code_page) {
  std::u16string wide;
  platform::CodePageToWide(code_page, bytes, wide);
  return wide;
}

}  // namespace ui::testing
