#include "browser/wildcard_mask.h"

#include <gtest/gtest.h>

#include "browser/url_mask.h"
#include "platform/machine.h"

namespace browser {
namespace {

// The system code page is the default 936 (GBK) throughout.
class WildcardMaskTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::ResetMachine(); }
  void TearDown() override { platform::ResetMachine(); }
};

TEST_F(WildcardMaskTest, Matches) {
  const struct {
    const char* pattern;
    const char* text;
    bool matches;
  } cases[] = {
      // The pattern covers the whole text.
      {"", "", true},
      {"", "a", false},
      {"http://host", "http://host/", false},
      {"host/*", "http://host/", false},
      // Stars.
      {"*", "", true},
      {"*", "anything at all", true},
      {"http://host/*", "http://host/", true},
      {"http://host/*", "http://host/a/b.htm", true},
      {"http://host/*", "http://host", false},
      {"a*b*c", "axxbyyc", true},
      {"a*b*c", "axxbyy", false},
      {"*ab", "abab", true},
      {"*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaa", false},
      // Question marks: one byte each, none right after a star.
      {"a?c", "abc", true},
      {"a?c", "ac", false},
      {"??", "a", false},
      {"*?", "", true},
      {"a*??b", "ab", true},
      {"?*", "", false},
      // Letters match without regard to case.
      {"HTTP://Host/*", "http://HOST/x", true},
      {"http://host/a", "http://host/b", false},
      // Sets, ranges and their complements, without regard to case.
      {"[abc]", "b", true},
      {"[abc]", "B", true},
      {"[ABC]", "b", true},
      {"[abc]", "d", false},
      {"[abc]", "", false},
      {"x[a-c]y", "xby", true},
      {"[A-C]", "b", true},
      {"[a-c]", "d", false},
      {"[!a-c]", "d", true},
      {"[!a-c]", "B", false},
      {"[!a]", "", false},
      {"[a-]", "-", true},
      {"[a-]", "b", false},
      {"[a-c-e]", "-", true},
      {"[a-c-e]", "d", false},
      {"[a-c-e]", "e", true},
      {"[*?]", "*", true},
      {"[*?]", "x", false},
      {"[[]", "[", true},
      // Double-byte characters: whole and exact, never a trail byte taken for a letter.
      {"http://host/\xB0\xA1*", "http://host/\xB0\xA1.htm", true},
      {"\xB0\xA1", "\xB0\xA2", false},
      {"\xB0\x41", "\xB0\x61", false},
      {"??", "\xB0\xA1", true},
      {"?", "\xB0\xA1", false},
      {"*a", "\xB0\x41", false},
      {"x*", "x\xB0\xA1", true},
      {"?a", "\xB0\x61", false},
      // In sets they are left out, and a complement takes one whole.
      {"[\xB0\xA1]", "\xB0\xA1", false},
      {"[!a]", "\xB0\xA1", true},
      {"[!a]?", "\xB0\xA1", false},
      {"[\xB0\x5D"
       "a]",
       "a", true},
      {"[a-\xB0\xA1]", "a", true},
      {"[a-\xB0\xA1]", "b", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MatchesMask(c.pattern, c.text), c.matches) << c.pattern << " on " << c.text;
}

TEST_F(WildcardMaskTest, InvalidPatternsSayWhere) {
  const struct {
    const char* pattern;
    int position;
  } cases[] = {
      // A set without its "]": at its "[" (a "]" inside a character does not close it).
      {"[abc", 1},
      {"ab[c", 3},
      {"[", 1},
      {"[!", 1},
      {"[a-", 1},
      {"[\xB0\x5D", 1},
      {"*[a]b[c", 6},
      // An empty set: at its "]".
      {"[]", 2},
      {"a[!]", 4},
      // A "-" with nothing before it in its set.
      {"[-a]", 2},
      {"[!-a]", 3},
  };
  for (const auto& c : cases) {
    // Raised whatever the text, even one that the pattern's start already rules out.
    for (const char* text : {"", "zzz", "abc"}) {
      try {
        MatchesMask(c.pattern, text);
        ADD_FAILURE() << c.pattern << " was accepted";
      } catch (const InvalidMask& e) {
        EXPECT_EQ(std::string(e.what()), "'" + std::string(c.pattern) +
                                             "' is an invalid mask at (" +
                                             std::to_string(c.position) + ")");
      }
    }
  }
}

TEST_F(WildcardMaskTest, AtMostThirtyStarsRunsCountingOnce) {
  std::string thirty, text;
  for (int i = 0; i < WildcardMask::kMaxStars; ++i) {
    thirty += i % 2 ? "*a" : "**?*a";  // each run is one star
    text += 'a';
  }
  EXPECT_TRUE(MatchesMask(thirty, text));
  const std::string thirty_one = thirty + "b*";
  EXPECT_THROW(MatchesMask(thirty_one, text), InvalidMask);
  try {
    MatchesMask(thirty_one, "");
    ADD_FAILURE() << "31 stars were accepted";
  } catch (const InvalidMask& e) {
    EXPECT_EQ(std::string(e.what()), "'" + thirty_one + "' is an invalid mask at (" +
                                         std::to_string(thirty_one.size()) + ")");
  }
}

}  // namespace
}  // namespace browser
