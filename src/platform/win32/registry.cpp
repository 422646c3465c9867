/*
 * Keeps a tree of keys in memory and, once a folder is attached, in one text file that several
 * processes may share. Handles are numbers that map to shared keys, so a key removed from the tree
 * lives on while a handle holds it. The calls work under one mutex. Those that change something
 * also hold the file lock through Change, which first takes in what others wrote; then they
 * resolve the handle, edit the tree and save the whole file. A failed save undoes the edit.
 * Opening, querying and enumerating use the tree in memory alone.
 */
#include "platform/win32/registry.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "platform/file_lock.h"
#include "platform/hex_digits.h"
#include "platform/machine.h"
#include "platform/win32/error_text.h"
#include "platform/win32/files.h"

namespace {

// These values index kRootNames and Registry::roots and are also the offsets from kPredefinedBase,
// so kLocalMachine is reached as 0x80000002. All of these must keep the same order.
enum Root : std::uint8_t { kClassesRoot, kCurrentUser, kLocalMachine, kRootCount };
constexpr std::array<std::string_view, kRootCount> kRootNames = {
    "HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE"};
constexpr std::uintptr_t kPredefinedBase = 0x80000000u;
// KEY_CREATE_LINK, WRITE_DAC and WRITE_OWNER write too.
constexpr REGSAM kWriteRights = KEY_SET_VALUE | KEY_CREATE_SUB_KEY | 0x20 | DELETE | 0xC0000;
// What RegDeleteTreeA asks of a handle when it empties that handle's own key.
constexpr REGSAM kTreeRights = DELETE | KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE;
constexpr std::string_view kHeader =
    "# Kestrova registry. Each key is a line: its path from the root, parts separated by \"\\\".\n"
    "# Its values follow, indented: name (@ for the default, else quoted), type, data. In names\n"
    "# and text, %XX stands for the byte XX: \"%\", quotes, controls and every byte past ASCII.\n";

LONG Code(DWORD error) {
  return static_cast<LONG>(error);
}

// Changes a to z alone, whatever the locale, so that names match alike in each process that shares
// the file.
char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string Folded(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) c = Upper(c);
  return folded;
}

// Must fold as Folded does: subkeys are found by their folded name, values and root names by this
// comparison.
bool SameName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return Upper(x) == Upper(y); });
}

struct Value {
  std::string name;
  DWORD type = 0;
  std::string data;  // REG_SZ without its NUL
};

// The parent owns its subkeys; `parent` points back without owning. Handles share the ownership,
// which is why a key can outlast its place in the tree and needs the `deleted` mark.
struct Key {
  std::string name;
  Root root = kClassesRoot;
  Key* parent = nullptr;  // null for a root, and once deleted
  bool deleted = false;
  std::map<std::string, std::shared_ptr<Key>> subkeys;  // by folded name: the enumeration order
  std::vector<Value> values;                            // in the order first set

  std::vector<Value>::iterator FindValue(std::string_view value_name) {
    return std::find_if(values.begin(), values.end(),
                        [&](const Value& v) { return SameName(v.name, value_name); });
  }
};

using Roots = std::array<std::shared_ptr<Key>, kRootCount>;

struct Handle {
  std::shared_ptr<Key> key;  // null: not an open handle
  // The rights asked for at opening; Check holds each later call against them.
  REGSAM access = 0;
};

// Roots keep a null parent, by which WriteKey and RegDeleteKeyA tell them from other keys.
Roots NewRoots() {
  Roots roots;
  for (std::size_t i = 0; i < kRootCount; ++i) {
    roots[i] = std::make_shared<Key>();
    roots[i]->name = kRootNames[i];
    roots[i]->root = static_cast<Root>(i);
  }
  return roots;
}

struct Registry {
  std::mutex mutex;
  Roots roots = NewRoots();
  std::map<std::uintptr_t, Handle> handles;
  std::uintptr_t next_handle = 0x1000;  // never reused, so a stale handle stays invalid
  std::string file;                     // empty while in memory only
  std::string lock_file;                // taken for every change of `file`
  std::string known;                    // the file's text as this process last read or wrote it
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

// The calls below run with the registry's lock held.

Handle Resolve(Registry& registry, HKEY key) {
  const auto value = reinterpret_cast<std::uintptr_t>(key);
  // Predefined roots need no entry in `handles` and carry full access: 0x80000001 gives roots[1],
  // the current user's.
  if (value >= kPredefinedBase && value < kPredefinedBase + kRootCount)
    return {registry.roots[value - kPredefinedBase], KEY_ALL_ACCESS};
  const auto it = registry.handles.find(value);
  // Returned by value, so its shared_ptr keeps the key alive through the call even when the key
  // leaves the tree.
  return it == registry.handles.end() ? Handle{} : it->second;
}

// ERROR_SUCCESS when the handle is open on a live key with the `needed` rights.
LONG Check(const Handle& handle, REGSAM needed) {
  if (!handle.key) return Code(ERROR_INVALID_HANDLE);
  if (handle.key->deleted) return Code(ERROR_KEY_DELETED);
  // All the needed bits must be present; with `needed` 0, an open handle on a live key is enough.
  if ((handle.access & needed) != needed) return Code(ERROR_ACCESS_DENIED);
  return Code(ERROR_SUCCESS);
}

// Asked again for each change, so making the machine root read-only also stops writes through
// handles opened earlier.
bool Locked(const Key& key) {
  return key.root == kLocalMachine && platform::HklmReadOnly();
}

HKEY NewHandle(Registry& registry, std::shared_ptr<Key> key, REGSAM access) {
  const std::uintptr_t value = registry.next_handle;
  // Values run 0x1000, 0x1004, 0x1008. They must stay below kPredefinedBase, because Resolve looks
  // for the roots first.
  registry.next_handle += 4;
  registry.handles[value] = {std::move(key), access};
  return reinterpret_cast<HKEY>(value);
}

std::vector<std::string_view> Parts(const char* path) {
  std::vector<std::string_view> parts;
  std::string_view rest = path ? path : "";
  while (!rest.empty()) {
    const std::size_t cut = rest.find('\\');
    if (cut != 0) parts.push_back(rest.substr(0, cut));
    rest.remove_prefix(cut == std::string_view::npos ? rest.size() : cut + 1);
  }
  return parts;
}

std::shared_ptr<Key> Child(const Key& key, std::string_view name) {
  const auto it = key.subkeys.find(Folded(name));
  return it == key.subkeys.end() ? nullptr : it->second;
}

// The caller must know that no such subkey exists: emplace would keep the old entry, and the key
// returned here would hang outside the tree.
std::shared_ptr<Key> AddChild(Key& key, std::string_view name) {
  auto child = std::make_shared<Key>();
  child->name = name;
  child->root = key.root;
  child->parent = &key;
  key.subkeys.emplace(Folded(name), child);
  return child;
}

std::shared_ptr<Key> Walk(std::shared_ptr<Key> key, const std::vector<std::string_view>& parts) {
  for (const std::string_view part : parts) {
    if (!(key = Child(*key, part))) break;
  }
  return key;
}

// Handles may keep a deleted key alive; they find it marked, and its subkeys gone.
void MarkDeleted(Key& key) {
  key.deleted = true;
  key.parent = nullptr;
  // Marked before clear() lets go of them, since a subkey that some handle holds lives on and must
  // answer ERROR_KEY_DELETED.
  for (auto& entry : key.subkeys) MarkDeleted(*entry.second);
  key.subkeys.clear();
  key.values.clear();
}

// REG_SZ keeps its text up to the first NUL; REG_DWORD must be four bytes.
bool Normalize(DWORD type, std::string& bytes) {
  // Without a NUL, find gives npos and min keeps the whole size. Four bytes "ab\0z" are cut to
  // two.
  if (type == REG_SZ) bytes.resize(std::min(bytes.find('\0'), bytes.size()));
  return type != REG_DWORD || bytes.size() == 4;
}

// A value set again keeps its place in the enumeration and the spelling it was first given: after
// "Path", setting "PATH" changes the data and leaves the name "Path".
void PutValue(Key& key, std::string_view name, DWORD type, std::string bytes) {
  const auto it = key.FindValue(name);
  if (it == key.values.end())
    key.values.push_back({std::string(name), type, std::move(bytes)});
  else
    *it = {it->name, type, std::move(bytes)};
}

// Size and bytes of a value as a caller reads them, for RegQueryValueExA and RegEnumValueA.
LONG CopyOut(const Value& value, DWORD* type, BYTE* data, DWORD* data_size) {
  if (type) *type = value.type;
  // Without data_size the caller wants the type at most.
  if (!data_size) return Code(ERROR_SUCCESS);
  const bool text = value.type == REG_SZ;
  // The NUL is not stored but counts for the caller: the text "abc" needs 4 bytes.
  const auto size = static_cast<DWORD>(value.data.size() + (text ? 1 : 0));
  // Too small a buffer gets no bytes, but the size to try again with. A null `data` asks for the
  // size alone and succeeds.
  if (data && *data_size < size) {
    *data_size = size;
    return Code(ERROR_MORE_DATA);
  }
  if (data) {
    std::memcpy(data, value.data.data(), value.data.size());
    if (text) data[value.data.size()] = 0;
  }
  *data_size = size;
  return Code(ERROR_SUCCESS);
}

// Copies a name with its NUL when it fits in *size units, setting *size to its length.
bool CopyName(const std::string& name, char* out, DWORD* size) {
  // An equal size is too small as well, because the NUL needs room: a name of 3 bytes needs *size
  // to be 4. On failure *size stays as it was.
  if (name.size() >= *size) return false;
  std::memcpy(out, name.c_str(), name.size() + 1);
  *size = static_cast<DWORD>(name.size());
  return true;
}

// The file: ASCII text whatever the code page, so anything else is written as %XX.

void Escape(std::string_view bytes, std::string& out) {
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    // Controls are escaped so that a name cannot break its line, quotes so that the first quote
    // read back is the closing one, and "%" so that it is not taken for an escape: 50% is written
    // 50%25.
    if (b < 0x20 || b >= 0x7F || c == '%' || c == '"') {
      out += '%';
      platform::AppendHexByte(out, b);
    } else {
      out += c;
    }
  }
}

bool Unescape(std::string_view text, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // Both digits must lie inside the text: "%41" has size 3 and passes at i = 0, "%4" has size 2
    // and fails.
    if (i + 2 >= text.size()) return false;
    const int high = platform::HexDigitValue(text[i + 1]);
    const int low = platform::HexDigitValue(text[i + 2]);
    if (high < 0 || low < 0) return false;
    out += static_cast<char>(high << 4 | low);
    // Skips the two digits; the loop's own step skips the "%".
    i += 2;
  }
  return true;
}

void WriteValue(const Value& value, std::string& out) {
  out += "  ";
  if (value.name.empty()) {
    out += '@';
  } else {
    out += '"';
    Escape(value.name, out);
    out += '"';
  }
  if (value.type == REG_SZ) {
    out += " REG_SZ \"";
    Escape(value.data, out);
    out += '"';
  } else if (value.type == REG_DWORD) {
    out += " REG_DWORD 0x";
    // The data is little-endian and is written highest byte first: bytes 10 02 00 00 give
    // 0x00000210. Four bytes are there because Normalize refuses a REG_DWORD of another size.
    for (int i = 3; i >= 0; --i) {
      platform::AppendHexByte(out,
                              static_cast<unsigned char>(value.data[static_cast<std::size_t>(i)]));
    }
  } else {
    // Other types are written as their number, so that they come back unchanged: type 7 with bytes
    // 61 00 gives "7 61 00".
    out += value.type == REG_BINARY ? " REG_BINARY" : " " + std::to_string(value.type);
    for (const char c : value.data) {
      out += ' ';
      platform::AppendHexByte(out, static_cast<unsigned char>(c));
    }
  }
  out += '\n';
}

// Every key gets a line, so that empty keys come back; a root only when it has values.
void WriteKey(const Key& key, std::string& path, std::string& out) {
  if (key.parent || !key.values.empty()) {
    out += path;
    out += '\n';
    for (const Value& value : key.values) WriteValue(value, out);
  }
  for (const auto& entry : key.subkeys) {
    // One path buffer serves the whole recursion: each subkey's name is appended and cut off again
    // afterwards.
    const std::size_t length = path.size();
    path += '\\';
    Escape(entry.second->name, path);
    WriteKey(*entry.second, path, out);
    path.resize(length);
  }
}

// ERROR_SUCCESS, or the file error that kept the registry from being written.
DWORD Save(Registry& registry) {
  if (registry.file.empty()) return ERROR_SUCCESS;
  std::string out(kHeader);
  for (std::size_t i = 0; i < kRootCount; ++i) {
    std::string path(kRootNames[i]);
    WriteKey(*registry.roots[i], path, out);
  }
  // The registry calls return their errors, so the thread's last error, which writing the file may
  // change, is put back.
  const DWORD last_error = GetLastError();
  const DWORD error =
      platform::WriteFileAtomic(registry.file, out) ? ERROR_SUCCESS : GetLastError();
  SetLastError(last_error);
  // Set after a successful write alone, so that `known` matches the file and the next Refresh need
  // not parse what this process wrote itself.
  if (error == ERROR_SUCCESS) registry.known = std::move(out);
  return error;
}

std::string_view TrimLeft(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  return text;
}

// Takes a leading "..." from `rest`, unescaped into `out`.
bool TakeQuoted(std::string_view& rest, std::string& out) {
  if (rest.empty() || rest.front() != '"') return false;
  // The first quote closes the text, since Escape writes a quote inside it as %22.
  const std::size_t close = rest.find('"', 1);
  if (close == std::string_view::npos || !Unescape(rest.substr(1, close - 1), out)) return false;
  rest.remove_prefix(close + 1);
  return true;
}

bool ParseHexBytes(std::string_view rest, std::string& bytes) {
  for (rest = TrimLeft(rest); !rest.empty(); rest = TrimLeft(rest.substr(2))) {
    // Each byte is two digits followed by a space or the end: "0A FF" gives two bytes, "0AFF" and
    // a lone "0" are refused. No digits at all give empty data.
    if (rest.size() < 2 || (rest.size() > 2 && rest[2] != ' ')) return false;
    const int high = platform::HexDigitValue(rest[0]);
    const int low = platform::HexDigitValue(rest[1]);
    if (high < 0 || low < 0) return false;
    bytes += static_cast<char>(high << 4 | low);
  }
  return true;
}

// Each parser gives "" or what is wrong with the line.
std::string ParseValue(std::string_view line, Key& key) {
  std::string_view rest = TrimLeft(line);
  std::string name;
  if (!rest.empty() && rest.front() == '@')
    rest.remove_prefix(1);
  else if (!TakeQuoted(rest, name))
    return "a value name is @ or quoted";
  rest = TrimLeft(rest);
  // The type ends at the next space, or at the end of the line for a value without data, such as
  // an empty REG_BINARY.
  const std::string_view type_word = rest.substr(0, rest.find(' '));
  rest = TrimLeft(rest.substr(type_word.size()));
  DWORD type = REG_BINARY;
  std::string bytes;
  if (type_word == "REG_SZ") {
    type = REG_SZ;
    if (!TakeQuoted(rest, bytes) || !TrimLeft(rest).empty()) return "REG_SZ data is quoted text";
  } else if (type_word == "REG_DWORD") {
    DWORD number = 0;
    const char* end = rest.data() + rest.size();
    // Ten characters are 0x and eight digits, so the number cannot overflow. A bare "0x" needs its
    // own test: from_chars reads nothing there, yet its ptr equals `end`.
    if (!rest.starts_with("0x") || rest.size() > 10 ||
        std::from_chars(rest.data() + 2, end, number, 16).ptr != end || rest.size() == 2)
      return "REG_DWORD data is 0x and up to eight hex digits";
    type = REG_DWORD;
    // Lowest byte first whatever the machine, the reverse of WriteValue: 0x00000210 gives 10 02 00
    // 00.
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>(number >> (8 * i) & 0xFF);
  } else {
    const char* end = type_word.data() + type_word.size();
    // Any other word must be a decimal number through its last character, which then replaces
    // REG_BINARY as the type.
    if (type_word != "REG_BINARY" &&
        (type_word.empty() || std::from_chars(type_word.data(), end, type).ptr != end))
      return "unknown type " + std::string(type_word);
    if (!ParseHexBytes(rest, bytes)) return "data is hex bytes separated by spaces";
    // The number may be that of REG_SZ or REG_DWORD, so the data must pass the same rules as in
    // RegSetValueExA.
    if (!Normalize(type, bytes)) return "REG_DWORD data is four bytes";
  }
  PutValue(key, name, type, std::move(bytes));
  return "";
}

std::string ParseKey(std::string_view line, Roots& roots, Key*& key) {
  const std::size_t cut = line.find('\\');
  const std::string_view root_name = line.substr(0, cut);
  const auto root = std::find_if(kRootNames.begin(), kRootNames.end(),
                                 [&](std::string_view name) { return SameName(name, root_name); });
  if (root == kRootNames.end()) return "unknown root " + std::string(root_name);
  std::shared_ptr<Key> at = roots[static_cast<std::size_t>(root - kRootNames.begin())];
  // Keeps the leading backslash, so that each round of the loop starts at one: "\a\b", then "\b",
  // then nothing. A backslash at the end leaves an empty part and is refused.
  std::string_view rest = cut == std::string_view::npos ? "" : line.substr(cut);
  std::string name;
  while (!rest.empty()) {
    rest.remove_prefix(1);  // the "\"
    const std::string_view part = rest.substr(0, rest.find('\\'));
    rest.remove_prefix(part.size());
    if (part.empty() || !Unescape(part, name)) return "bad key name in the path";
    // Keys missing on the way are made, so a key's line need not follow its parent's.
    std::shared_ptr<Key> child = Child(*at, name);
    at = child ? child : AddChild(*at, name);
  }
  // A plain pointer is enough: the tree in `roots` owns the key while the lines are parsed.
  key = at.get();
  return "";
}

bool Parse(std::string_view text, Roots& roots, std::string& error) {
  Key* key = nullptr;
  for (std::size_t number = 1; !text.empty(); ++number) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    // Skipped lines are counted too, so the number in an error is the line's place in the file.
    if (line.empty() || line.front() == '#') continue;
    std::string what;
    // Indentation alone tells a value from a key, and a value belongs to the last key line above
    // it.
    if (line.front() == ' ' || line.front() == '\t')
      what = key ? ParseValue(line, *key) : "a value before any key";
    else
      what = ParseKey(line, roots, key);
    if (!what.empty()) {
      error = "line " + std::to_string(number) + ": " + what;
      return false;
    }
  }
  return true;
}

// Makes `into` what `from` holds, keeping the keys that both have (and so the handles open on
// them); those that `from` lacks are deleted.
void Sync(Key& into, Key& from) {
  into.values = std::move(from.values);
  for (auto it = into.subkeys.begin(); it != into.subkeys.end();) {
    if (from.subkeys.contains(it->first)) {
      ++it;
      continue;
    }
    // Marked before the erase, which may free it; handles still open on it then answer
    // ERROR_KEY_DELETED.
    MarkDeleted(*it->second);
    it = into.subkeys.erase(it);
  }
  for (auto& [folded, key] : from.subkeys) {
    const auto mine = into.subkeys.find(folded);
    if (mine != into.subkeys.end()) {
      // The folded names are equal, but the file may spell the name with other capitals.
      mine->second->name = key->name;
      Sync(*mine->second, *key);
      continue;
    }
    // The whole subtree moves over. Its top alone needs a new parent, since the keys below already
    // point to one another.
    key->parent = &into;
    into.subkeys.emplace(folded, key);
  }
}

// What another process has written since this one last read or wrote the file is taken in, so
// that a change is made to the registry as it stands. Call with the file's lock held.
DWORD Refresh(Registry& registry) {
  const DWORD last_error = GetLastError();
  std::string text;
  // A missing file counts as empty text: if this process knew some content before, all keys below
  // the roots are then deleted here too.
  if (!platform::ReadWholeFile(registry.file, text) && GetLastError() != ERROR_FILE_NOT_FOUND) {
    const DWORD error = GetLastError();
    SetLastError(last_error);
    return error;
  }
  SetLastError(last_error);
  if (text == registry.known) return ERROR_SUCCESS;
  // Parsed into a tree of its own first, so that a file with a bad line leaves the tree in memory
  // as it was.
  Roots fresh = NewRoots();
  std::string ignored;
  if (!Parse(text, fresh, ignored)) return ERROR_REGISTRY_CORRUPT;
  for (std::size_t i = 0; i < kRootCount; ++i) Sync(*registry.roots[i], *fresh[i]);
  registry.known = std::move(text);
  return ERROR_SUCCESS;
}

// Held for every change: the file's inter-process lock, and the registry as the file has it.
class Change {
 public:
  // Callers keep this object until they return, so that the file lock covers the refresh, the edit
  // and the save. Let go in between, another process could write a change that this save would
  // overwrite.
  explicit Change(Registry& registry) : lock_(registry.lock_file) {
    error_ = lock_.error();
    if (error_ == ERROR_SUCCESS && !registry.file.empty()) error_ = Refresh(registry);
  }
  LONG error() const { return Code(error_); }

 private:
  platform::FileLock lock_;
  DWORD error_;
};

// Takes a key out of the tree, puts it back when the file cannot be written.
LONG Remove(Registry& registry, const std::shared_ptr<Key>& key) {
  // The key must have a parent. RegDeleteKeyA refuses roots, and RegDeleteTreeA comes here only
  // with a key below the one it started from.
  Key& parent = *key->parent;
  const std::string folded = Folded(key->name);
  // The caller's shared_ptr keeps the key alive after this. Marking waits for the save, because
  // MarkDeleted empties the key and could not be undone.
  parent.subkeys.erase(folded);
  if (const DWORD error = Save(registry)) {
    parent.subkeys.emplace(folded, key);
    return Code(error);
  }
  MarkDeleted(*key);
  return Code(ERROR_SUCCESS);
}

}  // namespace

// Looks at the tree in memory without refreshing it, so a key that another process has just added
// is found after this process's next change.
LONG RegOpenKeyExA(HKEY key, const char* sub_key, DWORD /*options*/, REGSAM desired, HKEY* result) {
  if (!result) return Code(ERROR_INVALID_PARAMETER);
  *result = nullptr;
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  const Handle from = Resolve(registry, key);
  if (const LONG error = Check(from, 0)) return error;
  std::shared_ptr<Key> target = Walk(from.key, Parts(sub_key));
  if (!target) return Code(ERROR_FILE_NOT_FOUND);
  // Refused at opening when any write right is asked for; opening a locked key to read it still
  // works.
  if ((desired & kWriteRights) && Locked(*target)) return Code(ERROR_ACCESS_DENIED);
  *result = NewHandle(registry, std::move(target), desired);
  return Code(ERROR_SUCCESS);
}

LONG RegCreateKeyExA(HKEY key, const char* sub_key, DWORD /*reserved*/, char* /*class_name*/,
                     DWORD /*options*/, REGSAM desired, SECURITY_ATTRIBUTES* /*security*/,
                     HKEY* result, DWORD* disposition) {
  if (!result || !sub_key) return Code(ERROR_INVALID_PARAMETER);
  *result = nullptr;
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  // A key that is there opens even where nothing can be changed.
  const Change change(registry);
  const Handle from = Resolve(registry, key);
  if (const LONG error = Check(from, 0)) return error;
  const std::vector<std::string_view> parts = Parts(sub_key);
  std::shared_ptr<Key> at = from.key;
  std::size_t i = 0;
  // Goes down as far as the path exists. For a\b\c where a alone is there, it stops with i = 1 and
  // `at` on a.
  for (; i < parts.size(); ++i) {
    std::shared_ptr<Key> child = Child(*at, parts[i]);
    if (!child) break;
    at = std::move(child);
  }
  const bool create = i < parts.size();
  if (create && change.error()) return change.error();
  // The right to create is asked of the handle when a part is missing, not when the key is there
  // already.
  if (create && !(from.access & KEY_CREATE_SUB_KEY)) return Code(ERROR_ACCESS_DENIED);
  if ((create || (desired & kWriteRights)) && Locked(*at)) return Code(ERROR_ACCESS_DENIED);
  if (create) {
    // The new keys form one branch below this key, so erasing the branch's first name undoes them
    // all.
    Key& first_parent = *at;
    const std::string first = Folded(parts[i]);
    for (; i < parts.size(); ++i) at = AddChild(*at, parts[i]);
    if (const DWORD error = Save(registry)) {
      first_parent.subkeys.erase(first);
      return Code(error);
    }
  }
  if (disposition) *disposition = create ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  *result = NewHandle(registry, std::move(at), desired);
  return Code(ERROR_SUCCESS);
}

LONG RegCloseKey(HKEY key) {
  const auto value = reinterpret_cast<std::uintptr_t>(key);
  // Closing a predefined root does nothing, and the root stays usable.
  if (value >= kPredefinedBase && value < kPredefinedBase + kRootCount) return Code(ERROR_SUCCESS);
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  // erase gives 0 for a number that is unknown or closed already. A deleted key is freed when its
  // last handle goes.
  return Code(registry.handles.erase(value) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE);
}

LONG RegQueryValueExA(HKEY key, const char* value_name, DWORD* reserved, DWORD* type, BYTE* data,
                      DWORD* data_size) {
  if (reserved || (data && !data_size)) return Code(ERROR_INVALID_PARAMETER);
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  const Handle handle = Resolve(registry, key);
  if (const LONG error = Check(handle, KEY_QUERY_VALUE)) return error;
  // A null name means the default value, which is stored under the empty name.
  const auto it = handle.key->FindValue(value_name ? value_name : "");
  if (it == handle.key->values.end()) return Code(ERROR_FILE_NOT_FOUND);
  return CopyOut(*it, type, data, data_size);
}

LONG RegSetValueExA(HKEY key, const char* value_name, DWORD /*reserved*/, DWORD type,
                    const BYTE* data, DWORD data_size) {
  if (!data && data_size) return Code(ERROR_INVALID_PARAMETER);
  // Null data with size 0 gives an empty value; the "" keeps a null pointer away from the string's
  // constructor.
  std::string bytes(data ? reinterpret_cast<const char*>(data) : "", data_size);
  if (!Normalize(type, bytes)) return Code(ERROR_INVALID_PARAMETER);
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  const Change change(registry);
  if (const LONG error = change.error()) return error;
  // Resolved after Change, because its refresh may have deleted the key, and Check must see that.
  const Handle handle = Resolve(registry, key);
  if (const LONG error = Check(handle, KEY_SET_VALUE)) return error;
  Key& target = *handle.key;
  if (Locked(target)) return Code(ERROR_ACCESS_DENIED);
  // A copy of the whole list undoes both cases alike, a value added and a value replaced.
  const std::vector<Value> before = target.values;
  PutValue(target, value_name ? value_name : "", type, std::move(bytes));
  if (const DWORD error = Save(registry)) {
    target.values = before;
    return Code(error);
  }
  return Code(ERROR_SUCCESS);
}

LONG RegEnumKeyExA(HKEY key, DWORD index, char* name, DWORD* name_size, DWORD* reserved,
                   char* class_name, DWORD* class_size, FILETIME* last_write_time) {
  if (reserved || !name || !name_size || (class_name && !class_size))
    return Code(ERROR_INVALID_PARAMETER);
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  const Handle handle = Resolve(registry, key);
  if (const LONG error = Check(handle, KEY_ENUMERATE_SUB_KEYS)) return error;
  const auto& subkeys = handle.key->subkeys;
  if (index >= subkeys.size()) return Code(ERROR_NO_MORE_ITEMS);
  // The index counts in the order of folded names, so deleting a subkey moves the later ones down:
  // after index 0 is deleted, the former 1 is 0.
  const Key& subkey = *std::next(subkeys.begin(), static_cast<std::ptrdiff_t>(index))->second;
  // No class is stored, so an empty one is reported; even that needs a byte for its NUL.
  if ((class_name && *class_size == 0) || !CopyName(subkey.name, name, name_size))
    return Code(ERROR_MORE_DATA);
  if (class_name) class_name[0] = '\0';
  if (class_size) *class_size = 0;
  if (last_write_time) *last_write_time = {};
  return Code(ERROR_SUCCESS);
}

LONG RegEnumValueA(HKEY key, DWORD index, char* value_name, DWORD* value_name_size, DWORD* reserved,
                   DWORD* type, BYTE* data, DWORD* data_size) {
  if (reserved || !value_name || !value_name_size || (data && !data_size))
    return Code(ERROR_INVALID_PARAMETER);
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  const Handle handle = Resolve(registry, key);
  if (const LONG error = Check(handle, KEY_QUERY_VALUE)) return error;
  const std::vector<Value>& values = handle.key->values;
  if (index >= values.size()) return Code(ERROR_NO_MORE_ITEMS);
  // The name is copied before the data. When the data does not fit, *value_name_size already holds
  // the name's length, so a retry must set it to the buffer's size again.
  if (!CopyName(values[index].name, value_name, value_name_size)) return Code(ERROR_MORE_DATA);
  return CopyOut(values[index], type, data, data_size);
}

LONG RegDeleteValueA(HKEY key, const char* value_name) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  const Change change(registry);
  if (const LONG error = change.error()) return error;
  const Handle handle = Resolve(registry, key);
  if (const LONG error = Check(handle, KEY_SET_VALUE)) return error;
  Key& target = *handle.key;
  if (Locked(target)) return Code(ERROR_ACCESS_DENIED);
  const auto it = target.FindValue(value_name ? value_name : "");
  if (it == target.values.end()) return Code(ERROR_FILE_NOT_FOUND);
  // Kept as an index, since the erase invalidates the iterator; a failed save puts the value back
  // at the same place in the enumeration.
  const auto at = it - target.values.begin();
  Value removed = std::move(*it);
  target.values.erase(it);
  if (const DWORD error = Save(registry)) {
    target.values.insert(target.values.begin() + at, std::move(removed));
    return Code(error);
  }
  return Code(ERROR_SUCCESS);
}

LONG RegDeleteKeyA(HKEY key, const char* sub_key) {
  if (!sub_key) return Code(ERROR_INVALID_PARAMETER);
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  const Change change(registry);
  if (const LONG error = change.error()) return error;
  const Handle handle = Resolve(registry, key);
  if (const LONG error = Check(handle, 0)) return error;
  const std::shared_ptr<Key> target = Walk(handle.key, Parts(sub_key));
  if (!target) return Code(ERROR_FILE_NOT_FOUND);
  // Roots and keys that still have subkeys are refused. An empty path names the handle's own key,
  // which can be deleted this way.
  if (!target->parent || Locked(*target) || !target->subkeys.empty())
    return Code(ERROR_ACCESS_DENIED);
  return Remove(registry, target);
}

LONG RegDeleteTreeA(HKEY key, const char* sub_key) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  const Change change(registry);
  if (const LONG error = change.error()) return error;
  const Handle handle = Resolve(registry, key);
  const std::vector<std::string_view> parts = Parts(sub_key);
  // With an empty path the handle's own key is emptied and the handle needs the rights for it;
  // with a path, an open handle is enough.
  if (const LONG error = Check(handle, parts.empty() ? kTreeRights : 0)) return error;
  const std::shared_ptr<Key> target = Walk(handle.key, parts);
  if (!target) return Code(ERROR_FILE_NOT_FOUND);
  if (Locked(*target)) return Code(ERROR_ACCESS_DENIED);
  if (!parts.empty()) return Remove(registry, target);
  // Empty the key but keep it.
  auto subkeys = std::move(target->subkeys);
  auto values = std::move(target->values);
  // A moved-from container need not be empty, and Save must write the key without its contents.
  target->subkeys.clear();
  target->values.clear();
  if (const DWORD error = Save(registry)) {
    target->subkeys = std::move(subkeys);
    target->values = std::move(values);
    return Code(error);
  }
  // Done after the save has succeeded, since the subkeys could not be restored once marked.
  for (auto& entry : subkeys) MarkDeleted(*entry.second);
  return Code(ERROR_SUCCESS);
}

namespace platform {

bool AttachRegistry(const std::string& folder, std::string& error) {
  // Everything is read into locals first, so a failure returns with the current registry
  // untouched.
  Roots roots = NewRoots();
  std::string file;
  std::string text;
  if (!folder.empty()) {
    file = folder + "/registry.txt";
    // Under the lock, no one is writing: a temporary file is one that a killed process left.
    const FileLock lock(folder + "/registry.lock");
    if (lock.error() == ERROR_SUCCESS) RemoveTemporaryFiles(folder, "registry.txt");
    if (ReadWholeFile(file, text)) {
      if (!Parse(text, roots, error)) {
        error = file + ", " + error +
                " (mend that line, or delete the file to start with an empty registry)";
        return false;
      }
    } else if (GetLastError() != ERROR_FILE_NOT_FOUND) {
      error = "cannot read " + file + ": " + ErrorText(GetLastError());
      return false;
    }
  }
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  // The open handles belong to the old tree. next_handle goes on counting, so their numbers do not
  // come back for keys of the new one.
  registry.handles.clear();
  registry.roots = std::move(roots);
  registry.file = std::move(file);
  // The text as read, empty when there was no file. Whatever another process writes from now on
  // differs from it, and the next change takes it in.
  registry.known = std::move(text);
  registry.lock_file = folder.empty() ? std::string() : folder + "/registry.lock";
  return true;
}

}  // namespace platform
