// The context-menu entries and the band's own registry work, called directly on the registry
// store.
#include "browser/menu_ext.h"

#include <gtest/gtest.h>

#include "browser/band_registration.h"
#include "browser/ids.h"
#include "platform/machine.h"
#include "platform/win32/code_page_strings.h"
#include "platform/win32/registry_access.h"

namespace browser {
namespace {

// Turns caption bytes into UTF-16, so that they can be compared with the readable literals of the
// case table.
std::u16string Decode(const std::string& bytes, unsigned code_page) {
  std::u16string wide;
  platform::CodePageToWide(code_page, bytes, wide);
  return wide;
}

class MenuExtTest : public ::testing::Test {
 protected:
  // The tests write registry keys and switch the machine branch to read-only, so the reset runs on
  // both sides of each test and nothing carries over to the next one.
  void SetUp() override { platform::ResetMachine(); }
  void TearDown() override { platform::ResetMachine(); }
};

// Read back through the platform's own code pages, so that a wrong byte cannot hide.
TEST_F(MenuExtTest, CaptionsInEachLanguage) {
  struct Case {
    const char* script;
    const char* english;
    std::u16string traditional;
    std::u16string simplified;
  } cases[] = {
      {"PageToTrad", "Display:  Traditional Chinese", u"網頁:  [繁體] 顯示", u"网页:  [繁体] 显示"},
      {"PageToSim", "Display:  Simplified Chinese", u"網頁:  [簡體] 顯示", u"网页:  [简体] 显示"},
      {"ClipToTrad", "Clipboard: Simp > Trad Chinese", u"剪貼簿文字:  簡 > 繁",
       u"剪贴板文字:  简 > 繁"},
      {"ClipToSim", "Clipboard: Trad > Simp Chinese", u"剪貼簿文字:  繁 > 簡",
       u"剪贴板文字:  繁 > 简"},
  };
  // Entry numbers start at 1 and the table at 0, hence the index - 1 below.
  for (int index = 1; index <= kMenuExtCount; ++index) {
    const Case& c = cases[index - 1];
    EXPECT_STREQ(MenuExtScript(index), c.script);
    // Neither 1252 nor 65001 is a Chinese code page, so both must fall back to English.
    EXPECT_EQ(MenuExtCaption(index, 1252), c.english);
    EXPECT_EQ(MenuExtCaption(index, 65001), c.english);
    EXPECT_EQ(Decode(MenuExtCaption(index, 950), 950), c.traditional) << index;
    EXPECT_EQ(Decode(MenuExtCaption(index, 936), 936), c.simplified) << index;
    // Compared as raw bytes: 54936 has to pick the same GBK table as 936.
    EXPECT_EQ(MenuExtCaption(index, 54936), MenuExtCaption(index, 936));
  }
  // The path's own leading slash makes the third one after "res:", and its space stays unescaped.
  // Entry 3 is ClipToTrad.
  EXPECT_EQ(MenuExtUrl("/opt/a b/libkestrova.so", 3),
            "res:///opt/a b/libkestrova.so/RT_HTML/ClipToTrad");
}

TEST_F(MenuExtTest, AnEntryIsWrittenOnceAndDeletedOnce) {
  RegisterMenuExt("Entry", "res://x/RT_HTML/PageToSim", 1, 0);
  RegisterMenuExt("Entry", "res://y/RT_HTML/PageToSim", 1, 0);
  platform::Registry registry(HKEY_CURRENT_USER);
  // Passing false opens the key without creating it, so this fails if RegisterMenuExt made none.
  ASSERT_TRUE(registry.OpenKey(std::string(kMenuExtKey) + "\\Entry", false));
  EXPECT_EQ(registry.ReadString(""), "res://y/RT_HTML/PageToSim");
  registry.CloseKey();
  RegisterMenuExt("Other", "u", 1, 0);

  EXPECT_TRUE(UnregisterMenuExt("Entry"));
  // An entry that is gone already, and the empty caption that would name the whole list.
  EXPECT_FALSE(UnregisterMenuExt("Entry"));
  EXPECT_FALSE(UnregisterMenuExt(""));
  // "Other" still being there shows that the empty caption did not take the list key, and its
  // remaining entries, with it.
  EXPECT_TRUE(registry.KeyExists(std::string(kMenuExtKey) + "\\Other"));
}

TEST_F(MenuExtTest, TheBandsRegistrationFailsWhenTheToolbarListCannotBeWritten) {
  // The toolbar list lies under HKEY_LOCAL_MACHINE, so a read-only machine branch makes the
  // registration throw. The second call, once writing is allowed again, shows that a failed
  // attempt does not block a later one.
  platform::SetHklmReadOnly(true);
  EXPECT_THROW(RegisterDeskBand(), platform::RegistryError);
  platform::SetHklmReadOnly(false);
  RegisterDeskBand();
  platform::Registry machine(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(machine.OpenKey(kToolbarListKey, false));
  // The band is listed as a value whose name is its class identifier in text form.
  EXPECT_EQ(machine.ReadString(platform::StringFromGUID(kDeskBandClsid)), "Kestrova");
}

}  // namespace
}  // namespace browser
