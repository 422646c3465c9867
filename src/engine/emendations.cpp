#include "engine/emendations.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <numeric>

#include "engine/engine_error.h"
#include "platform/win32/files.h"
#include "platform/win32/message_box.h"

namespace engine {
namespace {

constexpr const char* kSection = "Text_Convert";
constexpr std::size_t kHeaderSize = 25;
constexpr std::size_t kRecordSize = 12;

int CompareBytes(std::string_view a, std::string_view b) {
  // char_traits<char> compares as unsigned char, a prefix first.
  const int c = a.compare(b);
  return (c > 0) - (c < 0);
}

void PutInt32(AnsiString& out, std::size_t value) {
  if (value > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
    throw EngineError("Phrase cache section too large");
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
}

std::int64_t GetInt32(std::string_view bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(bytes[at + i]);
  return static_cast<std::int32_t>(v);
}

AnsiString AsLines(const StringList& lines) {
  AnsiString text;
  for (std::string_view line : lines) text.append(line).append("\r\n");
  return text;
}

// Lines that the writer made: each ends with CR LF, and none holds a NUL or a line end.
std::optional<std::vector<AnsiString>> ParseLines(std::string_view section) {
  if (section.empty()) return std::vector<AnsiString>{};
  if (section.size() < 2 || section.substr(section.size() - 2) != "\r\n" ||
      section.find('\0') != std::string_view::npos)
    return std::nullopt;
  return TextToLines(section);
}

// `user_time` is the user file's write time when the rebuild read it.
void WriteCache(const std::string& path, const PhraseTable& table, char format_byte,
                std::int64_t user_time) {
  const AnsiString bytes = FixIndexFileBytes(table, format_byte);
  bool was_read_only = false;
  if (platform::FileExists(path)) {
    platform::IsFileReadOnly(path, was_read_only);
    platform::SetFileReadOnly(path, false);
  }
  if (!platform::WriteFileAtomic(path, bytes)) {
    if (was_read_only) platform::SetFileReadOnly(path, true);
    throw EngineError("Cannot create file " + path);
  }
  // A user file dated in the future (a clock set wrong, a copied file) would look newer than
  // every cache: the cache takes its date, so that the file counts as changed once.
  std::int64_t cache_time = 0;
  if (platform::FileWriteTime(path, cache_time) && user_time > cache_time)
    platform::SetFileWriteTime(path, user_time);
  if (!platform::SetFileReadOnly(path, true))
    throw EngineError("Cannot mark " + path + " read-only");
}

PhraseTable Rebuild(const FixSetNames& names, std::string_view builtin_keys,
                    std::string_view builtin_values, const std::string& module_dir,
                    TCustomIniFile2& settings, std::vector<FixMessage>& messages) {
  const std::string user = module_dir + std::string(names.user_file);
  PhraseTable table;
  try {
    // The age is taken before the file is read, so that a save during the rebuild still reads
    // as a change next time.
    const LONG age = platform::FileAge(user);
    std::int64_t user_time = 0;
    platform::FileWriteTime(user, user_time);
    // Reversed, so that after the stable sort the first of equal built-in keys still wins, and
    // the user's first line for a key wins over later ones and over the built-in pair.
    std::vector<AnsiString> merge;
    {
      const StringList keys = SplitLines(builtin_keys);
      StringList values = SplitLines(builtin_values);
      values.resize(keys.size());
      merge.reserve(keys.size());
      for (std::size_t i = keys.size(); i-- > 0;) merge.push_back(MakeCsvPair(keys[i], values[i]));
    }
    if (platform::FileExists(user)) {
      AnsiString text;
      if (platform::ReadWholeFile(user, text)) {
        // The first two lines are the editor's layout and column captions.
        std::vector<AnsiString> lines = TextToLines(text);
        for (std::size_t i = lines.size(); i-- > 2;) merge.push_back(std::move(lines[i]));
      } else {
        messages.push_back({"Error loading " + std::string(names.user_file) + " !", false});
      }
    }
    table = MergeFixLines(std::move(merge));
    WriteCache(module_dir + std::string(names.cache_file), table, names.format_byte, user_time);
    WriteFixAge(settings, AnsiString(names.age_key), age);
  } catch (const std::exception&) {
    messages.push_back({"Cannot open \"" + std::string(names.user_file) + "\".", false});
  }
  return table;
}

}  // namespace

void ShowFixMessages(const std::vector<FixMessage>& messages) {
  for (const FixMessage& m : messages)
    MessageBoxA(nullptr, m.text.c_str(), m.warning ? "Warning" : "Error",
                MB_OK | (m.warning ? MB_ICONWARNING : MB_ICONERROR));
}

int CompareFirstFields(const std::vector<AnsiString>& list, std::size_t i, std::size_t j) {
  return CompareBytes(FirstCsvField(list[i]), FirstCsvField(list[j]));
}

std::int32_t ReadFixAge(const TCustomIniFile2& settings, const AnsiString& name) {
  return settings.ReadIntegerValue(kSection, name, 0);
}

void WriteFixAge(TCustomIniFile2& settings, const AnsiString& name, std::int32_t value) {
  settings.WriteIntegerValue(kSection, name, value);
  settings.FlushFile();
}

bool ReadUserFix(const TCustomIniFile2& settings) {
  return settings.ReadBoolValue(kSection, "UserFix", true);
}

bool FixStale(const FixSetNames& names, const std::string& module_dir,
              const TCustomIniFile2& settings) {
  const std::string cache = module_dir + std::string(names.cache_file);
  const std::string user = module_dir + std::string(names.user_file);
  if (!platform::FileExists(cache)) return true;
  if (platform::FileAge(user) != ReadFixAge(settings, AnsiString(names.age_key))) return true;
  // The age counts in two seconds: a second save within them would otherwise go unseen.
  std::int64_t user_time = 0, cache_time = 0;
  return platform::FileWriteTime(user, user_time) && platform::FileWriteTime(cache, cache_time) &&
         user_time > cache_time;
}

PhraseTable MergeFixLines(std::vector<AnsiString> lines) {
  std::vector<AnsiString> firsts;
  firsts.reserve(lines.size());
  for (const AnsiString& line : lines) firsts.push_back(FirstCsvField(line));
  std::vector<std::size_t> order(lines.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&firsts](std::size_t a, std::size_t b) {
    return CompareBytes(firsts[a], firsts[b]) < 0;
  });
  PhraseTable table;
  for (std::size_t k = order.size(); k-- > 0;) {
    std::vector<AnsiString> fields = SplitCsvFields(lines[order[k]]);
    if (fields.empty() || fields.size() > 2 || fields[0].empty()) continue;
    table.keys.push_back(fields[0]);
    table.values.push_back(fields.size() == 2 ? std::string_view(fields[1]) : std::string_view());
  }
  table.keys.shrink_to_fit();
  table.values.shrink_to_fit();
  BuildFixIndex(table);
  table.Seal();
  return table;
}

void BuildFixIndex(PhraseTable& table) {
  table.index.Clear();
  std::int32_t previous = -1;
  const auto n = static_cast<std::int32_t>(table.keys.size());
  for (std::int32_t line = 0; line < n; ++line) {
    const std::string_view key = table.keys[static_cast<std::size_t>(line)];
    const std::int32_t index = key.empty() ? -1 : CharIndex(key);
    if (index == previous) continue;
    if (previous >= 0) table.index.SetLast(static_cast<std::size_t>(previous), line - 1);
    if (index >= 0) table.index.Set(static_cast<std::size_t>(index), {line, line});
    previous = index;
  }
  if (previous >= 0) table.index.SetLast(static_cast<std::size_t>(previous), n - 1);
}

AnsiString FixIndexFileBytes(const PhraseTable& table, char format_byte) {
  const AnsiString keys = AsLines(table.keys);
  const AnsiString values = AsLines(table.values);
  AnsiString records;
  for (std::size_t i = 0; i < kFixIndexSize; ++i) {
    const TFixIndexEntry e = table.index[i];
    if (e.First == -1) continue;
    for (std::int32_t v : {static_cast<std::int32_t>(i), e.First, e.Last})
      for (int b = 0; b < 4; ++b)
        records.push_back(static_cast<char>(static_cast<std::uint32_t>(v) >> (8 * b) & 0xFF));
  }
  AnsiString out(1, format_byte);
  PutInt32(out, kHeaderSize);
  PutInt32(out, keys.size());
  PutInt32(out, kHeaderSize + keys.size());
  PutInt32(out, values.size());
  PutInt32(out, kHeaderSize + keys.size() + values.size());
  PutInt32(out, records.size());
  return out + keys + values + records;
}

std::optional<PhraseTable> ParseFixIndexFile(std::string_view bytes) {
  if (bytes.size() < kHeaderSize) return std::nullopt;
  // Every offset and length is checked against the file before anything is taken from it.
  std::string_view sections[3];
  for (std::size_t s = 0; s < 3; ++s) {
    const std::int64_t offset = GetInt32(bytes, 1 + 8 * s);
    const std::int64_t length = GetInt32(bytes, 5 + 8 * s);
    if (offset < 0 || length < 0 || offset + length > static_cast<std::int64_t>(bytes.size()))
      return std::nullopt;
    sections[s] = bytes.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(length));
  }
  auto keys = ParseLines(sections[0]);
  auto values = ParseLines(sections[1]);
  if (!keys || !values || keys->size() != values->size() || sections[2].size() % kRecordSize != 0)
    return std::nullopt;
  if (std::any_of(keys->begin(), keys->end(), [](const AnsiString& k) { return k.empty(); }))
    return std::nullopt;
  PhraseTable table;
  table.keys = *keys;
  table.values = *values;
  ApplyIndexRecords(table, sections[2]);
  table.Seal();
  return table;
}

std::optional<PhraseTable> LoadUserFixTable(const FixSetNames& names, std::string_view builtin_keys,
                                            std::string_view builtin_values,
                                            const std::string& module_dir,
                                            TCustomIniFile2& settings,
                                            std::vector<FixMessage>& messages) {
  if (!platform::FileExists(module_dir + std::string(names.user_file))) return std::nullopt;
  if (!FixStale(names, module_dir, settings)) {
    const std::string cache = module_dir + std::string(names.cache_file);
    AnsiString bytes;
    if (!platform::ReadWholeFile(cache, bytes)) throw EngineError("Cannot open file " + cache);
    if (std::optional<PhraseTable> table = ParseFixIndexFile(bytes)) return table;
    // The cache is only derived data: after the warning it is built again from its sources
    // rather than leaving half a table until the user next edits the file.
    messages.push_back({std::string(names.cache_damaged), true});
  }
  return Rebuild(names, builtin_keys, builtin_values, module_dir, settings, messages);
}

}  // namespace engine
