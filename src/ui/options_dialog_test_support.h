// For the options dialog's tests: the dialog opened from a toolbar and driven through its
// controls while it is shown, then closed by its close box; the settings file read back.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/mem_ini_file.h"
#include "platform/win32/modal_windows.h"
#include "ui/band_form_test_support.h"

namespace ui::testing {

class OptionsDialogTest : public ToolbarTest {
 protected:
  void SetUp() override {
    ToolbarTest::SetUp();
    Change([](browser::Settings& s) {
      s.band_caption = s.caption_setting = "Kestrova";
      s.module_dir = "";
    });
  }

  // Opens the dialog from the toolbar (made first when there is none), runs `steps` on it
  // while it is shown, and closes it with its close box unless it closed itself.
  void Open(const std::function<void(HWND dialog)>& steps) {
    if (!form_) Make();
    OpenFrom(window_, steps);
  }
  void OpenFrom(HWND toolbar, const std::function<void(HWND dialog)>& steps) {
    int opened = 0;
    platform::SetModalWindowHandler([&](HWND dialog) {
      ++opened;
      steps(dialog);
      if (!platform::ModalWindowAnswer(dialog)) SendMessageA(dialog, WM_CLOSE, 0, 0);
      return IDCANCEL;
    });
    ASSERT_TRUE(Click(toolbar, "ToolButton7"));
    platform::SetModalWindowHandler(nullptr);
    ASSERT_EQ(opened, 1);
  }

  // A key of the settings file as written to disk, or nothing when it is not there.
  std::optional<std::string> Key(const std::string& section, const std::string& key) const {
    const std::string path = (dir_ / "Kestrova.ini").string();
    engine::TMemIniFile2 file(engine::WideString(path.begin(), path.end()));
    if (!file.HasKey(section, key)) return std::nullopt;
    return file.ReadStringValue(section, key, "");
  }
};

// Checks a part of the shown dialog by what a person sees of it.
inline void ExpectPart(HWND dialog, const std::string& name, const std::string& caption) {
  EXPECT_EQ(Part(dialog, name).caption, caption) << name;
}

}  // namespace ui::testing
