/*
 * Converts between code page bytes and UTF-16 in two ways. The string forms leave sizing and
 * filling to the platform layer; the buffer forms call Windows directly on storage the caller has
 * already sized, and add no terminating NUL.
 */
#include "engine/code_page_text.h"

#include <limits>

#include "platform/win32/code_page_strings.h"

namespace engine {

// The buffers are sized for the most the conversion can give, so no sizing call is needed.
std::size_t CodePageToWide(std::string_view bytes, unsigned code_page, char16_t* units) {
  // Windows takes lengths as int and treats a zero length as an error, so both cases end here with
  // nothing written.
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
    return 0;
  const int n = MultiByteToWideChar(code_page, 0, bytes.data(), static_cast<int>(bytes.size()),
                                    units, static_cast<int>(bytes.size()));
  return n > 0 ? static_cast<std::size_t>(n) : 0;
}

std::size_t WideToDoubleByte(std::u16string_view text, unsigned code_page, char* bytes) {
  // Half the int range, because the capacity passed below is twice the unit count and must itself
  // fit an int.
  if (text.empty() || text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) / 2)
    return 0;
  const int n = WideCharToMultiByte(code_page, 0, text.data(), static_cast<int>(text.size()), bytes,
                                    static_cast<int>(2 * text.size()), nullptr, nullptr);
  return n > 0 ? static_cast<std::size_t>(n) : 0;
}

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
  // The second element ends the substitute as a C string.
  const char substitute[2] = {default_char, '\0'};
  AnsiString out;
  platform::WideToCodePage(code_page, text, out, substitute, &used_default);
  return out;
}

}  // namespace engine
