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

std::optional<std::string> Utf8ToAnsi(const std::string& utf8) {
  std::u16string wide;
  std::string back;
  // A bad sequence does not come back as it went in.
  if (!platform::CodePageToWide(CP_UTF8, utf8, wide) ||
      !platform::WideToCodePage(CP_UTF8, wide, back) || back != utf8)
    return std::nullopt;
  std::string ansi;
  bool used_default = false;
  if (!platform::WideToCodePage(CP_ACP, wide, ansi, nullptr, &used_default) || used_default)
    return std::nullopt;
  return ansi;
}

}  // namespace toolkit
