/*
 * Turns UTF-16 text into the script engine's bytes and back, with one stateless function for each
 * direction. Neither reports an error: the encoder takes any unit as it comes, and the decoder
 * writes a replacement character for bytes it cannot read and carries on.
 */
#include "host/script/script_text.h"

namespace host::script {

std::string ToScriptText(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char16_t unit : text) {
    if (unit < 0x80) {
      out += static_cast<char>(unit);
    } else if (unit < 0x800) {
      out += static_cast<char>(0xC0 | unit >> 6);
      out += static_cast<char>(0x80 | (unit & 0x3F));
    } else {
      // Surrogates land here too, each as three bytes of its own: 0xD83D becomes ED A0 BD.
      out += static_cast<char>(0xE0 | unit >> 12);
      out += static_cast<char>(0x80 | (unit >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (unit & 0x3F));
    }
  }
  return out;
}

std::u16string FromScriptText(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    int length = 0;
    char32_t code = 0;
    if (lead < 0x80) {
      length = 1;
      code = lead;
    } else if (lead >= 0xC0 && lead < 0xE0) {
      length = 2;
      code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead < 0xF0) {
      length = 3;
      code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead < 0xF8) {
      length = 4;
      code = lead & 0x07;
    }
    // A length still 0 means the byte cannot start a sequence. The bounds test comes before any
    // following byte is read.
    bool whole = length > 0 && i + static_cast<std::size_t>(length) <= bytes.size();
    for (int k = 1; whole && k < length; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
      whole = (next & 0xC0) == 0x80;
      code = code << 6 | (next & 0x3F);
    }
    if (!whole || code > 0x10FFFF) {
      out += u'\uFFFD';
      // Moves on by one byte, not by the length, so the bytes after a bad lead are looked at
      // afresh: E2 82 41 gives U+FFFD, U+FFFD, "A".
      ++i;
      continue;
    }
    if (code >= 0x10000) {
      // For U+1F600 the remainder is 0xF600, which splits into D83D and DE00.
      code -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (code >> 10));
      out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    } else {
      out += static_cast<char16_t>(code);
    }
    i += static_cast<std::size_t>(length);
  }
  return out;
}

}  // namespace host::script
