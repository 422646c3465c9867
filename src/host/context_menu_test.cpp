/*
 * Tests finding menu entries and running their pages. The first test writes keys under MenuExt and
 * looks them up under two system code pages. The second leaves the registry alone: it builds
 * entries by hand and runs them on the window of a page opened from a temporary folder. A script
 * has no return value to check, so that test learns what a script saw from the error it raises.
 */
#include "host/context_menu.h"

#include <gtest/gtest.h>

#include "host/com/open_browser.h"
#include "host/test_support.h"
#include "platform/browser/html_document.h"
#include "platform/machine.h"
#include "platform/win32/files.h"
#include "platform/win32/message_box.h"
#include "platform/win32/registry.h"

namespace host {
namespace {

using platform::ComPtr;

// Answers every message box with IDOK while a test runs, so that no script waits for a user.
class ContextMenuTest : public testing::MachineTest {
 protected:
  void SetUp() override {
    previous_ =
        platform::SetMessageBoxHandler([](const platform::MessageBoxCall&) { return IDOK; });
  }
  void TearDown() override {
    // The handler outlives the fixture unless it is put back, and would then answer the boxes of
    // later tests.
    platform::SetMessageBoxHandler(previous_);
    MachineTest::TearDown();
  }

  // Captions are raw bytes in the code page that the test has set, just as the registry holds
  // them. A failed ASSERT leaves only this function, so the calling test goes on and fails at its
  // own checks.
  static void AddEntry(const std::string& caption, const std::string& url) {
    HKEY key = nullptr;
    const std::string path = "Software\\Microsoft\\Internet Explorer\\MenuExt\\" + caption;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // The size of a REG_SZ value includes its terminating NUL, hence the extra byte.
    ASSERT_EQ(RegSetValueExA(key, "", 0, REG_SZ, reinterpret_cast<const BYTE*>(url.c_str()),
                             static_cast<DWORD>(url.size() + 1)),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }

  platform::MessageBoxHandler previous_;
};

TEST_F(ContextMenuTest, EntriesAreFoundByCaptionInTheSystemCodePageOrByScript) {
  // Set before the lookups, which convert the UTF-8 caption to the system code page; the bytes
  // below are the same caption in code page 936.
  platform::SetSystemCodePage(936);
  const std::string library = testing::kTestLibraryPath;
  AddEntry("\xCD\xF8\xD2\xB3:  [\xB7\xB1\xCC\xE5] \xCF\xD4\xCA\xBE",  // 网页:  [繁体] 显示
           "res://" + library + "/RT_HTML/PageToTrad");
  AddEntry("Clipboard: Simp > Trad Chinese", "res://" + library + "/RT_HTML/ClipToTrad");
  EXPECT_EQ(MenuEntries().size(), 2u);

  const auto by_caption = FindMenuEntryByCaption("网页:  [繁体] 显示");
  ASSERT_TRUE(by_caption);
  EXPECT_EQ(by_caption->url, "res://" + library + "/RT_HTML/PageToTrad");
  EXPECT_TRUE(FindMenuEntryByCaption("clipboard: simp > trad chinese"));
  EXPECT_FALSE(FindMenuEntryByCaption("网页:  [繁體] 显示"));  // 體 is not in the caption
  // An empty caption is refused before the registry is read.
  EXPECT_FALSE(FindMenuEntryByCaption(""));
  const auto by_script = FindMenuEntryByScript("cliptotrad");
  ASSERT_TRUE(by_script);
  EXPECT_EQ(by_script->caption, "Clipboard: Simp > Trad Chinese");
  EXPECT_FALSE(FindMenuEntryByScript("ClipToSim"));

  // The same caption in Big5 is another key: under code page 950 only that one is found.
  platform::SetSystemCodePage(950);
  // Big5 has no 页, so the conversion reports a loss and the search ends without comparing a
  // caption.
  EXPECT_FALSE(FindMenuEntryByCaption("网页:  [繁体] 显示"));
}

TEST_F(ContextMenuTest, AnEntrysPageScriptsRunOnTheWindowUnderTheMenu) {
  testing::TempFolder folder;
  ComPtr<IWebBrowser2> browser = testing::OpenPageText(
      folder, "<html><head><meta charset='utf-8'><title>标题</title></head><body>x</body></html>");
  // A fatal check, since the steps below use the browser and its window.
  ASSERT_TRUE(browser);
  ComPtr<IDispatch> window = com::WindowObject(browser.Get());
  ASSERT_TRUE(window);

  std::string error;
  const std::string library = testing::kTestLibraryPath;
  // Three scripts: the first reads the page, the second is no JavaScript and is passed over,
  // the third reports what the first saw.
  const std::string url = "res://" + library + "/RT_HTML/ReadsTitle";
  // Failure is the expected outcome here: the third script throws on purpose, with the title that
  // the first one read in its message.
  EXPECT_FALSE(RunMenuEntry({"Reads", url}, window.Get(), error));
  // The message starts with the entry's URL and the line within the script, and the title has come
  // back as UTF-8.
  EXPECT_EQ(error, url + ":1: Error: seen 标题");
  EXPECT_TRUE(RunMenuEntry({"Quiet", "res://" + library + "/RT_HTML/Quiet"}, window.Get(), error))
      << error;
  // Here the page itself cannot be opened, so no script runs and the message names the library and
  // the resource instead.
  EXPECT_FALSE(RunMenuEntry({"Gone", "res://" + library + "/RT_HTML/Gone"}, window.Get(), error));
  EXPECT_EQ(error, library + " holds no resource RT_HTML/Gone");
}

}  // namespace
}  // namespace host
