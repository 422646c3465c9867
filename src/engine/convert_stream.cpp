#include "engine/convert_stream.h"

#include <algorithm>

#include "engine/char_maps.h"
#include "engine/code_page_text.h"
#include "engine/convert_script.h"
#include "engine/tables.h"
#include "engine/unicode_codecs.h"

namespace engine {
namespace {

bool IsUnicode(TTextEncoding e) {
  return e == teUTF16LE || e == teUTF16BE || e == teUTF8;
}

WideString Decode(std::string_view bytes, TTextEncoding source) {
  WideString text;
  switch (source) {
    case teGBK:
      return CodePageToWide(bytes, kGBKCodePage);
    case teBig5:
      return CodePageToWide(bytes, kBig5CodePage);
    default:
      DecodeStream(bytes, source, text);
      return text;
  }
}

AnsiString Utf16Bytes(const WideString& text, bool little_endian, bool write_bom) {
  AnsiString out;
  out.reserve(2 * text.size() + 2);
  if (write_bom) out += little_endian ? "\xFF\xFE" : "\xFE\xFF";
  for (char16_t u : text) {
    const char lo = static_cast<char>(u & 0xFF), hi = static_cast<char>(u >> 8);
    out.push_back(little_endian ? lo : hi);
    out.push_back(little_endian ? hi : lo);
  }
  return out;
}

}  // namespace

void ConvertStream(AnsiString& stream, TTextEncoding source, TTextEncoding target,
                   TConvDirection direction, bool write_bom) {
  if (stream.empty()) return;
  EnsureTables();
  if (source == teGBK && target == teBig5) {
    MapCodes(stream, cdToTraditional);
    ReplacePhrases(stream, cdToTraditional);
    return;
  }
  if (source == teBig5 && target == teGBK && direction != cdToTraditional) {
    MapCodes(stream, cdToSimplified);
    ReplacePhrases(stream, cdToSimplified);
    return;
  }
  if (IsUnicode(source) && source == target && direction == cdNone) return;
  if (target == teUnknown) return;

  WideString text = source == teUnknown ? WideString() : Decode(stream, source);
  if (target == teBig5) {
    ConvertScript(text, cdToTraditional);
  } else if (direction != cdNone) {
    ConvertScript(text, direction);
  }
  switch (target) {
    case teUTF16LE:
    case teUTF16BE:
      stream = Utf16Bytes(text, target == teUTF16LE, write_bom);
      break;
    case teUTF8:
      stream = (write_bom ? "\xEF\xBB\xBF" : "") + WideToUtf8Bytes(text);
      break;
    case teGBK:
      // The Big5 interpunct has no GBK code; the full-width full stop stands in for it.
      std::replace(text.begin(), text.end(), u'\u2027', u'\uFF0E');
      stream = WideToCodePage(text, kGBKCodePage);
      break;
    default:
      stream = WideToCodePage(text, kBig5CodePage);
      break;
  }
}

}  // namespace engine
