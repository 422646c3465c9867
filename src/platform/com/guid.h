// GUIDs: the 16-byte identifiers of COM classes, interfaces and services, and their string
// form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
#pragma once

#include <cstddef>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/win32/types.h"

struct GUID {
  std::uint32_t Data1;
  std::uint16_t Data2;
  std::uint16_t Data3;
  std::uint8_t Data4[8];
};
using IID = GUID;
using CLSID = GUID;
using REFGUID = const GUID&;
using REFIID = const IID&;
using REFCLSID = const CLSID&;

constexpr bool operator==(const GUID& a, const GUID& b) {
  if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
  for (int i = 0; i < 8; ++i)
    if (a.Data4[i] != b.Data4[i]) return false;
  return true;
}
constexpr bool IsEqualGUID(const GUID& a, const GUID& b) {
  return a == b;
}
constexpr bool IsEqualIID(const IID& a, const IID& b) {
  return a == b;
}
constexpr bool IsEqualCLSID(const CLSID& a, const CLSID& b) {
  return a == b;
}

inline constexpr GUID GUID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
inline constexpr IID IID_NULL = GUID_NULL;
inline constexpr CLSID CLSID_NULL = GUID_NULL;

// Writes the braced form and its NUL into `buffer`; returns the characters written with the
// NUL (39), or 0 when `size` is below 39.
int StringFromGUID2(const GUID& guid, WCHAR* buffer, int size);

// Reads the braced form (either case); anything else is CO_E_CLASSSTRING and leaves *clsid
// as GUID_NULL. S_OK (NOERROR) on success.
HRESULT CLSIDFromString(const WCHAR* text, CLSID* clsid);
HRESULT IIDFromString(const WCHAR* text, IID* iid);

namespace platform {

// The braced form, upper-case hex.
std::string StringFromGUID(const GUID& guid);
std::u16string WideStringFromGUID(const GUID& guid);

// The braced form back; nullopt for anything else.
std::optional<GUID> ParseGUID(std::string_view text);
std::optional<GUID> ParseGUID(std::u16string_view text);

}  // namespace platform

// So that GUIDs can key unordered containers.
template <>
struct std::hash<GUID> {
  std::size_t operator()(const GUID& guid) const noexcept {
    std::uint64_t halves[2];
    static_assert(sizeof(GUID) == sizeof halves);
    std::memcpy(halves, &guid, sizeof halves);
    return std::hash<std::uint64_t>()(halves[0] ^ (halves[1] * 0x9E3779B97F4A7C15ull));
  }
};
