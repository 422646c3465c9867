// Numbers, dates and times read from text and formatted as the user's regional settings write
// them (platform/win32/regional_settings.h).
//
// Readings accept blanks before and after the value. A number: an optional sign, digits with
// the decimal separator, an optional exponent (e or E, an optional sign, digits). A date: two or
// three whole numbers joined by the date separator, in the order of the short date format (two
// give day and month of the current year; a year below 100 means 1950 to 2049). A time: hours,
// then minutes and optionally seconds (and milliseconds after the decimal separator) joined by
// the time separator, then optionally the AM or PM text (ignoring case); hours alone need that
// text. A date and time: a date, or a date, blanks and a time, or a time alone.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace toolkit {

// Days since 1899-12-30, the time of day as the fraction.
using TDateTime = double;

std::optional<long double> TextToFloat(std::string_view text);
std::optional<TDateTime> TextToDateTime(std::string_view text);
// A time of day alone, as the fraction of a day.
std::optional<TDateTime> TextToTime(std::string_view text);

// The pattern ###,###,##0: digit groups of three joined by the thousand separator.
std::string FormatThousands(std::int64_t value);

}  // namespace toolkit
