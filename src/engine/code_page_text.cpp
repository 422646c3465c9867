#include "engine/code_page_text.h"

#include "platform/win32/code_page_strings.h"

namespace engine {

void CodePageToWide(std::string_view bytes, unsigned code_page, WideString& out) {
  platform::CodePageToWide(code_page, bytes, out);
}

WideString CodePageToWide(std::string_view bytes, unsigned code_page) {
  WideString out;
  platform::CodePageToWide(code_page, bytes, out);
  return out;
}

AnsiString WideToCodePage(std::u16string_view text, unsigned code_page) {
  AnsiString out;
  platform::WideToCodePage(code_page, text, out);
  return out;
}

AnsiString WideToCodePage(std::u16string_view text, unsigned code_page, char default_char,
                          bool& used_default) {
  const char substitute[2] = {default_char, '\0'};
  AnsiString out;
  platform::WideToCodePage(code_page, text, out, substitute, &used_default);
  return out;
}

}  // namespace engine
