#include "browser/wide_string_conversion.h"

#include <algorithm>

#include "engine/code_page_text.h"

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
  ConvertWideString(text, engine::ScriptConverter(direction), page_mode, repair, result);
}

void ConvertWideString(const WideString& text, const engine::ScriptConverter& converter,
                       TTextEncoding page_mode, bool repair, WideString& result) {
  if (text.empty()) return;
  // The stream conversion from UTF-16LE to itself is the script conversion of its text, less a
  // leading byte-order mark; the text goes there directly, so nothing is copied through a byte
  // stream and a U+FEFF at its start is kept as the text's first character. It is converted in
  // `result`'s own storage, which a caller may reuse from one text to the next.
  if (repair) {
    FixCodePage(text, page_mode, result);
  } else if (&result != &text) {
    result.assign(text);
  }
  converter.Convert(result);
}

}  // namespace browser
