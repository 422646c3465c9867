/*
 * Keeps one clipboard for the process behind a mutex and, with a folder attached, shares it with
 * other processes through a text file. Opening records the calling thread, takes the folder's
 * flock and has Refresh reload the entries if the file's text is not the one last agreed on. Edits
 * then change memory only, and closing writes them out before the flock is let go. Text forms made
 * up on request are cached apart from the entries, so they are neither saved nor kept past a
 * change.
 */
#include "platform/win32/clipboard.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/hex_digits.h"
#include "platform/machine.h"
#include "platform/win32/code_page_strings.h"
#include "platform/win32/error_text.h"
#include "platform/win32/files.h"
#include "platform/win32/global_memory.h"

namespace {

// Parse skips lines that start with '#', so the header needs no case of its own there.
constexpr std::string_view kHeader =
    "# Kestrova clipboard: a format per line, in the order set: its number, then its bytes in\n"
    "# hex (\"-\": listed without data).\n";

struct Entry {
  UINT format = 0;
  HGLOBAL data = nullptr;  // null: listed without data
};

// `opener` alone decides whether the clipboard is open: `lock_fd` stays -1 for an opening without
// a folder. `known_file` with no value differs from every text, the empty one included, and so
// forces the next Refresh to load the file.
struct Clipboard {
  std::mutex mutex;
  std::string folder;      // empty while in memory only
  std::thread::id opener;  // no thread: closed
  HWND open_window = nullptr;
  HWND owner = nullptr;
  int lock_fd = -1;                       // the flock that the opener holds in the machine folder
  bool changed = false;                   // since it was opened
  std::vector<Entry> entries;             // as set, in order
  std::map<UINT, HGLOBAL> made_up;        // text forms made up on request, freed on a change
  std::optional<std::string> known_file;  // the file text that `entries` agree with
  bool unreadable = false;                // the file does not read as a clipboard
  platform::ClipboardFailure failure;
};

// The static is built on first use, and the language makes that happen once even when threads race
// here.
Clipboard& TheClipboard() {
  static Clipboard clipboard;
  return clipboard;
}

// The calls below run with the clipboard's lock held.

BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

bool OpenHere(const Clipboard& c) {
  return c.opener == std::this_thread::get_id();
}

bool OpenAnywhere(const Clipboard& c) {
  return c.opener != std::thread::id();
}

// The pointer holds only until `entries` next grows or is cleared.
Entry* Find(Clipboard& c, UINT format) {
  const auto it = std::find_if(c.entries.begin(), c.entries.end(),
                               [&](const Entry& e) { return e.format == format; });
  return it == c.entries.end() ? nullptr : &*it;
}

void FreeMadeUp(Clipboard& c) {
  for (const auto& entry : c.made_up) GlobalFree(entry.second);
  c.made_up.clear();
}

void FreeAll(Clipboard& c) {
  FreeMadeUp(c);
  std::vector<HGLOBAL> freed;  // one block set under two formats is freed once
  for (const Entry& e : c.entries) {
    if (!e.data || std::find(freed.begin(), freed.end(), e.data) != freed.end()) continue;
    GlobalFree(e.data);
    freed.push_back(e.data);
  }
  c.entries.clear();
}

// Ends an opening but leaves entries and owner alone. It also serves an opening that failed
// halfway, when the flock is held but no opener is recorded yet.
void Release(Clipboard& c) {
  if (c.lock_fd >= 0) {
    ::flock(c.lock_fd, LOCK_UN);
    ::close(c.lock_fd);
    c.lock_fd = -1;
  }
  c.opener = {};
  c.open_window = nullptr;
  c.changed = false;
}

// A block without bytes leaves just its number on the line, which Parse reads back as empty data;
// " -" stands for no data at all. "hi" with a NUL, set as CF_TEXT, gives "1 686900".
std::string Serialize(const Clipboard& c) {
  std::string text(kHeader);
  for (const Entry& e : c.entries) {
    text += std::to_string(e.format);
    std::string bytes;
    if (!e.data) {
      text += " -";
    } else if (platform::GlobalBlockBytes(e.data, bytes) && !bytes.empty()) {
      text += ' ';
      for (const char byte : bytes) {
        platform::AppendHexByte(text, static_cast<unsigned char>(byte));
      }
    }
    text += '\n';
  }
  return text;
}

// Each format with its bytes, or nothing for a format listed without data.
using Content = std::vector<std::pair<UINT, std::optional<std::string>>>;

// "" when the text reads as a clipboard, else where and why not.
std::string Parse(std::string_view text, Content& content) {
  for (std::size_t line_number = 1; !text.empty(); ++line_number) {
    const std::string at = "line " + std::to_string(line_number) + ": ";
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // The last line may lack its newline; then all that is left is taken off and the loop ends.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    const std::size_t space = line.find(' ');
    const std::string_view number = line.substr(0, space);
    const std::string_view hex = space == std::string_view::npos ? "" : line.substr(space + 1);
    UINT format = 0;
    for (const char digit : number) {
      // The bound is tested before the multiplication, so the number cannot wrap: the largest
      // prefix let through is 268435455, which gives at most 2684354559 and still fits 32 bits.
      if (digit < '0' || digit > '9' || format > 0xFFFFFFF)
        return at + "a line starts with a format number";
      format = format * 10 + static_cast<UINT>(digit - '0');
    }
    // Zero is refused because EnumClipboardFormats uses it for both the start and the end of the
    // list.
    if (number.empty() || format == 0) return at + "a line starts with a format number";
    if (hex == "-") {
      content.emplace_back(format, std::nullopt);
      continue;
    }
    std::string bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
      const int high = platform::HexDigitValue(hex[i]);
      // An odd count of digits leaves the last one without a partner, and -1 makes that an error:
      // "ABC" fails at its "C".
      const int low = i + 1 < hex.size() ? platform::HexDigitValue(hex[i + 1]) : -1;
      if (high < 0 || low < 0) return at + "the data are pairs of hex digits, or \"-\"";
      bytes += static_cast<char>(high << 4 | low);
    }
    content.emplace_back(format, std::move(bytes));
  }
  return "";
}

// Takes in what another process left in the file, unless this process already agrees with it.
void Refresh(Clipboard& c) {
  if (c.folder.empty()) return;
  // Reading the file may change the last error. It is put back so that a query such as
  // CountClipboardFormats does not disturb the caller's.
  const DWORD last_error = GetLastError();
  std::string text;
  if (!platform::ReadWholeFile(c.folder + "/clipboard.txt", text)) text.clear();
  SetLastError(last_error);
  // With the text unchanged the blocks stay as they are, so handles given out earlier stay valid
  // and the owner is kept.
  if (c.known_file == text) return;
  Content content;
  // A file that does not read is not taken for an empty clipboard: the clipboard stays shut.
  c.unreadable = !Parse(text, content).empty();
  FreeAll(c);
  for (auto& [format, bytes] : content) {
    // When a format stands on two lines, the first one counts. This keeps formats unique in
    // `entries`, which the walk in EnumClipboardFormats depends on.
    if (Find(c, format)) continue;
    c.entries.push_back({format, bytes ? platform::GlobalBlockFromBytes(*bytes) : nullptr});
  }
  // The content now comes from the file, so no window of this process can claim it.
  c.owner = nullptr;
  c.known_file = std::move(text);
}

UINT OtherTextForm(UINT format) {
  return format == CF_TEXT ? CF_UNICODETEXT : CF_TEXT;
}

// A format that was set, even without data, is not made up. The other text form must be there with
// a block, since MakeUp uses that entry without checking it again.
bool CanMakeUp(Clipboard& c, UINT format) {
  if (format != CF_TEXT && format != CF_UNICODETEXT) return false;
  if (platform::GetWindowsFamily() != platform::WindowsFamily::kNT || Find(c, format)) return false;
  const Entry* source = Find(c, OtherTextForm(format));
  return source && source->data;
}

std::vector<UINT> Listed(Clipboard& c) {
  std::vector<UINT> formats;
  for (const Entry& e : c.entries) formats.push_back(e.format);
  // At most one of the two is added, since each needs itself absent and the other one set.
  for (const UINT format : {CF_UNICODETEXT, CF_TEXT}) {
    if (CanMakeUp(c, format)) formats.push_back(format);
  }
  for (const UINT format : c.failure.no_data_formats) {
    // An injected format that is listed already keeps its place and is not counted twice.
    if (std::find(formats.begin(), formats.end(), format) == formats.end())
      formats.push_back(format);
  }
  return formats;
}

// Takes text already cut at its NUL and returns the UTF-16 bytes with a NUL added: "ab" becomes
// six bytes.
std::string Decoded(const std::string& ansi) {
  std::u16string wide;
  platform::CodePageToWide(CP_ACP, ansi, wide);
  wide += u'\0';
  return std::string(reinterpret_cast<const char*>(wide.data()), wide.size() * 2);
}

std::string Encoded(const std::string& unicode) {
  // Halving the size drops an odd last byte. The copy avoids reading the string's bytes through a
  // pointer to a wider type.
  std::u16string wide(unicode.size() / 2, u'\0');
  std::memcpy(wide.data(), unicode.data(), wide.size() * 2);
  // Without a NUL, find gives npos and min falls back to the whole length.
  wide.resize(std::min(wide.find(u'\0'), wide.size()));
  std::string ansi;
  platform::WideToCodePage(CP_ACP, wide, ansi);
  return ansi + '\0';
}

// Call it only after CanMakeUp has agreed. The block is cached, so asking again before a change
// gives the same handle, and the clipboard goes on owning it.
HGLOBAL MakeUp(Clipboard& c, UINT format) {
  if (const auto it = c.made_up.find(format); it != c.made_up.end()) return it->second;
  std::string source;
  platform::GlobalBlockBytes(Find(c, OtherTextForm(format))->data, source);
  std::string made;
  if (format == CF_UNICODETEXT) {
    source.resize(std::min(source.find('\0'), source.size()));
    made = Decoded(source);
  } else {
    made = Encoded(source);
  }
  HGLOBAL block = platform::GlobalBlockFromBytes(made);
  // A failed allocation is not cached, so a later request tries again.
  if (block) c.made_up[format] = block;
  return block;
}

}  // namespace

BOOL OpenClipboard(HWND new_owner) {
  Clipboard& c = TheClipboard();
  std::lock_guard lock(c.mutex);
  if (c.failure.cannot_open) return Fail(ERROR_ACCESS_DENIED);
  // A thread that has it open already skips the flock and Refresh, which would throw away its
  // unsaved edits. Only the window changes; `changed` is kept.
  if (!OpenHere(c)) {
    if (OpenAnywhere(c)) return Fail(ERROR_ACCESS_DENIED);
    if (!c.folder.empty()) {
      const std::string path = c.folder + "/clipboard.lock";
      const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
      if (fd < 0) return Fail(ERROR_ACCESS_DENIED);
      // LOCK_NB makes a lock held elsewhere fail at once instead of blocking with the mutex held.
      if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return Fail(ERROR_ACCESS_DENIED);
      }
      c.lock_fd = fd;
      // Reading comes after taking the flock, so no other opener can write between this read and
      // the write on closing.
      Refresh(c);
      if (c.unreadable) {
        Release(c);
        return Fail(ERROR_INVALID_DATA);
      }
    }
    // Recorded last, so that a failed attempt leaves the clipboard closed.
    c.opener = std::this_thread::get_id();
    c.changed = false;
  }
  c.open_window = new_owner;
  return TRUE;
}

BOOL CloseClipboard() {
  Clipboard& c = TheClipboard();
  std::lock_guard lock(c.mutex);
  if (!OpenHere(c)) return Fail(ERROR_CLIPBOARD_NOT_OPEN);
  DWORD error = ERROR_SUCCESS;
  // An opening that changed nothing leaves the file and its write time alone.
  if (c.changed && !c.folder.empty()) {
    std::string text = Serialize(c);
    if (platform::WriteFileAtomic(c.folder + "/clipboard.txt", text)) {
      c.known_file = std::move(text);
    } else {
      // The change never reached the machine: read the file afresh next time.
      error = GetLastError();
      c.known_file.reset();
    }
  }
  // Comes after the write, which must happen under the flock. The error was saved beforehand and
  // is set again once everything is released.
  Release(c);
  return error == ERROR_SUCCESS ? TRUE : Fail(error);
}

BOOL EmptyClipboard() {
  Clipboard& c = TheClipboard();
  std::lock_guard lock(c.mutex);
  if (!OpenHere(c)) return Fail(ERROR_CLIPBOARD_NOT_OPEN);
  FreeAll(c);
  // The owner is the window of the latest OpenClipboard, which may be null.
  c.owner = c.open_window;
  c.changed = true;
  return TRUE;
}

HANDLE GetClipboardData(UINT format) {
  Clipboard& c = TheClipboard();
  std::lock_guard lock(c.mutex);
  if (!OpenHere(c)) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return nullptr;
  }
  // Tested before the entries, so an injected failure also hides data that is really there.
  if (c.failure.no_data_formats.contains(format)) return nullptr;
  if (const Entry* e = Find(c, format)) return e->data;
  return CanMakeUp(c, format) ? MakeUp(c, format) : nullptr;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
  Clipboard& c = TheClipboard();
  std::lock_guard lock(c.mutex);
  if (!OpenHere(c)) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return nullptr;
  }
  if (data) {
    // Locking serves only to test the handle; the lock is undone at once. This happens before any
    // change, so a bad handle leaves the content as it was.
    if (!GlobalLock(data)) return nullptr;  // not a block: ERROR_INVALID_HANDLE
    GlobalUnlock(data);
  }
  // A made-up block handed back becomes the caller's to set.
  std::erase_if(c.made_up, [&](const auto& entry) { return entry.second == data; });
  // The other made-up forms were derived from the content that is about to change.
  FreeMadeUp(c);
  if (Entry* e = Find(c, format)) {
    // Setting the same block again must not free it.
    if (e->data && e->data != data) GlobalFree(e->data);
    e->data = data;
  } else {
    c.entries.push_back({format, data});
  }
  c.changed = true;
  // A null block makes the call return null on success too, so the caller needs the last error to
  // tell that from a failure.
  SetLastError(ERROR_SUCCESS);
  return data;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  Clipboard& c = TheClipboard();
  std::lock_guard lock(c.mutex);
  // Refresh is skipped while a thread of this process has the clipboard open, since reloading
  // would drop edits not yet written. No flock is taken: the file is replaced atomically, so a
  // reader sees a whole one.
  if (!OpenAnywhere(c)) Refresh(c);
  const std::vector<UINT> formats = Listed(c);
  return std::find(formats.begin(), formats.end(), format) != formats.end() ? TRUE : FALSE;
}

int CountClipboardFormats() {
  Clipboard& c = TheClipboard();
  std::lock_guard lock(c.mutex);
  if (!OpenAnywhere(c)) Refresh(c);
  return static_cast<int>(Listed(c).size());
}

// A format that is not listed ends the walk like the last one does: 0 with ERROR_SUCCESS.
UINT EnumClipboardFormats(UINT format) {
  Clipboard& c = TheClipboard();
  std::lock_guard lock(c.mutex);
  if (!OpenHere(c)) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return 0;
  }
  SetLastError(ERROR_SUCCESS);
  const std::vector<UINT> formats = Listed(c);
  auto next = formats.begin();
  if (format != 0) {
    next = std::find(formats.begin(), formats.end(), format);
    if (next != formats.end()) ++next;
  }
  return next == formats.end() ? 0 : *next;
}

HWND GetClipboardOwner() {
  Clipboard& c = TheClipboard();
  std::lock_guard lock(c.mutex);
  // Another process may have replaced the content since, and then Refresh clears the owner.
  if (!OpenAnywhere(c)) Refresh(c);
  return c.owner;
}

namespace platform {

void SetClipboardFailure(const ClipboardFailure& failure) {
  Clipboard& c = TheClipboard();
  std::lock_guard lock(c.mutex);
  c.failure = failure;
}

// The file is checked before anything is touched, so on failure the present clipboard stays as it
// was. What is parsed here is then dropped: resetting `known_file` makes the first Refresh load
// it.
bool AttachClipboard(const std::string& folder, std::string& error) {
  if (!folder.empty()) {
    const std::string file = folder + "/clipboard.txt";
    std::string text;
    Content content;
    if (ReadWholeFile(file, text)) {
      if (const std::string what = Parse(text, content); !what.empty()) {
        error = file + ", " + what +
                " (mend that line, or delete the file to start with an empty clipboard)";
        return false;
      }
    } else if (GetLastError() != ERROR_FILE_NOT_FOUND) {
      error = "cannot read " + file + ": " + ErrorText(GetLastError());
      return false;
    }
    // While no one has it open, no one is writing it: a temporary file is a killed process's.
    const int fd = ::open((folder + "/clipboard.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // If the lock is taken, a live process may be in the middle of a write, so its temporary file
    // is left alone.
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
      RemoveTemporaryFiles(folder, "clipboard.txt");
    // Closing the descriptor also gives up the flock.
    if (fd >= 0) ::close(fd);
  }
  Clipboard& c = TheClipboard();
  std::lock_guard lock(c.mutex);
  Release(c);
  FreeAll(c);
  c.owner = nullptr;
  c.folder = folder;
  c.known_file.reset();
  c.unreadable = false;
  return true;
}

}  // namespace platform
