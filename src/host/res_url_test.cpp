/*
 * Checks how res: URLs are split, then opens pages from the test library and compares the error
 * text for each way of failing. The second test loads a real library, so it replaces the process's
 * message-box handler while it runs.
 */
#include "host/res_url.h"

#include <gtest/gtest.h>

#include "host/test_support.h"
#include "platform/win32/message_box.h"

namespace host {
namespace {

// The refused rows differ in what is wrong: too few slashes, an empty type, an empty name, an
// empty file, another scheme, and a text shorter than the scheme.
TEST(ResUrlTest, TheFileIsAllBeforeTheTypeAndTheName) {
  struct Case {
    const char* url;
    std::optional<std::vector<std::string>> parts;
  } cases[] = {
      {"res:///opt/a b/libkestrova.so/RT_HTML/PageToTrad",
       std::vector<std::string>{"/opt/a b/libkestrova.so", "RT_HTML", "PageToTrad"}},
      {"RES://lib.so/23/x", std::vector<std::string>{"lib.so", "23", "x"}},
      {"res://lib.so/x", std::nullopt},
      {"res://lib.so//x", std::nullopt},
      {"res://lib.so/RT_HTML/", std::nullopt},
      {"res:///RT_HTML/x", std::nullopt},
      {"file:///opt/lib.so/RT_HTML/x", std::nullopt},
      {"res:/", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<ResUrl> url = ParseResUrl(c.url);
    // Has to be an assertion that stops the test, since *c.parts below is read only on the
    // strength of it.
    ASSERT_EQ(url.has_value(), c.parts.has_value()) << c.url;
    if (url) {
      EXPECT_EQ((std::vector<std::string>{url->file, url->type, url->name}), *c.parts);
    }
  }
}

TEST(ResUrlTest, APageComesFromItsModulesResources) {
  // Must be in place before the first Open, because the test library shows a box when it is
  // attached.
  const platform::MessageBoxHandler previous =
      platform::SetMessageBoxHandler([](const platform::MessageBoxCall&) { return IDOK; });
  const std::string library = testing::kTestLibraryPath;
  {
    ResPage page;
    std::string error;
    ASSERT_TRUE(page.Open("res://" + library + "/RT_HTML/quiet", error)) << error;
    EXPECT_EQ(page.bytes().substr(0, 12), "<html><body>");
  }
  struct Case {
    std::string url;
    std::string error;
  } cases[] = {
      {"http://example.com/", "not a res: URL (res://FILE/TYPE/NAME): http://example.com/"},
      {"res://" + library + "/RT_HTML/Missing", library + " holds no resource RT_HTML/Missing"},
      {"res://" + library + "/HTML/Quiet", library + " holds no resource HTML/Quiet"},
      {"res:///no/such.so/RT_HTML/Quiet",
       "cannot load /no/such.so for res:///no/such.so/RT_HTML/Quiet: the library cannot be found "
       "or "
       "loaded"},
  };
  for (const Case& c : cases) {
    ResPage page;
    std::string error;
    EXPECT_FALSE(page.Open(c.url, error));
    EXPECT_EQ(error, c.error);
  }
  // By now each page has been destroyed and its module freed, so the detach boxes have gone to the
  // handler above.
  platform::SetMessageBoxHandler(previous);
}

}  // namespace
}  // namespace host
