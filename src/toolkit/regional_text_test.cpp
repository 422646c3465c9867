/*
 * Runs one table of texts through all three readings, then checks the thousands format under the
 * default settings and under dotted ones. The table relies on the default settings: month first,
 * '/' between date parts, ':' between time parts and '.' for decimals. The second test changes the
 * settings that all readings share and puts them back at its end.
 */
#include "toolkit/regional_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/win32/regional_settings.h"

namespace toolkit {
namespace {

// Days of a few dates from 1899-12-30, as the date readings count them.
constexpr double kJan2nd2021 = 44198;
// 1153 days after the date above: 364 to 2022-01-01, 730 to 2024-01-01 and 59 more.
constexpr double kFeb29th2024 = 45351;

TEST(RegionalTextTest, NumbersDatesAndTimesReadInTheUsersFormat) {
  struct Case {
    std::string text;
    std::optional<double> number, date_time, time;
  } cases[] = {
      // Numbers.
      {"12", 12, std::nullopt, std::nullopt},
      {" -2.5 ", -2.5, std::nullopt, std::nullopt},
      {"+1e3", 1000, std::nullopt, std::nullopt},
      {".5", 0.5, std::nullopt, std::nullopt},
      {"1,000", std::nullopt, std::nullopt, std::nullopt},
      {"1e", std::nullopt, std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt, std::nullopt},
      {"x", std::nullopt, std::nullopt, std::nullopt},
      // Dates, month first.
      {"1/2/2021", std::nullopt, kJan2nd2021, std::nullopt},
      {"1/2/21", std::nullopt, kJan2nd2021, std::nullopt},
      {"2/29/2024", std::nullopt, kFeb29th2024, std::nullopt},
      {"2/29/2023", std::nullopt, std::nullopt, std::nullopt},
      {"13/1/2021", std::nullopt, std::nullopt, std::nullopt},
      {"1/2/2021 6:00", std::nullopt, kJan2nd2021 + 0.25, std::nullopt},
      {"1-2-2021", std::nullopt, std::nullopt, std::nullopt},
      // Times, also as dates and times of the first day.
      {"6:00", std::nullopt, 0.25, 0.25},
      {"18:00:00", std::nullopt, 0.75, 0.75},
      {"6:00 pm", std::nullopt, 0.75, 0.75},
      {"12:00 AM", std::nullopt, 0.0, 0.0},
      {"6 PM", std::nullopt, 0.75, 0.75},
      {"24:00", std::nullopt, std::nullopt, std::nullopt},
      {"13:00 PM", std::nullopt, std::nullopt, std::nullopt},
      {"6:60", std::nullopt, std::nullopt, std::nullopt},
  };
  // Each text goes through every reading, so a row also shows which readings must refuse it: "12"
  // is a number but neither a date nor a time.
  for (const Case& c : cases) {
    const std::optional<long double> number = TextToFloat(c.text);
    EXPECT_EQ(number.has_value(), c.number.has_value()) << c.text;
    // Values are compared only when both exist; a mismatch in presence has already failed above.
    if (number && c.number) {
      EXPECT_DOUBLE_EQ(static_cast<double>(*number), *c.number) << c.text;
    }
    const std::optional<double> date_time = TextToDateTime(c.text);
    EXPECT_EQ(date_time.has_value(), c.date_time.has_value()) << c.text;
    if (date_time && c.date_time) {
      EXPECT_DOUBLE_EQ(*date_time, *c.date_time) << c.text;
    }
    const std::optional<double> time = TextToTime(c.text);
    EXPECT_EQ(time.has_value(), c.time.has_value()) << c.text;
    if (time && c.time) {
      EXPECT_DOUBLE_EQ(*time, *c.time) << c.text;
    }
  }
}

TEST(RegionalTextTest, ThousandsTakeTheUsersSeparator) {
  EXPECT_EQ(FormatThousands(0), "0");
  EXPECT_EQ(FormatThousands(999), "999");
  EXPECT_EQ(FormatThousands(1234), "1,234");
  EXPECT_EQ(FormatThousands(-1234567), "-1,234,567");
  platform::RegionalSettings dotted;
  dotted.thousand_separator = '.';
  dotted.decimal_separator = ',';
  dotted.short_date_format = "dd.MM.yyyy";
  // Set along with the format, because ReadDate takes only the order of the parts from the format
  // and compares separators with this field.
  dotted.date_separator = '.';
  const platform::RegionalSettings before = platform::SetRegionalSettings(dotted);
  EXPECT_EQ(FormatThousands(1234), "1.234");
  EXPECT_DOUBLE_EQ(static_cast<double>(*TextToFloat("2,5")), 2.5);
  // Day first, this is 2 January. Read month first it would be 1 February, day 44228, so the check
  // shows that the order was followed.
  EXPECT_DOUBLE_EQ(*TextToDateTime("02.01.2021"), kJan2nd2021);
  // Later tests in the same process count on the earlier settings.
  platform::SetRegionalSettings(before);
}

}  // namespace
}  // namespace toolkit
