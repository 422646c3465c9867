/*
 * Checks the fixed measure, then the switch to an installed one and back. Both tests expect that
 * no measurer is installed when they start.
 */
#include "platform/win32/text_metrics.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TextMetricsTest, WithoutARendererEveryByteAdvancesHalfTheCellHeight) {
  platform::Font font;
  font.height = 14;
  struct Case {
    const char* text;
    LONG width;
  } const cases[] = {{"", 0}, {"OK", 14}, {"\xE7\xB9\x81", 21}};
  // Width counts bytes, not characters: the last text has three, so 3 * 7 = 21.
  for (const Case& c : cases) {
    const SIZE size = platform::TextExtent(font, c.text);
    EXPECT_EQ(size.cx, c.width) << c.text;
    EXPECT_EQ(size.cy, 14) << c.text;
  }
  // A font too small to halve still advances.
  font.height = 1;
  EXPECT_EQ(platform::TextExtent(font, "ab").cx, 2);
}

TEST(TextMetricsTest, AnInstalledMeasureServesUntilItIsTakenBack) {
  // The measurer is process-wide, so the earlier one is kept and put back for later tests.
  platform::TextMeasurer previous =
      platform::SetTextMeasurer([](const platform::Font& font, std::string_view text) {
        return SIZE{static_cast<LONG>(text.size()) * 100, font.height + 1};
      });
  platform::Font font;
  font.height = 10;
  EXPECT_EQ(platform::TextExtent(font, "abc").cx, 300);
  EXPECT_EQ(platform::TextExtent(font, "abc").cy, 11);
  // Still 3 * (10 / 2), despite the installed measurer.
  EXPECT_EQ(platform::FixedTextExtent(font, "abc").cx, 15);
  platform::SetTextMeasurer(previous);
  EXPECT_EQ(platform::TextExtent(font, "abc").cx, 15);
}

}  // namespace
