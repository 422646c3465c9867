#include "platform/com/guid.h"

#include <iterator>

#include "platform/com/hresult.h"
#include "platform/hex_digits.h"

namespace {

constexpr std::size_t kBracedLength = 38;  // "{8-4-4-4-12}"

// Where the dashes of the braced form stand; every other inner character is a hex digit,
// most significant first: Data1 (8), Data2 (4), Data3 (4), then the eight Data4 bytes (2 each).
constexpr std::size_t kDashes[] = {9, 14, 19, 24};

template <typename Char>
std::basic_string<Char> Format(const GUID& guid) {
  std::basic_string<Char> out;
  out.reserve(kBracedLength);
  auto put = [&out](std::uint64_t value, int digits) {
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
      out.push_back(static_cast<Char>(platform::kHexDigits[(value >> shift) & 0xF]));
  };
  out.push_back('{');
  put(guid.Data1, 8);
  out.push_back('-');
  put(guid.Data2, 4);
  out.push_back('-');
  put(guid.Data3, 4);
  out.push_back('-');
  put(guid.Data4[0], 2);
  put(guid.Data4[1], 2);
  out.push_back('-');
  for (int i = 2; i < 8; ++i) put(guid.Data4[i], 2);
  out.push_back('}');
  return out;
}

template <typename Char>
std::optional<GUID> Parse(std::basic_string_view<Char> text) {
  if (text.size() != kBracedLength || text.front() != '{' || text.back() != '}')
    return std::nullopt;
  // The 32 hex digits in order, the dashes checked where they must stand.
  std::uint8_t nibbles[32];
  std::size_t n = 0;
  const std::size_t* dash = kDashes;
  for (std::size_t pos = 1; pos + 1 < kBracedLength; ++pos) {
    if (dash != std::end(kDashes) && pos == *dash) {
      if (text[pos] != '-') return std::nullopt;
      ++dash;
      continue;
    }
    const int v = platform::HexDigitValue(static_cast<char32_t>(text[pos]));
    if (v < 0) return std::nullopt;
    nibbles[n++] = static_cast<std::uint8_t>(v);
  }
  std::size_t next = 0;
  auto take = [&](int digits) {
    std::uint32_t value = 0;
    for (int i = 0; i < digits; ++i) value = value << 4 | nibbles[next++];
    return value;
  };
  GUID guid{};
  guid.Data1 = take(8);
  guid.Data2 = static_cast<std::uint16_t>(take(4));
  guid.Data3 = static_cast<std::uint16_t>(take(4));
  for (auto& byte : guid.Data4) byte = static_cast<std::uint8_t>(take(2));
  return guid;
}

std::u16string_view View(const WCHAR* text) {
  return text ? std::u16string_view(text) : std::u16string_view();
}

}  // namespace

int StringFromGUID2(const GUID& guid, WCHAR* buffer, int size) {
  if (!buffer || size < static_cast<int>(kBracedLength + 1)) return 0;
  const std::u16string text = Format<char16_t>(guid);
  std::memcpy(buffer, text.data(), kBracedLength * sizeof(WCHAR));
  buffer[kBracedLength] = u'\0';
  return static_cast<int>(kBracedLength + 1);
}

HRESULT CLSIDFromString(const WCHAR* text, CLSID* clsid) {
  if (!clsid) return E_INVALIDARG;
  const std::optional<GUID> guid = platform::ParseGUID(View(text));
  *clsid = guid.value_or(GUID_NULL);
  return guid ? S_OK : CO_E_CLASSSTRING;
}

HRESULT IIDFromString(const WCHAR* text, IID* iid) {
  const HRESULT hr = CLSIDFromString(text, iid);
  return hr == CO_E_CLASSSTRING ? E_INVALIDARG : hr;
}

namespace platform {

std::string StringFromGUID(const GUID& guid) {
  return Format<char>(guid);
}
std::u16string WideStringFromGUID(const GUID& guid) {
  return Format<char16_t>(guid);
}

std::optional<GUID> ParseGUID(std::string_view text) {
  return Parse(text);
}
std::optional<GUID> ParseGUID(std::u16string_view text) {
  return Parse(text);
}

}  // namespace platform
