// Closing the options dialog: what it applies and saves, read back from the settings file and
// the registry once it has closed.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "browser/menu_ext.h"
#include "browser/settings_loading.h"
#include "engine/tables.h"
#include "platform/machine.h"
#include "platform/win32/color_dialog.h"
#include "platform/win32/pumping_thread.h"
#include "platform/win32/registry_access.h"
#include "ui/band_refresh.h"
#include "ui/options_dialog_test_support.h"
#include "ui/options_form.h"

namespace ui {
namespace {

using browser::SharedState;
using testing::Part;
using testing::Set;

class OptionsCloseTest : public testing::OptionsDialogTest {};

TEST_F(OptionsCloseTest, ClosingUntouchedRewritesEveryKeyButCaptionAndUserFix) {
  Change([](browser::Settings& s) {
    s.convert_on_submit = true;
    s.zoom_increment = 25;
    s.auto_zoom_default = 150;
    s.hot_keys = {0x4000 | 0x8000 | 'T', 0, 0, 0, 0, 0, 0};
    s.auto_zoom_list = {{120, "Host/Dir/"}, {100, "http://x/*"}};
  });
  Open([](HWND) {});
  struct Want {
    const char* section;
    const char* key;
    std::optional<std::string> value;
  } const wants[] = {
      {"Text_Convert", "ConvertOnSubmit", "1"},
      {"Text_Convert", "AlterWBCharset", "0"},
      {"Interface", "ShowClipBtn", "1"},
      {"Interface", "ShowZoomBtn", "1"},
      {"Zoom", "ZoomIncrement", "25"},
      {"Zoom", "AutoZoomToValue", "150"},
      {"HotKeys", "Key1", "49236"},
      {"HotKeys", "Key7", "0"},
      {"Zoom_Ex", "AutoURLCount", "2"},
      // Patterns pass through the normalisation again.
      {"Zoom_Ex", "AutoZoomURL1", "http://host/dir/*"},
      {"Zoom_Ex", "AutoZoomValue1", "120"},
      {"Interface", "Caption", std::nullopt},
      {"Text_Convert", "UserFix", std::nullopt},
  };
  for (const Want& w : wants) EXPECT_EQ(Key(w.section, w.key), w.value) << w.key;
  // The helper's key as the box shows it.
  EXPECT_TRUE(browser::HelperRegistered());
  EXPECT_EQ(Now().auto_zoom_list[0].pattern, "http://host/dir/*");
}

TEST_F(OptionsCloseTest, TheDoneWhenSequenceLeavesTheSwitchAndTheHotKeyInTheFile) {
  Open([](HWND dialog) {
    EXPECT_EQ(Set(dialog, "cb_ConvertOnSubmit", "0"), "");
    EXPECT_EQ(Set(dialog, "HotKey3", "Ctrl+Alt+T"), "");
  });
  EXPECT_EQ(Key("Text_Convert", "ConvertOnSubmit"), "0");
  EXPECT_EQ(Key("HotKeys", "Key3"), std::to_string(0x4000 | 0x8000 | 'T'));
  EXPECT_FALSE(Now().convert_on_submit);
  EXPECT_EQ(Now().hot_keys[2], 0x4000 | 0x8000 | 'T');
}

TEST_F(OptionsCloseTest, TheGridBecomesTheListAndStalePairsGo) {
  engine::TCustomIniFile2& ini = *SharedState::Get().SettingsIni();
  ini.WriteIntegerValue("Zoom_Ex", "AutoURLCount", 5);
  for (int k = 1; k <= 6; ++k) {
    ini.WriteIntegerValue("Zoom_Ex", "AutoZoomValue" + std::to_string(k), k);
    ini.WriteStringValue("Zoom_Ex", "AutoZoomURL" + std::to_string(k), "old");
  }
  const std::string long_url = "http://" + std::string(60, 'a') + "/";
  Open([&](HWND dialog) {
    ASSERT_EQ(Set(dialog, "StringGrid1[1,1]", "host"), "");  // its ratio stays empty
    ASSERT_TRUE(testing::Click(dialog, "SpeedButton1"));
    ASSERT_EQ(Set(dialog, "StringGrid1[1,1]", long_url), "");
    ASSERT_TRUE(testing::Click(dialog, "SpeedButton1"));
    ASSERT_EQ(Set(dialog, "StringGrid1[0,1]", "150"), "");
    ASSERT_EQ(Set(dialog, "StringGrid1[1,1]", "b.org"), "");
    ASSERT_TRUE(testing::Click(dialog, "SpeedButton1"));  // a row without a URL
  });
  struct Want {
    const char* key;
    std::optional<std::string> value;
  } const wants[] = {
      {"AutoURLCount", "3"},
      {"AutoZoomURL1", "http://b.org/*"},
      {"AutoZoomValue1", "150"},
      {"AutoZoomURL2", "http://" + std::string(60, 'a') + "/*"},  // written whole
      {"AutoZoomValue2", "100"},
      {"AutoZoomURL3", "http://host/*"},
      {"AutoZoomValue3", "100"},  // an empty ratio counts as 100%
      {"AutoZoomURL4", std::nullopt},
      {"AutoZoomValue5", std::nullopt},
      {"AutoZoomURL6", "old"},  // above the old count: never looked at
  };
  for (const Want& w : wants) EXPECT_EQ(Key("Zoom_Ex", w.key), w.value) << w.key;
  const browser::Settings now = Now();
  ASSERT_EQ(now.auto_zoom_list.size(), 3u);
  EXPECT_EQ(now.auto_zoom_list[1].pattern, ("http://" + std::string(60, 'a')).substr(0, 48));
  // Read back at the next start.
  browser::Settings loaded;
  const std::string path = (dir_ / "Kestrova.ini").string();
  browser::LoadAutoSettings(engine::TMemIniFile2(engine::WideString(path.begin(), path.end())),
                            loaded);
  ASSERT_EQ(loaded.auto_zoom_list.size(), 3u);
  EXPECT_EQ(loaded.auto_zoom_list[0].zoom, 150);
}

// The ratio cell's last character is dropped whatever it is, the rest read as a number.
TEST_F(OptionsCloseTest, RatiosAsTheCellsHoldThem) {
  struct Case {
    const char* ratio;
    const char* zoom;
    std::uint16_t in_memory;
  } cases[] = {{"150%", "150", 150},
               {"15", "1", 1},
               {"x%", "100", 100},
               {"70000%", "70000", 70000 & 0xFFFF}};
  for (const Case& c : cases) {
    TForm1 dialog(nullptr);
    dialog.StringGrid1->SetCells(0, 1, c.ratio);
    dialog.StringGrid1->SetCells(1, 1, "http://a/*");
    dialog.ShowModal();
    EXPECT_EQ(Key("Zoom_Ex", "AutoZoomValue1"), c.zoom) << c.ratio;
    ASSERT_EQ(Now().auto_zoom_list.size(), 1u);
    EXPECT_EQ(Now().auto_zoom_list[0].zoom, c.in_memory) << c.ratio;
  }
}

// A typed number past a spin edit's limits is saved within them, however the dialog closes.
TEST_F(OptionsCloseTest, SpinValuesAreReadWithinTheirLimits) {
  Open([](HWND dialog) {
    EXPECT_EQ(Set(dialog, "SpinEdit1", "999"), "");
    EXPECT_EQ(Set(dialog, "SpinEdit2", "5"), "");  // still focused when the dialog closes
  });
  EXPECT_EQ(Key("Zoom", "ZoomIncrement"), "300");
  EXPECT_EQ(Key("Zoom", "AutoZoomToValue"), "10");
  EXPECT_EQ(Now().zoom_increment, 300);
  EXPECT_EQ(Now().auto_zoom_default, 10);
}

TEST_F(OptionsCloseTest, TheCaptionIsWrittenWhenItDiffersFromTheOneLastSaved) {
  Open([](HWND) {});  // as shown: nothing
  EXPECT_EQ(Key("Interface", "Caption"), std::nullopt);
  Open([](HWND dialog) { EXPECT_EQ(Set(dialog, "edtCaption", ""), ""); });
  EXPECT_EQ(Key("Interface", "Caption"), "");
  Open([](HWND dialog) { EXPECT_EQ(Set(dialog, "edtCaption", "Mine"), ""); });
  EXPECT_EQ(Key("Interface", "Caption"), "Mine");
  // The band keeps its caption until the next load; the box shows what was saved, and going
  // back to the old caption is saved too.
  EXPECT_EQ(Now().band_caption, "Kestrova");
  Open([](HWND dialog) {
    testing::ExpectPart(dialog, "edtCaption", "Mine");
    EXPECT_EQ(Set(dialog, "edtCaption", "Kestrova"), "");
  });
  EXPECT_EQ(Key("Interface", "Caption"), "Kestrova");
}

TEST_F(OptionsCloseTest, ContextMenuEntriesFollowTheirBoxes) {
  const std::string entry1 = std::string(kMenuExtKey) + "\\" + browser::MenuExtCaption(1, 1252);
  const std::string entry3 = std::string(kMenuExtKey) + "\\" + browser::MenuExtCaption(3, 1252);
  browser::RegisterMenuExt(browser::MenuExtCaption(3, 1252), "res://old/RT_HTML/ClipToTrad", 1, 0);
  Open([](HWND dialog) {
    EXPECT_EQ(Set(dialog, "CheckBox1", "1"), "");
    EXPECT_EQ(Set(dialog, "CheckBox3", "0"), "");
  });
  platform::Registry registry(HKEY_CURRENT_USER);
  EXPECT_FALSE(registry.KeyExists(entry3));
  ASSERT_TRUE(registry.OpenKey(entry1, false));
  const std::optional<std::string> url = registry.ReadString("");
  ASSERT_TRUE(url);
  EXPECT_EQ(url->substr(0, 6), "res://");
  EXPECT_NE(url->find("/RT_HTML/PageToTrad"), std::string::npos);
  // An unchanged box touches nothing: the entry's URL is left as it is.
  browser::RegisterMenuExt(browser::MenuExtCaption(1, 1252), "res://kept/RT_HTML/PageToTrad", 1, 0);
  Open([](HWND) {});
  ASSERT_TRUE(registry.OpenKey(entry1, false));
  EXPECT_EQ(registry.ReadString(""), "res://kept/RT_HTML/PageToTrad");
}

// Without write access the registry cannot take the helper's key: the close says so once,
// closes all the same, and keeps every other setting.
TEST_F(OptionsCloseTest, ARegistryThatRefusesIsReportedOnceAndTheRestIsSaved) {
  Change([](browser::Settings& s) { s.helper_enabled = false; });
  platform::SetHklmReadOnly(true);
  Open([](HWND dialog) {
    EXPECT_EQ(Set(dialog, "cb_EnableHelper", "1"), "");
    EXPECT_EQ(Set(dialog, "cb_AlterWBCharset", "1"), "");
  });
  platform::SetHklmReadOnly(false);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].caption, "Error");
  EXPECT_NE(boxes_[0].text.find("HKEY_LOCAL_MACHINE"), std::string::npos) << boxes_[0].text;
  EXPECT_EQ(Key("Text_Convert", "AlterWBCharset"), "1");
  EXPECT_TRUE(Now().helper_enabled);  // follows the box; the next load reads the real key
  EXPECT_FALSE(browser::HelperRegistered());
  EXPECT_EQ(SharedState::Get().options_form.load(), nullptr);
}

// A settings file that cannot be written: one error box, the dialog closes, the settings in
// memory keep what was applied, and the unload writes them.
TEST_F(OptionsCloseTest, ASettingsFileThatCannotBeWrittenIsTriedAgainAtUnload) {
  SharedState& state = SharedState::Get();
  const std::string ini = (dir_ / "gone" / "Kestrova.ini").string();
  state.OpenSettingsIni(
      std::make_unique<engine::TMemIniFile2>(engine::WideString(ini.begin(), ini.end())));
  Change([](browser::Settings& s) { s.auto_zoom_enabled = true; });
  Open([](HWND dialog) {
    EXPECT_EQ(Set(dialog, "cb_autozoom", "0"), "");  // its own write fails too
    EXPECT_EQ(Set(dialog, "HotKey1", "Alt+F9"), "");
  });
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_NE(boxes_[0].text.find("Cannot create file"), std::string::npos) << boxes_[0].text;
  EXPECT_EQ(boxes_[0].text.find("\n"), std::string::npos);  // the same error once
  EXPECT_FALSE(Now().auto_zoom_enabled);
  std::filesystem::create_directories(dir_ / "gone");
  state.CloseSettingsIni();
  engine::TMemIniFile2 written(engine::WideString(ini.begin(), ini.end()));
  EXPECT_EQ(written.ReadStringValue("Zoom", "AutoZoom", "?"), "0");
  EXPECT_EQ(written.ReadIntegerValue("HotKeys", "Key1", 0), 0x8000 | (0x70 + 8));
}

TEST_F(OptionsCloseTest, TheHelperSwitchedOffTakesTheAutoButtonsOffThatToolbarOnly) {
  Make();
  auto other = CreateBandForm(site_);
  Change([](browser::Settings& s) { s.auto_convert_mode = browser::acToTraditional; });
  SendMessageA(window_, ui::WM_BANDREFRESH, 0, 0);
  SendMessageA(other->Handle(), ui::WM_BANDREFRESH, 0, 0);
  Open([](HWND dialog) { EXPECT_EQ(Set(dialog, "cb_EnableHelper", "0"), ""); });
  EXPECT_FALSE(Part(window_, "ToolButton8").visible);
  EXPECT_FALSE(Part(window_, "ToolButton9").visible);
  EXPECT_TRUE(Part(other->Handle(), "ToolButton8").visible);  // until it is made again
  EXPECT_EQ(Now().auto_convert_mode, browser::acNone);
  EXPECT_EQ(Key("Text_Convert", "AutoConvert"), "0");
  EXPECT_FALSE(browser::HelperRegistered());
  // Only the toolbar that opened the dialog shows the reset mode.
  EXPECT_EQ(Part(window_, "ToolButton8").image, 5);
  EXPECT_EQ(Part(other->Handle(), "ToolButton8").image, 6);
}

TEST_F(OptionsCloseTest, AButtonSwitchAloneWithTheHelperOffAlsoResetsTheMode) {
  Change([](browser::Settings& s) {
    s.helper_enabled = false;
    s.auto_convert_mode = browser::acToSimplified;
  });
  Open([](HWND dialog) { EXPECT_EQ(Set(dialog, "cb_showclipbtn", "0"), ""); });
  EXPECT_EQ(Now().auto_convert_mode, browser::acNone);
  EXPECT_FALSE(Part(window_, "ToolButton4").visible);
  // Nothing changed: the mode is left alone.
  Change([](browser::Settings& s) { s.auto_convert_mode = browser::acToSimplified; });
  Open([](HWND) {});
  EXPECT_EQ(Now().auto_convert_mode, browser::acToSimplified);
}

TEST_F(OptionsCloseTest, TheAutoZoomSwitchRefreshesEveryToolbar) {
  auto first = CreateBandForm(site_);
  auto second = CreateBandForm(site_);
  OpenFrom(second->Handle(), [](HWND dialog) { EXPECT_EQ(Set(dialog, "cb_autozoom", "1"), ""); });
  EXPECT_TRUE(Now().auto_zoom_enabled);
  EXPECT_EQ(Key("Zoom", "AutoZoom"), "1");
  EXPECT_EQ(Part(first->Handle(), "ToolButton8").image, 11);
  EXPECT_EQ(Part(second->Handle(), "ToolButton8").image, 11);
}

// The colour buttons act on the owner toolbar at once; the file gets the colour at the close.
TEST_F(OptionsCloseTest, TheToolbarColourFromTheColourBoxAndBack) {
  Make();
  std::vector<COLORREF> starts;
  platform::SetColorDialogHandler([&](const platform::ColorDialogCall& call) {
    starts.push_back(call.start);
    return std::optional<COLORREF>(RGB(0x12, 0x34, 0x56));
  });
  Open([&](HWND dialog) {
    ASSERT_TRUE(testing::Click(dialog, "Button2"));
    platform::DeviceContext context(348, 47);
    SendMessageA(window_, WM_ERASEBKGND, reinterpret_cast<WPARAM>(&context), 0);
    EXPECT_EQ(context.Ops()[0].fill, RGB(0x12, 0x34, 0x56));
  });
  EXPECT_EQ(Key("Interface", "BKColor"), std::to_string(RGB(0x12, 0x34, 0x56)));
  EXPECT_EQ(starts, (std::vector<COLORREF>{toolkit::ColorToRGB(toolkit::clBtnFace)}));
  Open([](HWND dialog) { ASSERT_TRUE(testing::Click(dialog, "BitBtn1")); });
  EXPECT_EQ(Key("Interface", "BKColor"), "-2147483633");
  platform::SetColorDialogHandler(nullptr);
  // Without an owner the buttons do nothing.
  TForm1 dialog(nullptr);
  dialog.Show();
  ASSERT_TRUE(testing::Click(dialog.Handle(), "Button2"));
  EXPECT_EQ(starts.size(), 1u);
}

TEST_F(OptionsCloseTest, TheEmendationSwitchReloadsTheTables) {
  Change([](browser::Settings& s) { s.user_fix_enabled = true; });
  Open([](HWND dialog) {
    EXPECT_EQ(Set(dialog, "cb2", "0"), "");
    EXPECT_EQ(Set(dialog, "cb2", "1"), "");
  });
  // Clicked back to where it was, it still counts as a change.
  EXPECT_EQ(Key("Text_Convert", "UserFix"), "1");
  Open([](HWND dialog) { EXPECT_EQ(Set(dialog, "cb2", "0"), ""); });
  EXPECT_EQ(Key("Text_Convert", "UserFix"), "0");
  EXPECT_FALSE(Now().user_fix_enabled);
}

// Two other windows' threads search the auto-zoom list while the dialog rebuilds it, again
// and again: each sees the old list or the new one whole, never one half built.
TEST_F(OptionsCloseTest, OtherThreadsNeverSeeTheListHalfBuilt) {
  Make();
  constexpr int kRows = 20;
  std::atomic<bool> done{false};
  std::atomic<int> torn{0};
  auto watch = [&] {
    while (!done) {
      const std::vector<browser::TAutoZoomEntry> list = Now().auto_zoom_list;
      if (list.empty()) continue;
      if (list.size() != kRows) ++torn;
      for (const browser::TAutoZoomEntry& entry : list)
        if (entry.zoom != list.front().zoom) ++torn;
    }
  };
  platform::PumpingThread first;
  platform::PumpingThread second;
  std::thread a([&] { first.Run(watch); });
  std::thread b([&] { second.Run(watch); });
  for (int round = 0; round < 20; ++round) {
    std::vector<browser::TAutoZoomEntry> list;
    for (int i = 0; i < kRows; ++i)
      list.push_back({static_cast<std::uint16_t>(100 + round), "http://" + std::to_string(i)});
    Change([&list](browser::Settings& s) { s.auto_zoom_list = list; });
    TForm1 dialog(nullptr);
    for (int row = 1; row <= kRows; ++row)
      dialog.StringGrid1->SetCells(0, row, std::to_string(200 + round) + "%");
    dialog.ShowModal();
  }
  done = true;
  a.join();
  b.join();
  EXPECT_EQ(torn, 0);
  EXPECT_EQ(Now().auto_zoom_list.front().zoom, 219);
}

}  // namespace
}  // namespace ui
