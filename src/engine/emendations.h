// User emendations: the user's own phrase pairs merged into a built-in phrase set, and the cache
// of the merged set (b5fix.ndx, gbfix.ndx) kept beside the library.
//
// The user file (user_b5fix.dat, user_gbfix.dat) is only ever read here. The cache is rebuilt
// when it is missing, damaged or older than the user file (its recorded age differs, or the user
// file was written after the cache); the rebuild writes it atomically and marks it read-only,
// then records the user file's age in the settings. Nothing here takes a lock: tables.cpp
// serialises the loads and shows the messages they collect.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/comma_text.h"
#include "engine/mem_ini_file.h"
#include "engine/phrase_table.h"

namespace engine {

// What tells the Big5 set from the GB set.
struct FixSetNames {
  std::string_view user_file;
  std::string_view cache_file;
  std::string_view age_key;        // in section Text_Convert
  char format_byte;                // the cache's first byte; readers skip it
  std::string_view cache_damaged;  // the warning for a cache that cannot be read
};

inline constexpr FixSetNames kB5FixNames{"user_b5fix.dat", "b5fix.ndx", "AgeUserB5fix", '\x01',
                                         "Error inititating B5fix!"};
inline constexpr FixSetNames kGBFixNames{"user_gbfix.dat", "gbfix.ndx", "AgeUserGBfix", '\x76',
                                         "Error initiating GBfix!"};

// A message box that a load asks for (caption "Error" or "Warning", one OK button).
struct FixMessage {
  std::string text;
  bool warning = false;
  bool operator==(const FixMessage&) const = default;
};
void ShowFixMessages(const std::vector<FixMessage>& messages);

// The first fields of lines i and j, bytes compared unsigned, a prefix first: <0, 0 or >0.
int CompareFirstFields(const std::vector<AnsiString>& list, std::size_t i, std::size_t j);

// The settings that the emendations keep (section Text_Convert).
std::int32_t ReadFixAge(const TCustomIniFile2& settings, const AnsiString& name);
// Also flushes the settings file; throws EngineError when that fails.
void WriteFixAge(TCustomIniFile2& settings, const AnsiString& name, std::int32_t value);
// UserFix, default true.
bool ReadUserFix(const TCustomIniFile2& settings);

// Whether the cache in `module_dir` must be rebuilt before it can be used.
bool FixStale(const FixSetNames& names, const std::string& module_dir,
              const TCustomIniFile2& settings);

// The phrase set of a merge list (comma-text pairs): sorted by first field, in descending order
// as the built-in keys are; of equal keys, the one later in `lines` comes first (and wins).
// A line of one field gives an empty replacement; lines with no field, an empty first field or
// more than two fields are dropped.
PhraseTable MergeFixLines(std::vector<AnsiString> lines);

// Index entries over the keys by first character (keys whose first character has no index,
// as a lone lead byte, get none).
void BuildFixIndex(PhraseTable& table);

// The cache file's bytes: format byte, six 32-bit little-endian integers (offset and length of
// the key, value and index sections), the keys and the values as CR LF lines, then one 12-byte
// record per used index entry. Throws EngineError when a section exceeds 2 GB.
AnsiString FixIndexFileBytes(const PhraseTable& table, char format_byte);
// The set a cache holds, or nothing when it is damaged in any way (a section outside the file,
// a length that is not whole records or lines, keys and values that do not pair up). Records
// that point outside the key list are dropped.
std::optional<PhraseTable> ParseFixIndexFile(std::string_view bytes);

// The user branch of a load: nothing when the user file does not exist (the caller then takes
// the built-in set). Otherwise the cached set, or a rebuild from the built-in pairs and the user
// file. Failures that the user is told of go to `messages`, and the set is then as far as it
// was built; a cache that exists but cannot be read throws EngineError.
std::optional<PhraseTable> LoadUserFixTable(const FixSetNames& names, std::string_view builtin_keys,
                                            std::string_view builtin_values,
                                            const std::string& module_dir,
                                            TCustomIniFile2& settings,
                                            std::vector<FixMessage>& messages);

}  // namespace engine
