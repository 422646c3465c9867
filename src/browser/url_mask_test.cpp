#include "browser/url_mask.h"

#include <gtest/gtest.h>

#include "platform/machine.h"

namespace browser {
namespace {

// Each test sets the system code page it needs; the machine goes back to its defaults after.
class UrlMaskTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::ResetMachine(); }
  void TearDown() override { platform::ResetMachine(); }
};

TEST_F(UrlMaskTest, UrlToMaskCompletesTheUrlAndWidensIt) {
  const struct {
    const char* text;
    const char* pattern;
  } cases[] = {
      // A host, a folder, a page.
      {"host", "http://host/*"},
      {"Host/Dir/", "http://host/dir/*"},
      {"host/dir/page.htm", "http://host/dir/page.htm"},
      {"HTTP:\\\\Host", "http://host/*"},
      {"ftp:host", "ftp://host/*"},
      {"https:///host//", "https://host//*"},
      // Local files.
      {"c:\\docs\\", "file:///c:/docs/*"},
      {"C:\\Docs\\A.HTM", "file:///c:/docs/a.htm"},
      {"file://c:/x", "file:///c:/x"},
      {"FILE:c:", "file:///c:/*"},
      // Nothing to widen.
      {"About:Blank", "about:blank"},
      {"about:blank/", "about://blank/*"},
      {"http://", "http://*"},
      {"", "http://*"},
      {":", "://*"},
  };
  for (const auto& c : cases) EXPECT_EQ(UrlToMask(c.text), c.pattern) << c.text;
}

// The system's lower case: every letter that the code page has, not ASCII's alone.
TEST_F(UrlMaskTest, LowerCaseIsTheSystemCodePages) {
  const struct {
    unsigned code_page;
    const char* text;
    const char* lower;
  } cases[] = {
      {1252, "H\xC4USER.DE/\xD6L \xC9T\xC9", "h\xE4user.de/\xF6l \xE9t\xE9"},  // ÄÖÉ
      {1251, "\xC4\xCE\xCC.RU", "\xE4\xEE\xEC.ru"},                            // ДОМ
      {1252, "\xDF\xFF\xD7", "\xDF\xFF\xD7"},  // ß, ÿ and × have no other case here
  };
  for (const auto& c : cases) {
    platform::SetSystemCodePage(c.code_page);
    EXPECT_EQ(LowerAnsi(c.text), c.lower) << c.text;
  }
  platform::SetSystemCodePage(1252);
  EXPECT_EQ(UrlToMask("H\xC4USER.DE"), "http://h\xE4user.de/*");
}

TEST_F(UrlMaskTest, DoubleByteCharactersStayWhole) {
  // 功 in Big5 ends in 0x5C, the byte of "\"; a GBK character may end in "A" or "Z".
  platform::SetSystemCodePage(950);
  EXPECT_EQ(UrlToMask("C:\\\xA5\x5C\\"), "file:///c:/\xA5\x5C/*");
  EXPECT_EQ(SlashesForward("a\\\xA5\x5C\\b"), "a/\xA5\x5C/b");
  EXPECT_EQ(LowerAnsi("HOST/\xA5\x5C\xA4\x41Z"), "host/\xA5\x5C\xA4\x41z");
  // A lead byte without its trail is a byte of its own.
  EXPECT_EQ(SlashesForward("\\\xA5"), "/\xA5");
  EXPECT_EQ(LowerAnsi("\xA5\x30Z"), "\xA5\x30z");

  platform::SetSystemCodePage(936);
  EXPECT_EQ(UrlToMask("Host/\xB0\x41\xB0\x5A"), "http://host/\xB0\x41\xB0\x5A");
  EXPECT_EQ(LowerAnsi("\xB0\x41"
                      "B"),
            "\xB0\x41"
            "b");

  // In a single-byte code page every byte is a character of its own.
  platform::SetSystemCodePage(1252);
  EXPECT_EQ(LowerAnsi("\xC4\x41"), "\xE4\x61");
  EXPECT_EQ(SlashesForward("\xA5\x5C"), "\xA5/");
}

TEST_F(UrlMaskTest, CutAnsiKeepsWholeCharacters) {
  const struct {
    unsigned code_page;
    const char* text;
    std::size_t limit;
    const char* cut;
  } cases[] = {
      {936, "abc", 2, "ab"},
      {936, "abc", 48, "abc"},
      {936,
       "a\xB0\xA1"
       "b",
       2, "a"},
      {936,
       "a\xB0\xA1"
       "b",
       3, "a\xB0\xA1"},
      {950, "\xA5\x5C\xA5\x5C", 3, "\xA5\x5C"},
      // A GB18030 four-byte character is one.
      {54936, "a\x81\x30\x81\x30", 4, "a"},
      {54936, "a\x81\x30\x81\x30", 5, "a\x81\x30\x81\x30"},
      {1252, "a\xB0\xA1", 2, "a\xB0"},
  };
  for (const auto& c : cases) {
    platform::SetSystemCodePage(c.code_page);
    EXPECT_EQ(CutAnsi(c.text, c.limit), c.cut) << c.code_page << " " << c.text << " " << c.limit;
  }
}

}  // namespace
}  // namespace browser
