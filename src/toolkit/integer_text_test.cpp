/*
 * Runs both integer parsers over one table of texts, with nullopt standing for a refusal. Prefixed
 * numbers separate the two parsers; the remaining rows expect the same from both.
 */
#include "toolkit/integer_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace toolkit {
namespace {

TEST(IntegerTextTest, DecimalAndHexadecimalNumbers) {
  struct Case {
    std::string text;
    std::optional<std::int32_t> decimal, either;
  } cases[] = {
      {"-1", -1, -1},
      {"  42", 42, 42},
      {"+7", 7, 7},
      {"$10", std::nullopt, 16},
      {"0x1f", std::nullopt, 31},
      {"X10", std::nullopt, 16},
      {"-$10", std::nullopt, -16},
      {"$FFFFFFFF", std::nullopt, -1},
      {"$", std::nullopt, std::nullopt},
      {"0x", std::nullopt, std::nullopt},
      {"12 ", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {"none", std::nullopt, std::nullopt},
      {"2147483648", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    // The text is streamed into the message because a failure in a loop would not otherwise show
    // which row it came from.
    EXPECT_EQ(IntegerOf(c.text), c.decimal) << c.text;
    EXPECT_EQ(IntegerOrHexOf(c.text), c.either) << c.text;
  }
}

}  // namespace
}  // namespace toolkit
