// The mode and the switch through a real start-up of the browser layer and its settings file.
#include "browser/auto_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "browser/settings_loading.h"
#include "browser/startup.h"
#include "platform/machine.h"
#include "platform/testing/temp_folder.h"

namespace browser {
namespace {

namespace fs = std::filesystem;

// GoogleTest builds a new fixture for each test, so each has its own folder and settings file,
// while the machine state is shared by the process and is reset before and after.
class AutoSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::ResetMachine(); }
  void TearDown() override {
    StopLibrary();
    platform::ResetMachine();
  }

  void Start() { ASSERT_TRUE(StartLibrary(dir_.string() + "/", nullptr)); }

  // Read in binary, so the comparisons see the exact CRLF line ends; a file that cannot be opened
  // gives an empty string.
  std::string File() const {
    std::ifstream in(dir_ / "Kestrova.ini", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  platform::testing::TempFolder temp_{"kestrova-auto"};
  fs::path dir_ = temp_.dir();
};

TEST_F(AutoSettingsTest, EachChangeReachesTheFileAtOnce) {
  // The temporary stream closes at the end of this statement, so the content is written out before
  // Start runs.
  std::ofstream(dir_ / "Kestrova.ini", std::ios::binary) << "[Zoom]\r\nZoomIncrement=20\r\n";
  Start();
  SetAutoConvert(acToTraditional);
  // The mode is stored as its number, 2 for acToTraditional, in a section added after the existing
  // one.
  EXPECT_EQ(File(), "[Zoom]\r\nZoomIncrement=20\r\n\r\n[Text_Convert]\r\nAutoConvert=2\r\n\r\n");
  SetAutoZoom(true);
  EXPECT_EQ(
      File(),
      "[Zoom]\r\nZoomIncrement=20\r\nAutoZoom=1\r\n\r\n[Text_Convert]\r\nAutoConvert=2\r\n\r\n");
  const Settings now = SharedState::Get().Snapshot();
  EXPECT_EQ(now.auto_convert_mode, acToTraditional);
  EXPECT_TRUE(now.auto_zoom_enabled);

  // What a fresh start of the library reads.
  StopLibrary();
  Start();
  Settings loaded = SharedState::Get().Snapshot();
  EXPECT_EQ(loaded.auto_convert_mode, acToTraditional);
  EXPECT_TRUE(loaded.auto_zoom_enabled);
  EXPECT_EQ(loaded.zoom_increment, 20);

  SetAutoZoom(false);
  SetAutoConvert(acNone);
  EXPECT_EQ(
      File(),
      "[Zoom]\r\nZoomIncrement=20\r\nAutoZoom=0\r\n\r\n[Text_Convert]\r\nAutoConvert=0\r\n\r\n");
  // A separate ini object reads the file itself, so the values cannot come from the library's copy
  // in memory.
  const std::string path = (dir_ / "Kestrova.ini").string();
  engine::TMemIniFile2 fresh(engine::WideString(path.begin(), path.end()));
  loaded = Settings{};
  LoadAutoSettings(fresh, loaded);
  EXPECT_EQ(loaded.auto_convert_mode, acNone);
  EXPECT_FALSE(loaded.auto_zoom_enabled);

  // Without a settings file (after unload) the change stays in memory.
  StopLibrary();
  SetAutoZoom(true);
  EXPECT_TRUE(SharedState::Get().Snapshot().auto_zoom_enabled);
  // The file keeps AutoZoom=0 while the shared settings now say true.
  EXPECT_EQ(
      File(),
      "[Zoom]\r\nZoomIncrement=20\r\nAutoZoom=0\r\n\r\n[Text_Convert]\r\nAutoConvert=0\r\n\r\n");
}

TEST_F(AutoSettingsTest, FileThatCannotBeWrittenFailsTheCallAfterTheChange) {
  Start();
  // Without its folder the file cannot be created, so FlushFile throws.
  fs::remove_all(dir_);
  try {
    SetAutoZoom(true);
    ADD_FAILURE() << "the failed write was not reported";
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot create file " + (dir_ / "Kestrova.ini").string());
  }
  // The setters change the shared settings, then the ini object, and flush last, so both already
  // hold the new value when the flush throws.
  EXPECT_TRUE(SharedState::Get().Snapshot().auto_zoom_enabled);
  EXPECT_TRUE(SharedState::Get().SettingsIni()->ReadBoolValue("Zoom", "AutoZoom", false));
  EXPECT_THROW(SetAutoConvert(acToSimplified), std::exception);
  EXPECT_EQ(SharedState::Get().Snapshot().auto_convert_mode, acToSimplified);
}

}  // namespace
}  // namespace browser
