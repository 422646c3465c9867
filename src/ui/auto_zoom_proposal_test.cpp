#include "ui/auto_zoom_proposal.h"

#include <gtest/gtest.h>

#include "platform/machine.h"

namespace ui {
namespace {

TEST(ProposeZoomPatternTest, CoversThePagesFolder) {
  struct Case {
    const char* url;
    const char* pattern;
  } cases[] = {
      // Local paths become file URLs, with or without their scheme.
      {"file://C:\\Docs\\A.htm", "file:///c:/docs/*"},
      {"C:\\Docs\\A.htm", "file:///c:/docs/*"},
      {"FILE://c:\\x", "file:///c:/*"},
      // The last segment gives way to "*".
      {"http://Host/News/Page.htm", "http://host/news/*"},
      {"http://host/news/", "http://host/news/*"},
      {"http://host/", "http://host/*"},
      {"http://host/a.htm?q=1/2", "http://host/a.htm?q=1/*"},
      // A bare host gets its root.
      {"http://host", "http://host/*"},
      {"https://HOST", "https://host/*"},
      // No slash at all, and the blank page.
      {"about:blank", "about:blank"},
      {"About:Blank", "about:blank"},
      {"mailto:someone", "*"},
      {"", "*"},
      // A lone slash has nothing before it to look at.
      {"/", "/*"},
  };
  for (const Case& c : cases) EXPECT_EQ(ProposeZoomPattern(c.url), c.pattern) << c.url;
}

TEST(ProposeZoomPatternTest, LowerCasesAsTheSystemDoes) {
  platform::SetSystemCodePage(1252);
  EXPECT_EQ(ProposeZoomPattern("http://H\xC4USER.DE/\xD6L.htm"), "http://h\xE4user.de/*");
  platform::ResetMachine();
}

TEST(ZoomPercentOfTest, OnlyWholePercentages) {
  struct Case {
    const char* text;
    std::int64_t percent;
  } cases[] = {
      {"150%", 150}, {"500%", 500},         {"", 100},
      {"80", 80},    {"+120%", 120},        {"-5%", -5},
      {"1.5", 100},  {"1.5%", 100},         {"normal", 100},
      {"%", 100},    {"12%%", 100},         {" 90%", 100},
      {"+-5%", 100}, {"99999999999%", 100},
  };
  for (const Case& c : cases) EXPECT_EQ(ZoomPercentOf(c.text), c.percent) << c.text;
}

}  // namespace
}  // namespace ui
