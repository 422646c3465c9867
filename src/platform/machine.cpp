/*
 * Holds the process-wide settings of the simulated machine and keeps them in step with a file in
 * the machine folder, if one is open. Readers take single values from atomics or under small
 * locks. Changes go through a Settings copy: read what the file says now, edit the copy, publish
 * it with Apply, write it with Save. This runs under change_mutex for the threads of this process
 * and under a FileLock for other processes. The kFields table ties each key of the file to its
 * parser and printer, and the public key=value functions use the same table.
 */
#include "platform/machine.h"

#include <atomic>
#include <charconv>
#include <filesystem>
#include <mutex>
#include <set>
#include <string_view>

#include "platform/file_lock.h"
#include "platform/win32/clipboard.h"
#include "platform/win32/code_pages.h"
#include "platform/win32/error_text.h"
#include "platform/win32/files.h"
#include "platform/win32/registry.h"

namespace platform {
namespace {

constexpr UINT kDefaultSystemCodePage = 936;

std::atomic<UINT> system_code_page{kDefaultSystemCodePage};

// Every code page counts as installed unless listed here. Conversions ask on every call, so
// the common case (nothing removed) is one atomic load and no lock.
std::mutex uninstalled_mutex;
// Guarded by uninstalled_mutex.
std::set<UINT> uninstalled;
// Tells whether the set above has entries. It is written under the same mutex, so the two change
// together.
std::atomic<bool> any_uninstalled{false};

std::atomic<WindowsFamily> windows_family{WindowsFamily::kNT};
std::atomic<bool> hklm_read_only{false};
std::mutex executable_mutex;
std::string executable_name;

// Every change takes this lock, so that the file is written from a consistent set of values in
// the order of the changes. It is taken before the locks above and before the registry's and
// the clipboard's.
std::mutex change_mutex;
std::string folder;  // guarded by change_mutex

// A private copy of the settings, edited freely and then published by Apply. The initial values
// are also the defaults for a new folder and for ResetMachine. A new setting needs a member here,
// a line in Current and in Apply, and a row in kFields.
struct Settings {
  UINT system_code_page = kDefaultSystemCodePage;
  WindowsFamily family = WindowsFamily::kNT;
  std::set<UINT> missing;
  bool hklm_read_only = false;
  std::string executable_name;
};

// The parts are read one after another, so they belong to one moment only while change_mutex is
// held.
Settings Current() {
  Settings s;
  s.system_code_page = system_code_page.load();
  s.family = windows_family.load();
  s.hklm_read_only = hklm_read_only.load();
  {
    std::lock_guard lock(uninstalled_mutex);
    s.missing = uninstalled;
  }
  std::lock_guard lock(executable_mutex);
  s.executable_name = executable_name;
  return s;
}

// Call with change_mutex held; otherwise two changes could mix their parts.
void Apply(const Settings& s) {
  system_code_page.store(s.system_code_page);
  windows_family.store(s.family);
  hklm_read_only.store(s.hklm_read_only);
  {
    std::lock_guard lock(uninstalled_mutex);
    uninstalled = s.missing;
    // The release pairs with the acquire load in CodePageInstalled. A reader that sees true goes
    // on to take the mutex, and so finds the set already filled.
    any_uninstalled.store(!uninstalled.empty(), std::memory_order_release);
  }
  std::lock_guard lock(executable_mutex);
  executable_name = s.executable_name;
}

// Text forms, one parser and one printer per key, in the order that MachineSettings lists.

bool ParseNumber(std::string_view text, UINT& number) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, number);
  // The whole text has to be digits: "936x" stops short of the end, "" has nothing to read, and
  // 70000 fits the type but not the range. The number may already have been written when this
  // returns false.
  return !text.empty() && ec == std::errc() && ptr == end && number >= 1 && number <= 65535;
}

std::string ParseCodePage(std::string_view text, Settings& s) {
  // A refused number can remain in s, as 70000 would. Callers therefore drop s whenever a parser
  // returns a message.
  if (!ParseNumber(text, s.system_code_page)) return "a code page number from 1 to 65535";
  return "";
}

std::string ParseFamily(std::string_view text, Settings& s) {
  if (text == "nt" || text == "NT")
    s.family = WindowsFamily::kNT;
  else if (text == "95")
    s.family = WindowsFamily::k95;
  else
    return "nt or 95";
  return "";
}

// Replaces the set rather than adding to it, so an empty text means that no code page is missing.
// Spaces around an item and one comma at the end are accepted, but an empty item, as in
// "950,,936", is refused.
std::string ParseMissing(std::string_view text, Settings& s) {
  s.missing.clear();
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    std::string_view item = text.substr(0, comma);
    text.remove_prefix(comma == std::string_view::npos ? text.size() : comma + 1);
    while (item.starts_with(' ')) item.remove_prefix(1);
    while (item.ends_with(' ')) item.remove_suffix(1);
    UINT code_page = 0;
    if (!ParseNumber(item, code_page)) return "code page numbers separated by commas";
    // The set removes duplicates and sorts, so "950,936,950" is written back as "936,950".
    s.missing.insert(code_page);
  }
  return "";
}

std::string ParseReadOnly(std::string_view text, Settings& s) {
  if (text != "0" && text != "1") return "0 or 1";
  s.hklm_read_only = text == "1";
  return "";
}

// Load trims spaces and tabs and splits the file at line ends, so a name with these in the wrong
// place would come back different. An equals sign is harmless, because Load splits at the first
// one. The view is built with length 3 so that the NUL is among the refused characters.
std::string ParseExecutable(std::string_view text, Settings& s) {
  // Anything that survives a key=value line unchanged.
  if (text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos ||
      text.starts_with(' ') || text.ends_with(' ') || text.starts_with('\t') ||
      text.ends_with('\t'))
    return "a file name on one line, without spaces at its ends";
  s.executable_name = text;
  return "";
}

std::string ShowCodePage(const Settings& s) {
  return std::to_string(s.system_code_page);
}
std::string ShowFamily(const Settings& s) {
  return s.family == WindowsFamily::kNT ? "nt" : "95";
}
std::string ShowMissing(const Settings& s) {
  std::string text;
  for (const UINT code_page : s.missing)
    text += (text.empty() ? "" : ",") + std::to_string(code_page);
  return text;
}
std::string ShowReadOnly(const Settings& s) {
  return s.hklm_read_only ? "1" : "0";
}
std::string ShowExecutable(const Settings& s) {
  return s.executable_name;
}

struct Field {
  std::string_view key;
  std::string (*parse)(std::string_view text, Settings& s);  // "" or what a value must be
  std::string (*show)(const Settings& s);
};

// The order here is the order of the lines in the file, of MachineSettings and of the keys listed
// in an error. What show prints, parse must accept, or the next Load would fail on a file that
// Save wrote.
constexpr Field kFields[] = {
    {"system-code-page", ParseCodePage, ShowCodePage},
    {"windows-family", ParseFamily, ShowFamily},
    {"missing-code-pages", ParseMissing, ShowMissing},
    {"hklm-read-only", ParseReadOnly, ShowReadOnly},
    {"executable-name", ParseExecutable, ShowExecutable},
};

const Field* FindField(std::string_view key) {
  for (const Field& field : kFields) {
    if (field.key == key) return &field;
  }
  return nullptr;
}

std::string UnknownKey(std::string_view key) {
  std::string known;
  for (const Field& field : kFields) known += (known.empty() ? "" : ", ") + std::string(field.key);
  return "unknown setting \"" + std::string(key) + "\" (known: " + known + ")";
}

// Turns a parser's short answer into a full message, for example: bad value "2" for
// hklm-read-only: it must be 0 or 1.
std::string Parse(const Field& field, std::string_view text, Settings& s) {
  const std::string must = field.parse(text, s);
  if (must.empty()) return "";
  return "bad value \"" + std::string(text) + "\" for " + std::string(field.key) + ": it must be " +
         must;
}

// What the settings as a whole allow.
std::string Validate(const Settings& s) {
  const UINT code_page = s.system_code_page;
  // Both sides come from s, so the conflict is found whichever of the two settings is being
  // changed.
  if (s.missing.contains(code_page))
    return "the system code page " + std::to_string(code_page) + " cannot be missing";
  // A code page that is missing just now cannot be asked about; the next change will be.
  if (CodePageInstalled(code_page) && !IsValidCodePage(code_page))
    return "the platform cannot convert code page " + std::to_string(code_page);
  return "";
}

std::string SettingsPath(const std::string& dir) {
  return dir + "/machine.ini";
}

std::string LockPath(const std::string& dir) {
  // FileLock takes an empty path as held, so the callers need no special case for a machine
  // without a folder.
  return dir.empty() ? std::string() : dir + "/machine.lock";
}

// ERROR_SUCCESS, or the file error. Call with change_mutex held.
DWORD Save(const Settings& s) {
  if (folder.empty()) return ERROR_SUCCESS;
  // The file is written anew from the table, so comments and blank lines that someone added by
  // hand are not kept.
  std::string text = "# Kestrova machine settings: key=value\n";
  for (const Field& field : kFields) text += std::string(field.key) + "=" + field.show(s) + "\n";
  return WriteFileAtomic(SettingsPath(folder), text) ? ERROR_SUCCESS : GetLastError();
}

std::string Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return "";
  // For a tab, a space, "nt" and a space, first is 2 and the last kept position is 3, so the
  // length is 3 - 2 + 1 = 2.
  return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

constexpr char kStartAfresh[] =
    " (mend that line, or delete the file to start with the default settings)";

// Overwrites in s the keys that the file names and leaves the others as the caller set them. After
// a false result s may be half changed and must be dropped.
bool Load(const std::string& dir, Settings& s, std::string& error) {
  const std::string path = SettingsPath(dir);
  std::string text;
  if (!ReadWholeFile(path, text)) {
    // A folder without a settings file is not an error: s keeps the values it came with.
    if (GetLastError() == ERROR_FILE_NOT_FOUND) return true;
    error = "cannot read " + path + ": " + ErrorText(GetLastError());
    return false;
  }
  std::string_view rest = text;
  // Blank lines and comments are skipped with continue, which still counts them, so the number in
  // a message matches what an editor shows.
  for (std::size_t number = 1; !rest.empty(); ++number) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    // Accepts files saved with CR LF line ends.
    if (line.ends_with('\r')) line.remove_suffix(1);
    const std::string trimmed = Trimmed(line);
    if (trimmed.empty() || trimmed.front() == '#' || trimmed.front() == ';') continue;
    const std::size_t equals = trimmed.find('=');
    // Without an equals sign this takes the whole line as the key; the missing sign is tested
    // first below, so that message wins over an unknown key.
    const std::string key = Trimmed(std::string_view(trimmed).substr(0, equals));
    const Field* field = FindField(key);
    std::string what;
    if (equals == std::string::npos)
      what = "not a key=value line";
    else if (!field)
      what = UnknownKey(key);
    else
      what = Parse(*field, Trimmed(std::string_view(trimmed).substr(equals + 1)), s);
    if (!what.empty()) {
      error = path + ", line " + std::to_string(number) + ": " + what + kStartAfresh;
      return false;
    }
  }
  // Checked after the last line, because the system code page and the missing ones may stand in
  // either order.
  if (const std::string what = Validate(s); !what.empty()) {
    error = path + ": " + what + kStartAfresh;
    return false;
  }
  return true;
}

// The settings as the machine's file has them now, under its lock: another process may have
// changed them since this one read them. What this process holds when the file cannot be read.
Settings Latest() {
  Settings s;
  std::string ignored;
  // A failed Load may have filled part of s, so the values in memory are returned instead of s.
  if (folder.empty() || !Load(folder, s, ignored)) return Current();
  return s;
}

// For the setters that cannot report a failed write: the change holds in memory all the same.
template <typename Change>
void Update(Change change) {
  // change_mutex comes first and the file lock second, the same order as in the other functions
  // that take both.
  std::lock_guard lock(change_mutex);
  const FileLock file_lock(LockPath(folder));
  // Read after the lock is taken. If another process has just set the family and this one sets the
  // code page, the new family is read here and written back instead of being lost.
  Settings s = Latest();
  change(s);
  Apply(s);
  Save(s);
}

}  // namespace

void SetSystemCodePage(UINT code_page) {
  Update([&](Settings& s) { s.system_code_page = code_page; });
}

UINT SystemCodePage() {
  // Relaxed is enough, because no other data is read on the strength of this number.
  return system_code_page.load(std::memory_order_relaxed);
}

void SetCodePageInstalled(UINT code_page, bool installed) {
  Update([&](Settings& s) {
    if (installed)
      s.missing.erase(code_page);
    else
      s.missing.insert(code_page);
  });
}

bool CodePageInstalled(UINT code_page) {
  // The usual way out, without the mutex.
  if (!any_uninstalled.load(std::memory_order_acquire)) return true;
  std::lock_guard lock(uninstalled_mutex);
  return !uninstalled.contains(code_page);
}

void SetWindowsFamily(WindowsFamily family) {
  Update([&](Settings& s) { s.family = family; });
}
WindowsFamily GetWindowsFamily() {
  return windows_family.load();
}

void SetHklmReadOnly(bool read_only) {
  Update([&](Settings& s) { s.hklm_read_only = read_only; });
}
bool HklmReadOnly() {
  return hklm_read_only.load();
}

void SetExecutableName(const std::string& name) {
  Update([&](Settings& s) { s.executable_name = name; });
}
std::string ExecutableName() {
  // Returns a copy made under the lock, since Apply may assign the string at any time.
  std::lock_guard lock(executable_mutex);
  return executable_name;
}

bool OpenMachineFolder(const std::string& dir, std::string& error) {
  if (dir.empty()) {
    error = "no machine folder given";
    return false;
  }
  std::error_code failure;
  std::filesystem::create_directories(dir, failure);
  // Asks whether the folder is there now rather than whether creating it failed, so a folder that
  // already existed passes.
  if (!DirectoryExists(dir)) {
    error = "cannot make the folder " + dir + (failure ? ": " + failure.message() : "");
    return false;
  }
  std::lock_guard lock(change_mutex);
  // Starts from the defaults, so settings of the machine that was open before do not carry over
  // into keys that the new file lacks.
  Settings s;
  {
    // Under the lock, no one is writing: a temporary file is one that a killed process left.
    const FileLock file_lock(LockPath(dir));
    // Without the lock another process may be in the middle of a write, and its temporary file
    // must stay. Reading the settings goes on either way.
    if (file_lock.error() == ERROR_SUCCESS) RemoveTemporaryFiles(dir, "machine.ini");
    if (!Load(dir, s, error)) return false;
  }
  if (!AttachRegistry(dir, error) || !AttachClipboard(dir, error)) return false;
  // Set after the settings, the registry and the clipboard have loaded, so a failure before this
  // point leaves the old folder and settings in use.
  folder = dir;
  Apply(s);
  return true;
}

std::string MachineFolder() {
  std::lock_guard lock(change_mutex);
  return folder;
}

std::vector<std::pair<std::string, std::string>> MachineSettings() {
  const Settings s = Current();
  std::vector<std::pair<std::string, std::string>> settings;
  for (const Field& field : kFields) settings.emplace_back(field.key, field.show(s));
  return settings;
}

bool SetMachineSetting(const std::string& key, const std::string& value, std::string& error) {
  const Field* field = FindField(key);
  if (!field) {
    error = UnknownKey(key);
    return false;
  }
  std::lock_guard lock(change_mutex);
  const FileLock file_lock(LockPath(folder));
  // Update carries on in memory when it cannot save; this function can report, so it stops before
  // anything has changed.
  if (const DWORD failed = file_lock.error()) {
    error = "cannot change " + SettingsPath(folder) + ": " + ErrorText(failed);
    return false;
  }
  // Kept so that a failed write can be undone below.
  const Settings before = Current();
  Settings s = before;
  if (!folder.empty() && !Load(folder, s, error)) return false;
  error = Parse(*field, value, s);
  // A value can be well formed and still not fit the rest: "936" parses as missing-code-pages but
  // is refused while 936 is the system code page.
  if (error.empty()) error = Validate(s);
  if (!error.empty()) return false;
  Apply(s);
  if (const DWORD failed = Save(s)) {
    // Memory and file must agree after a reported failure, so the change already published is
    // taken back.
    Apply(before);
    error = "cannot write " + SettingsPath(folder) + ": " + ErrorText(failed);
    return false;
  }
  return true;
}

void ResetMachine() {
  std::lock_guard lock(change_mutex);
  // Detaches from the folder without a Save, so the settings file there keeps its contents while
  // memory returns to the defaults.
  folder.clear();
  Apply(Settings{});
  std::string ignored;
  AttachRegistry("", ignored);
  AttachClipboard("", ignored);
  SetClipboardFailure({});
  SetFileFailure({});
}

}  // namespace platform
