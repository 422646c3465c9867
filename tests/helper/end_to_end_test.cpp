// The helper end to end: the real product registered on a fresh machine folder and loaded by
// the kestrova-browser program, which opens pages, fires the browser's events, presses keys and
// submits forms as a person and a browser would.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/console_text.h"
#include "host/test_support.h"
#include "platform/win32/code_pages.h"

namespace {

namespace fs = std::filesystem;
using host::testing::Outcome;

const std::string kPages = KESTROVA_SOURCE_DIR "/tests/data/pages/helper/";
const std::string kEvents = KESTROVA_SOURCE_DIR "/tests/data/events/";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A saved page's text in UTF-8, read in its code page.
std::string Saved(const std::string& path, unsigned code_page = 936) {
  return host::CodePageToUtf8(code_page, ReadFile(path)).value_or("?");
}

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

class HelperEndToEndTest : public host::testing::MachineTest {
 protected:
  // The product in a folder of its own, with these settings, registered on the machine.
  void Install(const std::string& settings) {
    fs::create_directories(folder_.Path("kestrova"));
    library_ = folder_.Path("kestrova/libkestrova.so");
    fs::copy_file(KESTROVA_LIBRARY, library_, fs::copy_options::overwrite_existing);
    std::ofstream(folder_.Path("kestrova/Kestrova.ini"), std::ios::binary) << settings;
    const Outcome registered = host::testing::RunBrowser(On({"regsvr", library_}));
    ASSERT_EQ(registered.exit_code, 0) << registered.err;
  }
  Outcome Open(std::vector<std::string> words) {
    words.insert(words.begin(), "open");
    return host::testing::RunBrowser(On(words));
  }
  std::string Out(const std::string& name) const { return out_.Path(name); }

  host::testing::TempFolder folder_, out_;
  std::string library_;
};

TEST_F(HelperEndToEndTest, APageIsConvertedAsItLoadsWithNoClick) {
  Install("[Text_Convert]\r\nAutoConvert=2\r\n");
  const Outcome outcome = Open({kPages + "forms-gb.html", "--save", Out("page.html")});
  ASSERT_EQ(outcome.exit_code, 0) << outcome.err;
  EXPECT_TRUE(Has(Saved(Out("page.html")), "請輸入您的姓名")) << Saved(Out("page.html"));
  // Nothing is converted without the mode.
  Install("");
  ASSERT_EQ(Open({kPages + "forms-gb.html", "--save", Out("plain.html")}).exit_code, 0);
  EXPECT_TRUE(Has(Saved(Out("plain.html")), "请输入您的姓名"));
}

TEST_F(HelperEndToEndTest, InsideTheFileExplorerTheHelperDoesNothing) {
  Install("[Text_Convert]\r\nAutoConvert=2\r\n");
  ASSERT_EQ(host::testing::RunBrowser(On({"machine", "set", "executable-name", "EXPLORER.EXE"}))
                .exit_code,
            0);
  ASSERT_EQ(Open({kPages + "forms-gb.html", "--save", Out("page.html")}).exit_code, 0);
  EXPECT_TRUE(Has(Saved(Out("page.html")), "请输入您的姓名"));
}

TEST_F(HelperEndToEndTest, AHotKeyConvertsThePage) {
  // Ctrl+Alt+T: 'T' (0x54) + 0x4000 + 0x8000.
  Install("[HotKeys]\r\nKey1=49236\r\n");
  const Outcome outcome =
      Open({kPages + "forms-gb.html", "--key", "Ctrl+Alt+T", "--save", Out("page.html")});
  ASSERT_EQ(outcome.exit_code, 0) << outcome.err;
  EXPECT_TRUE(Has(outcome.out, "[key] Ctrl+Alt+T\n"));
  EXPECT_TRUE(Has(Saved(Out("page.html")), "請輸入您的姓名"));
  // Another key does nothing.
  ASSERT_EQ(
      Open({kPages + "forms-gb.html", "--key", "Ctrl+T", "--save", Out("other.html")}).exit_code,
      0);
  EXPECT_TRUE(Has(Saved(Out("other.html")), "请输入您的姓名"));
}

TEST_F(HelperEndToEndTest, TypedTextIsSubmittedInThePagesScript) {
  Install("");
  ASSERT_EQ(host::testing::RunBrowser(On({"machine", "set", "system-code-page", "950"})).exit_code,
            0);
  const Outcome outcome = Open({kPages + "forms-gb.html", "--type", "1", "name", "頭髮", "--type",
                                "1", "note", "長城 萬里", "--submit", "1"});
  ASSERT_EQ(outcome.exit_code, 0) << outcome.err;
  EXPECT_TRUE(Has(outcome.out,
                  "[submit] form 1\nname=头发\nnote=长城 万里\ntag=简体\ncity=台北\nagree=on\n"
                  "code=abc\n"))
      << outcome.out;
}

TEST_F(HelperEndToEndTest, ScriptedOrderingsOfAPageLoad) {
  Install("[Text_Convert]\r\nAutoConvert=2\r\n[HotKeys]\r\nKey2=49235\r\n");
  struct Case {
    const char* script;
    const char* saved;  // the file whose text shows the outcome
    const char* text;
  };
  const Case cases[] = {
      {"refresh.txt", "page.html", "請輸入您的姓名"},
      // Converted as its document completed; the key (page to Simplified) reaches no helper.
      {"attached-mid-load.txt", "page.html", "請輸入您的姓名"},
      {"frames-before-download.txt", "frame-b.html", "這是中間的框架"},
      {"nested-download.txt", "frame-a.html", "這是左邊的框架"},
  };
  for (const Case& c : cases) {
    const std::string saved = out_.Path(std::string(c.script) + "/page.html");
    const Outcome outcome =
        Open({kPages + "frame-c.html", "--events", kEvents + c.script, "--save", saved});
    ASSERT_EQ(outcome.exit_code, 0) << c.script << ": " << outcome.err;
    const std::string text = Saved(out_.Path(std::string(c.script) + "/" + c.saved));
    EXPECT_TRUE(Has(text, c.text)) << c.script << ":\n" << text;
  }
}

TEST_F(HelperEndToEndTest, TwoWindowsOnTwoThreadsConvertAndZoomAtOnce) {
  Install(
      "[Text_Convert]\r\nAutoConvert=2\r\n[Zoom]\r\nAutoZoom=1\r\n[Zoom_Ex]\r\nAutoURLCount=1\r\n"
      "AutoZoomValue1=130\r\nAutoZoomURL1=file:///*\r\n[HotKeys]\r\nKey5=49242\r\n");
  // In this process, so that the sanitizers watch both threads.
  const Outcome outcome =
      host::testing::RunInProcess(On({"open", kPages + "frameset.html", "--windows", "2", "--key",
                                      "Ctrl+Alt+Z", "--save", Out("frameset.html")}));
  ASSERT_EQ(outcome.exit_code, 0) << outcome.err;
  EXPECT_TRUE(Has(outcome.out, "[window 1]\n")) << outcome.out;
  EXPECT_TRUE(Has(outcome.out, "[window 2]\n")) << outcome.out;
  for (const std::string& folder : {Out(""), Out("window-2/")}) {
    EXPECT_TRUE(Has(Saved(folder + "frame-a.html"), "這是左邊的框架")) << folder;
    // Zoomed to 130% as it loaded, then one step further by the key.
    EXPECT_TRUE(Has(Saved(folder + "frameset.html"), "zoom: 140%"))
        << Saved(folder + "frameset.html");
  }
}

}  // namespace
