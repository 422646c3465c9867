/*
 * Exercises the string wrappers together with the conversion calls beneath them, comparing exact
 * bytes and UTF-16 units. Code page choice and availability are machine state that tests change,
 * so the fixture calls ResetMachine before and after each test.
 */
#include "platform/win32/code_page_strings.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/machine.h"

namespace {

class CodePageStringsTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::ResetMachine(); }
  void TearDown() override { platform::ResetMachine(); }
};

TEST_F(CodePageStringsTest, WholeStringsBothWays) {
  // Each row must round-trip exactly, since bytes and text each serve as input one way and
  // expected result the other.
  struct Case {
    UINT code_page;
    std::string bytes;
    std::u16string text;
  } cases[] = {
      {936, "\xCD\xB7\xB7\xA2 a", u"头发 a"},
      {950, "\xC0\x59\xBE\x76", u"頭髮"},
      {CP_UTF8, "\xE5\xA4\xB4", u"头"},
      // UTF-7 needs more than four bytes for one unit: the sizing call has to serve.
      {65000, "+WTQ-", u"头"},
      {1252, "\xC4", u"Ä"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code_page);
    // Nonempty outputs show that old contents are replaced and the length trimmed: for 1252, nine
    // units become one.
    std::u16string wide = u"left over";
    EXPECT_TRUE(platform::CodePageToWide(c.code_page, c.bytes, wide));
    EXPECT_EQ(wide, c.text);
    std::string bytes = "left over";
    EXPECT_TRUE(platform::WideToCodePage(c.code_page, c.text, bytes));
    EXPECT_EQ(bytes, c.bytes);
  }
}

TEST_F(CodePageStringsTest, TheSystemCodePageAndItsDefaultCharacter) {
  platform::SetSystemCodePage(950);
  EXPECT_EQ(platform::CodePageToWide(CP_ACP, "\xC0\x59"), u"頭");
  std::string bytes;
  bool used = false;
  // 950 has no code for 头, so it becomes "*" and sets the flag, while "a" passes through.
  EXPECT_TRUE(platform::WideToCodePage(CP_ACP, u"头a", bytes, "*", &used));
  EXPECT_EQ(bytes, "*a");
  EXPECT_TRUE(used);
  // used is still true here, so this also proves that the call clears it.
  EXPECT_TRUE(platform::WideToCodePage(CP_ACP, u"a", bytes, "*", &used));
  EXPECT_FALSE(used);
}

TEST_F(CodePageStringsTest, EmptyTextAndUnknownCodePages) {
  std::u16string wide = u"x";
  EXPECT_TRUE(platform::CodePageToWide(936, "", wide));
  EXPECT_TRUE(wide.empty());
  EXPECT_EQ(platform::CodePageToWide(12345, "abc"), std::nullopt);
  EXPECT_EQ(platform::WideToCodePage(12345, u"abc"), std::nullopt);
  // 950 has a built-in table, but the installed check comes first and refuses it.
  platform::SetCodePageInstalled(950, false);
  EXPECT_EQ(platform::CodePageToWide(950, "abc"), std::nullopt);
}

TEST_F(CodePageStringsTest, LeadBytes) {
  struct Case {
    UINT code_page;
    BYTE byte;
    bool lead;
  } cases[] = {
      {936, 0x80, false},  {936, 0x81, true},      {936, 0xFE, true},   {936, 0xFF, false},
      {950, 0xA4, true},   {950, 0x40, false},     {54936, 0x81, true}, {949, 0xB0, true},
      {932, 0x9F, true},   {932, 0xA0, false},     {932, 0xE0, true},   {932, 0xFD, false},
      {1252, 0xC4, false}, {CP_UTF8, 0xE5, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsDBCSLeadByteEx(c.code_page, c.byte) != FALSE, c.lead)
        << c.code_page << " " << int{c.byte};
  // CP_ACP is resolved at each call, so 0x81 changes its answer with the system code page.
  platform::SetSystemCodePage(950);
  EXPECT_TRUE(IsDBCSLeadByteEx(CP_ACP, 0x81));
  platform::SetSystemCodePage(1252);
  EXPECT_FALSE(IsDBCSLeadByteEx(CP_ACP, 0x81));
}

}  // namespace
