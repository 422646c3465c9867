#include "engine/phrase_table.h"

#include <cstring>

namespace engine {
namespace {

std::int32_t ReadInt32(const char* p) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(p[i]);
  return static_cast<std::int32_t>(v);
}

}  // namespace

std::int32_t CharIndex(std::string_view bytes) {
  const auto first = static_cast<std::uint8_t>(bytes[0]);
  if (first < 0x81) return first + kSingleByteIndexBase;
  if (bytes.size() < 2) return -1;
  const std::int32_t index = (first << 8 | static_cast<std::uint8_t>(bytes[1])) - 0x8140;
  return index >= 0 && index < static_cast<std::int32_t>(kFixIndexSize) ? index : -1;
}

std::vector<AnsiString> SplitLines(std::string_view data) {
  std::vector<AnsiString> lines;
  std::size_t start = 0;
  while (start < data.size()) {
    std::size_t end = data.find('\n', start);
    if (end == std::string_view::npos) end = data.size();
    lines.emplace_back(data.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

void ApplyIndexRecords(PhraseTable& table, std::string_view records) {
  const auto keys = static_cast<std::int64_t>(table.keys.size());
  for (std::size_t at = 0; at + 12 <= records.size(); at += 12) {
    const std::int32_t index = ReadInt32(records.data() + at);
    const std::int32_t first = ReadInt32(records.data() + at + 4);
    const std::int32_t last = ReadInt32(records.data() + at + 8);
    // A record that would lead the replacement outside the key list is dropped.
    if (index < 0 || index >= static_cast<std::int32_t>(kFixIndexSize)) continue;
    if (first < 0 || last < first || last >= keys) continue;
    table.index[static_cast<std::size_t>(index)] = {first, last};
  }
}

PhraseTable PhraseTableFromResources(std::string_view keys, std::string_view values,
                                     std::string_view records) {
  PhraseTable table;
  table.keys = SplitLines(keys);
  table.values = SplitLines(values);
  // Every key needs its replacement line; a short value list is read as empty replacements.
  table.values.resize(table.keys.size());
  ApplyIndexRecords(table, records);
  return table;
}

AnsiString ReplacePhrases(std::string_view input, const PhraseTable& table) {
  AnsiString out;
  out.reserve(input.size());
  const std::size_t n = input.size();
  std::size_t i = 0;
  while (i < n) {
    const auto first = static_cast<std::uint8_t>(input[i]);
    const bool wide = first >= 0x81 && i + 1 < n;
    const std::size_t width = wide ? 2 : 1;
    const std::int32_t index = first < 0x81 || wide ? CharIndex(input.substr(i, 2)) : -1;
    bool matched = false;
    if (index >= 0) {
      const TFixIndexEntry& entry = table.index[static_cast<std::size_t>(index)];
      for (std::int32_t k = entry.First; entry.First >= 0 && k <= entry.Last; ++k) {
        const AnsiString& key = table.keys[static_cast<std::size_t>(k)];
        // An empty key, which only a damaged table holds, would never move the input on.
        if (!key.empty() && key.size() <= n - i && std::memcmp(key.data(), input.data() + i, key.size()) == 0) {
          out += table.values[static_cast<std::size_t>(k)];
          i += key.size();
          matched = true;
          break;
        }
      }
    }
    if (!matched) {
      out.append(input.data() + i, width);
      i += width;
    }
  }
  return out;
}

}  // namespace engine
