#include "engine/code_page_text.h"

#include <limits>

#include "platform/win32/code_pages.h"

namespace engine {
namespace {

// Two bytes a unit for the double-byte code pages; four cover UTF-8 and GB18030 too.
AnsiString Encode(std::u16string_view text, unsigned code_page, const char* default_char,
                  BOOL* used_default) {
  const std::size_t per_unit = code_page == kGBKCodePage || code_page == kBig5CodePage ? 2 : 4;
  if (text.empty() || text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) / 4)
    return {};
  AnsiString out(text.size() * per_unit, '\0');
  int n = WideCharToMultiByte(code_page, 0, text.data(), static_cast<int>(text.size()), out.data(),
                              static_cast<int>(out.size()), default_char, used_default);
  out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return out;
}

}  // namespace

// A double-byte code page gives at most one unit per byte, so one call into a buffer of that
// size does the work of Windows' sizing call and filling call.
void CodePageToWide(std::string_view bytes, unsigned code_page, WideString& out) {
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    out.clear();
    return;
  }
  out.resize(bytes.size());
  int n = MultiByteToWideChar(code_page, 0, bytes.data(), static_cast<int>(bytes.size()),
                              out.data(), static_cast<int>(out.size()));
  out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
}

WideString CodePageToWide(std::string_view bytes, unsigned code_page) {
  WideString out;
  CodePageToWide(bytes, code_page, out);
  return out;
}

AnsiString WideToCodePage(std::u16string_view text, unsigned code_page) {
  return Encode(text, code_page, nullptr, nullptr);
}

AnsiString WideToCodePage(std::u16string_view text, unsigned code_page, char default_char,
                          bool& used_default) {
  const char substitute[2] = {default_char, '\0'};
  BOOL used = FALSE;
  AnsiString out = Encode(text, code_page, substitute, &used);
  used_default = used != FALSE;
  return out;
}

}  // namespace engine
