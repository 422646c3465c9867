#include "engine/convert_script.h"

#include <gtest/gtest.h>

#include <random>

#include "engine/code_page_text.h"
#include "platform/machine.h"

namespace engine {
namespace {

WideString Converted(WideString text, TConvDirection direction) {
  ConvertScript(text, direction);
  return text;
}

TEST(ConvertScriptTest, MapsCharactersAndPhrases) {
  struct Case {
    TConvDirection direction;
    WideString in, out;
  } cases[] = {
      {cdToTraditional, u"", u""},
      {cdToTraditional, u"\u5E76", u"\u4E26"},
      {cdToSimplified, u"\u88E1", u"\u91CC"},
      // The map gives 頭發; the phrases put it right.
      {cdToTraditional, u"\u5934\u53D1", u"\u982D\u9AEE"},
      {cdToSimplified, u"\u767C\u8272", u"\u53D1\u8272"},
      // The map gives 7海裡, a phrase that starts with the digit restores 7海里.
      {cdToTraditional, u"7\u6D77\u91CC", u"7\u6D77\u91CC"},
      // Characters that a code page cannot carry come back at their place.
      {cdToTraditional, u"\uD55C\uAD6D\u4E2D\u56FD", u"\uD55C\uAD6D\u4E2D\u570B"},
      {cdToSimplified, u"\u00E0\u570B", u"\u00E0\u56FD"},
      // Question marks and squares of the input are the input's.
      {cdToTraditional, u"?\u25A1\u56FD", u"?\u25A1\u570B"},
      {cdToSimplified, u"\u001F\u570B", u"\u001F\u56FD"},
      // A control character U+001F never takes the place of a character put back.
      {cdToTraditional, u"\u001F\uD55C", u"\u001F\uD55C"},
      {cdToSimplified, u"\u001F\uD55C", u"\u001F\uD55C"},
      {cdToTraditional, u"\uD55C\u001F\u56FD\u001F\uAD6D", u"\uD55C\u001F\u570B\u001F\uAD6D"},
      // Nor does a phrase reach across one.
      {cdToTraditional, u"\u5934\uD55C\u53D1", u"\u982D\uD55C\u767C"},
      // The one character a code page writes as the single byte 0xFF leads no phrase astray.
      {cdToTraditional, u"\uF8F8\u5934\u53D1", u"\uF8F8\u982D\u9AEE"},
      {cdToSimplified, u"\uF8F5\u982D\u9AEE\u570B", u"\uF8F5\u5934\u53D1\u56FD"},
      // Outside the Basic Multilingual Plane: each surrogate is put back.
      {cdToTraditional, u"\U0001F600\u56FD\U00020000", u"\U0001F600\u570B\U00020000"},
      {cdToSimplified, WideString{0xD800, 0x570B, 0xDC00}, WideString{0xD800, 0x56FD, 0xDC00}},
      // Single-byte characters beyond ASCII differ between the code pages and are not mapped.
      {cdToTraditional, u"\u20AC5\u56FD", u"\u20AC5\u570B"},
      {cdToTraditional, u"\uF8F5A\u56FD", u"\uF8F5A\u570B"},
      {cdToSimplified, u"\u0080\u20AC\u570B", u"\u0080\u20AC\u56FD"},
      {cdToTraditional, u"plain ASCII", u"plain ASCII"},
  };
  for (const Case& c : cases) EXPECT_EQ(Converted(c.in, c.direction), c.out);
}

TEST(ConvertScriptTest, LongAndShortTextsConvertAlike) {
  // Around the size where the text's bytes stop fitting in the short buffer, with a phrase
  // across the end and a character that the code page cannot carry.
  for (std::size_t n : {1u, 255u, 510u, 511u, 512u, 513u, 4000u}) {
    WideString in, out;
    for (std::size_t i = 0; i < n; ++i) {
      in += u"\u56FD\uD55C";
      out += u"\u570B\uD55C";
    }
    in += u"\u5934\u53D1";
    out += u"\u982D\u9AEE";
    EXPECT_EQ(Converted(in, cdToTraditional), out) << n;
  }
}

TEST(ConvertScriptTest, EveryCharacterAloneGivesOneCharacter) {
  for (TConvDirection direction : {cdToTraditional, cdToSimplified}) {
    const unsigned target = direction == cdToTraditional ? kBig5CodePage : kGBKCodePage;
    for (char32_t u = 1; u < 0x10000; ++u) {
      const WideString in(1, static_cast<char16_t>(u));
      const WideString out = Converted(in, direction);
      ASSERT_EQ(out.size(), 1u) << std::hex << static_cast<unsigned>(u);
      // A changed character is one that the target code page carries.
      if (out != in) {
        EXPECT_EQ(CodePageToWide(WideToCodePage(out, target), target), out)
            << std::hex << static_cast<unsigned>(u);
      }
    }
  }
}

// Texts cut where the converter allows give, part by part, what the whole text gives: over
// random texts of characters that phrases hold, that the code pages cannot carry, that the
// target writes as a single byte from 0x81 up (U+F8F8, U+F8F5), and line breaks.
TEST(ConvertScriptTest, TextsCutWhereAllowedConvertAsAWhole) {
  const std::u16string_view letters[] = {
      u"\u5934\u53D1\u56FD\u4E2D\u6D77\u91CC7\n \u001F\uD55C?\u5E76a\uF8F8",  // 头发国中海里7
      u"\u982D\u9AEE\u767C\u8986\u570B\u88E1\u9EB5\n \u001F\uD55C?a\uF8F5",  // 頭髮發覆國裡麵
  };
  std::mt19937 random(7);
  for (const TConvDirection direction : {cdToTraditional, cdToSimplified}) {
    const ScriptConverter converter(direction);
    const std::u16string_view alphabet = letters[direction];
    std::size_t cuts = 0;
    for (int round = 0; round < 300; ++round) {
      WideString text;
      for (std::size_t i = random() % 40; i > 0; --i) text += alphabet[random() % alphabet.size()];
      const WideString whole = Converted(text, direction);
      std::size_t last = 0;
      for (std::size_t p = 1; p < text.size(); ++p) {
        const WideString head = Converted(text.substr(0, p), direction);
        if (!converter.CutsBefore(text[p])) continue;
        last = p;
        ++cuts;
        ASSERT_EQ(head + Converted(text.substr(p), direction), whole)
            << direction << " cut at " << p << " of " << testing::PrintToString(text);
      }
      EXPECT_EQ(converter.LastCut(text), last);
    }
    EXPECT_GT(cuts, 1000u);
    // A character that a phrase holds after its first one is no place to cut.
    EXPECT_FALSE(converter.CutsBefore(direction == cdToTraditional ? u'\u53D1' : u'\u8986'));
    EXPECT_TRUE(converter.CutsBefore(u'\n'));
    EXPECT_TRUE(converter.CutsBefore(u'\uD55C'));
  }
}

TEST(ConvertScriptTest, MissingCodePageLeavesTheTextAlone) {
  for (unsigned missing : {kGBKCodePage, kBig5CodePage}) {
    platform::SetCodePageInstalled(missing, false);
    EXPECT_EQ(Converted(u"\u4E2D\u56FD", cdToTraditional), u"\u4E2D\u56FD");
    EXPECT_EQ(Converted(u"\u570B", cdToSimplified), u"\u570B");
    platform::ResetMachine();
  }
  EXPECT_EQ(Converted(u"\u56FD", cdNone), u"\u56FD");
}

}  // namespace
}  // namespace engine
