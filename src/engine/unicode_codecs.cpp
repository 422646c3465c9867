/*
 * Converts between UTF-16 units and bytes in UTF-8 or either UTF-16 byte order. DecodeUtf8 and
 * EncodeUtf8 work on buffers that the caller has sized for the worst case; the string functions
 * around them allocate that much and then cut to the length written. UTF-8 is handled one unit at
 * a time, in one to three bytes, so each half of a surrogate pair is written as its own three-byte
 * sequence.
 */
#include "engine/unicode_codecs.h"

#include <cstdint>
#include <cstring>

namespace engine {
namespace {

unsigned Byte(std::string_view s, std::size_t i) {
  return static_cast<unsigned char>(s[i]);
}

// Halving the size drops an odd last byte.
WideString Utf16Units(std::string_view bytes, bool little_endian) {
  WideString text(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned lo = Byte(bytes, 2 * i + (little_endian ? 0 : 1));
    const unsigned hi = Byte(bytes, 2 * i + (little_endian ? 1 : 0));
    text[i] = static_cast<char16_t>(hi << 8 | lo);
  }
  return text;
}

// Reads eight bytes, which the caller must have checked are there. Each byte's top bit is tested,
// so the machine's byte order does not matter.
bool AllAscii(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, 8);
  return (word & 0x8080808080808080u) == 0;
}

}  // namespace

// `out` needs room for one unit per input byte, the ASCII case. The result gives the bytes
// consumed and the units written; fewer bytes than given means the last sequence was cut off.
Utf8Decoded DecodeUtf8(std::string_view bytes, char16_t* out) {
  const std::size_t n = bytes.size();
  std::size_t i = 0, o = 0;
  while (i < n) {
    // Runs of ASCII, which most text has between its other characters, eight bytes at a time.
    for (; i + 8 <= n && AllAscii(bytes.data() + i); i += 8, o += 8)
      for (std::size_t k = 0; k < 8; ++k) out[o + k] = static_cast<char16_t>(bytes[i + k]);
    // The ASCII loop can end exactly at the end of the input, where reading a lead byte would
    // overrun.
    if (i == n) break;
    const unsigned b = Byte(bytes, i);
    if (i + 3 <= n) {
      // Every sequence is whole here: its bytes are read before its length is known, so that
      // the loads wait for nothing.
      const unsigned b1 = Byte(bytes, i + 1) & 0x3F, b2 = Byte(bytes, i + 2) & 0x3F;
      if (b < 0x80) {
        out[o++] = static_cast<char16_t>(b);
        i += 1;
      } else if ((b & 0xE0) == 0xC0) {
        out[o++] = static_cast<char16_t>((b & 0x1F) << 6 | b1);
        i += 2;
      } else {
        // For example, E4 B8 AD gives 0x4000 | 0x0E00 | 0x2D = 0x4E2D.
        out[o++] = static_cast<char16_t>((b & 0x0F) << 12 | b1 << 6 | b2);
        i += 3;
      }
      continue;
    }
    if (b < 0x80) {
      out[o++] = static_cast<char16_t>(b);
      i += 1;
    } else if ((b & 0xE0) == 0xC0) {
      // Stops with `i` still on the lead byte, so a caller can offer the sequence again with its
      // missing bytes.
      if (i + 2 > n) break;
      out[o++] = static_cast<char16_t>((b & 0x1F) << 6 | (Byte(bytes, i + 1) & 0x3F));
      i += 2;
    } else {
      break;  // three bytes are not there
    }
  }
  return {i, o};
}

// Four units of 0x0001-0x007F: four bytes as they stand.
bool FourAscii(const char16_t* p) {
  std::uint64_t word;
  std::memcpy(&word, p, 8);
  // A zero unit borrows and shows its top bit. The borrow may also mark the unit above it, but
  // only when a zero exists, so the yes or no stays right.
  const bool zero = ((word - 0x0001000100010001u) & ~word & 0x8000800080008000u) != 0;
  return (word & 0xFF80FF80FF80FF80u) == 0 && !zero;
}

// `out` needs room for three bytes per unit; the result is the number written.
std::size_t EncodeUtf8(std::u16string_view text, char* out) {
  char* o = out;
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n;) {
    const char16_t u = text[i];
    if (u >= 0x0800) {
      // Chinese text is mostly these: three bytes each.
      o[0] = static_cast<char>(0xE0 | (u >> 12 & 0x0F));
      o[1] = static_cast<char>(0x80 | (u >> 6 & 0x3F));
      o[2] = static_cast<char>(0x80 | (u & 0x3F));
      o += 3;
      ++i;
    } else if (u >= 0x0001 && u <= 0x007F) {
      if (i + 4 <= n && FourAscii(text.data() + i)) {
        for (std::size_t k = 0; k < 4; ++k) o[k] = static_cast<char>(text[i + k]);
        o += 4;
        i += 4;
      } else {
        *o++ = static_cast<char>(u);
        ++i;
      }
    } else if (u >= 0x0080) {
      // For example, 0x00E9 becomes C3 A9.
      o[0] = static_cast<char>(0xC0 | (u >> 6 & 0x1F));
      o[1] = static_cast<char>(0x80 | (u & 0x3F));
      o += 2;
      ++i;
    } else {
      // U+0000 takes the three-byte form.
      o[0] = static_cast<char>(0xE0);
      // DecodeUtf8 reads E0 80 80 back as 0, and the encoded bytes never contain a zero.
      o[1] = static_cast<char>(0x80);
      o[2] = static_cast<char>(0x80);
      o += 3;
      ++i;
    }
  }
  return static_cast<std::size_t>(o - out);
}

WideString Utf8BytesToWide(std::string_view bytes) {
  WideString out(bytes.size(), u'\0');
  out.resize(DecodeUtf8(bytes, out.data()).units);
  return out;
}

AnsiString WideToUtf8Bytes(std::u16string_view text) {
  AnsiString out(text.size() * 3, '\0');
  out.resize(EncodeUtf8(text, out.data()));
  return out;
}

void SwapByteOrder(WideString& text) {
  for (char16_t& u : text) u = static_cast<char16_t>(u << 8 | u >> 8);
}

std::string_view ByteOrderMark(TTextEncoding encoding) {
  switch (encoding) {
    case teUTF16LE:
      return "\xFF\xFE";
    case teUTF16BE:
      return "\xFE\xFF";
    case teUTF8:
      return "\xEF\xBB\xBF";
    default:
      return {};
  }
}

void DecodeStream(std::string_view bytes, TTextEncoding encoding, WideString& text) {
  if (const std::string_view mark = ByteOrderMark(encoding); bytes.starts_with(mark))
    bytes.remove_prefix(mark.size());
  switch (encoding) {
    case teUTF16LE:
    case teUTF16BE:
      text = Utf16Units(bytes, encoding == teUTF16LE);
      break;
    case teUTF8:
      text = Utf8BytesToWide(bytes);
      break;
    default:
      // Any other encoding leaves `text` as the caller passed it.
      break;
  }
}

}  // namespace engine
