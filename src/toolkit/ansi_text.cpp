#include "toolkit/ansi_text.h"

#include "platform/win32/code_page_strings.h"

namespace toolkit {

std::string AnsiToUtf8(const std::string& ansi) {
  std::u16string wide;
  if (!platform::CodePageToWide(CP_ACP, ansi, wide)) return std::string(ansi.size(), '?');
  std::string utf8;
  platform::WideToCodePage(CP_UTF8, wide, utf8);
  return utf8;
}

}  // namespace toolkit
