#include "engine/emendations.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/engine_error.h"
#include "engine/tables.h"
#include "engine/test_bytes.h"
#include "platform/testing/temp_folder.h"
#include "platform/win32/files.h"
#include "platform/win32/message_box.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;
using std::chrono::system_clock;

// A small built-in set in the resources' form: descending keys, a repeated key, GBK rows.
const std::string kBuiltInKeys = "\xFD\x9F\n\xC9\xF2\xBA\xD3\nab\nab\n";
const std::string kBuiltInValues = "\xC0\xEF\n\xB3\xC1\xBA\xD3\nfirst\nsecond\n";

// The editor's two leading lines, then the user's pairs.
const std::string kUserHead = "layout 1\r\nKey,Value\r\n";

std::string Get(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void Put(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

WideString Wide(const std::string& ascii) {
  return WideString(ascii.begin(), ascii.end());
}

void SetTime(const fs::path& path, system_clock::time_point t) {
  fs::last_write_time(path, std::chrono::file_clock::from_sys(t));
}

// An even second an hour ago: every moment of the next two seconds has the same file age.
system_clock::time_point EvenSecondInThePast() {
  auto t = std::chrono::floor<seconds>(system_clock::now() - std::chrono::hours(1));
  if (t.time_since_epoch().count() % 2 != 0) t -= seconds(1);
  return t;
}

std::vector<std::pair<AnsiString, AnsiString>> Pairs(const PhraseTable& table) {
  std::vector<std::pair<AnsiString, AnsiString>> pairs;
  for (std::size_t i = 0; i < table.keys.size(); ++i)
    pairs.emplace_back(table.keys[i], i < table.values.size() ? table.values[i] : "<none>");
  return pairs;
}

bool SameTables(const PhraseTable& a, const PhraseTable& b) {
  for (std::size_t i = 0; i < kFixIndexSize; ++i)
    if (a.index[i].First != b.index[i].First ||
        (a.index[i].First >= 0 && a.index[i].Last != b.index[i].Last))
      return false;
  return Pairs(a) == Pairs(b);
}

TEST(CommaTextTest, FirstFieldsCompareAsUnsignedBytes) {
  const std::vector<AnsiString> list{"b,1", "a,2", "ab,3", "\xA4,x", "a,9", "\"a b\",z"};
  EXPECT_LT(CompareFirstFields(list, 1, 2), 0);  // a prefix comes first
  EXPECT_GT(CompareFirstFields(list, 2, 1), 0);
  EXPECT_EQ(CompareFirstFields(list, 1, 4), 0);  // the values do not count
  EXPECT_GT(CompareFirstFields(list, 3, 0), 0);  // 0xA4 is above 'b'
  EXPECT_LT(CompareFirstFields(list, 5, 2), 0);  // "a b" < "ab"
}

TEST(FixIndexFileTest, HeaderSectionsAndRoundTrip) {
  // Keys of 40 bytes and values of 30 with their line ends, three first characters.
  PhraseTable table;
  table.keys =
      std::vector<AnsiString>{std::string(11, 'c'), std::string(11, 'b'), std::string(12, 'a')};
  table.values = std::vector<AnsiString>{std::string(8, '1'), "", std::string(16, '3')};
  BuildFixIndex(table);
  const AnsiString bytes = FixIndexFileBytes(table, '\x76');
  auto int_at = [&bytes](std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(bytes[at + i]);
    return static_cast<std::int32_t>(v);
  };
  EXPECT_EQ(bytes[0], '\x76');
  EXPECT_EQ((std::vector<std::int32_t>{int_at(1), int_at(5), int_at(9), int_at(13), int_at(17),
                                       int_at(21)}),
            (std::vector<std::int32_t>{25, 40, 65, 30, 95, 36}));
  EXPECT_EQ(bytes.size(), 131u);
  EXPECT_EQ(bytes.substr(65, 30), std::string(8, '1') + "\r\n\r\n" + std::string(16, '3') + "\r\n");
  // Records ascend by index: 'a', 'b', 'c'.
  EXPECT_EQ(int_at(95), 'a' + kSingleByteIndexBase);
  EXPECT_EQ(int_at(99), 2);
  EXPECT_EQ(int_at(107), 'b' + kSingleByteIndexBase);

  for (char format : {'\x01', '\x76', '\xEE'}) {
    AnsiString other = bytes;
    other[0] = format;  // never looked at
    const std::optional<PhraseTable> read = ParseFixIndexFile(other);
    ASSERT_TRUE(read);
    EXPECT_TRUE(SameTables(*read, table));
  }
}

// A module folder with its settings file, filled as each test needs.
class EmendationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = dir_.string() + "/";
    ini_path_ = dir_ / "Kestrova.ini";
    settings_ = std::make_unique<TMemIniFile2>(Wide(ini_path_.string()));
  }

  std::optional<PhraseTable> Load(const FixSetNames& names = kGBFixNames) {
    messages_.clear();
    return LoadUserFixTable(names, kBuiltInKeys, kBuiltInValues, module_, *settings_, messages_);
  }

  // The age the settings file on disk holds, as a new process would read it.
  std::int32_t AgeOnDisk(const char* key = "AgeUserGBfix") const {
    TMemIniFile2 fresh(Wide(ini_path_.string()));
    return fresh.ReadIntegerValue("Text_Convert", key, 0);
  }

  fs::path User() const { return dir_ / "user_gbfix.dat"; }
  fs::path Cache() const { return dir_ / "gbfix.ndx"; }

  platform::testing::TempFolder temp_{"kestrova-emd"};
  fs::path dir_ = temp_.dir();
  std::string module_;
  fs::path ini_path_;
  std::unique_ptr<TMemIniFile2> settings_;
  std::vector<FixMessage> messages_;
};

TEST_F(EmendationsTest, UserLinesMergeIntoTheBuiltInPairs) {
  Put(User(), kUserHead +
                  "abc\r\n"        // a key with an empty value: the phrase is deleted
                  "x,\n"           // likewise
                  "a b\r"          // a blank separates key and value
                  "a b c\r\n"      // three fields: dropped
                  ",z\r\n"         // an empty key: dropped
                  "\"q,r\",s\r\n"  // a quoted key keeps its comma
                  "ab,mine\r\n"    // the user's pair wins over the built-in ones
                  "ab,later\r\n"   // and the user's first line over a later one
                  "\r\n");
  const std::optional<PhraseTable> table = Load();
  ASSERT_TRUE(table);
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(Pairs(*table), (std::vector<std::pair<AnsiString, AnsiString>>{
                               {"\xFD\x9F", "\xC0\xEF"},
                               {"\xC9\xF2\xBA\xD3", "\xB3\xC1\xBA\xD3"},
                               {"x", ""},
                               {"q,r", "s"},
                               {"abc", ""},
                               {"ab", "mine"},
                               {"ab", "later"},
                               {"ab", "first"},
                               {"ab", "second"},
                               {"a", "b"},
                           }));
  EXPECT_EQ(table->index['a' + kSingleByteIndexBase].First, 4);
  EXPECT_EQ(table->index['a' + kSingleByteIndexBase].Last, 9);
  EXPECT_EQ(table->index['x' + kSingleByteIndexBase].First, 2);
  EXPECT_EQ(table->index['x' + kSingleByteIndexBase].Last, 2);
  EXPECT_EQ(table->index[0xFD9F - 0x8140].First, 0);
  EXPECT_EQ(ReplacePhrases("abcabq,rx a\xFD\x9F", *table), "mines b\xC0\xEF");
}

TEST_F(EmendationsTest, FirstLoadWritesTheCacheAndAgeAndTheNextReadsIt) {
  Put(User(), kUserHead + "abc,X\r\n");
  const auto t0 = EvenSecondInThePast();
  SetTime(User(), t0);
  const std::string user_bytes = Get(User());

  const std::optional<PhraseTable> built = Load();
  ASSERT_TRUE(built);
  EXPECT_TRUE(messages_.empty());
  ASSERT_TRUE(fs::is_regular_file(Cache()));
  EXPECT_EQ(Get(Cache())[0], '\x76');
  bool read_only = false;
  ASSERT_TRUE(platform::IsFileReadOnly(Cache().string(), read_only));
  EXPECT_TRUE(read_only);
  EXPECT_EQ(AgeOnDisk(), platform::FileAge(User().string()));
  EXPECT_FALSE(FixStale(kGBFixNames, module_, *settings_));

  const std::optional<PhraseTable> cached = Load();
  ASSERT_TRUE(cached);
  EXPECT_TRUE(SameTables(*built, *cached));

  // What is read is the cache: a different cache, newer than the user file, is taken as it is.
  PhraseTable other;
  other.keys = std::vector<AnsiString>{"zz"};
  other.values = std::vector<AnsiString>{"cached"};
  BuildFixIndex(other);
  platform::SetFileReadOnly(Cache().string(), false);
  Put(Cache(), FixIndexFileBytes(other, '\x76'));
  EXPECT_TRUE(SameTables(*Load(), other));

  // A new age makes the next load rebuild, even when the file is older than the cache.
  Put(User(), kUserHead + "abc,Y\r\n");
  SetTime(User(), t0 - std::chrono::hours(24));
  EXPECT_EQ(Pairs(*Load())[2], (std::pair<AnsiString, AnsiString>{"abc", "Y"}));
  EXPECT_EQ(AgeOnDisk(), platform::FileAge(User().string()));

  // A save within the same two seconds as the recorded age, but after the cache was written.
  SetTime(User(), t0);
  Load();
  Put(User(), kUserHead + "abc,Z\r\n");
  SetTime(Cache(), t0 + std::chrono::milliseconds(200));
  SetTime(User(), t0 + std::chrono::milliseconds(1000));
  EXPECT_EQ(Pairs(*Load())[2], (std::pair<AnsiString, AnsiString>{"abc", "Z"}));
  EXPECT_TRUE(messages_.empty());
}

TEST_F(EmendationsTest, AUserFileDatedInTheFutureCountsAsChangedOnce) {
  Put(User(), kUserHead + "abc,X\r\n");
  SetTime(User(), system_clock::now() + std::chrono::hours(48));
  ASSERT_TRUE(Load());
  EXPECT_EQ(AgeOnDisk(), platform::FileAge(User().string()));
  // Later loads read the cache and leave the settings file alone.
  fs::remove(ini_path_);
  EXPECT_FALSE(FixStale(kGBFixNames, module_, *settings_));
  EXPECT_EQ(ReplacePhrases("abc", *Load()), "X");
  EXPECT_FALSE(fs::exists(ini_path_));
  // A save at the right time is a change again.
  Put(User(), kUserHead + "abc,Y\r\n");
  EXPECT_EQ(ReplacePhrases("abc", *Load()), "Y");
  EXPECT_EQ(AgeOnDisk(), platform::FileAge(User().string()));
  EXPECT_TRUE(messages_.empty());
}

TEST_F(EmendationsTest, AnUnreadableUserFileIsReportedAndTheBuiltInPairsCached) {
  Put(User(), kUserHead + "abc,X\r\n");
  platform::SetFileFailure({{User().string()}, {}});
  const std::optional<PhraseTable> table = Load();
  platform::SetFileFailure({});
  ASSERT_TRUE(table);
  EXPECT_EQ(messages_, (std::vector<FixMessage>{{"Error loading user_gbfix.dat !", false}}));
  EXPECT_EQ(table->keys.size(), 4u);
  EXPECT_EQ(ReplacePhrases("abc", *table), "firstc");  // the built-in ab, not the user's abc
  // The rebuild went on: the cache holds the built-in pairs and the age is recorded, so the
  // next load reads the cache.
  EXPECT_TRUE(SameTables(*ParseFixIndexFile(Get(Cache())), *table));
  EXPECT_EQ(AgeOnDisk(), platform::FileAge(User().string()));
  EXPECT_FALSE(FixStale(kGBFixNames, module_, *settings_));
}

TEST_F(EmendationsTest, ShortUserFilesStillGiveACacheAndAnAge) {
  for (const std::string& text : {std::string("only line"), std::string("one\r\ntwo\r\n"),
                                  std::string("\0one\r\ntwo\r\nthree\r\n", 18)}) {
    fs::remove(Cache());
    Put(User(), text);
    const std::optional<PhraseTable> table = Load();
    ASSERT_TRUE(table);
    // The built-in pairs alone, the first of the two equal keys still first.
    EXPECT_EQ(Pairs(*table), (std::vector<std::pair<AnsiString, AnsiString>>{
                                 {"\xFD\x9F", "\xC0\xEF"},
                                 {"\xC9\xF2\xBA\xD3", "\xB3\xC1\xBA\xD3"},
                                 {"ab", "first"},
                                 {"ab", "second"},
                             }));
    EXPECT_TRUE(fs::is_regular_file(Cache()));
    EXPECT_EQ(AgeOnDisk(), platform::FileAge(User().string()));
  }
}

TEST_F(EmendationsTest, NoUserFileMeansTheBuiltInBranch) {
  EXPECT_FALSE(Load());
  fs::create_directory(User());  // a folder is not a user file
  EXPECT_FALSE(Load());
  // A module folder that is a regular file: nothing below it exists.
  Put(dir_ / "plain", "x");
  module_ = (dir_ / "plain").string() + "/";
  EXPECT_FALSE(Load());
  EXPECT_TRUE(messages_.empty());
  EXPECT_FALSE(fs::exists(ini_path_));
}

TEST_F(EmendationsTest, AnUnwritableCacheKeepsTheMergedSetButRecordsNoAge) {
  Put(User(), kUserHead + "abc,X\r\n");
  const std::string user_bytes = Get(User());
  fs::create_directory(Cache());
  for (int attempt = 0; attempt < 2; ++attempt) {
    const std::optional<PhraseTable> table = Load();
    ASSERT_TRUE(table);
    EXPECT_EQ(messages_, (std::vector<FixMessage>{{"Cannot open \"user_gbfix.dat\".", false}}));
    EXPECT_EQ(table->keys.size(), 5u);
    EXPECT_EQ(ReplacePhrases("abc", *table), "X");
  }
  EXPECT_TRUE(fs::is_empty(Cache()));
  EXPECT_FALSE(fs::exists(ini_path_));
  EXPECT_EQ(Get(User()), user_bytes);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
}

TEST_F(EmendationsTest, AnUnwritableSettingsFileIsReportedAfterTheCacheIsWritten) {
  Put(dir_ / "plain", "x");
  ini_path_ = dir_ / "plain" / "Kestrova.ini";
  settings_ = std::make_unique<TMemIniFile2>(Wide(ini_path_.string()));
  Put(User(), kUserHead + "abc,X\r\n");
  const std::optional<PhraseTable> table = Load();
  ASSERT_TRUE(table);
  EXPECT_EQ(messages_, (std::vector<FixMessage>{{"Cannot open \"user_gbfix.dat\".", false}}));
  EXPECT_EQ(ReplacePhrases("abc", *table), "X");
  EXPECT_TRUE(fs::is_regular_file(Cache()));
}

TEST_F(EmendationsTest, ADamagedCacheWarnsAndIsBuiltAgain) {
  Put(User(), kUserHead + "abc,X\r\n");
  const std::string user_bytes = Get(User());
  ASSERT_TRUE(Load());
  const std::string good = Get(Cache());
  auto with_int = [&good](std::size_t at, std::uint32_t v) {
    std::string bytes = good;
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(v >> (8 * i));
    return bytes;
  };
  const auto key_length = static_cast<std::uint32_t>(static_cast<unsigned char>(good[5]));
  static const char kJunk[] = "\x76\x19\0\0\0\xFF\xFF\xFF\x7F\x01\x02\x03\x04junk\0\r\n";
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"header only in part", good.substr(0, 20)},
      {"cut in the values", good.substr(0, 25 + key_length + 3)},
      {"cut in the records", good.substr(0, good.size() - 5)},
      {"huge key length", with_int(5, 0x7FFFFFF0)},
      {"negative value offset", with_int(9, 0xFFFFFFFF)},
      {"index past the end", with_int(17, static_cast<std::uint32_t>(good.size()))},
      {"records not whole", with_int(21, 13)},
      {"more keys than values", with_int(5, key_length + 4)},
      {"key section not ending a line", with_int(5, key_length - 1)},
      {"binary junk", std::string(kJunk, sizeof kJunk - 1) + std::string(200, '\xFF')},
      {"a NUL in the keys",
       [&good] {
         std::string b = good;
         b[25] = '\0';
         return b;
       }()},
  };
  for (const Case& c : cases) {
    platform::SetFileReadOnly(Cache().string(), false);
    Put(Cache(), c.bytes);
    platform::SetFileReadOnly(Cache().string(), true);
    ASSERT_FALSE(FixStale(kGBFixNames, module_, *settings_)) << c.what;
    const std::optional<PhraseTable> table = Load();
    ASSERT_TRUE(table) << c.what;
    EXPECT_EQ(messages_, (std::vector<FixMessage>{{"Error initiating GBfix!", true}})) << c.what;
    EXPECT_EQ(ReplacePhrases("abc", *table), "X") << c.what;
    EXPECT_EQ(Get(Cache()), good) << c.what;
    EXPECT_EQ(Get(User()), user_bytes) << c.what;
  }
  // A record that points past the keys is dropped without a word.
  platform::SetFileReadOnly(Cache().string(), false);
  Put(Cache(), with_int(good.size() - 8, 99));
  const std::optional<PhraseTable> table = Load();
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(table->keys.size(), 5u);
}

TEST_F(EmendationsTest, TheBig5SetUsesItsOwnNames) {
  Put(dir_ / "user_b5fix.dat", kUserHead + "abc,X\r\n");
  ASSERT_TRUE(Load(kB5FixNames));
  EXPECT_EQ(Get(dir_ / "b5fix.ndx")[0], '\x01');
  EXPECT_EQ(AgeOnDisk("AgeUserB5fix"), platform::FileAge((dir_ / "user_b5fix.dat").string()));
  platform::SetFileReadOnly((dir_ / "b5fix.ndx").string(), false);
  Put(dir_ / "b5fix.ndx", "junk");
  Load(kB5FixNames);
  EXPECT_EQ(messages_, (std::vector<FixMessage>{{"Error inititating B5fix!", true}}));
  EXPECT_FALSE(fs::exists(Cache()));
}

TEST_F(EmendationsTest, SettingsKeysAndDefaults) {
  EXPECT_EQ(ReadFixAge(*settings_, "AgeUserGBfix"), 0);
  EXPECT_TRUE(ReadUserFix(*settings_));
  settings_->WriteStringValue("text_convert", "userfix", "0");
  EXPECT_FALSE(ReadUserFix(*settings_));
  WriteFixAge(*settings_, "AgeUserGBfix", 0x5A2B6C3D);
  EXPECT_EQ(Get(ini_path_), "[text_convert]\r\nuserfix=0\r\nAgeUserGBfix=1512795197\r\n\r\n");
}

// The loaders of the tables module, with the real built-in sets and the message boxes.
class EmendationLoadersTest : public EmendationsTest {
 protected:
  void SetUp() override {
    EmendationsTest::SetUp();
    previous_ = platform::SetMessageBoxHandler([this](const platform::MessageBoxCall& call) {
      boxes_.push_back(call);
      return IDOK;
    });
  }
  void TearDown() override {
    SetEmendationContext("", nullptr, false);
    LoadB5FixTables();
    LoadGBFixTables();
    platform::SetMessageBoxHandler(previous_);
    EmendationsTest::TearDown();
  }

  platform::MessageBoxHandler previous_;
  std::vector<platform::MessageBoxCall> boxes_;
};

TEST_F(EmendationLoadersTest, MergedSetsReplaceAndFailuresShowTheirBoxes) {
  EnsureTables();
  const std::size_t builtin_gb = GBFixTable()->keys.size();
  // GB 1: FD 9F becomes C0 EF with the built-in set; the user says otherwise.
  Put(User(), kUserHead + "\xFD\x9F,\xB0\xA1\r\n");
  Put(dir_ / "user_b5fix.dat", kUserHead + "\xA4\x40,\xA4\x41\r\n");
  const std::string user_bytes = Get(User());

  // Switched off: the built-in set, and nothing is written.
  SetEmendationContext(module_, settings_.get(), false);
  LoadGBFixTables();
  EXPECT_EQ(GBFixTable()->keys.size(), builtin_gb);
  EXPECT_FALSE(fs::exists(Cache()));
  EXPECT_FALSE(fs::exists(ini_path_));

  SetEmendationContext(module_, settings_.get(), true);
  LoadGBFixTables();
  EXPECT_EQ(GBFixTable()->keys.size(), builtin_gb + 1);
  AnsiString text = Bytes({0xFD, 0x9F, 0x41});
  ReplacePhrases(text, cdToSimplified);
  EXPECT_EQ(text, Bytes({0xB0, 0xA1, 0x41}));
  EXPECT_TRUE(boxes_.empty());

  // A damaged Big5 cache and a GB cache whose name is taken by a folder.
  Put(dir_ / "b5fix.ndx", "damaged");
  settings_->WriteIntegerValue("Text_Convert", "AgeUserB5fix",
                               platform::FileAge((dir_ / "user_b5fix.dat").string()));
  platform::SetFileReadOnly(Cache().string(), false);
  fs::remove(Cache());
  fs::create_directory(Cache());
  LoadB5FixTables();
  LoadGBFixTables();
  ASSERT_EQ(boxes_.size(), 2u);
  EXPECT_EQ(boxes_[0].text, "Error inititating B5fix!");
  EXPECT_EQ(boxes_[0].caption, "Warning");
  EXPECT_EQ(boxes_[0].type, MB_OK | MB_ICONWARNING);
  EXPECT_EQ(boxes_[1].text, "Cannot open \"user_gbfix.dat\".");
  EXPECT_EQ(boxes_[1].caption, "Error");
  EXPECT_EQ(boxes_[1].type, MB_OK | MB_ICONERROR);
  text = Bytes({0xA4, 0x40});
  ReplacePhrases(text, cdToTraditional);
  EXPECT_EQ(text, Bytes({0xA4, 0x41}));
  EXPECT_EQ(GBFixTable()->keys.size(), builtin_gb + 1);
  EXPECT_EQ(Get(User()), user_bytes);
}

TEST_F(EmendationLoadersTest, ACacheThatCannotBeOpenedFailsTheLoadAndTheNextOneTriesAgain) {
  EnsureTables();
  const std::size_t builtin_gb = GBFixTable()->keys.size();
  Put(User(), kUserHead + "\xFD\x9F,\xB0\xA1\r\n");
  SetEmendationContext(module_, settings_.get(), true);
  LoadGBFixTables();
  ASSERT_TRUE(fs::is_regular_file(Cache()));
  platform::SetFileFailure({{Cache().string()}, {}});
  try {
    LoadGBFixTables();
    ADD_FAILURE() << "no error";
  } catch (const EngineError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot open file " + Cache().string());
  }
  EXPECT_TRUE(GBFixTable()->keys.empty());
  EXPECT_TRUE(boxes_.empty());
  platform::SetFileFailure({});
  LoadGBFixTables();
  EXPECT_EQ(GBFixTable()->keys.size(), builtin_gb + 1);
}

// The same on the first use of the tables, in a process of its own, where nothing is loaded
// yet: the error reaches the conversion that asked, and the next one loads the tables.
TEST_F(EmendationLoadersTest, ACacheThatCannotBeOpenedLeavesTheTablesToLoadAgain) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const auto require = [](bool ok, const char* what) {
          if (ok) return;
          std::fprintf(stderr, "failed: %s\n", what);
          std::exit(1);
        };
        Put(User(), kUserHead + "\xFD\x9F,\xB0\xA1\r\n");
        SetEmendationContext(module_, settings_.get(), true);
        LoadGBFixTables();  // writes the cache and the age
        platform::SetFileFailure({{Cache().string()}, {}});
        AnsiString text = Bytes({0xFD, 0x9F});
        try {
          ReplacePhrases(text, cdToSimplified);
          require(false, "no error");
        } catch (const EngineError& e) {
          require(e.what() == "Cannot open file " + Cache().string(), e.what());
        }
        require(GBFixTable()->keys.empty(), "the set is not empty");
        platform::SetFileFailure({});
        ReplacePhrases(text, cdToSimplified);
        require(text == Bytes({0xB0, 0xA1}), "the user's pair is not loaded");
        require(boxes_.empty(), "a message box");
        std::exit(0);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace engine
