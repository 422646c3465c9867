// BSTR: a UTF-16 string with its byte length stored just before the first character and a NUL
// after the last, as COM passes strings. A null BSTR counts as the empty string.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "platform/win32/types.h"

using BSTR = WCHAR*;

// A copy of the NUL-terminated `text`; null for null input or when memory runs out.
BSTR SysAllocString(const WCHAR* text);
// `length` characters from `text` (which may hold NULs), or uninitialised ones when `text` is
// null; the NUL after them is always written.
BSTR SysAllocStringLen(const WCHAR* text, UINT length);
// Replaces *bstr with a copy of `text`; FALSE when memory runs out.
BOOL SysReAllocString(BSTR* bstr, const WCHAR* text);
void SysFreeString(BSTR bstr);
// Characters in the string (not counting the NUL); 0 for null.
UINT SysStringLen(BSTR bstr);
UINT SysStringByteLen(BSTR bstr);

namespace platform {

// A BSTR of the text.
BSTR AllocBstr(std::u16string_view text);
// The characters of a BSTR, including any inner NULs.
std::u16string_view BstrView(BSTR bstr);

// Owns one BSTR and frees it when it goes.
class Bstr {
 public:
  Bstr() = default;
  explicit Bstr(std::u16string_view text) : b_(AllocBstr(text)) {}
  static Bstr Adopt(BSTR b) {
    Bstr out;
    out.b_ = b;
    return out;
  }
  Bstr(const Bstr& other) : b_(AllocBstr(other.view())) {}
  Bstr(Bstr&& other) noexcept : b_(std::exchange(other.b_, nullptr)) {}
  Bstr& operator=(Bstr other) noexcept {
    std::swap(b_, other.b_);
    return *this;
  }
  ~Bstr() { SysFreeString(b_); }

  BSTR Get() const { return b_; }
  std::u16string_view view() const { return BstrView(b_); }
  [[nodiscard]] BSTR Detach() { return std::exchange(b_, nullptr); }
  // For out parameters: frees the current string and lends the slot.
  BSTR* Put() {
    SysFreeString(std::exchange(b_, nullptr));
    return &b_;
  }

 private:
  BSTR b_ = nullptr;
};

}  // namespace platform
