#include "platform/win32/code_page_strings.h"

#include <limits>

namespace platform {
namespace {

constexpr std::size_t kMaxLength = static_cast<std::size_t>(std::numeric_limits<int>::max());

}  // namespace

// Every code page gives at most one unit per byte, so one call into a buffer of that size does
// the work of the sizing call and the filling call.
bool CodePageToWide(UINT code_page, std::string_view bytes, std::u16string& out) {
  if (bytes.empty() || bytes.size() > kMaxLength) {
    out.clear();
    return bytes.empty();
  }
  const int length = static_cast<int>(bytes.size());
  out.resize(bytes.size());
  int n = MultiByteToWideChar(code_page, 0, bytes.data(), length, out.data(), length);
  if (n <= 0 && GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
    n = MultiByteToWideChar(code_page, 0, bytes.data(), length, nullptr, 0);
    out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    if (n > 0) n = MultiByteToWideChar(code_page, 0, bytes.data(), length, out.data(), n);
  }
  out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return n > 0;
}

// Two bytes a unit for the double-byte tables, four for the rest (UTF-8, GB18030); a code page
// that needs more (UTF-7) takes the sizing call.
bool WideToCodePage(UINT code_page, std::u16string_view text, std::string& out,
                    const char* default_char, bool* used_default) {
  if (used_default) *used_default = false;
  if (text.empty()) {
    out.clear();
    return true;
  }
  const UINT resolved = code_page == CP_ACP ? GetACP() : code_page;
  const std::size_t per_unit = resolved == 936 || resolved == 950 ? 2 : 4;
  if (text.size() > kMaxLength / per_unit) {
    out.clear();
    return false;
  }
  const int length = static_cast<int>(text.size());
  BOOL used = FALSE;
  BOOL* used_out = used_default ? &used : nullptr;
  out.resize(text.size() * per_unit);
  int n = WideCharToMultiByte(code_page, 0, text.data(), length, out.data(),
                              static_cast<int>(out.size()), default_char, used_out);
  if (n <= 0 && GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
    n = WideCharToMultiByte(code_page, 0, text.data(), length, nullptr, 0, default_char, used_out);
    out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    if (n > 0)
      n = WideCharToMultiByte(code_page, 0, text.data(), length, out.data(), n, default_char,
                              used_out);
  }
  out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  if (used_default) *used_default = used != FALSE;
  return n > 0;
}

std::optional<std::u16string> CodePageToWide(UINT code_page, std::string_view bytes) {
  std::u16string out;
  if (!CodePageToWide(code_page, bytes, out)) return std::nullopt;
  return out;
}

std::optional<std::string> WideToCodePage(UINT code_page, std::u16string_view text) {
  std::string out;
  if (!WideToCodePage(code_page, text, out)) return std::nullopt;
  return out;
}

}  // namespace platform
