/*
 * Runs the platform file calls against real files on a POSIX host and checks both the results and
 * the Windows error codes they report. Put, Names and std::filesystem set up and inspect the
 * folder without the calls under test, while Get reads back through ReadWholeFile. Failures go
 * through ErrorOf, which turns a BOOL into an error code. Failures injected with SetFileFailure
 * stay in force until it is called again, so each test that uses them sets an empty one before it
 * reads those files back.
 */
#include "platform/win32/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/testing/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// GoogleTest builds a new fixture for each test, so temp_ is made afresh and no test relies on
// files that another one left.
class FilesTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  // The stream is a temporary: it is flushed and closed at the end of the statement, so the next
  // call sees all the bytes.
  void Put(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }

  // A failed read is reported with the file's name but does not stop the test.
  std::string Get(const std::string& name) const {
    std::string bytes;
    EXPECT_TRUE(platform::ReadWholeFile(Path(name), bytes)) << name;
    return bytes;
  }

  // Directory order is unspecified, hence the sort; expected lists must be sorted too. Every entry
  // is listed, which is how a leftover temporary file is noticed.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  // Sets the last-write time to a moment given in local time.
  void SetLocalMTime(const std::string& name, int year, int month, int day, int hour, int minute,
                     int second) const {
    // tm counts years from 1900 and months from 0, so June 2021 is stored as 121 and 5.
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // Negative lets mktime work out whether daylight saving applies on that date; 0 would put
    // summer times an hour off in zones that have it.
    local.tm_isdst = -1;
    // The first entry is the access time, the second the modification time.
    const timespec times[2] = {{std::mktime(&local), 0}, {std::mktime(&local), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, Path(name).c_str(), times, 0), 0);
  }

  platform::testing::TempFolder temp_{"kestrova-files"};
  // Must stay below temp_: members are initialised in order of declaration, and this one reads
  // temp_.
  fs::path dir_ = temp_.dir();
};

// Wrap the call itself, so that no other call can replace the last error in between. It is read
// only after a failure, since a success need not reset it.
DWORD ErrorOf(BOOL result) {
  return result ? ERROR_SUCCESS : GetLastError();
}

TEST_F(FilesTest, WholeFilesRoundTripAnyBytesAndNames) {
  // The length is given because the text starts with a NUL; without it the string would be empty.
  const std::string binary("\0\r\n\xFF\xA4\x40 end", 10);
  for (const std::string& name : {std::string("plain.bin"), std::string("\xE8\xA8\xAD.ini")}) {
    ASSERT_TRUE(platform::WriteFileAtomic(Path(name), binary));
    EXPECT_EQ(Get(name), binary);
    // Writing nothing over ten bytes shows that no tail of the longer contents survives.
    ASSERT_TRUE(platform::WriteFileAtomic(Path(name), ""));
    EXPECT_EQ(Get(name), "");
  }
  // The name reaches the system as the same UTF-8 bytes.
  EXPECT_TRUE(fs::is_regular_file(dir_ / "\xE8\xA8\xAD.ini"));
}

TEST_F(FilesTest, ReadFailuresSayWhy) {
  Put("file", "x");
  fs::create_directory(dir_ / "folder");
  // "file/below" goes through a regular file, so the path is at fault and not the last name. The
  // last case holds a NUL: cut there as a C string it would name "file", which exists, so it has
  // to be refused rather than read.
  struct Case {
    std::string path;
    DWORD error;
  } cases[] = {
      {Path("missing"), ERROR_FILE_NOT_FOUND},
      {Path("file/below"), ERROR_PATH_NOT_FOUND},
      {Path("folder"), ERROR_ACCESS_DENIED},
      {Path("file") + std::string(1, '\0') + "x", ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    // Starts filled, to show that a failed read empties the output instead of leaving earlier
    // bytes in it.
    std::string contents = "stale";
    EXPECT_EQ(ErrorOf(platform::ReadWholeFile(c.path, contents)), c.error) << c.path;
    EXPECT_EQ(contents, "");
  }
}

TEST_F(FilesTest, AtomicWriteReplacesWholeAndLeavesNoTemporaryFile) {
  ASSERT_TRUE(platform::WriteFileAtomic(Path("a.ini"), "new file"));
  // A new file is expected to have mode 0644.
  EXPECT_EQ(fs::status(dir_ / "a.ini").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                fs::perms::others_read);
  // Narrowed to 0600, which differs from the mode of a new file, so the check below shows that a
  // replacement takes over the old file's mode.
  fs::permissions(dir_ / "a.ini", fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(platform::WriteFileAtomic(Path("a.ini"), "second"));
  EXPECT_EQ(Get("a.ini"), "second");
  EXPECT_EQ(fs::status(dir_ / "a.ini").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(Names(), std::vector<std::string>{"a.ini"});
}

TEST_F(FilesTest, FailedWriteKeepsTheOldFileWhole) {
  Put("kept", "old contents");
  ASSERT_TRUE(platform::SetFileReadOnly(Path("kept"), true));
  Put("plain", "p");
  fs::create_directory(dir_ / "taken");
  // Path only builds strings, so the table can name the link and the pipe before they are made
  // below.
  struct Case {
    std::string path;
    DWORD error;
  } cases[] = {
      {Path("kept"), ERROR_ACCESS_DENIED},      // read-only, even for root
      {Path("taken"), ERROR_ACCESS_DENIED},     // the name is a folder
      {Path("plain/x"), ERROR_PATH_NOT_FOUND},  // a file used as a folder
      {Path("none/x"), ERROR_PATH_NOT_FOUND},   // a missing folder
      {"", ERROR_INVALID_PARAMETER},
      // The file cannot be made: never a code that says its bytes were not written.
      {Path("loop/x"), ERROR_CANNOT_MAKE},
      {Path("loop"), ERROR_CANNOT_MAKE},
      // Only a regular file is replaced; a pipe stays a pipe.
      {Path("pipe"), ERROR_ACCESS_DENIED},
  };
  // The link points to itself, so resolving it can never end, whether it is used as a folder or as
  // the target.
  fs::create_symlink("loop", dir_ / "loop");
  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0644), 0);
  for (const Case& c : cases)
    EXPECT_EQ(ErrorOf(platform::WriteFileAtomic(c.path, "new")), c.error) << c.path;
  EXPECT_EQ(Get("kept"), "old contents");
  // The link is listed as an entry of its own and not followed, so it too must have survived the
  // attempts.
  EXPECT_EQ(Names(), (std::vector<std::string>{"kept", "loop", "pipe", "plain", "taken"}));
  EXPECT_TRUE(fs::is_empty(dir_ / "taken"));
  EXPECT_TRUE(fs::is_fifo(dir_ / "pipe"));
}

TEST_F(FilesTest, AWriterInPartsPutsTheFileInPlaceOnlyWhenCommitted) {
  Put("f", "old");
  {
    platform::AtomicFileWriter writer;
    ASSERT_TRUE(writer.Open(Path("f")));
    ASSERT_TRUE(writer.Write("new "));
    ASSERT_TRUE(writer.Write("contents"));
    // Written parts stay out of the target's sight until Commit; a reader still gets the old
    // contents whole.
    EXPECT_EQ(Get("f"), "old");
    ASSERT_TRUE(writer.Commit());
  }
  EXPECT_EQ(Get("f"), "new contents");
  {
    // Given up before Commit: the old file, and no temporary file.
    platform::AtomicFileWriter writer;
    // The inner scope matters: leaving it destroys the writer without a Commit, and that must
    // discard the part written.
    ASSERT_TRUE(writer.Open(Path("f")));
    ASSERT_TRUE(writer.Write("lost"));
  }
  EXPECT_EQ(Get("f"), "new contents");
  EXPECT_EQ(Names(), (std::vector<std::string>{"f"}));
  // After a failure every call reports it.
  platform::SetFileFailure({{}, {Path("f")}});
  platform::AtomicFileWriter writer;
  ASSERT_TRUE(writer.Open(Path("f")));
  // Open succeeds even for a file set to fail; the error first shows when bytes are written.
  EXPECT_EQ(ErrorOf(writer.Write("x")), ERROR_DISK_FULL);
  EXPECT_EQ(ErrorOf(writer.Write("y")), ERROR_DISK_FULL);
  EXPECT_EQ(ErrorOf(writer.Commit()), ERROR_DISK_FULL);
  platform::SetFileFailure({});
  EXPECT_EQ(Get("f"), "new contents");
  // The writer is still alive here, so the temporary file must have gone with the failure and not
  // only with the destructor.
  EXPECT_EQ(Names(), (std::vector<std::string>{"f"}));
}

TEST_F(FilesTest, AMappedFileHoldsItsBytesWhileItLives) {
  // Six bytes with a NUL inside, so a mapping treated as a C string would come out as "a".
  const std::string binary("a\0\xFF\r\nb", 6);
  Put("f", binary);
  Put("empty", "");
  fs::create_directory(dir_ / "d");
  platform::MappedFile file;
  ASSERT_TRUE(file.Open(Path("f")));
  EXPECT_EQ(file.bytes(), binary);
  // Replaced meanwhile, as when a file is converted into itself.
  ASSERT_TRUE(platform::WriteFileAtomic(Path("f"), "other"));
  // The write puts a new file under the name, while the mapping keeps the old file's bytes.
  EXPECT_EQ(file.bytes(), binary);
  // The same object is opened again without a close; the new file takes the place of the earlier
  // mapping.
  ASSERT_TRUE(file.Open(Path("empty")));
  EXPECT_EQ(file.bytes(), "");
  EXPECT_EQ(ErrorOf(file.Open(Path("missing"))), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(ErrorOf(file.Open(Path("d"))), ERROR_ACCESS_DENIED);
  // The first list holds files whose reads fail, and it applies to mapping as well.
  platform::SetFileFailure({{Path("f")}, {}});
  EXPECT_EQ(ErrorOf(file.Open(Path("f"))), ERROR_ACCESS_DENIED);
  platform::SetFileFailure({});
  EXPECT_EQ(file.bytes(), "");
}

TEST_F(FilesTest, InjectedFailuresHitOnlyTheirFiles) {
  Put("locked", "locked contents");
  Put("full", "old contents");
  Put("other", "x");
  // First list: reads fail with access denied. Second list: writes fail with disk full, both for a
  // file that exists and for one yet to be made.
  platform::SetFileFailure({{Path("locked")}, {Path("full"), Path("new")}});
  std::string contents = "junk";
  EXPECT_EQ(ErrorOf(platform::ReadWholeFile(Path("locked"), contents)), ERROR_ACCESS_DENIED);
  EXPECT_EQ(contents, "");
  // Only reading is made to fail; the file can still be found.
  EXPECT_TRUE(platform::FileExists(Path("locked")));
  EXPECT_EQ(ErrorOf(platform::WriteFileAtomic(Path("full"), "new contents")), ERROR_DISK_FULL);
  EXPECT_EQ(ErrorOf(platform::WriteFileAtomic(Path("new"), "new contents")), ERROR_DISK_FULL);
  EXPECT_TRUE(platform::WriteFileAtomic(Path("other"), "y"));
  EXPECT_EQ(Get("other"), "y");
  // The old file whole, no new one and no temporary file left behind.
  EXPECT_EQ(Names(), (std::vector<std::string>{"full", "locked", "other"}));
  // Needed before the reads below, as "locked" would otherwise still fail.
  platform::SetFileFailure({});
  EXPECT_EQ(Get("locked"), "locked contents");
  EXPECT_EQ(Get("full"), "old contents");
}

TEST_F(FilesTest, ReadOnlyMeansNoWriteBits) {
  Put("f", "x");
  // Starts as true, so the check for false proves that the call stored its answer.
  bool read_only = true;
  ASSERT_TRUE(platform::IsFileReadOnly(Path("f"), read_only));
  EXPECT_FALSE(read_only);
  ASSERT_TRUE(platform::SetFileReadOnly(Path("f"), true));
  EXPECT_EQ(fs::status(dir_ / "f").permissions() &
                (fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write),
            fs::perms::none);
  ASSERT_TRUE(platform::IsFileReadOnly(Path("f"), read_only));
  EXPECT_TRUE(read_only);
  // POSIX decides deletion by the folder's permissions and would allow this; the Windows rule,
  // where a read-only file cannot be deleted, is kept instead.
  EXPECT_EQ(ErrorOf(platform::DeleteFile(Path("f"))), ERROR_ACCESS_DENIED);
  ASSERT_TRUE(platform::SetFileReadOnly(Path("f"), false));
  ASSERT_TRUE(platform::IsFileReadOnly(Path("f"), read_only));
  EXPECT_FALSE(read_only);
  EXPECT_TRUE(platform::WriteFileAtomic(Path("f"), "y"));
  EXPECT_EQ(ErrorOf(platform::SetFileReadOnly(Path("missing"), true)), ERROR_FILE_NOT_FOUND);
}

TEST_F(FilesTest, ExistsAndDelete) {
  Put("f", "x");
  fs::create_directory(dir_ / "d");
  EXPECT_TRUE(platform::FileExists(Path("f")));
  // A folder does not count as a file, nor a file as a folder.
  EXPECT_FALSE(platform::FileExists(Path("d")));
  EXPECT_FALSE(platform::FileExists(Path("missing")));
  EXPECT_TRUE(platform::DirectoryExists(Path("d")));
  EXPECT_FALSE(platform::DirectoryExists(Path("f")));
  EXPECT_EQ(ErrorOf(platform::DeleteFile(Path("d"))), ERROR_ACCESS_DENIED);
  EXPECT_EQ(ErrorOf(platform::DeleteFile(Path("missing"))), ERROR_FILE_NOT_FOUND);
  EXPECT_TRUE(platform::DeleteFile(Path("f")));
  EXPECT_FALSE(fs::exists(dir_ / "f"));
}

TEST_F(FilesTest, FileAgeIsTheLocalTimeInDosForm) {
  Put("f", "x");
  // The date fills the high 16 bits: years since 1980 from bit 9, month from bit 5, then the day.
  // The time fills the low 16: hour from bit 11, minute from bit 5, then seconds halved. So 2021
  // gives 41, and seconds 26 and 27 both give 13.
  struct Case {
    int year, month, day, hour, minute, second;
    std::uint32_t date, time;
  } cases[] = {
      {2021, 6, 15, 13, 45, 27, 41u << 9 | 6 << 5 | 15, 13u << 11 | 45 << 5 | 13},
      {2021, 6, 15, 13, 45, 26, 41u << 9 | 6 << 5 | 15, 13u << 11 | 45 << 5 | 13},
      {1980, 1, 1, 0, 0, 1, 0u << 9 | 1 << 5 | 1, 0},
      {2099, 12, 31, 23, 59, 59, 119u << 9 | 12 << 5 | 31, 23u << 11 | 59 << 5 | 29},
      // Before the DOS range: its first moment.
      {1975, 3, 1, 10, 0, 0, 0u << 9 | 1 << 5 | 1, 0},
  };
  for (const Case& c : cases) {
    SetLocalMTime("f", c.year, c.month, c.day, c.hour, c.minute, c.second);
    // Compared unsigned because years from 2044 on (64 or more after 1980) set the top bit, which
    // makes the signed age negative.
    EXPECT_EQ(static_cast<std::uint32_t>(platform::FileAge(Path("f"))), c.date << 16 | c.time)
        << c.year << "-" << c.month << "-" << c.day << " " << c.hour << ":" << c.minute;
  }
  fs::create_directory(dir_ / "d");
  // No real date packs to -1: all bits set would mean month 15.
  EXPECT_EQ(platform::FileAge(Path("missing")), -1);
  EXPECT_EQ(platform::FileAge(Path("d")), -1);
}

TEST_F(FilesTest, FileWriteTimeIsFinerThanTheAge) {
  Put("f", "x");
  const timespec times[2] = {{1700000000, 123456789}, {1700000000, 123456789}};
  ASSERT_EQ(::utimensat(AT_FDCWD, Path("f").c_str(), times, 0), 0);
  std::int64_t ns = 0;
  ASSERT_TRUE(platform::FileWriteTime(Path("f"), ns));
  // Seconds times 1,000,000,000 plus the nanoseconds.
  EXPECT_EQ(ns, 1700000000123456789);
  EXPECT_EQ(ErrorOf(platform::FileWriteTime(Path("missing"), ns)), ERROR_FILE_NOT_FOUND);

  // Set back, on a read-only file too, and before 1970.
  ASSERT_TRUE(platform::SetFileReadOnly(Path("f"), true));
  // The first value ends in a single nanosecond, which coarser units or a double would lose. The
  // second is 1.5 s before 1970: as a timespec it must be -2 s plus 500,000,000 ns, since the
  // nanoseconds may not be negative, so plain truncating division would not do.
  for (const std::int64_t when : {std::int64_t{4102444800000000001}, std::int64_t{-1500000000}}) {
    ASSERT_TRUE(platform::SetFileWriteTime(Path("f"), when));
    ASSERT_TRUE(platform::FileWriteTime(Path("f"), ns));
    EXPECT_EQ(ns, when);
  }
  EXPECT_EQ(ErrorOf(platform::SetFileWriteTime(Path("missing"), 0)), ERROR_FILE_NOT_FOUND);
}

}  // namespace
