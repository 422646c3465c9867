// Character sets of pages: the name a page declares, the canonical name a browser reports for
// it, and decoding and encoding through the platform's code pages.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "platform/win32/types.h"

namespace host::dom {

// The browser's name for a label, lower case: the GB labels give "gb2312", the Big5 ones
// "big5", "utf-8"/"utf8" "utf-8", "utf-16"/"utf-16le" "unicode", "utf-16be" "unicodefffe";
// "gb18030" and "hz-gb-2312" stay; anything else is kept as given, lower-cased and trimmed.
std::string CanonicalCharset(std::string_view label);

struct DeclaredCharset {
  std::string charset;         // canonical
  std::size_t bom_length = 0;  // bytes of byte-order mark to skip
  bool declared = false;       // false: the system fallback
};

// The page's character set: a byte-order mark (UTF-8, UTF-16LE/BE); else a
// <meta charset=...>, then a <meta http-equiv="Content-Type" content="...charset=...">, in
// the first 1024 bytes read as ASCII (a UTF-16 label there means UTF-8); else what a browser on
// this machine falls back to, the system code page's: "gb2312" for 936 and 54936, "big5" for 950,
// else "windows-1252".
DeclaredCharset DetectCharset(std::string_view bytes, UINT system_code_page);

// The platform code page that carries a canonical character set: 936, 54936, 950, 65001,
// 1200 (UTF-16LE), 1201 (UTF-16BE), 52936 (HZ) or 1252 for everything else.
UINT CodePageOfCharset(std::string_view charset);

// The bytes as UTF-16. UTF-16 and HZ are decoded here, the rest by MultiByteToWideChar; when
// the machine lacks the code page, each byte becomes the character of the same number.
std::u16string DecodeText(std::string_view bytes, std::string_view charset);

// The text in the character set. A character the code page cannot carry is written as a
// numeric character reference (&#NNNN;), so the page loses nothing. UTF-16 gets a byte-order
// mark.
std::string EncodeText(std::u16string_view text, std::string_view charset);

// The same for a text that comes in pieces, so that the whole never has to be held as UTF-16.
class TextEncoder {
 public:
  explicit TextEncoder(std::string_view charset);
  void Add(std::u16string_view text);
  // The bytes so far, given up.
  std::string Take() { return std::exchange(bytes_, std::string()); }
  // The bytes not yet taken, and what the last piece left open closed; the encoder is empty
  // afterwards.
  std::string Finish();

 private:
  void Encode(std::u16string_view text);

  UINT code_page_;
  std::string bytes_;
  char16_t pending_ = 0;  // a high surrogate that ended the last piece
  bool gb_mode_ = false;  // HZ's state between pieces
};

// The label to write in a page's meta declaration for a canonical name ("unicode" is written
// "utf-16").
std::string CharsetLabel(std::string_view charset);

}  // namespace host::dom
