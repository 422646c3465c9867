// The stand-in browser drives the toolbar's dialogs through their controls, in the order of
// its flags, as the README runs it; what they save is read back from the product's settings
// file beside the library.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "product_fixture.h"

namespace toolbar_test {
namespace {

class DialogCommandsTest : public ProductTest {
 protected:
  void SetUp() override {
    ProductTest::SetUp();
    ASSERT_EQ(RunBrowser({"regsvr", library_.string()}), 0);
  }
  int Open(std::vector<std::string> steps, std::string* out) {
    steps.insert(steps.begin(), {"open", PagePath("gbk.html")});
    return RunBrowser(steps, out);
  }
  // A key of the settings file as its lines hold it, "(none)" when it is not there.
  std::string Setting(const std::string& section, const std::string& key) const {
    std::ifstream in(dir_ / "Kestrova.ini", std::ios::binary);
    std::string line;
    bool in_section = false;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty() && line.front() == '[') in_section = line == "[" + section + "]";
      if (in_section && line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    }
    return "(none)";
  }
  static bool IsPng(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string head(8, '\0');
    in.read(head.data(), 8);
    return head == std::string("\x89PNG\r\n\x1A\n", 8);
  }
};

TEST_F(DialogCommandsTest, TheOptionsDialogSetThroughItsControlsAndClosed) {
  std::string out;
  ASSERT_EQ(Open({"--click", "ToolButton7", "--dialog-set", "cb_ConvertOnSubmit=0", "--dialog-set",
                  "HotKey1=Ctrl+Alt+T"},
                 &out),
            0)
      << out;
  EXPECT_NE(out.find("[dialog] Kestrova - "), std::string::npos) << out;
  EXPECT_NE(out.find("[dialog-set] HotKey1=Ctrl+Alt+T\n"), std::string::npos) << out;
  EXPECT_EQ(Setting("Text_Convert", "ConvertOnSubmit"), "0");
  EXPECT_EQ(Setting("HotKeys", "Key1"), std::to_string(0x4000 | 0x8000 | 'T'));
  // Reopened from the right-click menu, it shows what was saved.
  ASSERT_EQ(Open({"--click", "Options2", "--dialog-set", "cb_ConvertOnSubmit=1", "--dialog-close",
                  "--click", "ToolButton10"},
                 &out),
            0)
      << out;
  EXPECT_EQ(Setting("Text_Convert", "ConvertOnSubmit"), "1");
  EXPECT_EQ(Setting("HotKeys", "Key1"), std::to_string(0x4000 | 0x8000 | 'T'));
}

TEST_F(DialogCommandsTest, EachPageDrawnWithItsFrameAndTheToolbarOnceItCloses) {
  std::vector<std::string> steps = {"--click", "ToolButton7"};
  for (const char* page : {"TabSheet1", "TabSheet6"}) {
    steps.insert(steps.end(), {"--dialog-page", page, "--screenshot",
                               (dir_ / (std::string(page) + ".png")).string()});
  }
  steps.insert(steps.end(), {"--dialog-close", "--screenshot", (dir_ / "bar.png").string()});
  std::string out;
  ASSERT_EQ(Open(steps, &out), 0) << out;
  EXPECT_TRUE(IsPng(dir_ / "TabSheet1.png"));
  EXPECT_TRUE(IsPng(dir_ / "TabSheet6.png"));
  EXPECT_TRUE(IsPng(dir_ / "bar.png"));
  EXPECT_GT(fs::file_size(dir_ / "TabSheet6.png"), fs::file_size(dir_ / "bar.png"));
}

TEST_F(DialogCommandsTest, TheAddUrlDialogConfirmedByItsButton) {
  std::string out;
  ASSERT_EQ(
      Open({"--click", "AddZoomList1", "--dialog-set", "Edit1=http://host/*", "--dialog-set",
            "SpinEdit1=150", "--dialog-click", "BitBtn1", "--save", (dir_ / "saved.html").string()},
           &out),
      0)
      << out;
  // Auto zoom was off: the question, answered with its first button, Yes.
  EXPECT_NE(out.find("[message box] Kestrova: "), std::string::npos) << out;
  EXPECT_EQ(Setting("Zoom_Ex", "AutoZoomURL1"), "http://host/*");
  EXPECT_EQ(Setting("Zoom_Ex", "AutoZoomValue1"), "150");
  EXPECT_EQ(Setting("Zoom", "AutoZoom"), "1");
  std::ifstream in(dir_ / "saved.html");
  std::stringstream page;
  page << in.rdbuf();
  EXPECT_NE(page.str().find("zoom: 150%"), std::string::npos);
}

// On a fresh machine folder a pair added in the editor of the Simplified table, opened from the
// options dialog, changes the next conversion of a page to Simplified.
TEST_F(DialogCommandsTest, APairAddedInTheEditorChangesTheNextPage) {
  WriteSettings("[Text_Convert]\r\nAlterWBCharset=1\r\n");
  std::string out;
  ASSERT_EQ(RunBrowser({"regsvr", library_.string()}), 0);
  ASSERT_EQ(RunBrowser({"open", PagePath("big5.html"), "--click", "ToolButton7", "--dialog-click",
                        "BitBtn3", "--dialog-set", "edtGB=\u6B22\u8FCE", "--dialog-set",
                        "edtB5=\u4F60\u597D", "--dialog-click", "btnIns", "--screenshot",
                        (dir_ / "editor.png").string(), "--dialog-click", "btnClose",
                        "--dialog-close", "--click", "ToolButton2", "--save",
                        (dir_ / "out.html").string()},
                       &out),
            0)
      << out;
  EXPECT_NE(out.find("[dialog-click] btnClose\n"), std::string::npos) << out;
  EXPECT_TRUE(IsPng(dir_ / "editor.png"));
  std::ifstream file(dir_ / "user_gbfix.dat", std::ios::binary);
  std::stringstream table;
  table << file.rdbuf();
  // 欢迎 and 你好 in GBK, the editor's font for this table.
  EXPECT_NE(table.str().find("\xBB\xB6\xD3\xAD,\xC4\xE3\xBA\xC3\r\n"), std::string::npos);
  std::ifstream saved(dir_ / "out.html", std::ios::binary);
  std::stringstream page;
  page << saved.rdbuf();
  EXPECT_NE(page.str().find("<td>\xC4\xE3\xBA\xC3</td>"), std::string::npos) << page.str();
}

TEST_F(DialogCommandsTest, TheColourBoxAnsweredAsTheFlagSays) {
  std::string out;
  ASSERT_EQ(
      Open({"--dialog-color", "123456", "--click", "ToolButton7", "--dialog-click", "Button2"},
           &out),
      0)
      << out;
  EXPECT_NE(out.find("[colour box] #ECE9D8 -> #123456\n"), std::string::npos) << out;
  EXPECT_EQ(Setting("Interface", "BKColor"), std::to_string(RGB(0x12, 0x34, 0x56)));
}

TEST_F(DialogCommandsTest, WhatCannotBeDoneIsSaidAndTheDialogStillCloses) {
  struct Case {
    std::vector<std::string> steps;
    const char* said;
  } cases[] = {
      {{"--dialog-close"}, "--dialog-close: no dialog is open"},
      {{"--click", "ToolButton7", "--dialog-set", "Nothing=1"},
       "--dialog-set Nothing: the dialog Kestrova - "},
      {{"--click", "ToolButton7", "--dialog-set", "HotKey2=Shift+A"},
       "--dialog-set HotKey2: HotKey2 refuses Shift+A"},
      {{"--click", "ToolButton7", "--dialog-page", "HotKey2"}, "has no page named HotKey2"},
      {{"--click", "ToolButton7", "--click", "ToolButton1"},
       "--click ToolButton1: the toolbar cannot be used while the dialog"},
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(Open(c.steps, &out), 1) << c.said;
    EXPECT_NE(out.find(c.said), std::string::npos) << out;
  }
  // The dialog was closed by its close box each time: it applied and saved.
  EXPECT_EQ(Setting("HotKeys", "Key2"), "0");
}

}  // namespace
}  // namespace toolbar_test
