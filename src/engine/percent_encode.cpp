/*
 * Copies ASCII through, "%" included.
 */
#include "engine/percent_encode.h"

#include "platform/hex_digits.h"

namespace engine {

AnsiString PercentEncode(std::string_view bytes) {
  AnsiString out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    // Where char is signed, 0xA4 would be negative and pass as ASCII below.
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      out.push_back(c);
    } else {
      out.push_back('%');
      platform::AppendHexByte(out, b);
    }
  }
  return out;
}

}  // namespace engine
