#include "host/open_command.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "host/test_support.h"
#include "platform/win32/files.h"

namespace host {
namespace {

using testing::Outcome;
using testing::RunBrowser;
using testing::RunInProcess;

const std::string kPages = std::string(KESTROVA_SOURCE_DIR) + "/tests/data/pages/";

class OpenCommandTest : public testing::MachineTest {
 protected:
  testing::TempFolder out_;
};

TEST_F(OpenCommandTest, ReportsEachDocumentAndSavesThemAll) {
  const std::string top = kPages + "frames/top.html";
  const std::string saved = out_.Path("copy/top.html");
  const Outcome outcome = RunBrowser(On({"open", top, "--save", saved}));
  EXPECT_EQ(outcome.exit_code, 0) << outcome.err;
  EXPECT_EQ(outcome.out,
            top + " charset=gb2312 nodes=18\n" +                       //
                kPages + "frames/left.html charset=big5 nodes=17\n" +  //
                kPages + "frames/inner/deep.html charset=gb2312 nodes=9\n" + kPages +
                "frames/inner/right.html charset=utf-8 nodes=12\n" + kPages +
                "frames/left.html charset=big5 nodes=17\n" +  //
                kPages + "frames/inner/deep.html charset=gb2312 nodes=9\n");
  // The frames that were passed over are named, but are no failure.
  EXPECT_NE(outcome.err.find("frame http://example.com/remote.html not loaded: not a local file"),
            std::string::npos);
  EXPECT_NE(outcome.err.find("frame ../outside.html not loaded: outside the page's folder"),
            std::string::npos);

  for (const char* file :
       {"copy/top.html", "copy/left.html", "copy/inner/right.html", "copy/inner/deep.html"})
    EXPECT_TRUE(platform::FileExists(out_.Path(file))) << file;
  // The saved copy loads the same way.
  const Outcome again = RunInProcess(On({"open", saved}));
  EXPECT_EQ(again.exit_code, 0) << again.err;
  EXPECT_EQ(again.out.substr(0, again.out.find('\n')), saved + " charset=gb2312 nodes=18");
  EXPECT_EQ(std::count(again.out.begin(), again.out.end(), '\n'), 6);
}

TEST_F(OpenCommandTest, FallsBackToTheMachinesCodePage) {
  ASSERT_EQ(RunInProcess(On({"machine", "set", "system-code-page", "950"})).exit_code, 0);
  const Outcome outcome = RunInProcess(On({"open", kPages + "no-charset.html"}));
  EXPECT_EQ(outcome.exit_code, 0) << outcome.err;
  EXPECT_NE(outcome.out.find(" charset=big5 "), std::string::npos) << outcome.out;
}

TEST_F(OpenCommandTest, SaysWhatWentWrong) {
  const Outcome missing = RunInProcess(On({"open", out_.Path("none.html")}));
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_EQ(missing.err, "cannot open " + out_.Path("none.html") + ": no such file\n");
  EXPECT_EQ(missing.out, "");

  // A file where the output's folder should be.
  ASSERT_TRUE(platform::WriteFileAtomic(out_.Path("block"), "x"));
  const Outcome blocked =
      RunInProcess(On({"open", kPages + "gbk.html", "--save", out_.Path("block/p.html")}));
  EXPECT_EQ(blocked.exit_code, 1);
  EXPECT_EQ(blocked.err.rfind("cannot save " + kPages + "gbk.html: cannot create the folder", 0),
            0u)
      << blocked.err;
}

TEST_F(OpenCommandTest, ClicksNeedAToolbar) {
  // No toolbar is registered on a fresh machine, and a library without one shows none.
  const Outcome none = RunInProcess(On({"open", kPages + "gbk.html", "--click", "ToolButton1"}));
  EXPECT_EQ(none.exit_code, 1);
  EXPECT_NE(none.err.find("no toolbar is registered"), std::string::npos) << none.err;
  const Outcome foreign =
      RunInProcess(On({"open", kPages + "gbk.html", "--band", testing::kTestLibraryPath}));
  EXPECT_EQ(foreign.exit_code, 1);
  EXPECT_NE(foreign.err.find("no desk band of"), std::string::npos) << foreign.err;
  // Without a toolbar asked for, a page opens as before.
  EXPECT_EQ(RunInProcess(On({"open", kPages + "gbk.html"})).exit_code, 0);
}

TEST_F(OpenCommandTest, ScriptsRunInThePageOrOneOfItsFrames) {
  const std::string top = kPages + "frames/top.html";
  const Outcome page = RunInProcess(On({"open", top, "--eval", "document.charset", "--eval",
                                        "external.menuArguments.document.title.length"}));
  EXPECT_EQ(page.exit_code, 0) << page.err;
  EXPECT_NE(page.out.find("\ngb2312\n"), std::string::npos) << page.out;
  EXPECT_TRUE(page.out.ends_with("\n3\n")) << page.out;
  // Frames count from 1 in the order the documents are listed: left.html is the first.
  const Outcome frame =
      RunInProcess(On({"open", top, "--in-frame", "1", "--eval", "document.charset"}));
  EXPECT_TRUE(frame.out.ends_with("\nbig5\n")) << frame.out;

  const Outcome missing = RunInProcess(On({"open", top, "--in-frame", "6", "--eval", "1"}));
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_NE(missing.err.find("--in-frame 6: the page has 5 frames with a document"),
            std::string::npos)
      << missing.err;
  const Outcome failing =
      RunInProcess(On({"open", top, "--eval", "null.x", "--save", out_.Path("s.html")}));
  EXPECT_EQ(failing.exit_code, 1);
  EXPECT_NE(failing.err.find("--eval:1: TypeError"), std::string::npos) << failing.err;
  EXPECT_FALSE(platform::FileExists(out_.Path("s.html")));
  // No context menu on a fresh machine.
  const Outcome menu = RunInProcess(On({"open", top, "--menu-script", "PageToTrad"}));
  EXPECT_EQ(menu.exit_code, 1);
  EXPECT_NE(menu.err.find("the context menu has no entry running the script \"PageToTrad\""),
            std::string::npos)
      << menu.err;
}

TEST_F(OpenCommandTest, ChecksItsArguments) {
  const std::vector<std::vector<std::string>> wrong = {
      {"open"},
      {"open", "a.html", "b.html"},
      {"open", "a.html", "--save"},
      {"open", "--save", "out.html"},
      {"open", "a.html", "--save", "x", "--save", "y"},
      {"open", "a.html", "--band"},
      {"open", "a.html", "--click"},
      {"open", "a.html", "--screenshot", ""},
      {"open", "a.html", "--band", "a.so", "--band", "b.so"},
      {"open", "a.html", "--frobnicate"},
      {"open", "a.html", "--eval"},
      {"open", "a.html", "--menu", ""},
      {"open", "a.html", "--menu-script"},
      {"open", "a.html", "--in-frame", "0"},
      {"open", "a.html", "--in-frame", "1x"},
      {"open", "a.html", "--in-frame", "1", "--in-frame", "2"},
      {"open", "a.html", "--navigate"},
      {"open", "a.html", "--events"},
      {"open", "a.html", "--key"},
      {"open", "a.html", "--key", "Ctrl+Meta+T"},
      {"open", "a.html", "--in-form", "1"},
      {"open", "a.html", "--key", "T", "--in-form", "0"},
      {"open", "a.html", "--key", "T", "--in-form", "1", "--in-form", "2"},
      {"open", "a.html", "--type", "1", "name"},
      {"open", "a.html", "--type", "x", "name", "text"},
      {"open", "a.html", "--type", "1", "", "text"},
      {"open", "a.html", "--type", "1", "name", "\xFF"},
      {"open", "a.html", "--submit", "0"},
      {"open", "a.html", "--windows", "0"},
      {"open", "a.html", "--windows", "65"},
      {"open", "a.html", "--windows", "2x"},
      {"open", "a.html", "--dialog-set", "no-equals"},
      {"open", "a.html", "--dialog-set", "=value"},
      {"open", "a.html", "--dialog-click"},
      {"open", "a.html", "--dialog-page", ""},
      {"open", "a.html", "--dialog-color", "12345"},
      {"open", "a.html", "--dialog-color", "GG0000"},
  };
  for (const auto& words : wrong) {
    const Outcome outcome = RunInProcess(On(words));
    EXPECT_EQ(outcome.exit_code, 2) << words.size();
    EXPECT_EQ(outcome.err.rfind("open: ", 0), 0u) << outcome.err;
  }
}

TEST_F(OpenCommandTest, WindowStepsSayWhatIsWrong) {
  const std::string page = kPages + "helper/forms-gb.html";
  struct Case {
    std::vector<std::string> steps;
    std::string out;  // what was done before
    std::string err;
  };
  const Case cases[] = {
      {{"--submit", "3"}, "", "the page has no form 3 (it has 2)\n"},
      {{"--type", "2", "name", "x"}, "", "form 2 has no field name\n"},
      {{"--key", "T", "--in-form", "3", "--submit", "1"},
       "",
       "the page has no form 3 (it has 2)\n"},
      {{"--navigate", out_.Path("none.html")},
       "[navigate] " + out_.Path("none.html") + "\n",
       "cannot open " + out_.Path("none.html") + ": no such file\n"},
      {{"--events", out_.Path("none.txt")},
       "",
       "cannot read the events file " + out_.Path("none.txt") + "\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> words{"open", page};
    words.insert(words.end(), c.steps.begin(), c.steps.end());
    const Outcome outcome = RunInProcess(On(words));
    EXPECT_EQ(outcome.exit_code, 1) << c.steps[0];
    EXPECT_EQ(outcome.err, c.err) << c.steps[0];
    EXPECT_EQ(outcome.out, page + " charset=gb2312 nodes=34\n" + c.out) << c.steps[0];
  }
}

TEST_F(OpenCommandTest, AnEventsFileSaysWhichLineIsWrong) {
  const std::pair<const char*, const char*> cases[] = {
      {"frobnicate", "unknown step \"frobnicate\""},
      {"load", "\"load\" takes 1 argument"},
      {"ready soon", "a ready state (0 to 4, or uninitialized to complete)"},
      {"ready 3 frame", "\"frame\" needs the frame's number (from 1)"},
      {"DocumentComplete top args=x", "args= needs a count of arguments"},
      {"DownloadComplete url=x", "unexpected \"url=x\""},
      {"key Ctrl+Q in-form", "\"key\" takes a key and, after \"in-form\", a form's number"},
      {"type 1 name", "\"type\" takes a form's number, a field's name and the text"},
      {"submit first", "a form's number (from 1), not \"first\""},
      {"while-converting", "\"while-converting\" takes a step"},
      {"while-converting frobnicate", "unknown step \"frobnicate\""},
  };
  for (const auto& [line, message] : cases) {
    const std::string file = out_.Path("events.txt");
    ASSERT_TRUE(
        platform::WriteFileAtomic(file, std::string("# first\r\n\n  attach\n") + line + "\n"));
    const Outcome outcome = RunInProcess(On({"open", kPages + "gbk.html", "--events", file}));
    EXPECT_EQ(outcome.exit_code, 1) << line;
    EXPECT_EQ(outcome.err, file + ":4: " + message + "\n") << line;
  }
}

TEST_F(OpenCommandTest, FormsCountOverThePageAndItsFrames) {
  const Outcome outcome =
      RunInProcess(On({"open", kPages + "helper/frameset.html", "--type", "2", "b", "中间 value",
                       "--submit", "2", "--key", "Ctrl+Alt+T", "--in-form", "1"}));
  ASSERT_EQ(outcome.exit_code, 0) << outcome.err;
  EXPECT_NE(outcome.out.find("[type] form 2 b\n[submit] form 2\nb=中间 value\n"
                             "[key] Ctrl+Alt+T in form 1\n"),
            std::string::npos)
      << outcome.out;
}

}  // namespace
}  // namespace host
