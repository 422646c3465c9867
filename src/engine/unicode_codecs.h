// The engine's own UTF-8 and UTF-16 codecs. They do not validate: UTF-8 is read as sequences of
// at most three bytes (the Basic Multilingual Plane), and every UTF-16 unit is written on its
// own, so a surrogate pair gives two three-byte sequences and U+0000 gives E0 80 80.
#pragma once

#include <string_view>

#include "engine/types.h"

namespace engine {

// A lead byte 0xC0-0xDF takes one more byte, every other byte from 0x80 up two more; a sequence
// cut off at the end is dropped.
WideString Utf8BytesToWide(std::string_view bytes);
AnsiString WideToUtf8Bytes(std::u16string_view text);

// The same on buffers, for text that is converted a piece at a time. DecodeUtf8 reads the whole
// sequences at the start of `bytes` into `out`, which has room for bytes.size() units, and
// leaves a sequence that the end of `bytes` cuts off unread. EncodeUtf8 writes into `out`, which
// has room for 3 * text.size() bytes, and returns the bytes written.
struct Utf8Decoded {
  std::size_t bytes;  // read
  std::size_t units;  // written
};
Utf8Decoded DecodeUtf8(std::string_view bytes, char16_t* out);
std::size_t EncodeUtf8(std::u16string_view text, char* out);

// Exchanges the two bytes of every unit.
void SwapByteOrder(WideString& text);

// The byte-order mark of teUTF16LE, teUTF16BE and teUTF8; empty for any other encoding.
std::string_view ByteOrderMark(TTextEncoding encoding);

// teUTF16LE, teUTF16BE and teUTF8 bytes to text, skipping the byte-order mark; an odd last byte
// of UTF-16 is dropped. Any other encoding leaves `text` as it is.
void DecodeStream(std::string_view bytes, TTextEncoding encoding, WideString& text);

}  // namespace engine
