#include "browser/wide_string_conversion.h"

#include <algorithm>

#include "engine/code_page_text.h"
#include "engine/convert_stream.h"

namespace browser {

void FixCodePage(const WideString& text, TTextEncoding page_mode, WideString& result) {
  if (text.empty()) return;
  WideString fixed = text;
  std::replace(fixed.begin(), fixed.end(), u'\u00A0', u' ');
  if (page_mode == engine::teGBK) {
    fixed = engine::CodePageToWide(engine::WideToCodePage(fixed, engine::kGBKCodePage),
                                   engine::kBig5CodePage);
  } else if (page_mode == engine::teBig5) {
    fixed = engine::CodePageToWide(engine::WideToCodePage(fixed, engine::kBig5CodePage),
                                   engine::kGBKCodePage);
  }
  result = std::move(fixed);
}

void ConvertWideString(const WideString& text, TConvDirection direction, TTextEncoding page_mode,
                       bool repair, WideString& result) {
  if (text.empty()) return;
  WideString source = text;
  if (repair) FixCodePage(text, page_mode, source);
  // The stream starts with a byte-order mark of its own, which the stream conversion takes
  // away, so that a U+FEFF at the start of the text is kept as the text's first character.
  engine::AnsiString stream = "\xFF\xFE";
  stream.reserve(2 + 2 * source.size());
  for (char16_t u : source) {
    stream.push_back(static_cast<char>(u & 0xFF));
    stream.push_back(static_cast<char>(u >> 8));
  }
  engine::ConvertStream(stream, engine::teUTF16LE, engine::teUTF16LE, direction, false);
  WideString converted(stream.size() / 2, u'\0');
  for (std::size_t i = 0; i < converted.size(); ++i) {
    converted[i] = static_cast<char16_t>(static_cast<unsigned char>(stream[2 * i]) |
                                         static_cast<unsigned char>(stream[2 * i + 1]) << 8);
  }
  result = std::move(converted);
}

}  // namespace browser
