/*
 * Reads numbers, dates and times with small scanners that move an index through the text, and
 * writes numbers with thousand separators. The public functions fetch the regional settings anew
 * on each call, so a change takes effect at once. ReadDate and ReadTime share ReadNumber, and
 * TextToDateTime tries them in turn, while TextToFloat rewrites its text into the fixed form that
 * std::from_chars takes. A reading must use up the whole text; anything left over or out of range
 * gives nullopt.
 */
#include "toolkit/regional_text.h"

#include <array>
#include <charconv>
#include <chrono>
#include <cstdlib>

#include "platform/ascii_case.h"
#include "platform/win32/regional_settings.h"

namespace toolkit {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  return text;
}

// Whole number of at most 9 digits from `at`; moves `at` past it.
std::optional<int> ReadNumber(std::string_view text, std::size_t& at) {
  const std::size_t start = at;
  int value = 0;
  while (at < text.size() && IsDigit(text[at]) && at - start < 9)
    value = value * 10 + (text[at++] - '0');
  // Nine digits, at most 999999999, fit an int. A tenth digit fails the reading instead of being
  // left behind for the caller.
  if (at == start || (at < text.size() && IsDigit(text[at]))) return std::nullopt;
  return value;
}

bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Days from 1899-12-30 to the date (civil calendar).
std::optional<double> DateValue(int year, int month, int day) {
  // Must come before the table lookup, which uses month - 1 as its index.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return std::nullopt;
  static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The condition adds 1 for February of a leap year: 29 in 2000 and 2024, but 28 in 1900.
  const int last = kDays[static_cast<std::size_t>(month - 1)] + (month == 2 && IsLeapYear(year));
  if (day > last) return std::nullopt;
  using namespace std::chrono;
  const sys_days date{std::chrono::year(year) / std::chrono::month(static_cast<unsigned>(month)) /
                      std::chrono::day(static_cast<unsigned>(day))};
  // Day 0. 1899-12-31 gives 1, 1899-12-29 gives -1 and 2021-01-02 gives 44198.
  const sys_days epoch{std::chrono::year(1899) / December / 30};
  return static_cast<double>((date - epoch).count());
}

int CurrentYear() {
  using namespace std::chrono;
  return static_cast<int>(year_month_day(floor<days>(system_clock::now())).year());
}

std::optional<double> ReadDate(std::string_view text, const platform::RegionalSettings& regional) {
  std::array<int, 3> parts{};
  int count = 0;
  std::size_t at = 0;
  for (;;) {
    const std::optional<int> part = ReadNumber(text, at);
    // A trailing separator fails here because no digits follow it, and so does a fourth number,
    // before it could be written past the end of `parts`.
    if (!part || count == 3) return std::nullopt;
    parts[static_cast<std::size_t>(count++)] = *part;
    if (at == text.size()) break;
    if (text[at] != regional.date_separator) return std::nullopt;
    ++at;
  }
  if (count < 2) return std::nullopt;
  // The order of day, month and year in the short date format.
  std::string order;
  for (char c : regional.short_date_format) {
    const char letter = c == 'd' || c == 'D'   ? 'd'
                        : c == 'M' || c == 'm' ? 'm'
                        : c == 'y' || c == 'Y' ? 'y'
                                               : 0;
    // Only the first of each letter counts, so "dd.MM.yyyy" gives "dmy"; other characters are
    // skipped.
    if (letter && order.find(letter) == std::string::npos) order.push_back(letter);
  }
  if (order.size() != 3) order = "mdy";
  // Two numbers leave the year out: "ymd" becomes "md", and `year` keeps the current year set
  // below.
  if (count == 2) order.erase(order.find('y'), 1);
  int day = 0, month = 0, year = CurrentYear();
  bool short_year = false;
  for (std::size_t i = 0; i < order.size(); ++i) {
    const int value = parts[i];
    if (order[i] == 'd') day = value;
    if (order[i] == 'm') month = value;
    if (order[i] == 'y') {
      year = value;
      short_year = value < 100;
    }
  }
  // 49 becomes 2049 and 50 becomes 1950. The value decides, not the number of digits, so "0021" is
  // 2021 as well.
  if (short_year) year += year < 50 ? 2000 : 1900;
  return DateValue(year, month, day);
}

std::optional<double> ReadTime(std::string_view text, const platform::RegionalSettings& regional) {
  std::size_t at = 0;
  std::array<int, 3> parts{};
  int count = 0;
  int millis = 0;
  for (;;) {
    const std::optional<int> part = ReadNumber(text, at);
    if (!part) return std::nullopt;
    parts[static_cast<std::size_t>(count++)] = *part;
    // After the third number a further separator isn't taken. It stays in `rest`, where it matches
    // neither AM nor PM and fails the reading.
    if (at < text.size() && text[at] == regional.time_separator && count < 3) {
      ++at;
      continue;
    }
    if (count == 3 && at < text.size() && text[at] == regional.decimal_separator) {
      const std::size_t start = ++at;
      const std::optional<int> fraction = ReadNumber(text, at);
      if (!fraction || at - start > 3) return std::nullopt;
      millis = *fraction;
      // Scales the digits to milliseconds: ".5" is read as 5, then becomes 50 and 500.
      for (std::size_t digits = at - start; digits < 3; ++digits) millis *= 10;
    }
    break;
  }
  // Trimming makes the blank optional, so "6PM" reads like "6 PM".
  std::string_view rest = Trim(text.substr(at));
  int hour = parts[0];
  if (!rest.empty()) {
    const bool am = platform::EqualIgnoringAsciiCase(rest, regional.time_am);
    const bool pm = platform::EqualIgnoringAsciiCase(rest, regional.time_pm);
    if ((!am && !pm) || hour > 12) return std::nullopt;
    // 12 counts as 0 on this clock, so 12 AM is hour 0 and 12 PM is 0 + 12.
    if (hour == 12) hour = 0;
    if (pm) hour += 12;
  } else if (count == 1) {
    // A bare "6" could be any number, so it isn't taken as a time.
    return std::nullopt;
  }
  if (hour > 23 || parts[1] > 59 || parts[2] > 59) return std::nullopt;
  return (hour * 3600000.0 + parts[1] * 60000.0 + parts[2] * 1000.0 + millis) / 86400000.0;
}

}  // namespace

std::optional<long double> TextToFloat(std::string_view text) {
  text = Trim(text);
  const char separator = platform::GetRegionalSettings().decimal_separator;
  // A copy for std::from_chars, which takes '.' whatever the regional settings say and refuses a
  // leading '+'; that sign is therefore dropped.
  std::string plain;
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    if (text[at] == '-') plain.push_back('-');
    ++at;
  }
  bool digits = false;
  while (at < text.size() && IsDigit(text[at])) plain.push_back(text[at++]), digits = true;
  if (at < text.size() && text[at] == separator) {
    plain.push_back('.');
    ++at;
    while (at < text.size() && IsDigit(text[at])) plain.push_back(text[at++]), digits = true;
  }
  // Digits on one side of the separator are enough, so "5." and ".5" pass, while "-" and "." alone
  // do not.
  if (!digits) return std::nullopt;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    plain.push_back('e');
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) plain.push_back(text[at++]);
    if (at == text.size() || !IsDigit(text[at])) return std::nullopt;
    while (at < text.size() && IsDigit(text[at])) plain.push_back(text[at++]);
  }
  if (at != text.size()) return std::nullopt;
  long double value = 0;
  const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  // Also refuses a well-formed number too large for the type, such as 1e99999.
  if (error != std::errc() || end != plain.data() + plain.size()) return std::nullopt;
  return value;
}

std::optional<TDateTime> TextToTime(std::string_view text) {
  return ReadTime(Trim(text), platform::GetRegionalSettings());
}

std::optional<TDateTime> TextToDateTime(std::string_view text) {
  text = Trim(text);
  const platform::RegionalSettings regional = platform::GetRegionalSettings();
  const std::size_t blank = text.find(' ');
  if (blank == std::string_view::npos) {
    if (std::optional<double> date = ReadDate(text, regional)) return date;
    return ReadTime(text, regional);
  }
  const std::optional<double> date = ReadDate(text.substr(0, blank), regional);
  // The blank may belong to a time alone, as in "6:00 PM", so the whole text is tried again.
  if (!date) return ReadTime(text, regional);
  const std::optional<double> time = ReadTime(Trim(text.substr(blank)), regional);
  // A date followed by something that isn't a time is refused whole, not cut down to the date.
  if (!time) return std::nullopt;
  // Before the epoch the fraction still counts forwards from the whole day below.
  return *date >= 0 ? *date + *time : *date - *time;
}

std::string FormatThousands(std::int64_t value) {
  const char separator = platform::GetRegionalSettings().thousand_separator;
  // Adding 1 before negating avoids overflow for the smallest value, whose magnitude doesn't fit
  // std::int64_t. For -5 it gives 4, then 5.
  std::string digits =
      std::to_string(value < 0 ? -(value + 1) + 1ULL : static_cast<unsigned long long>(value));
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A separator goes in where the digits still to come are a multiple of three: before the 2 in
    // 1234. The test on i keeps one from leading 999.
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(separator);
    out.push_back(digits[i]);
  }
  return value < 0 ? "-" + out : out;
}

}  // namespace toolkit
