#include "browser/settings_loading.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "browser/ids.h"
#include "platform/browser/registry_keys.h"
#include "platform/machine.h"
#include "platform/testing/temp_folder.h"
#include "platform/win32/registry.h"

namespace browser {
namespace {

namespace fs = std::filesystem;

class SettingsLoadingTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::ResetMachine(); }
  void TearDown() override { platform::ResetMachine(); }

  Settings Load(const std::string& ini_text) {
    const fs::path path = dir_ / "Kestrova.ini";
    std::ofstream(path, std::ios::binary) << ini_text;
    const std::string p = path.string();
    engine::TMemIniFile2 ini(engine::WideString(p.begin(), p.end()));
    Settings settings;
    LoadAllSettings(ini, settings);
    return settings;
  }

  platform::testing::TempFolder temp_{"kestrova-settings"};
  fs::path dir_ = temp_.dir();
};

TEST_F(SettingsLoadingTest, MissingFileGivesTheDefaults) {
  const Settings s = Load("");
  EXPECT_TRUE(s.convert_on_submit);
  EXPECT_FALSE(s.alter_charset);
  EXPECT_TRUE(s.show_clip_btn);
  EXPECT_TRUE(s.show_zoom_btn);
  EXPECT_EQ(s.zoom_increment, 10);
  EXPECT_EQ(s.hot_keys, HotKeyTable{});
  EXPECT_TRUE(s.user_fix_enabled);
  EXPECT_EQ(s.auto_convert_mode, acNone);
  EXPECT_FALSE(s.auto_zoom_enabled);
  EXPECT_EQ(s.auto_zoom_default, 100);
  EXPECT_TRUE(s.auto_zoom_list.empty());
  EXPECT_FALSE(s.helper_enabled);
}

TEST_F(SettingsLoadingTest, ReadsEveryKey) {
  const Settings s = Load(
      "[Interface]\r\nShowClipBtn=0\r\nShowZoomBtn=0\r\n[Text_Convert]\r\nConvertOnSubmit=0\r\n"
      "AlterWBCharset=1\r\nAutoConvert=258\r\nUserFix=0\r\n[Zoom]\r\nZoomIncrement=-5\r\nAutoZoom="
      "1\r\n"
      "AutoZoomToValue=130\r\n[HotKeys]\r\nKey3=65601\r\n[Zoom_Ex]\r\nAutoURLCount="
      "3\r\nAutoZoomValue1=70000\r\n"
      "AutoZoomURL1=http://a.example/*\r\n");
  EXPECT_FALSE(s.show_clip_btn);
  EXPECT_FALSE(s.show_zoom_btn);
  EXPECT_FALSE(s.convert_on_submit);
  EXPECT_TRUE(s.alter_charset);
  EXPECT_EQ(s.auto_convert_mode, 2);  // the low eight bits of 258
  EXPECT_FALSE(s.user_fix_enabled);
  EXPECT_EQ(s.zoom_increment, -5);
  EXPECT_TRUE(s.auto_zoom_enabled);
  EXPECT_EQ(s.auto_zoom_default, 130);
  EXPECT_EQ(s.hot_keys, (HotKeyTable{0, 0, 65, 0, 0, 0, 0}));  // the low 16 bits of 65601
  ASSERT_EQ(s.auto_zoom_list.size(), 3u);
  EXPECT_EQ(s.auto_zoom_list[0].zoom, 4464);  // the low 16 bits of 70000
  EXPECT_EQ(s.auto_zoom_list[0].pattern, "http://a.example/*");
  EXPECT_EQ(s.auto_zoom_list[2].zoom, 100);
  EXPECT_EQ(s.auto_zoom_list[2].pattern, "http://*");  // what an empty text makes
}

// A shortcut is the key's code and the Shift, Ctrl and Alt bits above it: all sixteen bits stay.
TEST_F(SettingsLoadingTest, HotKeysKeepTheirShiftCtrlAndAltBits) {
  const Settings s =
      Load("[HotKeys]\r\nKey1=8257\r\nKey2=16450\r\nKey4=32835\r\nKey5=57412\r\nKey7=123461\r\n");
  // Shift+A, Ctrl+B, Alt+C, all three with D, and the low sixteen bits of a larger value.
  EXPECT_EQ(s.hot_keys, (HotKeyTable{0x2041, 0x4042, 0, 0x8043, 0xE044, 0, 0xE245}));
}

TEST_F(SettingsLoadingTest, AutoZoomListIsBounded) {
  // A count that no list of a person reaches is a damaged file.
  const Settings s = Load("[Zoom_Ex]\r\nAutoURLCount=2000000000\r\nAutoZoomURL1=host\r\n");
  ASSERT_EQ(s.auto_zoom_list.size(), 1000u);
  EXPECT_EQ(s.auto_zoom_list[0].pattern, "http://host/*");
  EXPECT_EQ(s.auto_zoom_list[999].pattern, "http://*");
  EXPECT_TRUE(Load("[Zoom_Ex]\r\nAutoURLCount=-3\r\n").auto_zoom_list.empty());
  EXPECT_TRUE(Load("[Zoom_Ex]\r\nAutoURLCount=x\r\nAutoZoomURL1=host\r\n").auto_zoom_list.empty());
}

TEST_F(SettingsLoadingTest, PatternsAreNormalisedAndCutAtCharacters) {
  const std::string pair = "\xB0\xA1";  // one GBK character
  std::string twelve_pairs;
  for (int i = 0; i < 12; ++i) twelve_pairs += pair;
  const struct {
    std::string stored;
    std::string pattern;
  } cases[] = {
      {"http://a.example/*", "http://a.example/*"},
      {"Host/Dir/", "http://host/dir/*"},
      {"c:\\docs\\", "file:///c:/docs/*"},
      // 48 bytes are kept before normalising...
      {"http://host/" + std::string(48, 'x'), "http://host/" + std::string(36, 'x')},
      // ...and after it.
      {std::string(50, 'a'), "http://" + std::string(41, 'a')},
      // Neither cut splits a character.
      {"http://" + std::string(40, 'a') + pair + pair, "http://" + std::string(40, 'a') + "/"},
      {std::string(20, 'a') + twelve_pairs,
       "http://" + std::string(20, 'a') + twelve_pairs.substr(0, 20)},
  };
  std::string ini = "[Zoom_Ex]\r\nAutoURLCount=" + std::to_string(std::size(cases)) + "\r\n";
  for (std::size_t i = 0; i < std::size(cases); ++i)
    ini += "AutoZoomURL" + std::to_string(i + 1) + "=" + cases[i].stored + "\r\n";
  const Settings s = Load(ini);
  ASSERT_EQ(s.auto_zoom_list.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(s.auto_zoom_list[i].pattern, cases[i].pattern) << cases[i].stored;
    EXPECT_LE(s.auto_zoom_list[i].pattern.size(), 48u);
  }

  // 功 in Big5 ends in the byte of "\", which stays as it is.
  platform::SetSystemCodePage(950);
  EXPECT_EQ(Load("[Zoom_Ex]\r\nAutoURLCount=1\r\nAutoZoomURL1=C:\\\xA5\x5C\\\r\n")
                .auto_zoom_list[0]
                .pattern,
            "file:///c:/\xA5\x5C/*");
}

TEST_F(SettingsLoadingTest, CaptionFollowsTheSystemCodePage) {
  struct Case {
    unsigned code_page;
    std::string caption;
  } cases[] = {
      {936, "\xB7\xB1\xBC\xF2\xD7\xAA\xBB\xBB"},
      {54936, "\xB7\xB1\xBC\xF2\xD7\xAA\xBB\xBB"},
      {950, "\xC1\x63\xC2\xB2\xC2\xE0\xB4\xAB"},
      {1252, "Kestrova"},
  };
  for (const Case& c : cases) {
    platform::SetSystemCodePage(c.code_page);
    EXPECT_EQ(Load("").band_caption, c.caption);
    EXPECT_EQ(Load("").system_code_page, c.code_page);
    EXPECT_EQ(Load("[Interface]\r\nCaption=\r\n").band_caption, "");
  }
}

TEST_F(SettingsLoadingTest, HelperRegisteredNeedsNoWriteAccessAndCreatesNothing) {
  // Missing key: not registered, and the key is not created.
  EXPECT_FALSE(HelperRegistered());
  HKEY key = nullptr;
  EXPECT_NE(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kBrowserHelperObjectsKey, 0, KEY_READ, &key),
            ERROR_SUCCESS);

  const std::string helper =
      std::string(kBrowserHelperObjectsKey) + "\\" + platform::StringFromGUID(kHelperClsid);
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, helper.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(key);
  // A user without write access to the machine's keys still sees the helper registered.
  platform::SetHklmReadOnly(true);
  EXPECT_TRUE(HelperRegistered());
}

}  // namespace
}  // namespace browser
