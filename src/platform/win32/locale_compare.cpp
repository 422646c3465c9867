/*
 * Orders ANSI text by the rules of a language chosen from the current code page, using ICU. Both
 * entry points turn their text into UTF-16 with Wide and take the calling thread's collator; one
 * compares directly, the other makes a key whose byte order gives the same result.
 */
#include "platform/win32/locale_compare.h"

#include <unicode/ucol.h>

#include <map>
#include <memory>
#include <string>

#include "platform/win32/code_pages.h"

namespace platform {
namespace {

struct CollatorCloser {
  void operator()(UCollator* collator) const { ucol_close(collator); }
};
using Collator = std::unique_ptr<UCollator, CollatorCloser>;

const char* LocaleOf(UINT code_page) {
  switch (code_page) {
    case 936:
    case 54936:
      return "zh_CN";
    case 950:
      return "zh_TW";
    default:
      return "en_US";
  }
}

// One collator per thread and code page: a collator is cheap to share within a thread and
// needs no lock there.
const UCollator* CollatorFor(UINT code_page) {
  thread_local std::map<UINT, Collator> collators;
  Collator& slot = collators[code_page];
  if (!slot) {
    UErrorCode status = U_ZERO_ERROR;
    slot.reset(ucol_open(LocaleOf(code_page), &status));
    if (U_FAILURE(status) || !slot) {
      // Reset before the second try, because ICU calls do nothing when the status passed in
      // already holds a failure.
      status = U_ZERO_ERROR;
      slot.reset(ucol_open("", &status));
    }
  }
  return slot.get();
}

std::u16string Wide(std::string_view text) {
  // Text ends at its first NUL, as a C string would.
  text = text.substr(0, text.find('\0'));
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  std::u16string wide(text.size(), u'\0');
  const int units = MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), size);
  // The buffer had one unit per byte; double-byte characters need fewer, and a failed conversion
  // leaves empty text.
  wide.resize(units > 0 ? static_cast<std::size_t>(units) : 0);
  return wide;
}

}  // namespace

int CompareAnsiText(std::string_view a, std::string_view b) {
  const std::u16string wa = Wide(a);
  const std::u16string wb = Wide(b);
  const UCollationResult r =
      ucol_strcoll(CollatorFor(GetACP()), wa.data(), static_cast<int32_t>(wa.size()), wb.data(),
                   static_cast<int32_t>(wb.size()));
  return r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0;
}

// Keys are comparable only when made under the same code page.
std::string AnsiSortKey(std::string_view text) {
  const std::u16string wide = Wide(text);
  const UCollator* collator = CollatorFor(GetACP());
  const auto units = static_cast<int32_t>(wide.size());
  std::string key(wide.size() * 4 + 16, '\0');
  auto* out = reinterpret_cast<uint8_t*>(key.data());
  int32_t size =
      ucol_getSortKey(collator, wide.data(), units, out, static_cast<int32_t>(key.size()));
  // ICU returns the full size needed even when the buffer is too small, so one retry is enough.
  // Three units start with 28 bytes.
  if (size > static_cast<int32_t>(key.size())) {
    key.resize(static_cast<std::size_t>(size));
    out = reinterpret_cast<uint8_t*>(key.data());
    size = ucol_getSortKey(collator, wide.data(), units, out, size);
  }
  // The key's own terminating NUL is left out: a key that is the start of another sorts first.
  key.resize(size > 0 ? static_cast<std::size_t>(size - 1) : 0);
  return key;
}

}  // namespace platform
