#include "platform/win32/code_pages.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ucnv_err.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/machine.h"
#include "platform/win32/resources.h"

// Defined by the resource list that CMake compiles into this library.
platform::ResourceTable KestrovaPlatformResources();

namespace {

// The tables are little-endian and used in place.
static_assert(std::endian::native == std::endian::little);

// Layout of resources/cp936.tbl and cp950.tbl (tools/gen_code_pages.py writes them).
constexpr std::size_t kSingleCount = 256;
constexpr std::size_t kDoubleFirst = 0x8140;
constexpr std::size_t kDoubleCount = 0xFEFF - kDoubleFirst + 1;
constexpr std::size_t kWideCount = 0x10000;
constexpr std::size_t kTableBytes = 2 * (kSingleCount + kDoubleCount + kWideCount);
// In the single-byte table 0xFFFE is an unmapped byte and 0xFFFF a lead byte.
constexpr std::uint16_t kUnmappedSingle = 0xFFFE;
constexpr std::uint16_t kNone = 0xFFFF;  // in the double-byte and wide tables

constexpr WCHAR kQuestionMark = u'?';

struct DbcsTable {
  const std::uint16_t* single;
  const std::uint16_t* double_byte;
  const std::uint16_t* from_wide;
};

struct DbcsTables {
  const DbcsTable* cp936 = nullptr;
  const DbcsTable* cp950 = nullptr;
};

bool LoadTable(std::string_view name, DbcsTable& table) {
  auto data = platform::FindResourceData(KestrovaPlatformResources(), "RCDATA", name);
  if (!data || data->size() != kTableBytes) return false;
  // The embedded data is 16-byte aligned and only ever read as uint16 units.
  const auto* units = reinterpret_cast<const std::uint16_t*>(data->data());
  table.single = units;
  table.double_byte = units + kSingleCount;
  table.from_wide = units + kSingleCount + kDoubleCount;
  return true;
}

// Asked at every conversion call: a local static costs one load once built, where call_once
// goes through thread-local storage.
const DbcsTables& Tables() {
  static DbcsTable cp936;
  static DbcsTable cp950;
  static const DbcsTables tables = [] {
    DbcsTables loaded;
    if (LoadTable("CP936", cp936)) loaded.cp936 = &cp936;
    if (LoadTable("CP950", cp950)) loaded.cp950 = &cp950;
    return loaded;
  }();
  return tables;
}

const DbcsTable* TableFor(UINT code_page) {
  if (code_page == 936) return Tables().cp936;
  if (code_page == 950) return Tables().cp950;
  return nullptr;
}

// Code pages beyond the two tables that a machine may use, and the ICU converters that carry
// them. Windows-specific names where ICU has them: the bare aliases are often IBM tables.
struct IcuCodePage {
  UINT code_page;
  const char* name;
};
constexpr IcuCodePage kIcuCodePages[] = {
    {437, "ibm-437"},          {850, "ibm-850"},          {852, "ibm-852"},
    {866, "ibm-866"},          {874, "windows-874-2000"}, {932, "ibm-943_P15A-2003"},
    {949, "windows-949-2000"}, {1250, "windows-1250"},    {1251, "windows-1251"},
    {1252, "windows-1252"},    {1253, "windows-1253"},    {1254, "windows-1254"},
    {1255, "windows-1255"},    {1256, "windows-1256"},    {1257, "windows-1257"},
    {1258, "windows-1258"},    {20127, "US-ASCII"},       {20866, "KOI8-R"},
    {21866, "KOI8-U"},         {28591, "ISO-8859-1"},     {28592, "ISO-8859-2"},
    {28593, "ISO-8859-3"},     {28594, "ISO-8859-4"},     {28595, "ISO-8859-5"},
    {28596, "ISO-8859-6"},     {28597, "ISO-8859-7"},     {28598, "ISO-8859-8"},
    {28599, "ISO-8859-9"},     {28603, "ISO-8859-13"},    {28605, "ISO-8859-15"},
    {54936, "gb18030"},        {65000, "UTF-7"},          {CP_UTF8, "UTF-8"},
};

bool IsUnicodeForm(UINT code_page) {
  return code_page == 65000 || code_page == CP_UTF8;
}

struct ConverterCloser {
  void operator()(UConverter* converter) const { ucnv_close(converter); }
};

// One converter per code page and thread: ICU converters carry state and are not shareable.
UConverter* IcuConverter(UINT code_page) {
  const auto* entry = std::ranges::find(kIcuCodePages, code_page, &IcuCodePage::code_page);
  if (entry == std::end(kIcuCodePages)) return nullptr;
  thread_local std::unordered_map<UINT, std::unique_ptr<UConverter, ConverterCloser>> cache;
  auto it = cache.find(code_page);
  if (it == cache.end()) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(entry->name, &status);
    if (U_FAILURE(status)) converter = nullptr;
    if (converter) ucnv_setFallback(converter, false);
    it = cache.emplace(code_page, converter).first;
  }
  return it->second.get();
}

struct Converter {
  const DbcsTable* table = nullptr;
  UConverter* icu = nullptr;
  explicit operator bool() const { return table || icu; }
};

Converter ConverterFor(UINT code_page) {
  if (!platform::CodePageInstalled(code_page)) return {};
  if (const DbcsTable* table = TableFor(code_page)) return {table, nullptr};
  return {nullptr, IcuConverter(code_page)};
}

// Both table code pages lead with exactly 0x81-0xFE.
constexpr bool IsDbcsLead(unsigned byte) {
  return byte - 0x81u < 0x7Eu;
}

int Fail(DWORD error) {
  SetLastError(error);
  return 0;
}

std::uint16_t PairUnit(const DbcsTable& table, unsigned lead, unsigned trail) {
  // Any byte pair indexes the double table safely once the index is clamped; a pair whose first
  // byte is no lead byte lands on an unmapped entry.
  return table
      .double_byte[std::min<std::size_t>((lead << 8 | trail) - kDoubleFirst, kDoubleCount - 1)];
}

std::uint16_t SingleUnit(const DbcsTable& table, unsigned byte) {
  const std::uint16_t single = table.single[byte];
  return single >= kUnmappedSingle ? kQuestionMark : single;
}

// 936 and 950 to UTF-16. A lead byte that does not make a mapped code with the byte after it
// gives one "?" and that byte is read afresh, so one bad byte never swallows a good character.
// Where the text keeps one rhythm, eight bytes go at once: eight ASCII characters, or four
// mapped codes in a row, which the character-by-character reading would take just so.
// Otherwise that reading steps by the lead byte's value alone and corrects the rare unmapped
// pair afterwards, so that finding the next character never waits for a table lookup; it picks
// between the single and the double reading without branches, since Chinese text mixes the two
// too irregularly for a branch predictor.
template <bool kWrite>
std::size_t DecodeDbcs(const DbcsTable& table, const unsigned char* bytes, std::size_t size,
                       WCHAR* out) {
  std::size_t count = 0;
  std::size_t i = 0;
  while (i + 1 < size) {
    if (i + 8 <= size) {
      std::uint64_t word;
      std::memcpy(&word, bytes + i, 8);
      if ((word & 0x8080808080808080u) == 0) {
        if constexpr (kWrite)
          for (std::size_t k = 0; k < 8; ++k) out[count + k] = SingleUnit(table, bytes[i + k]);
        i += 8;
        count += 8;
        continue;
      }
      // Every other byte from the first a possible lead byte, then the four codes mapped.
      constexpr std::uint64_t kLeadBits = 0x0080008000800080u;
      if ((word & kLeadBits) == kLeadBits) {
        std::uint16_t units[4];
        bool mapped = true;
        for (std::size_t k = 0; k < 4; ++k) {
          units[k] = PairUnit(table, bytes[i + 2 * k], bytes[i + 2 * k + 1]);
          mapped &= units[k] != kNone;
        }
        if (mapped) {
          if constexpr (kWrite)
            for (std::size_t k = 0; k < 4; ++k) out[count + k] = static_cast<WCHAR>(units[k]);
          i += 8;
          count += 4;
          continue;
        }
      }
    }
    const unsigned b0 = bytes[i];
    const bool lead = IsDbcsLead(b0);
    const std::uint16_t pair = PairUnit(table, b0, bytes[i + 1]);
    std::uint16_t unit = lead ? pair : SingleUnit(table, b0);
    std::size_t step = 1 + static_cast<std::size_t>(lead);
    if (lead && pair == kNone) [[unlikely]] {
      unit = kQuestionMark;
      step = 1;
    }
    if constexpr (kWrite) out[count] = static_cast<WCHAR>(unit);
    i += step;
    ++count;
  }
  if (i < size) {
    if constexpr (kWrite) out[count] = static_cast<WCHAR>(SingleUnit(table, bytes[i]));
    ++count;
  }
  return count;
}

// UTF-16 to 936 and 950, one unit at a time: what the table lacks becomes one default
// character, lone and paired surrogates alike. Both bytes of a code are stored and the output
// moves on by the code's width, without branches; the stray second byte of a one-byte code is
// overwritten by the next unit, so only the last unit is written exactly.
template <bool kWrite>
std::size_t EncodeDbcs(const DbcsTable& table, const WCHAR* units, std::size_t size, char* out,
                       char default_char, bool& used_default) {
  std::size_t count = 0;
  bool used = false;
  const auto substitute = static_cast<unsigned char>(default_char);
  for (std::size_t i = 0; i < size; ++i) {
    std::uint16_t code = table.from_wide[units[i]];
    used |= code == kNone;
    code = code == kNone ? substitute : code;
    const bool wide = code >= 0x100;
    if constexpr (kWrite) {
      out[count] = static_cast<char>(wide ? code >> 8 : code);
      if (wide || i + 1 < size) out[count + 1] = static_cast<char>(code & 0xFF);
    }
    count += 1 + static_cast<std::size_t>(wide);
  }
  used_default = used_default || used;
  return count;
}

// ICU's own substitutes differ by converter (0x1A, 0x7F, U+FFFD...) and its stock callbacks drop
// default-ignorable code points; these callbacks give Windows' answer instead.
struct ToWideSubstitute {
  UChar unit;
};

void ToWideCallback(const void* context, UConverterToUnicodeArgs* args, const char* /*bytes*/,
                    int32_t /*length*/, UConverterCallbackReason reason, UErrorCode* error) {
  if (reason > UCNV_IRREGULAR) return;
  *error = U_ZERO_ERROR;
  ucnv_cbToUWriteUChars(args, &static_cast<const ToWideSubstitute*>(context)->unit, 1, 0, error);
}

struct FromWideSubstitute {
  std::string_view bytes;
  bool used = false;
};

void FromWideCallback(const void* context, UConverterFromUnicodeArgs* args, const UChar* /*units*/,
                      int32_t length, UChar32 /*code_point*/, UConverterCallbackReason reason,
                      UErrorCode* error) {
  if (reason > UCNV_IRREGULAR) return;
  auto* substitute = static_cast<FromWideSubstitute*>(const_cast<void*>(context));
  substitute->used = true;
  *error = U_ZERO_ERROR;
  // One substitute per UTF-16 unit, written at once: after an overflow ICU ignores later writes.
  char buffer[8];
  std::size_t size = 0;
  for (int32_t i = 0; i < length && size + substitute->bytes.size() <= sizeof buffer; ++i) {
    std::memcpy(buffer + size, substitute->bytes.data(), substitute->bytes.size());
    size += substitute->bytes.size();
  }
  ucnv_cbFromUWriteBytes(args, buffer, static_cast<int32_t>(size), 0, error);
}

// Runs one ICU conversion step function over the whole input: into out when capacity > 0,
// otherwise through a scratch buffer just to count. Returns the count, or -1 with the error.
template <typename Out, typename In, typename Step>
std::int64_t RunIcu(Step step, const In* in, std::size_t size, Out* out, int capacity,
                    DWORD& error) {
  const In* source = in;
  const In* source_end = in + size;
  UErrorCode status = U_ZERO_ERROR;
  if (capacity > 0) {
    Out* target = out;
    step(&target, out + capacity, &source, source_end, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      error = ERROR_INSUFFICIENT_BUFFER;
      return -1;
    }
    if (U_FAILURE(status)) {
      error = ERROR_INVALID_PARAMETER;
      return -1;
    }
    return target - out;
  }
  Out scratch[1024];
  std::int64_t count = 0;
  do {
    status = U_ZERO_ERROR;
    Out* target = scratch;
    step(&target, scratch + std::size(scratch), &source, source_end, &status);
    count += target - scratch;
  } while (status == U_BUFFER_OVERFLOW_ERROR);
  if (U_FAILURE(status)) {
    error = ERROR_INVALID_PARAMETER;
    return -1;
  }
  return count;
}

int ToInt(std::int64_t count) {
  if (count < 0) return 0;
  if (count > std::numeric_limits<int>::max()) return Fail(ERROR_INVALID_PARAMETER);
  return static_cast<int>(count);
}

}  // namespace

UINT GetACP() {
  return platform::SystemCodePage();
}

BOOL IsValidCodePage(UINT code_page) {
  return platform::CodePageInstalled(code_page) &&
                 (TableFor(code_page) != nullptr || IcuConverter(code_page) != nullptr)
             ? TRUE
             : FALSE;
}

BOOL IsDBCSLeadByteEx(UINT code_page, BYTE byte) {
  switch (code_page == CP_ACP ? GetACP() : code_page) {
    case 932:
      return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC) ? TRUE : FALSE;
    case 936:
    case 949:
    case 950:
    case 54936:
      return IsDbcsLead(byte) ? TRUE : FALSE;
    default:
      return FALSE;
  }
}

int MultiByteToWideChar(UINT code_page, DWORD flags, const char* multi_byte, int multi_byte_len,
                        WCHAR* wide, int wide_len) {
  if (!multi_byte || multi_byte_len == 0 || multi_byte_len < -1 || wide_len < 0 ||
      (!wide && wide_len > 0))
    return Fail(ERROR_INVALID_PARAMETER);
  if (code_page == CP_ACP) code_page = GetACP();
  const Converter converter = ConverterFor(code_page);
  if (!converter) return Fail(ERROR_INVALID_PARAMETER);
  if (flags != 0) return Fail(ERROR_INVALID_FLAGS);

  const std::size_t size =
      multi_byte_len < 0 ? std::strlen(multi_byte) + 1 : static_cast<std::size_t>(multi_byte_len);
  if (size > static_cast<std::size_t>(std::numeric_limits<int>::max()))
    return Fail(ERROR_INVALID_PARAMETER);
  const auto* bytes = reinterpret_cast<const unsigned char*>(multi_byte);

  if (const DbcsTable* table = converter.table) {
    // At most one unit per byte: an output that large needs no sizing pass.
    if (static_cast<std::size_t>(wide_len) >= size)
      return static_cast<int>(DecodeDbcs<true>(*table, bytes, size, wide));
    const std::size_t needed = DecodeDbcs<false>(*table, bytes, size, nullptr);
    if (wide_len == 0) return static_cast<int>(needed);
    if (needed > static_cast<std::size_t>(wide_len)) return Fail(ERROR_INSUFFICIENT_BUFFER);
    return static_cast<int>(DecodeDbcs<true>(*table, bytes, size, wide));
  }

  UConverter* icu = converter.icu;
  ucnv_resetToUnicode(icu);
  ToWideSubstitute substitute{IsUnicodeForm(code_page) ? u'\uFFFD' : kQuestionMark};
  UErrorCode status = U_ZERO_ERROR;
  ucnv_setToUCallBack(icu, ToWideCallback, &substitute, nullptr, nullptr, &status);
  if (U_FAILURE(status)) return Fail(ERROR_INVALID_PARAMETER);
  DWORD error = ERROR_SUCCESS;
  auto step = [icu](UChar** target, UChar* target_end, const char** source, const char* source_end,
                    UErrorCode* step_status) {
    ucnv_toUnicode(icu, target, target_end, source, source_end, nullptr, true, step_status);
  };
  const std::int64_t count = RunIcu<UChar>(step, multi_byte, size, wide, wide_len, error);
  if (count < 0) return Fail(error);
  return ToInt(count);
}

int WideCharToMultiByte(UINT code_page, DWORD flags, const WCHAR* wide, int wide_len,
                        char* multi_byte, int multi_byte_len, const char* default_char,
                        BOOL* used_default) {
  if (!wide || wide_len == 0 || wide_len < -1 || multi_byte_len < 0 ||
      (!multi_byte && multi_byte_len > 0))
    return Fail(ERROR_INVALID_PARAMETER);
  if (code_page == CP_ACP) code_page = GetACP();
  const Converter converter = ConverterFor(code_page);
  if (!converter) return Fail(ERROR_INVALID_PARAMETER);
  if (flags != 0) return Fail(ERROR_INVALID_FLAGS);
  // As on Windows, the Unicode forms have no default character to choose or report.
  if (IsUnicodeForm(code_page) && (default_char || used_default))
    return Fail(ERROR_INVALID_PARAMETER);

  const std::size_t size =
      wide_len < 0 ? std::char_traits<WCHAR>::length(wide) + 1 : static_cast<std::size_t>(wide_len);
  if (size > static_cast<std::size_t>(std::numeric_limits<int>::max()))
    return Fail(ERROR_INVALID_PARAMETER);
  const char substitute_byte = default_char ? default_char[0] : '?';

  if (const DbcsTable* table = converter.table) {
    bool used = false;
    std::size_t count;
    // At most two bytes per unit: an output that large needs no sizing pass.
    if (static_cast<std::size_t>(multi_byte_len) / 2 >= size) {
      count = EncodeDbcs<true>(*table, wide, size, multi_byte, substitute_byte, used);
    } else {
      count = EncodeDbcs<false>(*table, wide, size, nullptr, substitute_byte, used);
      if (count > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return Fail(ERROR_INVALID_PARAMETER);
      if (multi_byte_len > 0) {
        if (count > static_cast<std::size_t>(multi_byte_len))
          return Fail(ERROR_INSUFFICIENT_BUFFER);
        EncodeDbcs<true>(*table, wide, size, multi_byte, substitute_byte, used);
      }
    }
    if (used_default) *used_default = used ? TRUE : FALSE;
    return static_cast<int>(count);
  }

  UConverter* icu = converter.icu;
  ucnv_resetFromUnicode(icu);
  FromWideSubstitute substitute;
  // UTF-8 has U+FFFD for what it cannot carry (lone surrogates), as on Windows.
  substitute.bytes = code_page == CP_UTF8 ? std::string_view("\xEF\xBF\xBD")
                                          : std::string_view(&substitute_byte, 1);
  UErrorCode status = U_ZERO_ERROR;
  ucnv_setFromUCallBack(icu, FromWideCallback, &substitute, nullptr, nullptr, &status);
  if (U_FAILURE(status)) return Fail(ERROR_INVALID_PARAMETER);
  DWORD error = ERROR_SUCCESS;
  auto step = [icu](char** target, char* target_end, const UChar** source, const UChar* source_end,
                    UErrorCode* step_status) {
    ucnv_fromUnicode(icu, target, target_end, source, source_end, nullptr, true, step_status);
  };
  const std::int64_t count = RunIcu<char>(step, wide, size, multi_byte, multi_byte_len, error);
  if (count < 0) return Fail(error);
  if (used_default) *used_default = substitute.used ? TRUE : FALSE;
  return ToInt(count);
}
