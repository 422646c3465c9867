#include "engine/unicode_codecs.h"

namespace engine {
namespace {

unsigned Byte(std::string_view s, std::size_t i) {
  return static_cast<unsigned char>(s[i]);
}

WideString Utf16Units(std::string_view bytes, bool little_endian) {
  WideString text(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned lo = Byte(bytes, 2 * i + (little_endian ? 0 : 1));
    const unsigned hi = Byte(bytes, 2 * i + (little_endian ? 1 : 0));
    text[i] = static_cast<char16_t>(hi << 8 | lo);
  }
  return text;
}

}  // namespace

WideString Utf8BytesToWide(std::string_view bytes) {
  WideString out;
  out.reserve(bytes.size());
  const std::size_t n = bytes.size();
  for (std::size_t i = 0; i < n;) {
    const unsigned b = Byte(bytes, i);
    if (b < 0x80) {
      out.push_back(static_cast<char16_t>(b));
      i += 1;
    } else if ((b & 0xE0) == 0xC0) {
      if (i + 2 > n) break;
      out.push_back(static_cast<char16_t>((b & 0x1F) << 6 | (Byte(bytes, i + 1) & 0x3F)));
      i += 2;
    } else {
      if (i + 3 > n) break;
      out.push_back(static_cast<char16_t>((b & 0x0F) << 12 | (Byte(bytes, i + 1) & 0x3F) << 6 |
                                          (Byte(bytes, i + 2) & 0x3F)));
      i += 3;
    }
  }
  return out;
}

AnsiString WideToUtf8Bytes(std::u16string_view text) {
  AnsiString out;
  out.reserve(text.size() * 3);
  for (char16_t u : text) {
    if (u >= 0x0001 && u <= 0x007F) {
      out.push_back(static_cast<char>(u));
    } else if (u >= 0x0080 && u <= 0x07FF) {
      out.push_back(static_cast<char>(0xC0 | (u >> 6 & 0x1F)));
      out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | (u >> 12 & 0x0F)));
      out.push_back(static_cast<char>(0x80 | (u >> 6 & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    }
  }
  return out;
}

void SwapByteOrder(WideString& text) {
  for (char16_t& u : text) u = static_cast<char16_t>(u << 8 | u >> 8);
}

void DecodeStream(std::string_view bytes, TTextEncoding encoding, WideString& text) {
  switch (encoding) {
    case teUTF16LE:
    case teUTF16BE: {
      const bool le = encoding == teUTF16LE;
      const std::string_view mark = le ? "\xFF\xFE" : "\xFE\xFF";
      if (bytes.starts_with(mark)) bytes.remove_prefix(2);
      text = Utf16Units(bytes, le);
      break;
    }
    case teUTF8:
      if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
      text = Utf8BytesToWide(bytes);
      break;
    default:
      break;
  }
}

}  // namespace engine
