/*
 * Exercises the clipboard through its public calls, together with the global memory blocks that it
 * holds. The helpers Put, Get and Formats each open and close the clipboard themselves, so a test
 * must not call them while it has it open: their close would end the test's own opening. Tests
 * about sharing attach a folder and play the other process by attaching again, by locking the lock
 * file or by writing clipboard.txt directly.
 */
#include "platform/win32/clipboard.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <future>
#include <limits>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/machine.h"
#include "platform/testing/temp_folder.h"
#include "platform/win32/files.h"
#include "platform/win32/global_memory.h"

namespace {

namespace fs = std::filesystem;

// The clipboard only stores this handle and gives it back, so no window has to exist behind it.
const HWND kWindow = reinterpret_cast<HWND>(0x100);

// The caller owns the block until SetClipboardData accepts it.
HGLOBAL Block(std::string_view bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, bytes.size());
  if (!bytes.empty()) std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
  GlobalUnlock(block);
  return block;
}

// Adds no NUL of its own; a test that wants one includes it by giving the literal's length.
std::string Utf16(std::u16string_view text) {
  return std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2);
}

// Empties the clipboard and sets the formats, as an application copying does.
void Put(const std::vector<std::pair<UINT, std::string>>& formats) {
  // A failed ASSERT leaves only this helper, and the calling test goes on.
  ASSERT_TRUE(OpenClipboard(kWindow));
  ASSERT_TRUE(EmptyClipboard());
  for (const auto& [format, bytes] : formats) SetClipboardData(format, Block(bytes));
  ASSERT_TRUE(CloseClipboard());
}

std::string Get(UINT format) {
  if (!OpenClipboard(nullptr)) return "<cannot open>";
  std::string bytes = "<none>";
  if (HANDLE block = GetClipboardData(format)) {
    // The bytes are copied while the clipboard is open, because the block stays the clipboard's
    // and may be freed at a later change. GlobalSize gives the length, so embedded NULs survive.
    bytes.assign(static_cast<const char*>(GlobalLock(block)), GlobalSize(block));
    GlobalUnlock(block);
  }
  CloseClipboard();
  return bytes;
}

std::vector<UINT> Formats() {
  std::vector<UINT> formats;
  if (!OpenClipboard(nullptr)) return formats;
  for (UINT format = EnumClipboardFormats(0); format; format = EnumClipboardFormats(format))
    formats.push_back(format);
  // The walk ends on 0 for a failure as well; the last error shows that it reached the end.
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  CloseClipboard();
  return formats;
}

TEST(GlobalMemoryTest, BlocksCountTheirLocksAndFreeOnce) {
  HGLOBAL moveable = GlobalAlloc(GMEM_MOVEABLE, 5);
  ASSERT_NE(moveable, nullptr);
  EXPECT_EQ(GlobalSize(moveable), 5u);
  auto* bytes = static_cast<unsigned char*>(GlobalLock(moveable));
  ASSERT_NE(bytes, nullptr);
  EXPECT_NE(static_cast<void*>(bytes), moveable);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), 5), std::string(5, '\0'));
  // Two locks are held from here. The first unlock returns TRUE because one remains, the second
  // FALSE with ERROR_SUCCESS as the count reaches zero, and the third FALSE with ERROR_NOT_LOCKED.
  EXPECT_EQ(GlobalLock(moveable), bytes);
  EXPECT_TRUE(GlobalUnlock(moveable));
  EXPECT_FALSE(GlobalUnlock(moveable));
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  EXPECT_FALSE(GlobalUnlock(moveable));
  EXPECT_EQ(GetLastError(), ERROR_NOT_LOCKED);
  EXPECT_EQ(GlobalFree(moveable), nullptr);

  // Once freed, the handle is refused rather than followed.
  EXPECT_EQ(GlobalFree(moveable), moveable);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_EQ(GlobalLock(moveable), nullptr);
  EXPECT_EQ(GlobalSize(moveable), 0u);

  // A fixed block is its own address; an empty block is still a block.
  HGLOBAL fixed = GlobalAlloc(GPTR, 3);
  EXPECT_EQ(GlobalLock(fixed), fixed);
  HGLOBAL empty = GlobalAlloc(GHND, 0);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(GlobalSize(empty), 0u);
  EXPECT_NE(GlobalLock(empty), nullptr);
  EXPECT_EQ(GlobalFree(fixed), nullptr);
  EXPECT_EQ(GlobalFree(empty), nullptr);

  // Both sizes must be refused and not wrapped: 1 << 32 cut to 32 bits would be 0, which is a
  // valid size for a block.
  for (const SIZE_T huge : {std::numeric_limits<SIZE_T>::max(), SIZE_T{1} << 32}) {
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, huge), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
  }
}

// The clipboard is one object for the whole process, so the machine is reset on both sides of each
// test to keep content, folder and injected failures from reaching the next.
class ClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::ResetMachine(); }
  void TearDown() override { platform::ResetMachine(); }

  // Another process of the machine, as far as the clipboard can tell.
  void Attach() {
    // The reset drops what is in memory, so whatever a test sees after attaching was read from the
    // folder.
    platform::ResetMachine();
    std::string error;
    ASSERT_TRUE(platform::OpenMachineFolder(dir_.string(), error)) << error;
  }

  // Reads the disk directly, past the clipboard, to show what was really written.
  std::string File() const {
    std::string text;
    platform::ReadWholeFile((dir_ / "clipboard.txt").string(), text);
    return text;
  }

  // Must stay declared before `dir_`, whose initializer uses it.
  platform::testing::TempFolder temp_{"kestrova-clipboard"};
  fs::path dir_ = temp_.dir() / "machine";
};

TEST_F(ClipboardTest, HoldsEveryFormatAsBytesInTheOrderSet) {
  // The length is given because the bytes contain a NUL, where a plain literal would end.
  const std::string picture("BM\0\xFF", 4);
  Put({{CF_BITMAP, picture}, {49161, std::string("\0\x01", 2)}, {CF_UNICODETEXT, Utf16(u"x")}});
  // CF_TEXT was never set: it is made up from CF_UNICODETEXT and therefore comes last.
  EXPECT_EQ(Formats(), (std::vector<UINT>{CF_BITMAP, 49161, CF_UNICODETEXT, CF_TEXT}));
  EXPECT_EQ(CountClipboardFormats(), 4);
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
  EXPECT_FALSE(IsClipboardFormatAvailable(99));
  EXPECT_EQ(Get(CF_BITMAP), picture);
  EXPECT_EQ(Get(49161), std::string("\0\x01", 2));
  EXPECT_EQ(Get(99), "<none>");

  // A null block lists the format without data.
  ASSERT_TRUE(OpenClipboard(kWindow));
  // Plants an error first, so that ERROR_SUCCESS below can only come from SetClipboardData itself.
  SetLastError(ERROR_INVALID_PARAMETER);
  EXPECT_EQ(SetClipboardData(77, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  EXPECT_TRUE(IsClipboardFormatAvailable(77));
  EXPECT_EQ(GetClipboardData(77), nullptr);
  ASSERT_TRUE(CloseClipboard());
  // 77 was added to the content without emptying it, and the made-up CF_TEXT still comes after it.
  EXPECT_EQ(Formats(), (std::vector<UINT>{CF_BITMAP, 49161, CF_UNICODETEXT, 77, CF_TEXT}));
}

TEST_F(ClipboardTest, TheNtFamilyMakesUpTheMissingTextForm) {
  using platform::WindowsFamily;
  // Each row sets `bytes` as `format`, then asks for `asked` and expects `made`. The same two
  // characters are D6 D0 CE C4 under 936 and A4 A4 A4 E5 under 950. U+0E01 has no bytes in 950 and
  // turns into "?". An empty CF_UNICODETEXT block still gives one NUL.
  const struct {
    WindowsFamily family;
    UINT code_page;
    UINT format;
    std::string bytes;
    UINT asked;
    std::string made;  // "<none>": not listed
  } cases[] = {
      {WindowsFamily::kNT, 936, CF_TEXT, std::string("\xD6\xD0\xCE\xC4\0", 5), CF_UNICODETEXT,
       Utf16(std::u16string(u"\u4E2D\u6587\0", 3))},
      {WindowsFamily::kNT, 950, CF_TEXT, std::string("\xA4\xA4\xA4\xE5\0", 5), CF_UNICODETEXT,
       Utf16(std::u16string(u"\u4E2D\u6587\0", 3))},
      // The text ends at its first NUL, or with the block.
      {WindowsFamily::kNT, 936, CF_TEXT, "\xD6\xD0", CF_UNICODETEXT,
       Utf16(std::u16string(u"\u4E2D\0", 2))},
      {WindowsFamily::kNT, 936, CF_TEXT, std::string("ab\0cd", 5), CF_UNICODETEXT,
       Utf16(std::u16string(u"ab\0", 3))},
      {WindowsFamily::kNT, 936, CF_UNICODETEXT, Utf16(std::u16string(u"\u4E2D\u6587\0", 3)),
       CF_TEXT, std::string("\xD6\xD0\xCE\xC4\0", 5)},
      {WindowsFamily::kNT, 950, CF_UNICODETEXT, Utf16(std::u16string(u"\u4E2D\u0E01x\0", 4)),
       CF_TEXT, std::string("\xA4\xA4?x\0", 5)},
      {WindowsFamily::kNT, 936, CF_UNICODETEXT, "", CF_TEXT, std::string("\0", 1)},
      {WindowsFamily::k95, 936, CF_TEXT, std::string("ab\0", 3), CF_UNICODETEXT, "<none>"},
      {WindowsFamily::k95, 936, CF_UNICODETEXT, Utf16(std::u16string(u"ab\0", 3)), CF_TEXT,
       "<none>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.code_page) + " " + c.bytes);
    platform::SetWindowsFamily(c.family);
    platform::SetSystemCodePage(c.code_page);
    Put({{c.format, c.bytes}});
    const bool listed = c.made != "<none>";
    EXPECT_EQ(Get(c.asked), c.made);
    // Read after the other form, to show that making that one up leaves the original bytes alone.
    EXPECT_EQ(Get(c.format), c.bytes);
    EXPECT_EQ(IsClipboardFormatAvailable(c.asked), listed);
    EXPECT_EQ(CountClipboardFormats(), listed ? 2 : 1);
  }

  // Both forms set: each is what was set.
  platform::SetWindowsFamily(WindowsFamily::kNT);
  // The two texts differ on purpose: a form made up from the other would show.
  Put({{CF_UNICODETEXT, Utf16(u"u")}, {CF_TEXT, "a"}});
  EXPECT_EQ(Get(CF_TEXT), "a");
  EXPECT_EQ(Formats(), (std::vector<UINT>{CF_UNICODETEXT, CF_TEXT}));

  // A made-up form is made once, and goes with the next change.
  Put({{CF_TEXT, "a"}});
  // Both requests fall within one opening, with no change between them, so the handles can be
  // compared.
  ASSERT_TRUE(OpenClipboard(kWindow));
  HANDLE made = GetClipboardData(CF_UNICODETEXT);
  EXPECT_EQ(GetClipboardData(CF_UNICODETEXT), made);
  EmptyClipboard();
  // A size of 0 shows that the handle was freed along with the content it was made from.
  EXPECT_EQ(GlobalSize(made), 0u);
  CloseClipboard();
}

TEST_F(ClipboardTest, OneThreadAtATimeHasItOpen) {
  // Nothing but the two queries works on a closed clipboard.
  EXPECT_FALSE(EmptyClipboard());
  EXPECT_EQ(GetLastError(), ERROR_CLIPBOARD_NOT_OPEN);
  HGLOBAL block = Block("x");
  EXPECT_EQ(SetClipboardData(CF_TEXT, block), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_CLIPBOARD_NOT_OPEN);
  EXPECT_EQ(GlobalFree(block), nullptr);  // still the caller's
  EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_CLIPBOARD_NOT_OPEN);
  EXPECT_EQ(EnumClipboardFormats(0), 0u);
  EXPECT_EQ(GetLastError(), ERROR_CLIPBOARD_NOT_OPEN);
  EXPECT_FALSE(CloseClipboard());
  EXPECT_EQ(GetLastError(), ERROR_CLIPBOARD_NOT_OPEN);

  ASSERT_TRUE(OpenClipboard(kWindow));
  EXPECT_TRUE(OpenClipboard(kWindow));  // again, by the same thread
  ASSERT_TRUE(EmptyClipboard());
  SetClipboardData(CF_TEXT, Block("mine"));
  // The thread is joined at once, so it runs entirely while this one has the clipboard open. Only
  // the query succeeds there.
  std::thread([] {
    EXPECT_FALSE(OpenClipboard(nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
    EXPECT_FALSE(CloseClipboard());
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  }).join();
  EXPECT_EQ(GetClipboardOwner(), kWindow);
  // One close is enough for the two opens above, and so the next one fails.
  ASSERT_TRUE(CloseClipboard());
  EXPECT_FALSE(CloseClipboard());

  // Now the other way round.
  std::promise<void> opened;
  // `opened` tells this thread that the other has the clipboard; `done` keeps it open there until
  // the attempt below has failed. Without the pair the outcome would depend on timing.
  std::promise<void> done;
  std::thread other([&] {
    EXPECT_TRUE(OpenClipboard(nullptr));
    opened.set_value();
    done.get_future().wait();
    EXPECT_TRUE(CloseClipboard());
  });
  opened.get_future().wait();
  EXPECT_FALSE(OpenClipboard(kWindow));
  done.set_value();
  other.join();
  EXPECT_TRUE(OpenClipboard(kWindow));
  EXPECT_TRUE(CloseClipboard());
  // The openings in between changed nothing, so the text set earlier is still there.
  EXPECT_EQ(Get(CF_TEXT), "mine");
}

TEST_F(ClipboardTest, OneOpenerAcrossTheProcessesOfAMachine) {
  Attach();
  // Another process holds the lock file.
  const int fd = ::open((dir_ / "clipboard.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // An flock belongs to the open file description, so this second descriptor conflicts with the
  // clipboard's own even within one process.
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  EXPECT_FALSE(OpenClipboard(kWindow));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  ASSERT_EQ(::flock(fd, LOCK_UN), 0);

  ASSERT_TRUE(OpenClipboard(kWindow));
  // The roles are now swapped: the clipboard holds the lock, and `fd`, still open, cannot get it.
  EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), -1);
  EXPECT_EQ(errno, EWOULDBLOCK);
  ASSERT_TRUE(CloseClipboard());
  EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  ::close(fd);
}

TEST_F(ClipboardTest, ProcessesOfAMachineShareOneClipboard) {
  Attach();
  Put({{CF_TEXT, std::string("hi\0", 3)}, {CF_BITMAP, std::string("\0\xFF", 2)}, {49200, ""}});
  // Opened again without emptying, so 77 joins the three formats already there.
  ASSERT_TRUE(OpenClipboard(kWindow));
  SetClipboardData(77, nullptr);
  ASSERT_TRUE(CloseClipboard());
  // The leading newline is the end of the header. 49200 has an empty block and stands alone on its
  // line, while 77 has no block and gets "-".
  EXPECT_NE(File().find("\n1 686900\n2 00FF\n49200\n77 -\n"), std::string::npos) << File();

  Attach();
  // CF_UNICODETEXT is not in the file; it is made up again from the CF_TEXT that was read.
  EXPECT_EQ(Formats(), (std::vector<UINT>{CF_TEXT, CF_BITMAP, 49200, 77, CF_UNICODETEXT}));
  EXPECT_EQ(Get(CF_TEXT), std::string("hi\0", 3));
  EXPECT_EQ(Get(CF_BITMAP), std::string("\0\xFF", 2));
  EXPECT_EQ(Get(49200), "");
  EXPECT_EQ(Get(77), "<none>");
  EXPECT_EQ(GetClipboardOwner(), nullptr);

  // What another process leaves is seen at the next look.
  ASSERT_TRUE(platform::WriteFileAtomic((dir_ / "clipboard.txt").string(), "13 41004200\n"));
  // Format 13 is CF_UNICODETEXT, and 41 00 42 00 is "AB" in little-endian UTF-16, so CF_TEXT is
  // available only as a made-up form.
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));
  EXPECT_EQ(Get(CF_TEXT), std::string("AB\0", 3));

  // A change reaches the file when the clipboard is closed, and only a change does.
  const std::string before = File();
  ASSERT_TRUE(OpenClipboard(kWindow));
  ASSERT_TRUE(EmptyClipboard());
  SetClipboardData(CF_TEXT, Block("new"));
  // The edits are still in memory only, as the clipboard has not been closed.
  EXPECT_EQ(File(), before);
  ASSERT_TRUE(CloseClipboard());
  EXPECT_NE(File().find("\n1 6E6577\n"), std::string::npos);
  std::int64_t written = 0;
  std::int64_t later = 0;
  ASSERT_TRUE(platform::FileWriteTime((dir_ / "clipboard.txt").string(), written));
  // Get opens and closes without a change, so the two write times around it must be equal.
  EXPECT_EQ(Get(CF_TEXT), "new");
  ASSERT_TRUE(platform::FileWriteTime((dir_ / "clipboard.txt").string(), later));
  EXPECT_EQ(later, written);

  // A file that is not a clipboard is an empty one.
  ASSERT_TRUE(platform::WriteFileAtomic((dir_ / "clipboard.txt").string(), "1 ABC\n"));
  EXPECT_EQ(CountClipboardFormats(), 0);

  // Without a folder the clipboard is the process's own.
  platform::ResetMachine();
  EXPECT_EQ(CountClipboardFormats(), 0);
  Put({{CF_TEXT, "memory"}});
  // Once detached, a new copy must leave the former folder's file as it was.
  EXPECT_EQ(File(), "1 ABC\n");
}

TEST_F(ClipboardTest, FailuresCanBeInjected) {
  Put({{CF_UNICODETEXT, Utf16(std::u16string(u"\u4E2D\0", 2))}});
  platform::SetClipboardFailure({true, {}});
  EXPECT_FALSE(OpenClipboard(kWindow));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);

  // Replaces the whole earlier setting, so opening works again.
  platform::SetClipboardFailure({false, {CF_UNICODETEXT, 99}});
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
  EXPECT_TRUE(IsClipboardFormatAvailable(99));
  // CF_UNICODETEXT is both set and injected yet listed once, in its usual place; 99 exists only by
  // injection and comes last.
  EXPECT_EQ(Formats(), (std::vector<UINT>{CF_UNICODETEXT, CF_TEXT, 99}));
  EXPECT_EQ(Get(CF_UNICODETEXT), "<none>");
  EXPECT_EQ(Get(99), "<none>");
  // The failure hides CF_UNICODETEXT from callers only. MakeUp reads the stored block itself, so
  // U+4E2D still becomes D6 D0.
  EXPECT_EQ(Get(CF_TEXT), std::string("\xD6\xD0\0", 3));

  platform::ResetMachine();
  EXPECT_FALSE(IsClipboardFormatAvailable(99));
  EXPECT_EQ(Get(CF_UNICODETEXT), "<none>");
  EXPECT_TRUE(OpenClipboard(kWindow));
  EXPECT_TRUE(CloseClipboard());
}

TEST_F(ClipboardTest, TakesOverTheBlocksItIsGiven) {
  HGLOBAL first = Block("one");
  HGLOBAL second = Block("two");
  ASSERT_TRUE(OpenClipboard(kWindow));
  ASSERT_TRUE(EmptyClipboard());
  EXPECT_EQ(SetClipboardData(CF_TEXT, first), first);
  // Setting the format again replaces the first block, which the clipboard then frees.
  EXPECT_EQ(SetClipboardData(CF_TEXT, second), second);
  EXPECT_EQ(GlobalSize(first), 0u);  // freed by the clipboard
  EXPECT_EQ(GetClipboardData(CF_TEXT), second);
  ASSERT_TRUE(EmptyClipboard());
  EXPECT_EQ(GlobalSize(second), 0u);
  // No block was allocated at this address, so the call must refuse it and leave the emptied
  // clipboard without a CF_TEXT entry.
  EXPECT_EQ(SetClipboardData(CF_TEXT, reinterpret_cast<HANDLE>(0x10)), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
  ASSERT_TRUE(CloseClipboard());
}

}  // namespace
