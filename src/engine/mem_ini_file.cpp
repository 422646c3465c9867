/*
 * Keeps an INI file in memory as a list of sections, each holding its lines as text, and reads and
 * writes typed values over them. The typed methods of TCustomIniFile2 go through ReadStringValue
 * and WriteStringValue, which TMemIniFile2 serves from the list. Loading runs from LoadFromDisk
 * through TextToLines to SetAllLines; FlushFile turns the list back into text with GetAllLines.
 * Edits change memory and set modified_, and reach the disk when FlushFile is called. Dates are
 * doubles counting days from 1899-12-30, with the time of day as the fraction.
 */
#include "engine/mem_ini_file.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>

#include "engine/engine_error.h"
#include "platform/hex_digits.h"
#include "platform/win32/files.h"

namespace engine {
namespace {

// File names reach the platform as real UTF-8. The page codec (unicode_codecs.h) writes each
// UTF-16 unit on its own, which would name another file for characters beyond U+FFFF.
std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      // A pair makes one character: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The
      // ++i consumes the low half, which the loop would otherwise meet again as a lone unit.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    // Lead byte, then six bits a byte, most significant first.
    const int trail = c < 0x80 ? 0 : c < 0x800 ? 1 : c < 0x10000 ? 2 : 3;
    static constexpr char32_t kLead[] = {0x00, 0xC0, 0xE0, 0xF0};
    out.push_back(static_cast<char>(kLead[trail] | c >> (6 * trail)));
    for (int k = trail - 1; k >= 0; --k)
      out.push_back(static_cast<char>(0x80 | (c >> (6 * k) & 0x3F)));
  }
  return out;
}

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Takes decimal with an optional sign, or hex after $, x or 0x, with blanks allowed in front but
// not behind. Anything else, or a value out of range, gives nullopt. A sign can't precede a hex
// prefix.
std::optional<std::int32_t> ParseInteger(AnsiString s) {
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) s.replace(0, 2, "$");
  std::size_t i = s.find_first_not_of(' ');
  if (i == std::string::npos) return std::nullopt;
  std::size_t hex_start = std::string::npos;
  if (s[i] == '$' || s[i] == 'x' || s[i] == 'X') hex_start = i + 1;
  if (s[i] == '0' && i + 1 < s.size() && (s[i + 1] == 'x' || s[i + 1] == 'X')) hex_start = i + 2;
  if (hex_start != std::string::npos) {
    const std::size_t digits = s.size() - hex_start;
    // Eight digits fill the 32 bits, so the shift below loses none; $FFFFFFFF reads as -1.
    if (digits < 1 || digits > 8) return std::nullopt;
    std::uint32_t v = 0;
    for (std::size_t k = hex_start; k < s.size(); ++k) {
      const int d = platform::HexDigitValue(s[k]);
      if (d < 0) return std::nullopt;
      v = v << 4 | static_cast<std::uint32_t>(d);
    }
    return static_cast<std::int32_t>(v);
  }
  const bool negative = s[i] == '-';
  if (s[i] == '+' || s[i] == '-') ++i;
  if (i == s.size()) return std::nullopt;
  std::int64_t v = 0;
  for (; i < s.size(); ++i) {
    if (!IsDigit(s[i])) return std::nullopt;
    v = v * 10 + (s[i] - '0');
    // Checked at each digit, so v can't overflow however long the text is. The limit is one above
    // the largest int32 because the sign comes later: -2147483648 passes, while +2147483648 is
    // refused below.
    if (v > 2147483648) return std::nullopt;
  }
  if (negative) v = -v;
  if (v > 2147483647) return std::nullopt;
  return static_cast<std::int32_t>(v);
}

// Dates as day numbers: days since 1970-01-01 of the proleptic Gregorian calendar.
constexpr std::int64_t kDay0 = -25569;  // 1899-12-30
constexpr std::int64_t kMsPerDay = 86400000;

// Counts years from March, which puts the leap day last and lets one formula give the month
// starts. An era is 400 years, or 146,097 days. For 1970-01-01, y becomes 1969, era 4, yoe 369,
// doy 306 and doe 135,080; 584,388 + 135,080 - 719,468 = 0.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
  int year, month, day, hour, minute, second;
};

// The inverse of DaysFromCivil, with ms counted from midnight. Day 0 gives doe 135,080, yoe 369,
// doy 306 and mp 10, which is January 1 of 1969 + 1.
Civil CivilFromDays(std::int64_t z, std::int64_t ms) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  // The last term keeps the era's final day, doe 146,096, in year 399 instead of 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
  const auto seconds = static_cast<int>(ms / 1000);
  return {static_cast<int>(y), static_cast<int>(m), static_cast<int>(d),
          seconds / 3600,      seconds / 60 % 60,   seconds % 60};
}

bool LeapYear(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && LeapYear(y) ? 29 : kDays[m - 1];
}

// Before day 0 the time of day counts forwards from the whole day below, hence the sign.
TDateTime Compose(std::int64_t serial_day, std::int64_t ms) {
  // Day -1 at 06:00 gives -1 - 0.25 = -1.25, which Decompose splits back into day -1 and a quarter
  // of a day.
  const double time = static_cast<double>(ms) / static_cast<double>(kMsPerDay);
  const auto day = static_cast<double>(serial_day);
  return serial_day >= 0 ? day + time : day - time;
}

Civil Decompose(TDateTime value) {
  constexpr double kFirst = -693593.0, kLast = 2958466.0;  // 0001-01-01 to 10000-01-01
  // NaN needs the isfinite test, since it would pass both comparisons.
  if (!std::isfinite(value) || value < kFirst || value >= kLast)
    throw EngineError("Invalid date-time value");
  double whole = std::trunc(value);
  auto ms = std::llround(std::fabs(value - whole) * static_cast<double>(kMsPerDay));
  // The fraction can round up to a full day: a value just under 1.0 gives 86,400,000 ms, which
  // must become day 1 at 00:00:00, not hour 24.
  if (ms >= kMsPerDay) {
    ms -= kMsPerDay;
    whole += value < 0 ? -1.0 : 1.0;
  }
  return CivilFromDays(static_cast<std::int64_t>(whole) + kDay0, ms);
}

// One run of 1 to `max` digits from `at`.
std::optional<int> Number(std::string_view s, std::size_t& at, std::size_t max) {
  // Stops after max digits even when more follow, leaving at on the next character for the caller
  // to check.
  const std::size_t start = at;
  int v = 0;
  while (at < s.size() && IsDigit(s[at]) && at - start < max) v = v * 10 + (s[at++] - '0');
  if (at == start) return std::nullopt;
  return v;
}

// yyyy/mm/dd (each part 1 to 4, 2 and 2 digits), as a serial day.
std::optional<std::int64_t> ParseDate(std::string_view s) {
  std::size_t at = 0;
  const auto y = Number(s, at, 4);
  if (!y || at >= s.size() || s[at++] != '/') return std::nullopt;
  const auto m = Number(s, at, 2);
  if (!m || at >= s.size() || s[at++] != '/') return std::nullopt;
  const auto d = Number(s, at, 2);
  // The month must be tested before DaysInMonth uses it as a table index. 2024/2/29 passes,
  // 2023/2/29 doesn't.
  if (!d || at != s.size() || *y < 1 || *m < 1 || *m > 12 || *d < 1 || *d > DaysInMonth(*y, *m))
    return std::nullopt;
  // 2024/01/01 is day 19,723 from 1970, so its serial day is 19,723 + 25,569 = 45,292.
  return DaysFromCivil(*y, static_cast<unsigned>(*m), static_cast<unsigned>(*d)) - kDay0;
}

// h:mm, h:mm:ss or h:mm:ss.zzz (24-hour), as milliseconds.
std::optional<std::int64_t> ParseTime(std::string_view s) {
  std::size_t at = 0;
  const auto h = Number(s, at, 2);
  if (!h || at >= s.size() || s[at++] != ':') return std::nullopt;
  const auto n = Number(s, at, 2);
  // Both start at 0 so that they may be left out, while a colon or point with no digit behind it
  // empties them and fails the final test.
  std::optional<int> sec = 0, ms = 0;
  if (at < s.size() && s[at] == ':') sec = Number(s, ++at, 2);
  if (sec && at < s.size() && s[at] == '.') {
    const std::size_t start = ++at;
    ms = Number(s, at, 3);
    const std::size_t width = at - start;
    // The digits are a decimal fraction, so .5 is 500 ms and .05 is 50 ms.
    if (ms) ms = *ms * (width == 1 ? 100 : width == 2 ? 10 : 1);
  }
  if (!n || !sec || !ms || at != s.size() || *h > 23 || *n > 59 || *sec > 59) return std::nullopt;
  return ((*h * 60 + *n) * 60 + *sec) * std::int64_t{1000} + *ms;
}

// Checks the shape of the whole text before std::from_chars converts it, because from_chars would
// also take words such as inf and nan. One digit is enough, so 5. and .5 pass but a lone point
// doesn't.
std::optional<double> ParseFloat(std::string_view s) {
  s = TrimBlanks(s);
  std::size_t at = 0;
  if (at < s.size() && (s[at] == '+' || s[at] == '-')) ++at;
  const std::size_t number = at;
  std::size_t digits = 0;
  for (; at < s.size() && IsDigit(s[at]); ++at) ++digits;
  if (at < s.size() && s[at] == '.')
    for (++at; at < s.size() && IsDigit(s[at]); ++at) ++digits;
  if (digits == 0) return std::nullopt;
  if (at < s.size() && (s[at] == 'e' || s[at] == 'E')) {
    ++at;
    if (at < s.size() && (s[at] == '+' || s[at] == '-')) ++at;
    if (at >= s.size() || !IsDigit(s[at])) return std::nullopt;
    while (at < s.size() && IsDigit(s[at])) ++at;
  }
  if (at != s.size()) return std::nullopt;
  double v = 0;
  // from_chars refuses a leading plus, so it starts behind the sign, which is applied on return.
  // It ignores the locale, and a value out of range is an error, hence nullopt.
  const auto [end, error] = std::from_chars(s.data() + number, s.data() + s.size(), v);
  if (error != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return s[0] == '-' ? -v : v;
}

// Fifteen significant digits hide binary rounding: 0.1 + 0.2 is written as 0.3. ParseFloat refuses
// NAN and INF, so those read back as the default.
AnsiString FormatFloat(double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
  AnsiString text(buffer, result.ptr);
  // "1.5e-05" becomes "1.5E-5".
  const std::size_t e = text.find('e');
  if (e == std::string::npos) return text;
  AnsiString exponent = text.substr(e + 1);
  const bool negative = exponent[0] == '-';
  // Strips the sign and leading zeros, so e+20 becomes E20. An exponent appears only below -4 or
  // from 15 up, so there is a nonzero digit to find.
  exponent.erase(0, exponent.find_first_not_of("+-0"));
  return text.substr(0, e) + "E" + (negative ? "-" : "") + exponent;
}

AnsiString FormatDate(const Civil& c) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%04d/%02d/%02d", c.year, c.month, c.day);
  return buffer;
}

AnsiString FormatTime(const Civil& c) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", c.hour, c.minute, c.second);
  return buffer;
}

// The name of a line that has one: its text before the first "=".
std::optional<std::string_view> NameOf(std::string_view line) {
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  return line.substr(0, equals);
}

// Gives the first line with that name, or lines.size() when there is none, which callers must test
// for. Blanks around a name count as part of it.
std::size_t FindLine(const std::vector<AnsiString>& lines, std::string_view ident) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto name = NameOf(lines[i]);
    if (name && SameIniName(*name, ident)) return i;
  }
  return lines.size();
}

}  // namespace

// Splits at CR LF, a lone CR or a lone LF, and stops at the first NUL. Empty lines in between are
// kept, but a break at the very end adds none.
std::vector<AnsiString> TextToLines(std::string_view text) {
  text = text.substr(0, text.find('\0'));
  std::vector<AnsiString> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find_first_of("\r\n", at);
    if (end == std::string_view::npos) end = text.size();
    lines.emplace_back(text.substr(at, end - at));
    at = end;
    if (at < text.size() && text[at] == '\r') ++at;
    if (at < text.size() && text[at] == '\n') ++at;
  }
  return lines;
}

// The settings compare names ignoring case as the system's locale comparison would for the
// ASCII names they use; bytes from 0x80 up (code-page characters) must match exactly, since
// folding them would need the code page and could make two different names equal.
bool SameIniName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

// path_ is converted from the member because the parameter has been moved from. Members are
// initialised in declaration order, so file_name_ must be declared before path_.
TCustomIniFile2::TCustomIniFile2(WideString file_name)
    : file_name_(std::move(file_name)), path_(Utf16ToUtf8(file_name_)) {}

std::int32_t TCustomIniFile2::ReadIntegerValue(const AnsiString& section, const AnsiString& ident,
                                               std::int32_t default_value) const {
  return ParseInteger(ReadStringValue(section, ident, "")).value_or(default_value);
}

void TCustomIniFile2::WriteIntegerValue(const AnsiString& section, const AnsiString& ident,
                                        std::int32_t value) {
  WriteStringValue(section, ident, std::to_string(value));
}

bool TCustomIniFile2::ReadBoolValue(const AnsiString& section, const AnsiString& ident,
                                    bool default_value) const {
  // An integer other than 0 is true, 2 and -1 included. Words such as true don't parse, so they
  // give the default.
  return ReadIntegerValue(section, ident, default_value ? 1 : 0) != 0;
}

void TCustomIniFile2::WriteBoolValue(const AnsiString& section, const AnsiString& ident,
                                     bool value) {
  WriteStringValue(section, ident, value ? "1" : "0");
}

TDateTime TCustomIniFile2::ReadDateValue(const AnsiString& section, const AnsiString& ident,
                                         TDateTime default_value) const {
  const auto day = ParseDate(TrimBlanks(ReadStringValue(section, ident, "")));
  return day ? Compose(*day, 0) : default_value;
}

TDateTime TCustomIniFile2::ReadDateTimeValue(const AnsiString& section, const AnsiString& ident,
                                             TDateTime default_value) const {
  // Kept in a named string because s is a view into it.
  const AnsiString text = ReadStringValue(section, ident, "");
  const std::string_view s = TrimBlanks(text);
  const std::size_t blank = s.find(' ');
  std::optional<std::int64_t> day, ms;
  // A blank separates date from time, a slash alone marks a date at midnight, and other text is a
  // time on day 0, so 12:00 gives 0.5. If either half fails, the default replaces both.
  if (blank != std::string_view::npos) {
    day = ParseDate(s.substr(0, blank));
    ms = ParseTime(TrimBlanks(s.substr(blank)));
  } else if (s.find('/') != std::string_view::npos) {
    day = ParseDate(s);
    ms = 0;
  } else {
    day = 0;
    ms = ParseTime(s);
  }
  return day && ms ? Compose(*day, *ms) : default_value;
}

double TCustomIniFile2::ReadFloatValue(const AnsiString& section, const AnsiString& ident,
                                       double default_value) const {
  return ParseFloat(ReadStringValue(section, ident, "")).value_or(default_value);
}

TDateTime TCustomIniFile2::ReadTimeValue(const AnsiString& section, const AnsiString& ident,
                                         TDateTime default_value) const {
  const auto ms = ParseTime(TrimBlanks(ReadStringValue(section, ident, "")));
  return ms ? Compose(0, *ms) : default_value;
}

void TCustomIniFile2::WriteDateValue(const AnsiString& section, const AnsiString& ident,
                                     TDateTime value) {
  // Decompose throws on a value out of range before the store is touched, so the old line stays.
  WriteStringValue(section, ident, FormatDate(Decompose(value)));
}

void TCustomIniFile2::WriteDateTimeValue(const AnsiString& section, const AnsiString& ident,
                                         TDateTime value) {
  const Civil c = Decompose(value);
  WriteStringValue(section, ident, FormatDate(c) + " " + FormatTime(c));
}

void TCustomIniFile2::WriteFloatValue(const AnsiString& section, const AnsiString& ident,
                                      double value) {
  WriteStringValue(section, ident, FormatFloat(value));
}

void TCustomIniFile2::WriteTimeValue(const AnsiString& section, const AnsiString& ident,
                                     TDateTime value) {
  WriteStringValue(section, ident, FormatTime(Decompose(value)));
}

bool TCustomIniFile2::HasKey(const AnsiString& section, const AnsiString& ident) const {
  std::vector<AnsiString> names;
  ReadSectionKeys(section, names);
  for (const AnsiString& name : names)
    if (SameIniName(name, ident)) return true;
  return false;
}

TMemIniFile2::TMemIniFile2(WideString file_name) : TCustomIniFile2(std::move(file_name)) {
  LoadFromDisk();
}

// Gives the first section of that name, or null. A later section with the same name stays in the
// list but isn't reached by name.
const TMemIniFile2::Section* TMemIniFile2::Find(std::string_view name) const {
  for (const Section& s : sections_)
    if (SameIniName(s.name, name)) return &s;
  return nullptr;
}

TMemIniFile2::Section* TMemIniFile2::Find(std::string_view name) {
  return const_cast<Section*>(std::as_const(*this).Find(name));
}

AnsiString TMemIniFile2::ReadStringValue(const AnsiString& section, const AnsiString& ident,
                                         const AnsiString& default_value) const {
  const Section* s = Find(section);
  if (!s) return default_value;
  const std::size_t i = FindLine(s->lines, ident);
  // The matched name is as long as ident, whatever its case, so for Size=12 and ident size,
  // substr(5) gives 12. Further equals signs belong to the value.
  return i < s->lines.size() ? s->lines[i].substr(ident.size() + 1) : default_value;
}

void TMemIniFile2::WriteStringValue(const AnsiString& section, const AnsiString& ident,
                                    const AnsiString& value) {
  Section* s = Find(section);
  std::vector<AnsiString>& lines = s ? s->lines : AppendSection(section);
  AnsiString line = ident + "=" + value;
  const std::size_t i = FindLine(lines, ident);
  if (i < lines.size()) {
    // An unchanged line leaves modified_ alone. The whole line is compared, so a new spelling of
    // the name counts as a change.
    if (lines[i] == line) return;
    lines[i] = std::move(line);
  } else {
    lines.push_back(std::move(line));
  }
  modified_ = true;
}

void TMemIniFile2::ReadSectionKeys(const AnsiString& section,
                                   std::vector<AnsiString>& target) const {
  target.clear();
  // A line without an equals sign gives an empty name, which keeps one entry per line.
  if (const Section* s = Find(section))
    for (const AnsiString& line : s->lines) target.emplace_back(NameOf(line).value_or(""));
}

void TMemIniFile2::ReadSectionNames(std::vector<AnsiString>& target) const {
  target.clear();
  for (const Section& s : sections_) target.push_back(s.name);
}

void TMemIniFile2::ReadSectionLines(const AnsiString& section,
                                    std::vector<AnsiString>& target) const {
  target.clear();
  if (const Section* s = Find(section)) target = s->lines;
}

void TMemIniFile2::RemoveSection(const AnsiString& section) {
  for (auto it = sections_.begin(); it != sections_.end(); ++it) {
    if (SameIniName(it->name, section)) {
      sections_.erase(it);
      modified_ = true;
      // Leaves at once, because erase has invalidated the iterator that the loop would advance.
      return;
    }
  }
}

void TMemIniFile2::RemoveKey(const AnsiString& section, const AnsiString& ident) {
  if (Section* s = Find(section)) {
    const std::size_t i = FindLine(s->lines, ident);
    if (i < s->lines.size()) {
      s->lines.erase(s->lines.begin() + static_cast<std::ptrdiff_t>(i));
      modified_ = true;
    }
  }
}

AnsiString TMemIniFile2::FileText() const {
  std::vector<AnsiString> lines;
  GetAllLines(lines);
  AnsiString text;
  for (const AnsiString& line : lines) text.append(line).append("\r\n");
  return text;
}

// Writes whether or not modified_ is set, and clears the flag only on success, so a failed write
// leaves the changes marked as unsaved.
void TMemIniFile2::FlushFile() {
  const AnsiString text = FileText();
  // Written to a temporary file and renamed over the old one, so that a failed or short write
  // never leaves a file cut short.
  if (!platform::WriteFileAtomic(Path(), text)) {
    const DWORD error = GetLastError();
    if (error == ERROR_DISK_FULL || error == ERROR_WRITE_FAULT)
      throw EngineError("Stream write error");
    throw EngineError("Cannot create file " + Path());
  }
  modified_ = false;
}

std::vector<AnsiString>& TMemIniFile2::AppendSection(const AnsiString& name) {
  modified_ = true;
  return sections_.emplace_back(Section{name, {}}).lines;
}

// Appends to target without clearing it, and ends each section with an empty line.
void TMemIniFile2::GetAllLines(std::vector<AnsiString>& target) const {
  for (const Section& s : sections_) {
    target.push_back("[" + s.name + "]");
    target.insert(target.end(), s.lines.begin(), s.lines.end());
    target.emplace_back();
  }
}

void TMemIniFile2::LoadFromDisk() {
  // Having no path or no file gives an empty store; a file that exists but can't be read throws,
  // also out of the constructor.
  if (Path().empty() || !platform::FileExists(Path())) {
    sections_.clear();
    modified_ = false;
    return;
  }
  AnsiString text;
  if (!platform::ReadWholeFile(Path(), text)) throw EngineError("Cannot open file " + Path());
  SetAllLines(TextToLines(text));
  // Must follow SetAllLines, which marks the store as modified.
  modified_ = false;
}

void TMemIniFile2::SetAllLines(const std::vector<AnsiString>& source) {
  // Built aside and swapped in, so a failure leaves the store as it was.
  std::list<Section> sections;
  // The lines of the section being filled; null until the first header, so lines before it are
  // dropped. The pointer survives later sections because a std::list doesn't move its elements.
  std::vector<AnsiString>* current = nullptr;
  for (const AnsiString& line : source) {
    // Empty lines and comments aren't kept, so FlushFile won't write them back.
    if (line.empty() || line[0] == ';') continue;
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']')
      current = &sections.emplace_back(Section{line.substr(1, line.size() - 2), {}}).lines;
    else if (current)
      current->push_back(line);
  }
  sections_.swap(sections);
  modified_ = true;
}

}  // namespace engine
