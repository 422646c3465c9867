// The file drivers as a user runs them: real files, their exit codes and what they print.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/code_page_text.h"
#include "engine/convert_script.h"
#include "engine/unicode_codecs.h"
#include "platform/testing/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using engine::AnsiString;

// A file that cannot be opened reads as an empty string. Run depends on this when standard output
// was sent elsewhere and .out was never made.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  // The temporary stream closes at the end of the statement, so the bytes are in the file before a
  // program is started on it.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Makes one shell word of any text, an empty one included: '' still reaches the program as an
// argument, which the empty-name cases need.
std::string Quote(const std::string& s) {
  std::string quoted = "'";
  for (const char c : s) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// This and the two helpers below encode with the engine itself, so the tests that use them check
// the conversion and the file handling, not the code tables.
AnsiString Gbk(std::u16string_view text) {
  return engine::WideToCodePage(text, engine::kGBKCodePage);
}
AnsiString Big5(std::u16string_view text) {
  return engine::WideToCodePage(text, engine::kBig5CodePage);
}
AnsiString Utf8(std::u16string_view text) {
  return engine::WideToUtf8Bytes(text);
}

// The code stays -1 unless the command exits normally, so it cannot be mistaken for one of the
// exit codes 0, 1 and 2 that the tests expect.
struct Result {
  int code = -1;
  std::string out, err;
};

// GoogleTest builds a new fixture for each test, so no test sees the files of another.
class DriversTest : public ::testing::Test {
 protected:
  fs::path Path(const std::string& name) const { return dir_ / name; }

  // Runs `program` with the arguments (each quoted); standard output goes to `out` unless it
  // names another place.
  Result Run(const char* program, const std::vector<std::string>& args, const std::string& out = "",
             const std::string& in = "/dev/null") const {
    std::string command = Quote(program);
    for (const std::string& arg : args) command += " " + Quote(arg);
    const fs::path out_file = Path(".out"), err_file = Path(".err");
    // Input comes from /dev/null by default, so a program that reads standard input meets its end
    // at once instead of waiting on the terminal.
    command += " < " + Quote(in) + " > " + Quote(out.empty() ? out_file.string() : out) + " 2> " +
               Quote(err_file.string());
    Result r;
    const int status = std::system(command.c_str());
    // The value from system() is a wait status, not an exit code. A failed call gives -1, which
    // WIFEXITED also turns down.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = ReadFile(out_file);
    r.err = ReadFile(err_file);
    // Both files lie in the test's own folder and have to go before Names() lists it. Removing one
    // that was never made is no error.
    fs::remove(out_file);
    fs::remove(err_file);
    return r;
  }

  // The names in the folder, for checking that no temporary file was left.
  std::vector<std::string> Names() const {
    // Directory order is arbitrary, so the names are sorted to compare with a fixed list.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  // temp_ has to be declared before dir_, because members are initialised in the order of their
  // declaration and dir_ is taken from it.
  platform::testing::TempFolder temp_{"kestrova-drivers"};
  fs::path dir_ = temp_.dir();
};

TEST_F(DriversTest, ConvertFileTakesEachRoad) {
  struct Case {
    const char* name;
    std::vector<std::string> args;  // before IN and OUT
    // UTF-16 bytes are given with their length, since a literal alone would end at its first zero:
    // "a" in little-endian order is 61 00. In the same case FF FE is the mark and 2D 4E is U+4E2D.
    AnsiString in, out;
  } cases[] = {
      // Code to code, then the phrases: 头发 maps to 頭發, which the phrases put right.
      {"gbk to big5", {"gbk", "big5", "trad"}, Gbk(u"头发和国家"), Big5(u"頭髮和國家")},
      {"big5 to gbk", {"big5", "gbk", "simp"}, Big5(u"頭髮和國家"), Gbk(u"头发和国家")},
      {"utf8 to big5, always Traditional", {"utf8", "big5", "none"}, Utf8(u"头发"), Big5(u"頭髮")},
      {"utf8 to utf16le with a mark",
       {"--bom", "utf8", "utf16le", "none"},
       Utf8(u"\u4E2Da"),
       AnsiString("\xFF\xFE\x2D\x4E\x61\x00", 6)},
      {"gbk to utf8 with a mark, options last",
       {"gbk", "utf8", "none", "--bom"},
       Gbk(u"中文"),
       "\xEF\xBB\xBF" + Utf8(u"中文")},
      {"utf16be to gbk, Simplified",
       {"utf16be", "gbk", "simp"},
       AnsiString("\x57\x0B", 2),
       Gbk(u"国")},
      {"an empty file stays empty", {"gbk", "big5", "trad"}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(Path("in"), c.in);
    std::vector<std::string> args = c.args;
    // IN and OUT go before a trailing --bom and otherwise at the end: {gbk, utf8, none, --bom}
    // becomes gbk utf8 none IN OUT --bom. The last argument is still --bom after the first
    // insertion, so OUT lands right behind IN.
    args.insert(args.end() - (args.back() == "--bom" ? 1 : 0), Path("in").string());
    args.insert(args.end() - (args.back() == "--bom" ? 1 : 0), Path("out").string());
    const Result r = Run(KESTROVA_CONVERT_FILE, args);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "");
    // The cases share one OUT, so from the second on this also shows that an existing file is
    // replaced in full.
    EXPECT_EQ(ReadFile(Path("out")), c.out);
  }
}

TEST_F(DriversTest, ConvertFileReplacesItsInputOnlyWithTheWholeResult) {
  WriteFile(Path("text"), Gbk(u"头发"));
  // IN and OUT are the same file here, so the input has to be used up before its name is given to
  // the result.
  Result r = Run(KESTROVA_CONVERT_FILE, {"gbk", "big5", "trad", Path("text"), Path("text")});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(ReadFile(Path("text")), Big5(u"頭髮"));

  // A read-only file can be read but not replaced; a folder as OUT; a missing folder.
  fs::permissions(Path("text"), fs::perms::owner_read);
  // Renaming over a file asks only for a writable folder and ignores the mode of the file itself,
  // so the refusal expected for the read-only file has to come from a check of its own.
  fs::create_directory(Path("folder"));
  struct Case {
    std::string out, message;
  } cases[] = {
      {Path("text").string(),
       "cannot write " + Path("text").string() +
           ": access denied (a read-only file, a folder or device, or a folder closed to writing); "
           "it is "
           "left as it was"},
      {Path("folder").string(),
       "cannot write " + Path("folder").string() +
           ": access denied (a read-only file, a folder or device, or a folder closed to writing); "
           "it is "
           "left as it was"},
      {Path("none/out").string(),
       "cannot write " + Path("none/out").string() + ": no such folder; it is left as it was"},
  };
  // IN is the Big5 text left by the first run and the direction is reversed, so a write that went
  // through would change its bytes.
  for (const Case& c : cases) {
    r = Run(KESTROVA_CONVERT_FILE, {"big5", "gbk", "simp", Path("text"), c.out});
    EXPECT_EQ(r.code, 1) << c.out;
    EXPECT_EQ(r.err, "convert_file: " + c.message + "\n");
  }
  // The target that was refused still holds the first result, byte for byte.
  EXPECT_EQ(ReadFile(Path("text")), Big5(u"頭髮"));
  EXPECT_TRUE(fs::is_empty(Path("folder")));
  // No temporary file is left beside the targets, and the missing folder "none" was not created to
  // make room for the output.
  EXPECT_EQ(Names(), (std::vector<std::string>{"folder", "text"}));

  r = Run(KESTROVA_CONVERT_FILE, {"gbk", "big5", "trad", Path("missing"), Path("out")});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "convert_file: cannot read " + Path("missing").string() + ": no such file\n");
  // An input that cannot be read must not leave an empty OUT behind.
  EXPECT_FALSE(fs::exists(Path("out")));
}

TEST_F(DriversTest, EveryBadArgumentIsNamed) {
  // IN exists and can be read, so the arguments are the only thing that can stop a run.
  WriteFile(Path("in"), "x");
  const std::string in = Path("in").string(), out = Path("out").string();
  // Every usage message ends with this hint, so the cases below hold only the part that differs.
  const std::string more = "\nTry 'convert_file --help'.\n";
  // Apart from the first two, which stop short, each case spoils one argument of a full command,
  // so the message expected does not depend on which fault is looked for first.
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{}, "missing SRC"},
      {{"gbk", "big5", "trad", in}, "missing OUT"},
      {{"gbk", "big5", "trad", in, out, "extra"}, "unexpected argument 'extra' after OUT"},
      {{"gb2312", "big5", "trad", in, out},
       "unknown source encoding 'gb2312' (use utf16le, utf16be, utf8, gbk or big5)"},
      {{"gbk", "BIG5", "trad", in, out},
       "unknown target encoding 'BIG5' (use utf16le, utf16be, utf8, gbk or big5)"},
      {{"gbk", "big5", "traditional", in, out},
       "unknown direction 'traditional' (use trad, simp or none)"},
      {{"gbk", "big5", "trad", "", out}, "IN is an empty name"},
      {{"gbk", "big5", "trad", in, ""}, "OUT is an empty name"},
      {{"--bom", "gbk", "big5", "trad", in, out},
       "--bom needs a UTF target (utf16le, utf16be or utf8); big5 never has a byte-order mark"},
      {{"--bom", "--bom", "gbk", "utf8", "none", in, out}, "--bom given twice"},
      {{"-x", "gbk", "big5", "trad", in, out}, "unknown option '-x'"},
  };
  for (const Case& c : cases) {
    const Result r = Run(KESTROVA_CONVERT_FILE, c.args);
    // Exit code 2 is for a wrong command line; files that cannot be read or written give 1.
    EXPECT_EQ(r.code, 2) << c.message;
    EXPECT_EQ(r.err, "convert_file: " + c.message + more);
    EXPECT_EQ(r.out, "");
  }
  // Nothing deletes OUT between the runs, so one look after the loop covers all of them.
  EXPECT_FALSE(fs::exists(Path("out")));

  // After "--" a name may start with a dash.
  WriteFile(Path("-in"), Gbk(u"国"));
  // The "--" has to be dropped once it is read; kept as an argument, it would stand in the place
  // of SRC.
  const Result dashed = Run(KESTROVA_CONVERT_FILE, {"--", "gbk", "big5", "trad",
                                                    Path("-in").string(), Path("-out").string()});
  EXPECT_EQ(dashed.code, 0) << dashed.err;
  EXPECT_EQ(ReadFile(Path("-out")), Big5(u"國"));

  const Result none = Run(KESTROVA_DETECT_FILE, {});
  EXPECT_EQ(none.code, 2);
  EXPECT_EQ(none.err, "detect_file: missing FILE\nTry 'detect_file --help'.\n");
  const Result option = Run(KESTROVA_DETECT_FILE, {"--fast", in});
  EXPECT_EQ(option.code, 2);
  EXPECT_EQ(option.err, "detect_file: unknown option '--fast'\nTry 'detect_file --help'.\n");
  EXPECT_EQ(option.out, "");

  // The program is a path to run and the name is what its messages begin with, so both are needed.
  const struct {
    const char* program;
    const char* name;
    std::vector<std::string> args;
    std::string message;
  } others[] = {
      {KESTROVA_CONVERT_LINES, "convert_lines", {}, "missing DIRECTION (trad or simp)"},
      {KESTROVA_CONVERT_LINES,
       "convert_lines",
       {"trad2"},
       "unknown direction 'trad2' (use trad or simp)"},
      {KESTROVA_CONVERT_LINES,
       "convert_lines",
       {"simp", "x"},
       "unexpected argument 'x' after DIRECTION"},
      {KESTROVA_CONVERT_LINES, "convert_lines", {"-t"}, "unknown option '-t'"},
      {KESTROVA_CONVERT_PAGE, "convert_page", {"--to", "trad", "--save", out}, "missing PAGE"},
      {KESTROVA_CONVERT_PAGE, "convert_page", {in, "--save", out}, "missing --to trad|simp"},
      {KESTROVA_CONVERT_PAGE, "convert_page", {in, "--to", "trad"}, "missing --save OUT"},
      {KESTROVA_CONVERT_PAGE,
       "convert_page",
       {in, "--to", "both", "--save", out},
       "unknown direction 'both' (use trad or simp)"},
      {KESTROVA_CONVERT_PAGE,
       "convert_page",
       {in, "--to", "trad", "--save"},
       "--save needs a value"},
      {KESTROVA_CONVERT_PAGE,
       "convert_page",
       {in, "--to", "trad", "--to", "simp", "--save", out},
       "--to given twice"},
      {KESTROVA_CONVERT_PAGE,
       "convert_page",
       {in, in, "--to", "trad", "--save", out},
       "unexpected argument '" + in + "' after PAGE"},
      {KESTROVA_CONVERT_PAGE,
       "convert_page",
       {in, "--force", "--to", "trad", "--save", out},
       "unknown option '--force'"},
  };
  for (const auto& c : others) {
    // convert_lines gets an empty standard input here, so a wrong argument that slipped through
    // would end in exit code 0 and fail the next check.
    const Result r = Run(c.program, c.args);
    EXPECT_EQ(r.code, 2) << c.message;
    EXPECT_EQ(r.err, std::string(c.name) + ": " + c.message + "\nTry '" + c.name + " --help'.\n");
    EXPECT_EQ(r.out, "");
  }
  EXPECT_FALSE(fs::exists(Path("out")));
}

TEST_F(DriversTest, HelpGoesToStandardOutputAndAFailedWriteIsAFailure) {
  for (const char* program : {KESTROVA_CONVERT_FILE, KESTROVA_DETECT_FILE, KESTROVA_CONVERT_LINES,
                              KESTROVA_CONVERT_PAGE}) {
    SCOPED_TRACE(program);
    Result r = Run(program, {"--help"});
    EXPECT_EQ(r.code, 0);
    // rfind with position 0 can match only at the start, so this tests the prefix without
    // searching the whole text.
    EXPECT_EQ(r.out.rfind("usage: ", 0), 0u) << r.out;
    EXPECT_EQ(r.err, "");
    // /dev/full can be opened like a file but refuses every write for lack of space. A program
    // that did not check its flush would still exit with 0.
    r = Run(program, {"--help"}, "/dev/full");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find(": cannot write to standard output\n"), std::string::npos) << r.err;
  }
  // What is detected in one letter does not matter, only that the line about it cannot be printed.
  WriteFile(Path("a"), "x");
  const Result r = Run(KESTROVA_DETECT_FILE, {Path("a").string()}, "/dev/full");
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "detect_file: cannot write to standard output\n");

  // The converters' own output.
  WriteFile(Path("lines"), "x\n");
  // convert_lines takes its text from standard input, so the file is passed as the redirection and
  // not as an argument.
  Result lines = Run(KESTROVA_CONVERT_LINES, {"trad"}, "/dev/full", Path("lines").string());
  EXPECT_EQ(lines.code, 1);
  EXPECT_EQ(lines.err, "convert_lines: cannot write to standard output\n");
  WriteFile(Path("page.html"), "<p>x</p>");
  Result page =
      Run(KESTROVA_CONVERT_PAGE,
          {Path("page.html").string(), "--to", "trad", "--save", Path("o/p.html").string()},
          "/dev/full");
  EXPECT_EQ(page.code, 1);
  // The message is searched for rather than compared, so that other lines on standard error do not
  // fail the test.
  EXPECT_NE(page.err.find("convert_page: cannot write to standard output\n"), std::string::npos)
      << page.err;
}

// The detection corpus: each file's name starts with the answer it should give.
TEST_F(DriversTest, DetectFilePrintsEachFileAndItsEncoding) {
  const fs::path corpus = fs::path(KESTROVA_SOURCE_DIR) / "tests/data/detect";
  std::vector<std::string> args, expected;
  for (const auto& entry : fs::directory_iterator(corpus)) {
    // The answer is the part before the first underscore: a file called gbk_x.txt is expected to
    // print gbk.
    const std::string name = entry.path().filename().string();
    args.push_back(entry.path().string());
    expected.push_back(entry.path().string() + "\t" + name.substr(0, name.find('_')) + "\n");
  }
  // Each expected line begins with its path, so both lists sort into the same order and the output
  // can be compared as one string.
  std::sort(args.begin(), args.end());
  std::sort(expected.begin(), expected.end());
  // A file that cannot be read is reported where it stands, and the rest go on.
  args.insert(args.begin() + 2, Path("missing").string());
  const Result r = Run(KESTROVA_DETECT_FILE, args);
  // One unreadable file is enough for exit code 1, although every other file is still answered
  // below.
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "detect_file: cannot read " + Path("missing").string() + ": no such file\n");
  std::string all;
  for (const std::string& line : expected) all += line;
  EXPECT_EQ(r.out, all);
  // Guards against a corpus that has lost its files, with which the comparison above would prove
  // little.
  EXPECT_GE(expected.size(), 10u);
}

// A line longer than the piece that convert_lines converts at once, with a phrase across the
// place where the piece would end if it were cut by size alone.
TEST_F(DriversTest, ConvertLinesKeepsAPhraseWholeAcrossTheCutOfALongLine) {
  // 16 MiB, or 16777216 bytes, which puts `head` at 16777210. The layout below holds only while
  // this equals the size of the piece in convert_lines.
  const std::size_t piece = std::size_t{16} << 20;
  // Blocks of 国 and a blank, then 头发 as the piece's last two characters: cut before its last
  // character, as a piece once was, the phrase would be split.
  const std::size_t head = piece - 6;
  std::u16string line;
  std::size_t bytes = 0;
  // A block is 199 characters of 3 bytes and a blank, 598 bytes. 28055 blocks make 16776890 and
  // leave 320 bytes, which two letters bring to 318, or 106 more characters, so that the phrase
  // starts exactly at `head`.
  for (; bytes + 598 <= head; bytes += 598) line += std::u16string(199, u'\u56FD') + u' ';
  for (; (head - bytes) % 3 != 0; ++bytes) line += u'a';
  for (; bytes < head; bytes += 3) line += u'\u56FD';
  // The character after the phrase carries the line past the piece, so it has to be cut somewhere.
  line += u"\u5934\u53D1\u56FD";
  const AnsiString input = engine::WideToUtf8Bytes(line);
  // Checks the arithmetic above: with the phrase anywhere else, the test would pass without trying
  // the cut.
  ASSERT_EQ(input.substr(head, 6), Utf8(u"\u5934\u53D1"));
  WriteFile(Path("in"), input + "\n");
  // The reference is the whole line converted in one call, where no cut can come between the two
  // characters.
  std::u16string expected = line;
  engine::ConvertScript(expected, engine::cdToTraditional);
  // U+9AEE comes from the phrase; 发 converted without it would give U+767C. This makes sure that a
  // split would show in the output.
  ASSERT_EQ(expected.substr(expected.size() - 3), u"\u982D\u9AEE\u570B");

  const Result r = Run(KESTROVA_CONVERT_LINES, {"trad"}, "", Path("in").string());
  EXPECT_EQ(r.code, 0) << r.err;
  // Compared inside EXPECT_TRUE because EXPECT_EQ would print both texts, some 16 MiB each, when
  // they differ.
  EXPECT_TRUE(r.out == engine::WideToUtf8Bytes(expected) + "\n") << "the phrase was split";
}

}  // namespace
