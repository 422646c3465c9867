// The context menu end to end, as a person uses it: the real product registered on a fresh
// machine with the stand-in browser, its entries run on real pages with frames, the automation
// object called from scripts, each command a process of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/test_support.h"
#include "platform/com/guid.h"
#include "platform/machine.h"

namespace {

namespace fs = std::filesystem;
using host::testing::Outcome;
using host::testing::RunBrowser;

// A file that cannot be opened gives an empty string, so a page that was never saved shows up as a
// failed text comparison and not as an error here. Binary mode keeps the bytes exactly as the
// browser wrote them.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool Holds(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

class ContextMenuTest : public ::testing::Test {
 protected:
  // Each test gets its own copy of the library in a folder with a space in its path, so
  // registering and loading must cope with such a path. The folder's name is also one of the
  // traces looked for after unregistering.
  void SetUp() override {
    library_ = folder_.Path("Program Files/Kestrova/libkestrova.so");
    fs::create_directories(fs::path(library_).parent_path());
    fs::copy_file(KESTROVA_LIBRARY, library_);
    // A page in Simplified script with one frame, both declared UTF-8, and a frame in Big5.
    Write("page/index.html",
          "<html><head><meta charset=\"utf-8\"><title>简体</title></head>"
          "<body><p>头发</p><iframe src=\"frame.html\"></iframe></body></html>");
    Write("page/frame.html",
          "<html><head><meta charset=\"utf-8\"></head><body><p>发展</p></body></html>");
  }
  // One test opens the machine folder inside this process, so the machine is reset after each test
  // to keep that from reaching the next one.
  void TearDown() override { platform::ResetMachine(); }

  // The parent folders come first, since an output stream does not create them. The stream is a
  // temporary that closes at the end of its statement, so the file is complete before a browser
  // process reads it.
  void Write(const std::string& name, const std::string& text) {
    fs::create_directories(fs::path(folder_.Path(name)).parent_path());
    std::ofstream(folder_.Path(name), std::ios::binary) << text;
  }

  // kestrova-browser on the test's machine.
  Outcome Browser(std::vector<std::string> words) {
    // The machine option goes before the command: {"clipboard", "get"} runs as --machine <folder>
    // clipboard get. Every call names the same folder, which is how one process sees the settings,
    // clipboard and registration that an earlier one left.
    words.insert(words.begin(), {"--machine", folder_.Path("machine")});
    return RunBrowser(words);
  }

  // The code page is set before registering because it decides the language of the menu captions.
  // A failed assertion here returns only from this helper and not from the test that called it.
  void Register(const std::string& code_page = "936") {
    ASSERT_EQ(Browser({"machine", "set", "system-code-page", code_page}).exit_code, 0);
    const Outcome registered = Browser({"regsvr", library_});
    ASSERT_EQ(registered.exit_code, 0) << registered.err;
  }

  // Opens the page, does `actions`, saves it and gives the saved page and frame.
  std::pair<std::string, std::string> OpenAndSave(const std::vector<std::string>& actions,
                                                  Outcome* outcome = nullptr) {
    std::vector<std::string> words = {"open", folder_.Path("page/index.html")};
    words.insert(words.end(), actions.begin(), actions.end());
    words.insert(words.end(), {"--save", folder_.Path("out/index.html")});
    const Outcome done = Browser(words);
    // An ASSERT cannot be used in a function that returns a value. After a failed run the function
    // therefore goes on and returns whatever the out folder holds, or empty strings.
    EXPECT_EQ(done.exit_code, 0) << done.err;
    if (outcome) *outcome = done;
    return {ReadFile(folder_.Path("out/index.html")), ReadFile(folder_.Path("out/frame.html"))};
  }

  host::testing::TempFolder folder_;
  std::string library_;
};

// The commands that a person types on a fresh machine, in this order.
TEST_F(ContextMenuTest, RegisterConvertThroughTheMenuCallFromAScriptUnregister) {
  // This test spells out its command lines instead of using Register, so no code page is set: the
  // Simplified caption expected below is what the fresh machine gives by itself.
  const std::string machine = folder_.Path("machine");
  const Outcome registered = RunBrowser({"--machine", machine, "regsvr", library_});
  ASSERT_EQ(registered.exit_code, 0) << registered.err;

  const std::string saved = folder_.Path("out/index.html");
  const Outcome menu = RunBrowser({"--machine", machine, "open", folder_.Path("page/index.html"),
                                   "--menu-script", "PageToTrad", "--save", saved});
  ASSERT_EQ(menu.exit_code, 0) << menu.err;
  EXPECT_TRUE(Holds(menu.out, "[menu] 网页:  [繁体] 显示\n")) << menu.out;
  // The page and its frame share the character 发, which must become 髮 in 头发 but 發 in 发展. Mapping
  // single characters one to one could not satisfy both checks.
  EXPECT_TRUE(Holds(ReadFile(saved), "<p>頭髮</p>"));
  EXPECT_TRUE(Holds(ReadFile(folder_.Path("out/frame.html")), "<p>發展</p>"));

  const Outcome eval =
      RunBrowser({"--machine", machine, "open", folder_.Path("page/index.html"), "--eval",
                  "new ActiveXObject(\"Kestrova.ConFace\").Str2Trad(\"头发\")"});
  ASSERT_EQ(eval.exit_code, 0) << eval.err;
  // The leading newline makes the result a whole line of its own, whatever the browser printed
  // before it.
  EXPECT_TRUE(eval.out.ends_with("\n頭髮\n")) << eval.out;

  const Outcome unregistered = RunBrowser({"--machine", machine, "regsvr", "-u", library_});
  ASSERT_EQ(unregistered.exit_code, 0) << unregistered.err;
  std::string error;
  // The commands ran in other processes, so the folder has to be opened in this one before the
  // registry can be listed.
  ASSERT_TRUE(platform::OpenMachineFolder(machine, error)) << error;
  const std::string listing = host::testing::RegistryListing(936);
  // The backslash after MenuExt matters: the key itself may stay, but nothing may be left beneath
  // it.
  for (const char* trace :
       {"Kestrova", "res://", "Program Files", "MenuExt\\",
        "{E08DA1C3-8F34-4A35-9268-02FE28DDF5CE}", "{9A44D0B2-D39B-4F0B-A82C-7FA515EBEFC8}",
        "{80F854F7-4194-4B38-AC93-B6A0993580AB}", "{DFACE14F-2F94-49FB-A7BB-A48413F31A5F}",
        "{F2701AD6-A218-47D1-8793-8DB4522A22BB}"})
    EXPECT_FALSE(Holds(listing, trace)) << trace << " in\n" << listing;
  // Gone from the menu too.
  const Outcome after = RunBrowser({"--machine", machine, "open", folder_.Path("page/index.html"),
                                    "--menu-script", "PageToTrad"});
  // An entry that is not registered makes the browser fail; it is not silently skipped.
  EXPECT_EQ(after.exit_code, 1);
}

TEST_F(ContextMenuTest, EachEntryByItsCaptionInEachLanguage) {
  struct Case {
    const char* code_page;
    const char* to_trad;
    const char* to_sim;
  } cases[] = {
      {"936", "网页:  [繁体] 显示", "网页:  [简体] 显示"},
      {"950", "網頁:  [繁體] 顯示", "網頁:  [簡體] 顯示"},
      {"1252", "Display:  Traditional Chinese", "Display:  Simplified Chinese"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code_page);
    // Each round registers over the one before, with no unregistering between. The entry is then
    // looked up by its caption, so a caption left in the previous language would fail the round.
    Register(c.code_page);
    // The result is saved to the out folder and the source page is never changed, so each round
    // starts from the same Simplified page.
    const auto [traditional, frame] = OpenAndSave({"--menu", c.to_trad});
    EXPECT_TRUE(Holds(traditional, "<title>簡體</title>"));
    EXPECT_TRUE(Holds(frame, "<p>發展</p>"));
    // There and back: the saved page converted again, to Simplified.
    const Outcome back =
        Browser({"open", folder_.Path("out/index.html"), "--menu", c.to_sim, "--eval",
                 "document.title + ' ' + external.menuArguments.document.title"});
    EXPECT_EQ(back.exit_code, 0) << back.err;
    // The first title is the page's own, the second is reached through the menu's arguments. Both
    // must be Simplified, since the entry converts the document that the menu hands to its script.
    EXPECT_TRUE(back.out.ends_with("\n简体 简体\n")) << back.out;
  }
}

TEST_F(ContextMenuTest, AFramesMenuConvertsThePageOrOnlyTheFrameByTheWindowsFamily) {
  Register();
  // The NT family converts the whole page from any frame's menu.
  const auto [page, frame] = OpenAndSave({"--in-frame", "1", "--menu-script", "PageToTrad"});
  EXPECT_TRUE(Holds(page, "<p>頭髮</p>"));
  EXPECT_TRUE(Holds(frame, "<p>發展</p>"));
  // The 95 family only the frame's document.
  ASSERT_EQ(Browser({"machine", "set", "windows-family", "95"}).exit_code, 0);
  // Nothing is registered again after the family changes, so the entry must heed the family when
  // it runs and not when it is installed.
  const auto [page95, frame95] = OpenAndSave({"--in-frame", "1", "--menu-script", "PageToTrad"});
  EXPECT_TRUE(Holds(page95, "<p>头发</p>"));
  EXPECT_TRUE(Holds(frame95, "<p>發展</p>"));
}

TEST_F(ContextMenuTest, TheClipboardEntriesConvertTheClipboard) {
  Register();
  ASSERT_EQ(Browser({"clipboard", "set", "头发 and text"}).exit_code, 0);
  OpenAndSave({"--menu-script", "ClipToTrad"});
  // The whole output is compared, so the Latin text must come through unchanged and no newline may
  // be added.
  EXPECT_EQ(Browser({"clipboard", "get"}).out, "頭髮 and text");
  // The entry's name is given in lower case on purpose: it must be found whatever its case. It
  // converts the text that the previous entry left, which brings back the original.
  OpenAndSave({"--menu-script", "cliptosim"});
  EXPECT_EQ(Browser({"clipboard", "get"}).out, "头发 and text");
}

TEST_F(ContextMenuTest, StringsConvertFromAnyScript) {
  Register();
  Outcome outcome;
  // The variable made by the first --eval is used by the later ones, so they must share one script
  // state. An empty string gives nothing after the last bar, the number 42 comes back as text, and
  // the method is also found as str2trad.
  OpenAndSave({"--eval", "var o = new ActiveXObject('Kestrova.ConFace');", "--eval",
               "o.Str2Sim('頭髮') + '|' + o.Str2Trad('头发') + '|' + o.Str2Sim('')", "--eval",
               "o.Str2Trad('plain') + '|' + o.str2trad(42)"},
              &outcome);
  EXPECT_TRUE(outcome.out.ends_with("\n头发|頭髮|\nplain|42\n")) << outcome.out;
}

TEST_F(ContextMenuTest, AFailingCallStopsWithItsDescription) {
  Register();
  // OpenAndSave expects success, so the command is written out here. The newline inside the script
  // puts the failing call on its second line, which is the 2 in the expected error.
  const Outcome failed = Browser({"open", folder_.Path("page/index.html"), "--eval",
                                  "var o = new ActiveXObject('Kestrova.ConFace');\no.ConToTrad(o);",
                                  "--save", folder_.Path("out/index.html")});
  EXPECT_EQ(failed.exit_code, 1);
  EXPECT_TRUE(Holds(failed.err, "--eval:2: Error: Interface not supported")) << failed.err;
  // The error ends the run before the save, so no page may be written.
  EXPECT_FALSE(fs::exists(folder_.Path("out/index.html")));
}

TEST_F(ContextMenuTest, AMissingCodePageIsNamedAndThePageLeftAlone) {
  Register();
  ASSERT_EQ(Browser({"machine", "set", "missing-code-pages", "950"}).exit_code, 0);
  Outcome outcome;
  const auto [page, frame] = OpenAndSave({"--menu-script", "PageToSim"}, &outcome);
  // The message is in Simplified because Register set code page 936. The run still exits with 0,
  // which OpenAndSave checks, so the message box is what tells the user.
  EXPECT_TRUE(Holds(outcome.out, "[message box] Kestrova: 系统尚未安装繁体中文支援！"))
      << outcome.out;
  EXPECT_TRUE(Holds(page, "<p>头发</p>"));
}

}  // namespace
