/*
 * Converts text between UTF-8, UTF-16, code-page bytes and hex digits. The two strict decoders
 * stop at the first input that does not fit, put its offset in error_at and return what they had
 * converted up to there, so a caller has to look at error_at before using the result. Encoding to
 * UTF-8 has no error result, since lone surrogates are replaced. Code-page bytes go through UTF-16
 * and then share that same encoder.
 */
#include "host/console_text.h"

#include "platform/hex_digits.h"
#include "platform/win32/code_page_strings.h"

namespace host {
namespace {

// The least code point that a sequence of each length may carry; anything lower is overlong.
constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};

// Zero means that the byte cannot start a sequence: 0x80 to 0xBF only continue one, 0xC0 and 0xC1
// could only start overlong forms, and 0xF5 upwards would pass U+10FFFF. A good lead byte does not
// make a good sequence, so the decoder still checks the finished code point.
int SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// The caller must pass at most 0x10FFFF, as nothing is checked here. U+4F60 takes the three-byte
// branch: 4, 0x3D and 0x20 become E4 BD A0.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

// Pages are held as text nodes by the hundred thousand, so each string gets the room it needs
// and no more: a unit for each byte that starts a sequence, two for a four-byte one.
DecodedUtf8 Utf8ToUtf16(std::string_view utf8) {
  DecodedUtf8 result;
  std::size_t units = 0;
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    units += ((byte & 0xC0) != 0x80) + (byte >= 0xF0);
  }
  result.text.reserve(units);
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const int length = SequenceLength(lead);
    // The length is checked before the loop below reads the continuation bytes, which would
    // otherwise run past the end. The subtraction cannot wrap, because i is less than the size.
    if (length == 0 || utf8.size() - i < static_cast<std::size_t>(length)) {
      result.error_at = i;
      return result;
    }
    // The shifted mask keeps the lead's payload bits: for length 3 it is 0x0F, so 0xE4 gives 4.
    // ASCII is taken whole, since the mask for length 1 would drop a bit.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + k]);
      if ((next & 0xC0) != 0x80) {
        result.error_at = i;
        return result;
      }
      c = (c << 6) | (next & 0x3F);
    }
    // These show only in the assembled value: E0 9F BF gives 0x7FF, under the 0x800 that three
    // bytes must reach, and ED A0 80 gives the surrogate 0xD800.
    if (c < kLeast[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
      result.error_at = i;
      return result;
    }
    if (c < 0x10000) {
      result.text += static_cast<char16_t>(c);
    } else {
      // U+1F600 less 0x10000 is 0xF600; its upper ten bits give D83D and its lower ten give DE00.
      result.text += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      result.text += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
    i += static_cast<std::size_t>(length);
  }
  return result;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  std::size_t bytes = 0;
  for (const char16_t unit : text) bytes += unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
  out.reserve(bytes);  // a pair's two units count six bytes for its four
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      AppendUtf8(out, 0x10000 + ((char32_t{unit} - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      // Only this unit is replaced. After a high surrogate followed by another high one, the
      // second can still pair with what comes next.
      AppendUtf8(out, 0xFFFD);
    } else {
      AppendUtf8(out, unit);
    }
  }
  return out;
}

std::optional<std::string> CodePageToUtf8(UINT code_page, std::string_view bytes) {
  const std::optional<std::u16string> wide = platform::CodePageToWide(code_page, bytes);
  if (!wide) return std::nullopt;
  return Utf16ToUtf8(*wide);
}

DecodedHex ParseHexBytes(std::string_view hex) {
  DecodedHex result;
  result.bytes.reserve(hex.size() / 2);
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int high = platform::HexDigitValue(hex[i]);
    if (high < 0) {
      result.error_at = i;
      return result;
    }
    // The first digit has been checked by now, so "G" reports offset 0 while a lone "C" reports 1,
    // just past the end.
    if (i + 1 == hex.size()) {
      result.error_at = hex.size();
      return result;
    }
    const int low = platform::HexDigitValue(hex[i + 1]);
    if (low < 0) {
      result.error_at = i + 1;
      return result;
    }
    result.bytes += static_cast<char>(high * 16 + low);
  }
  return result;
}

}  // namespace host
