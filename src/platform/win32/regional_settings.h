// The user's regional settings: how numbers, dates and times are written, as the controls read
// and format them. One set for the process, an English (United States) one unless a test or the
// host sets another; safe from any thread.
#pragma once

#include <string>

namespace platform {

struct RegionalSettings {
  char decimal_separator = '.';
  char thousand_separator = ',';
  // The short date: the order of day, month and year is that of the letters d, M and y.
  std::string short_date_format = "M/d/yyyy";
  char date_separator = '/';
  char time_separator = ':';
  std::string time_am = "AM";
  std::string time_pm = "PM";
  bool operator==(const RegionalSettings&) const = default;
};

RegionalSettings GetRegionalSettings();
// Returns the settings it replaces.
RegionalSettings SetRegionalSettings(const RegionalSettings& settings);

}  // namespace platform
