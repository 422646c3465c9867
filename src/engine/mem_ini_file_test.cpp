/*
 * Runs the settings store against real files in a temporary folder: raw bytes are put on disk, a
 * TMemIniFile2 is built from them, and the result is checked through its reads or by fetching the
 * file's bytes again after FlushFile. The conversion tests give an empty file name instead, so
 * they work on memory alone. Failures come from the file system itself (a folder, a read-only
 * file, a symlink loop) or from platform::SetFileFailure, which the tests that use it clear again.
 */
#include "engine/mem_ini_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "engine/engine_error.h"
#include "platform/testing/temp_folder.h"
#include "platform/win32/files.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// ASCII paths only; the one test of another name spells its UTF-16 out.
WideString Wide(const std::string& s) {
  // Widens byte by byte without decoding, so a multi-byte UTF-8 character would come out as
  // several wrong units; the temporary folder's own path has to be ASCII too.
  return WideString(s.begin(), s.end());
}

// The test framework builds a new fixture object for each test, so no test sees another's files.
class MemIniFileTest : public ::testing::Test {
 protected:
  void SetUp() override {}

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  void Put(const std::string& name, const std::string& bytes) const {
    // Binary mode keeps CR, LF and NUL exactly as given. The stream is a temporary that closes at
    // the end of the statement, so the bytes are on disk before the caller builds a store.
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  std::string Get(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    // A file that cannot be opened gives an empty string, not an error, so comparing with
    // non-empty text also proves that the file exists.
    return {std::istreambuf_iterator<char>(in), {}};
  }

  // Must stay declared before dir_, which is initialised from it.
  platform::testing::TempFolder temp_{"kestrova-ini"};
  fs::path dir_ = temp_.dir();
};

// Every kind of line the reader meets, with all three line ends and a NUL near the end.
const std::string kMixed = std::string(
                               "stray=before any header\r\n"
                               "[Main]\r\n"
                               "Key = value\r\n"
                               "A=b=c\r\n"
                               "AutoConvert=1\r\n"
                               "; a comment\r\n"
                               "\r\n"
                               "no equals sign\r\n"
                               "[Main]\r\n"
                               "Second=2\n"
                               "[ Spaced ]\r"
                               "x=1\n\r"
                               "[[inner]]\n"
                               "[broken\n"
                               "=empty name\n"
                               "[\xA4\xA4]\n"
                               "k=v\n"
                               "[Tail]\n"
                               "t=1\n") +
                           std::string("\0hidden=1\r\n[Hidden]\r\n", 21);

// The default "<d>" occurs nowhere in the file, so a name that is not found cannot be mistaken for
// an empty or wrong value.
TEST_F(MemIniFileTest, LookupsAreUntrimmedFirstMatchAndIgnoreAsciiCase) {
  Put("a.ini", kMixed);
  TMemIniFile2 ini(Wide(Path("a.ini")));
  struct Case {
    const char* section;
    const char* ident;
    const char* value;  // "<d>": the default
  } cases[] = {
      {"Main", "Key ", " value"},
      {"Main", "Key", "<d>"},
      {"Main", "A", "b=c"},
      {"main", "autoconvert", "1"},
      {"MAIN", "AUTOCONVERT", "1"},
      // The second [Main] is never reached; a line without "=" is never found.
      {"Main", "Second", "<d>"},
      {"Main", "no equals sign", "<d>"},
      {" Spaced ", "x", "1"},
      {"Spaced", "x", "<d>"},
      // Inner brackets belong to the name; "[broken" is a line of that section.
      {"[inner]", "", "empty name"},
      {"\xA4\xA4", "k", "v"},
      {"Tail", "t", "1"},
      // Before the first header, and after the NUL.
      {"Main", "stray", "<d>"},
      {"Hidden", "hidden", "<d>"},
      {"Missing", "x", "<d>"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ini.ReadStringValue(c.section, c.ident, "<d>"), c.value)
        << c.section << " / " << c.ident;

  // Starts with an old entry to show that the target is cleared, not appended to.
  std::vector<AnsiString> got{"old"};
  ini.ReadSectionKeys("MAIN", got);
  // Four names for the four lines kept in the first [Main]: the comment and the empty line are
  // gone, and the line without "=" gives the empty name at the end.
  EXPECT_EQ(got, (std::vector<AnsiString>{"Key ", "A", "AutoConvert", ""}));
  // True because of the line "no equals sign", though ReadStringValue does not find that line
  // under its own text.
  EXPECT_TRUE(ini.HasKey("Main", ""));
  EXPECT_TRUE(ini.HasKey("Main", "key "));
  EXPECT_FALSE(ini.HasKey("Main", "Second"));
  ini.ReadSectionKeys("Missing", got);
  EXPECT_TRUE(got.empty());
  // Both [Main] sections are listed, although lookups by name reach only the first.
  ini.ReadSectionNames(got);
  EXPECT_EQ(got,
            (std::vector<AnsiString>{"Main", "Main", " Spaced ", "[inner]", "\xA4\xA4", "Tail"}));
  ini.ReadSectionLines("[inner]", got);
  EXPECT_EQ(got, (std::vector<AnsiString>{"[broken", "=empty name"}));
}

TEST_F(MemIniFileTest, NamesFoldOnlyAsciiLetters) {
  EXPECT_TRUE(SameIniName("UserFix", "USERFIX"));
  EXPECT_FALSE(SameIniName("UserFix", "UserFix "));
  EXPECT_FALSE(SameIniName("[", "{"));  // 0x5B and 0x7B differ by 32 but are not letters
  // These two bytes also differ by 32, and a Latin-1 case conversion would make them equal; here
  // they must stay different names.
  EXPECT_FALSE(SameIniName("\xC1", "\xE1"));
  EXPECT_TRUE(SameIniName("\xA4\xA4", "\xA4\xA4"));
}

// The stray line, the comment and everything from the NUL on are gone, and lone CR or LF ends have
// become CR LF. Empty lines are dropped on reading and one is written after each section, so
// repeated loads and flushes do not make the file grow.
TEST_F(MemIniFileTest, FlushWritesSectionsInOrderWithCrLfAndDropsTheRest) {
  Put("a.ini", kMixed);
  TMemIniFile2 ini(Wide(Path("a.ini")));
  ini.FlushFile();
  EXPECT_EQ(Get("a.ini"),
            "[Main]\r\nKey = value\r\nA=b=c\r\nAutoConvert=1\r\nno equals sign\r\n\r\n"
            "[Main]\r\nSecond=2\r\n\r\n"
            "[ Spaced ]\r\nx=1\r\n\r\n"
            "[[inner]]\r\n[broken\r\n=empty name\r\n\r\n"
            "[\xA4\xA4]\r\nk=v\r\n\r\n"
            "[Tail]\r\nt=1\r\n\r\n");
}

TEST_F(MemIniFileTest, WritesChangeOnlyTheStoreUntilFlushed) {
  Put("a.ini", "[Main]\r\nAutoConvert=1\r\nOther=x\r\n[Main]\r\nAutoConvert=7\r\n");
  {
    TMemIniFile2 ini(Wide(Path("a.ini")));
    ini.WriteStringValue("main", "autoconvert", "0");
    // The section does not exist yet, so the write has to create it.
    ini.WriteIntegerValue("New Section", "N", -5);
    ini.WriteBoolValue("MAIN", "Flag", true);
    // Reads see the unflushed change: the store says 0 while the file still says 1.
    EXPECT_EQ(ini.ReadIntegerValue("Main", "AutoConvert", 9), 0);
    // Destroyed unflushed: the file is as it was.
  }
  EXPECT_EQ(Get("a.ini"), "[Main]\r\nAutoConvert=1\r\nOther=x\r\n[Main]\r\nAutoConvert=7\r\n");

  // A new store starts from the untouched file, and the same three writes are made again, this
  // time to be flushed.
  TMemIniFile2 ini(Wide(Path("a.ini")));
  ini.WriteStringValue("main", "autoconvert", "0");
  ini.WriteIntegerValue("New Section", "N", -5);
  ini.WriteBoolValue("MAIN", "Flag", true);
  ini.RemoveKey("New Section", "n");
  // Removing a key that is not there must pass silently, as must removing a missing section
  // further down.
  ini.RemoveKey("Main", "Missing");
  ini.FlushFile();
  // Replaced in place with the caller's spelling; the second [Main] is untouched; the new
  // section is appended and keeps its header when its last key goes.
  EXPECT_EQ(Get("a.ini"),
            "[Main]\r\nautoconvert=0\r\nOther=x\r\nFlag=1\r\n\r\n[Main]\r\nAutoConvert=7\r\n\r\n"
            "[New Section]\r\n\r\n");

  // Removes the first match only. The second [Main] then becomes the first, which is why
  // AutoConvert reads 7 below instead of 0.
  ini.RemoveSection("MAIN");
  ini.RemoveSection("Missing");
  std::vector<AnsiString> names;
  ini.ReadSectionNames(names);
  EXPECT_EQ(names, (std::vector<AnsiString>{"Main", "New Section"}));
  EXPECT_EQ(ini.ReadStringValue("Main", "AutoConvert", ""), "7");
}

TEST_F(MemIniFileTest, IntegerAndBooleanReads) {
  struct Case {
    const char* text;
    std::int32_t value;  // with the default 99
  } cases[] = {
      {"0x1F", 31},
      {"0X1f", 31},
      {"$1F", 31},
      {"x1F", 31},
      {" 0x1F", 31},
      {"$FFFFFFFF", -1},
      {"12", 12},
      {" 12", 12},
      {"+12", 12},
      {"-12", -12},
      {"007", 7},
      {"2147483647", 2147483647},
      {"-2147483648", std::numeric_limits<std::int32_t>::min()},
      // Not numbers: the default.
      {"", 99},
      {"0x", 99},
      {"$", 99},
      {"-", 99},
      {"12 ", 99},
      {"1 2", 99},
      {"2147483648", 99},
      {"-2147483649", 99},
      {"$123456789", 99},
      {"-$1F", 99},
      {"0x-1", 99},
      {"1.0", 99},
      {"\t12", 99},
      {"true", 99},
  };
  // With an empty name there is no file to read, and each pass of the loop overwrites the same
  // key.
  TMemIniFile2 ini(u"");
  for (const Case& c : cases) {
    ini.WriteStringValue("S", "K", c.text);
    // Decimal text past the 32-bit range gives the default and does not wrap, while eight
    // hexadecimal digits are taken as a bit pattern: "$FFFFFFFF" is -1, but "2147483648" is 99.
    EXPECT_EQ(ini.ReadIntegerValue("S", "K", 99), c.value) << '"' << c.text << '"';
  }
  struct BoolCase {
    const char* text;
    bool with_false_default, with_true_default;
  } bools[] = {
      {"0", false, false},   {"1", true, true},    {"2", true, true}, {"-1", true, true},
      {"true", false, true}, {"yes", false, true}, {"", false, true},
  };
  // Reading with both defaults tells converted text from rejected text: "2" gives true twice,
  // whereas "yes" just returns whichever default was passed.
  for (const BoolCase& c : bools) {
    ini.WriteStringValue("S", "B", c.text);
    EXPECT_EQ(ini.ReadBoolValue("S", "B", false), c.with_false_default) << c.text;
    EXPECT_EQ(ini.ReadBoolValue("S", "B", true), c.with_true_default) << c.text;
  }
  // Written as a difference because 2147483648 by itself does not fit a 32-bit int.
  ini.WriteIntegerValue("S", "K", -2147483647 - 1);
  EXPECT_EQ(ini.ReadStringValue("S", "K", ""), "-2147483648");
  ini.WriteBoolValue("S", "B", false);
  EXPECT_EQ(ini.ReadStringValue("S", "B", ""), "0");
}

TEST_F(MemIniFileTest, DatesTimesAndFloatsUseOneFixedForm) {
  TMemIniFile2 ini(u"");
  const TDateTime march5 = 45356;  // 2024/03/05
  // The fraction, 18:00, must not show in a date; only the whole day is written.
  ini.WriteDateValue("S", "D", march5 + 0.75);
  // 0.75 of a day is 18:00:00, and 5 of the day's 86400 seconds are added to it.
  ini.WriteTimeValue("S", "T", 0.75 + 1.0 / 86400 * 5);
  ini.WriteDateTimeValue("S", "DT", march5 + 0.5);
  ini.WriteDateTimeValue("S", "Old", -1.25);  // the day before day 0, at 06:00
  ini.WriteFloatValue("S", "F1", 0.1);
  ini.WriteFloatValue("S", "F2", 1.5e-5);
  ini.WriteFloatValue("S", "F3", -1e20);
  ini.WriteFloatValue("S", "F4", 1234.5);
  EXPECT_EQ(ini.ReadStringValue("S", "D", ""), "2024/03/05");
  EXPECT_EQ(ini.ReadStringValue("S", "T", ""), "18:00:05");
  EXPECT_EQ(ini.ReadStringValue("S", "DT", ""), "2024/03/05 12:00:00");
  EXPECT_EQ(ini.ReadStringValue("S", "Old", ""), "1899/12/29 06:00:00");
  EXPECT_EQ(ini.ReadStringValue("S", "F1", ""), "0.1");
  EXPECT_EQ(ini.ReadStringValue("S", "F2", ""), "1.5E-5");
  EXPECT_EQ(ini.ReadStringValue("S", "F3", ""), "-1E20");
  EXPECT_EQ(ini.ReadStringValue("S", "F4", ""), "1234.5");
  EXPECT_DOUBLE_EQ(ini.ReadDateValue("S", "D", -7), march5);
  EXPECT_DOUBLE_EQ(ini.ReadTimeValue("S", "T", -7), 0.75 + 1.0 / 86400 * 5);
  EXPECT_DOUBLE_EQ(ini.ReadDateTimeValue("S", "DT", -7), march5 + 0.5);
  EXPECT_DOUBLE_EQ(ini.ReadDateTimeValue("S", "Old", -7), -1.25);
  // Compares with std::stod of the stored text, not with the number first written, so this checks
  // the reading alone; the text itself was checked above.
  for (const char* key : {"F1", "F2", "F3", "F4"}) {
    const double written = std::stod(ini.ReadStringValue("S", key, ""));
    EXPECT_DOUBLE_EQ(ini.ReadFloatValue("S", key, -7), written) << key;
  }
  // A billion days is more than two million years, far beyond year 9999.
  EXPECT_THROW(ini.WriteDateValue("S", "D", 1e9), EngineError);

  struct Case {
    const char* text;
    double date, time, date_time, number;  // -7: the default
  } cases[] = {
      {" 2024/3/5 ", march5, -7, march5, -7},
      {"2024/03/05 06:00", -7, -7, march5 + 0.25, -7},
      {"12:00:00.5", -7, 0.5 + 0.5 / 86400, 0.5 + 0.5 / 86400, -7},
      {"2023/02/29", -7, -7, -7, -7},
      {"24:00", -7, -7, -7, -7},
      {"1,5", -7, -7, -7, -7},
      {" -2.5e1 ", -7, -7, -7, -25},
      {".5", -7, -7, -7, 0.5},
      {"inf", -7, -7, -7, -7},
      {"1e999", -7, -7, -7, -7},
      {"", -7, -7, -7, -7},
  };
  // Each text goes through all four reads. The date-time read also takes a date or a time alone,
  // while the date and time reads refuse text that holds both. A day that does not exist, such as
  // 2023/02/29, gives the default everywhere.
  for (const Case& c : cases) {
    ini.WriteStringValue("S", "V", c.text);
    EXPECT_DOUBLE_EQ(ini.ReadDateValue("S", "V", -7), c.date) << c.text;
    EXPECT_DOUBLE_EQ(ini.ReadTimeValue("S", "V", -7), c.time) << c.text;
    EXPECT_DOUBLE_EQ(ini.ReadDateTimeValue("S", "V", -7), c.date_time) << c.text;
    EXPECT_DOUBLE_EQ(ini.ReadFloatValue("S", "V", -7), c.number) << c.text;
  }
}

TEST_F(MemIniFileTest, NoFileGivesAnEmptyStore) {
  fs::create_directory(dir_ / "folder");
  for (const WideString& name : {WideString(), Wide(Path("missing.ini")), Wide(Path("folder"))}) {
    TMemIniFile2 ini(name);
    // The leftover entry shows that even an empty store clears the target.
    std::vector<AnsiString> names{"x"};
    ini.ReadSectionNames(names);
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(ini.ReadIntegerValue("S", "K", 3), 3);
  }
}

// The message of the engine error that `action` throws, or "" when it throws none.
template <typename Action>
std::string ErrorText(Action action) {
  // Other exception types are not caught here and fail the test. Callers expect non-empty
  // messages, so an action that throws nothing shows up as a mismatch.
  try {
    action();
  } catch (const EngineError& e) {
    // The place is kept apart from the message, relative to the repository.
    EXPECT_STREQ(e.file(), "src/engine/mem_ini_file.cpp");
    return e.what();
  }
  return "";
}

TEST_F(MemIniFileTest, AFailedFlushKeepsTheOldFileAndTheStore) {
  // An ordinary file that a path below uses as if it were a folder, so nothing can be created
  // under it.
  Put("plain", "x");
  Put("kept.ini", "[S]\r\nK=old\r\n");
  // With no option given the permissions are replaced, not added to, so the write bit goes.
  fs::permissions(dir_ / "kept.ini", fs::perms::owner_read);  // read-only: refused even for root
  fs::create_directory(dir_ / "taken.ini");
  // The link points to itself, so resolving any path through it never ends and the system reports
  // an error.
  fs::create_symlink("loop", dir_ / "loop");
  Put("full.ini", "[S]\r\nK=old\r\n");
  // The second list holds the paths whose writing fails; the first, for reading, is empty, so the
  // store can still load full.ini.
  platform::SetFileFailure({{}, {Path("full.ini")}});
  struct Case {
    std::string path, message;
  } cases[] = {
      {Path("plain/a.ini"), "Cannot create file " + Path("plain/a.ini")},
      {Path("taken.ini"), "Cannot create file " + Path("taken.ini")},
      {Path("kept.ini"), "Cannot create file " + Path("kept.ini")},
      // A name that cannot even be looked at is a file that cannot be created.
      {Path("loop/a.ini"), "Cannot create file " + Path("loop/a.ini")},
      // Created, but the bytes did not all go in.
      {Path("full.ini"), "Stream write error"},
  };
  for (const Case& c : cases) {
    // Construction has to succeed for every path here, so that the error caught next is
    // FlushFile's own.
    TMemIniFile2 ini(Wide(c.path));
    ini.WriteStringValue("S", "K", "new");
    EXPECT_EQ(ErrorText([&ini] { ini.FlushFile(); }), c.message) << c.path;
    EXPECT_EQ(ini.ReadStringValue("S", "K", ""), "new");
    // Still marked as changed, so an owner that checks the flag knows that the data has yet to be
    // saved.
    EXPECT_TRUE(ini.Modified());
  }
  platform::SetFileFailure({});
  EXPECT_EQ(Get("kept.ini"), "[S]\r\nK=old\r\n");
  EXPECT_EQ(Get("full.ini"), "[S]\r\nK=old\r\n");
  EXPECT_TRUE(fs::is_empty(dir_ / "taken.ini"));
  // Exactly the five entries made above: plain, kept.ini, taken.ini, loop and full.ini. A
  // temporary file left behind by a failed flush would make it six.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 5);
  fs::permissions(dir_ / "kept.ini", fs::perms::owner_write, fs::perm_options::add);
}

// A file that exists but cannot be read must not pass for a missing one: the store would start
// empty, and a later flush would replace the settings with almost nothing.
TEST_F(MemIniFileTest, AFileThatCannotBeReadFailsTheConstruction) {
  Put("locked.ini", "[S]\r\nK=v\r\n");
  platform::SetFileFailure({{Path("locked.ini")}, {}});
  EXPECT_EQ(ErrorText([this] { TMemIniFile2 ini(Wide(Path("locked.ini"))); }),
            "Cannot open file " + Path("locked.ini"));
  platform::SetFileFailure({});
  // Once the forced failure is lifted the same file loads, so the failed attempt left it whole.
  EXPECT_EQ(TMemIniFile2(Wide(Path("locked.ini"))).ReadStringValue("S", "K", ""), "v");
}

TEST_F(MemIniFileTest, WideFileNamesReachTheDiskAsUtf8) {
  // U+8A2D and U+1F600 (a surrogate pair).
  const WideString name = Wide(dir_.string() + "/") + u"\u8A2D\U0001F600.ini";
  {
    TMemIniFile2 ini(name);
    ini.WriteStringValue("S", "K", "v");
    ini.FlushFile();
  }
  // The surrogate pair must become one four-byte sequence, F0 9F 98 80, and not two of three
  // bytes; the name is spelled here in bytes to check that independently of the store.
  EXPECT_EQ(Get("\xE8\xA8\xAD\xF0\x9F\x98\x80.ini"), "[S]\r\nK=v\r\n\r\n");
  TMemIniFile2 again(name);
  EXPECT_EQ(again.ReadStringValue("s", "k", ""), "v");
  EXPECT_EQ(again.FileName(), name);
}

TEST_F(MemIniFileTest, TextToLinesEndsLinesAtCrLfCrOrLf) {
  EXPECT_EQ(TextToLines("a\r\nb\rc\nd"), (std::vector<AnsiString>{"a", "b", "c", "d"}));
  // LF CR is not a pair: the LF ends "a" and the CR ends an empty line.
  EXPECT_EQ(TextToLines("a\n\rb\r\n"), (std::vector<AnsiString>{"a", "", "b"}));
  EXPECT_EQ(TextToLines("\r\n\r\n"), (std::vector<AnsiString>{"", ""}));
  // The length is passed because the literal would otherwise stop at its NUL before TextToLines
  // saw it.
  EXPECT_EQ(TextToLines(std::string("a\0b\nc", 5)), (std::vector<AnsiString>{"a"}));
  EXPECT_TRUE(TextToLines("").empty());
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Follows the flag through one store's life; the order matters, since each check builds on the
// state left by the steps before it.
TEST_F(MemIniFileTest, ModifiedOnlyByChangesSinceReadOrFlush) {
  Put("m.ini", "[A]\r\nx=1\r\n");
  TMemIniFile2 ini(Wide(Path("m.ini")));
  EXPECT_FALSE(ini.Modified());
  ini.WriteStringValue("A", "x", "1");  // the same value again
  EXPECT_FALSE(ini.Modified());
  (void)ini.ReadIntegerValue("A", "x", 0);
  EXPECT_FALSE(ini.Modified());
  ini.WriteIntegerValue("A", "x", 2);
  EXPECT_TRUE(ini.Modified());
  // A successful flush clears the flag, and the file now holds x=2.
  ini.FlushFile();
  EXPECT_FALSE(ini.Modified());
  ini.RemoveKey("A", "missing");
  EXPECT_FALSE(ini.Modified());
  ini.RemoveKey("A", "x");
  EXPECT_TRUE(ini.Modified());
  // Reading again throws away the removal of x, so store and file agree once more.
  ini.LoadFromDisk();
  EXPECT_FALSE(ini.Modified());
  ini.RemoveSection("A");
  EXPECT_TRUE(ini.Modified());
}

}  // namespace
}  // namespace engine
