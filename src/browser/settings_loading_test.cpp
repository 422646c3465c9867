#include "browser/settings_loading.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "browser/ids.h"
#include "platform/machine.h"
#include "platform/win32/registry.h"

namespace browser {
namespace {

namespace fs = std::filesystem;

class SettingsLoadingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ResetMachine();
    dir_ =
        fs::temp_directory_path() /
        ("kestrova-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override {
    fs::remove_all(dir_);
    platform::ResetMachine();
  }

  Settings Load(const std::string& ini_text) {
    const fs::path path = dir_ / "Kestrova.ini";
    std::ofstream(path, std::ios::binary) << ini_text;
    const std::string p = path.string();
    engine::TMemIniFile2 ini(engine::WideString(p.begin(), p.end()));
    Settings settings;
    LoadAllSettings(ini, settings);
    return settings;
  }

  fs::path dir_;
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
}

TEST_F(SettingsLoadingTest, AutoZoomListIsBoundedAndCutAtCharacters) {
  // A count that no list of a person reaches is a damaged file; a pattern is cut to 48 bytes
  // without splitting a double-byte character.
  const std::string long_pattern = "http://" + std::string(40, 'a') + "\xB0\xA1\xB0\xA1";
  const Settings s =
      Load("[Zoom_Ex]\r\nAutoURLCount=2000000000\r\nAutoZoomURL1=" + long_pattern + "\r\n");
  EXPECT_EQ(s.auto_zoom_list.size(), 1000u);
  EXPECT_EQ(s.auto_zoom_list[0].pattern, long_pattern.substr(0, 47));
  EXPECT_TRUE(Load("[Zoom_Ex]\r\nAutoURLCount=-3\r\n").auto_zoom_list.empty());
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
