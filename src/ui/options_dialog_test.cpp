// The options dialog as a person sees and edits it: how it opens, its texts, and what its
// controls do before it closes.
#include <gtest/gtest.h>

#include "browser/menu_ext.h"
#include "browser/settings_loading.h"
#include "platform/machine.h"
#include "platform/win32/keyboard.h"
#include "ui/options_dialog_test_support.h"
#include "ui/options_form.h"

namespace ui {
namespace {

using browser::SharedState;
using testing::ExpectPart;
using testing::Part;
using testing::Set;

class OptionsOpeningTest : public testing::OptionsDialogTest {};

TEST_F(OptionsOpeningTest, EveryControlStartsFromTheSettings) {
  Change([](browser::Settings& s) {
    s.user_fix_enabled = true;
    s.auto_zoom_enabled = true;
    s.convert_on_submit = false;
    s.alter_charset = true;
    s.show_clip_btn = false;
    s.zoom_increment = 25;
    s.auto_zoom_default = 500;  // above the spin edit's range: shows its limit
    s.caption_setting = "My bar";
    s.hot_keys = {0x4000 | 0x8000 | 'T', 0, 0x2000 | 0x4000 | 'S', 0, 0, 0, 0};
    s.auto_zoom_list = {{120, "http://host/*"}, {150, "http://host/news/*"}};
  });
  Open([](HWND dialog) {
    EXPECT_TRUE(Part(dialog, "cb2").checked);
    EXPECT_TRUE(Part(dialog, "cb_EnableHelper").checked);
    EXPECT_TRUE(Part(dialog, "cb_autozoom").checked);
    EXPECT_FALSE(Part(dialog, "cb_ConvertOnSubmit").checked);
    EXPECT_TRUE(Part(dialog, "cb_AlterWBCharset").checked);
    EXPECT_FALSE(Part(dialog, "cb_showclipbtn").checked);
    EXPECT_TRUE(Part(dialog, "cb_ShowZoomBtn").checked);
    ExpectPart(dialog, "SpinEdit1", "25");
    ExpectPart(dialog, "SpinEdit2", "400");
    ExpectPart(dialog, "edtCaption", "My bar");
    ExpectPart(dialog, "HotKey1", "Ctrl+Alt+T");
    ExpectPart(dialog, "HotKey2", "None");
    ExpectPart(dialog, "HotKey3", "Shift+Ctrl+S");
    EXPECT_FALSE(Part(dialog, "SpinEdit3").visible);
    // The About page comes first; the grid's cells are read on the Zoom page.
    EXPECT_TRUE(Part(dialog, "TabSheet1").checked);
    EXPECT_EQ(Set(dialog, "TabSheet6", ""), "TabSheet6 takes no value");
    EXPECT_TRUE(testing::Click(dialog, "TabSheet6"));
    ExpectPart(dialog, "StringGrid1[0,0]", "Ratio");
    ExpectPart(dialog, "StringGrid1[1,0]", "URL");
    ExpectPart(dialog, "StringGrid1[0,1]", "120%");
    ExpectPart(dialog, "StringGrid1[1,2]", "http://host/news/*");
  });
}

TEST_F(OptionsOpeningTest, AnEmptyListShowsOneEmptyRow) {
  Open([](HWND dialog) {
    ASSERT_TRUE(testing::Click(dialog, "TabSheet6"));
    ExpectPart(dialog, "StringGrid1[0,1]", "");
    ExpectPart(dialog, "StringGrid1[1,1]", "");
    for (const platform::AutomationElement& part : testing::Parts(dialog))
      EXPECT_NE(part.name, "StringGrid1[0,2]");  // no such row
  });
}

// The boxes show the entries present under this code page's captions only.
TEST_F(OptionsOpeningTest, ContextMenuBoxesShowTheEntriesOfThisLanguage) {
  browser::RegisterMenuExt(browser::MenuExtCaption(1, 1252), "res://x/RT_HTML/PageToTrad", 1, 0);
  browser::RegisterMenuExt(browser::MenuExtCaption(4, 1252), "res://x/RT_HTML/ClipToSim", 1, 0);
  browser::RegisterMenuExt(browser::MenuExtCaption(2, 950), "res://x/RT_HTML/PageToSim", 1, 0);
  Open([](HWND dialog) {
    EXPECT_TRUE(Part(dialog, "CheckBox1").checked);
    EXPECT_FALSE(Part(dialog, "CheckBox2").checked);
    EXPECT_FALSE(Part(dialog, "CheckBox3").checked);
    EXPECT_TRUE(Part(dialog, "CheckBox4").checked);
  });
}

TEST_F(OptionsOpeningTest, WithoutTheHelperItsControlsAreDisabledUntilItsBoxIsTicked) {
  Change([](browser::Settings& s) { s.helper_enabled = false; });
  const char* needs_helper[] = {"cb_ConvertOnSubmit", "Label17",      "Label18",    "GroupBox4",
                                "cb_autozoom",        "SpinEdit2",    "Label26",    "SpeedButton1",
                                "SpeedButton2",       "SpeedButton3", "StringGrid1"};
  Open([&](HWND dialog) {
    for (const char* name : needs_helper) EXPECT_FALSE(Part(dialog, name).enabled) << name;
    EXPECT_EQ(Set(dialog, "cb_autozoom", "1"), "cb_autozoom is disabled");
    EXPECT_TRUE(Part(dialog, "cb_AlterWBCharset").enabled);
    EXPECT_EQ(Set(dialog, "cb_EnableHelper", "1"), "");
    for (const char* name : needs_helper) EXPECT_TRUE(Part(dialog, name).enabled) << name;
    // Nothing is registered before the close.
    EXPECT_FALSE(browser::HelperRegistered());
  });
}

TEST_F(OptionsOpeningTest, AThemedToolbarHasNoColourButtons) {
  Make();
  SharedState::Get().themed_toolbar = true;
  Open([](HWND dialog) {
    EXPECT_FALSE(Part(dialog, "Button2").visible);
    EXPECT_FALSE(Part(dialog, "BitBtn1").visible);
  });
}

// The language follows the system code page; on a Big5 system the texts are Big5 with the
// Big5 character set.
TEST_F(OptionsOpeningTest, TheTextsOfEachLanguage) {
  struct Case {
    unsigned code_page;
    const char* caption;
    const char* tab;
    const char* editor_button;
    int charset;
  } cases[] = {
      {1252, "Kestrova - Options", "Hotkeys", "Sim. > Trad.", 0},
      {950, "Kestrova - 程式設定", "快速鍵", "繁體", 136},
      {936, "Kestrova - 程式设定", "热键", "繁体", 134},
      {54936, "Kestrova - 程式设定", "热键", "繁体", 134},
  };
  for (const Case& c : cases) {
    platform::SetSystemCodePage(c.code_page);
    Change([&c](browser::Settings& s) { s.system_code_page = c.code_page; });
    TForm1 dialog(nullptr);
    EXPECT_EQ(dialog.Font().Charset, c.charset) << c.code_page;
    EXPECT_EQ(dialog.Font().Size(), 9);
    HWND window = dialog.Handle();
    ExpectPart(window, "Form1", c.caption);
    ExpectPart(window, "TabSheet5", c.tab);
    ExpectPart(window, "BitBtn2", c.editor_button);
    // Kept in every language.
    ExpectPart(window, "Label1", "Kestrova ver 5.10");
    ExpectPart(window, "Label12", "%");
    // English has no hints for the three conversion boxes.
    EXPECT_EQ(Part(window, "cb_EnableHelper").hint.empty(), c.code_page == 1252);
    EXPECT_NE(Part(window, "StringGrid1").hint.find("\r\n"), std::string::npos);
  }
}

// Each editor button opens the emendation editor, modally over the dialog, on its table.
TEST_F(OptionsOpeningTest, TheEditorButtonsOpenTheEditorOnTheirTable) {
  std::vector<std::string> editors;
  Open([&](HWND dialog) {
    platform::SetModalWindowHandler([&](HWND editor) {
      editors.push_back(Part(editor, "Label5").caption);
      return IDCANCEL;
    });
    EXPECT_TRUE(testing::Click(dialog, "BitBtn2"));
    EXPECT_TRUE(testing::Click(dialog, "BitBtn3"));
  });
  ASSERT_EQ(editors.size(), 2u);
  EXPECT_NE(editors[0], editors[1]);  // the two directions
  // The table chosen by the sender's Tag; any other Tag leaves it.
  TForm1 dialog(nullptr);
  dialog.Show();
  dialog.BitBtn3->Click();
  EXPECT_EQ(dialog.FixTableMode, 1);
  dialog.BitBtn2->Click();
  EXPECT_EQ(dialog.FixTableMode, 0);
  dialog.BitBtn2->SetTag(7);
  dialog.FixTableMode = 1;
  dialog.BitBtn2->Click();
  EXPECT_EQ(dialog.FixTableMode, 1);
}

TEST_F(OptionsOpeningTest, ClickingTheEmendationBoxOnAndOffStillMarksTheTables) {
  TForm1 dialog(nullptr);
  HWND window = dialog.Handle();
  dialog.Show();
  EXPECT_FALSE(dialog.FixTablesChanged);
  EXPECT_EQ(Set(window, "cb2", "1"), "");
  EXPECT_EQ(Set(window, "cb2", "0"), "");
  EXPECT_TRUE(dialog.FixTablesChanged);
}

// No button answers Escape, and Enter presses OK; the close box closes it as OK does.
TEST_F(OptionsOpeningTest, EscapeDoesNotCloseTheDialog) {
  TForm1 dialog(nullptr);
  std::vector<int> answers;
  platform::SetModalWindowHandler([&](HWND window) {
    EXPECT_EQ(Set(window, "edtCaption", "typed"), "");
    dialog.PressKey(VK_ESCAPE);
    answers.push_back(platform::ModalWindowAnswer(window));
    dialog.PressKey(VK_RETURN);
    answers.push_back(platform::ModalWindowAnswer(window));
    return IDCANCEL;
  });
  EXPECT_EQ(dialog.ShowModal(), toolkit::mrOk);
  EXPECT_EQ(answers, (std::vector<int>{0, toolkit::mrOk}));
  platform::SetModalWindowHandler(nullptr);
}

}  // namespace
}  // namespace ui
