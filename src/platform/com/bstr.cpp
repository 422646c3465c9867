/*
 * Allocates, measures and frees BSTRs, each one malloc block of a 4-byte length, the characters
 * and a NUL. Callers hold the address of the first character, and PrefixOf steps back from it to
 * the start of the block, so only strings allocated here may be measured or freed here.
 */
#include "platform/com/bstr.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// The length prefix, in bytes of the characters, sits in the 4 bytes before them.
using Prefix = std::uint32_t;

Prefix* PrefixOf(BSTR bstr) {
  return reinterpret_cast<Prefix*>(reinterpret_cast<char*>(bstr) - sizeof(Prefix));
}

}  // namespace

BSTR SysAllocStringLen(const WCHAR* text, UINT length) {
  // Keeps prefix, characters and NUL within 32 bits together: the longest length let through is
  // 2147483644, a block of 4294967294 bytes.
  if (length > (std::numeric_limits<Prefix>::max() - sizeof(Prefix)) / sizeof(WCHAR) - 1)
    return nullptr;
  const std::size_t bytes = std::size_t{length} * sizeof(WCHAR);
  void* block = std::malloc(sizeof(Prefix) + bytes + sizeof(WCHAR));
  if (!block) return nullptr;
  auto* prefix = static_cast<Prefix*>(block);
  *prefix = static_cast<Prefix>(bytes);
  BSTR bstr = reinterpret_cast<BSTR>(prefix + 1);
  if (text) std::memcpy(bstr, text, bytes);
  bstr[length] = u'\0';
  return bstr;
}

BSTR SysAllocString(const WCHAR* text) {
  if (!text) return nullptr;
  return SysAllocStringLen(text, static_cast<UINT>(std::char_traits<WCHAR>::length(text)));
}

BOOL SysReAllocString(BSTR* bstr, const WCHAR* text) {
  if (!bstr) return FALSE;
  // Copied before the old string is freed, so text may point into it, and a failed allocation
  // leaves it intact.
  BSTR copy = SysAllocString(text);
  if (text && !copy) return FALSE;
  SysFreeString(*bstr);
  *bstr = copy;
  return TRUE;
}

void SysFreeString(BSTR bstr) {
  if (bstr) std::free(PrefixOf(bstr));
}

UINT SysStringByteLen(BSTR bstr) {
  return bstr ? *PrefixOf(bstr) : 0;
}

UINT SysStringLen(BSTR bstr) {
  return SysStringByteLen(bstr) / UINT{sizeof(WCHAR)};
}

namespace platform {

BSTR AllocBstr(std::u16string_view text) {
  return SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

std::u16string_view BstrView(BSTR bstr) {
  return {bstr ? bstr : u"", SysStringLen(bstr)};
}

}  // namespace platform
