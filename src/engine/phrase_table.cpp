#include "engine/phrase_table.h"

#include <algorithm>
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

StringList SplitLines(std::string_view data) {
  StringList lines;
  std::size_t start = 0;
  while (start < data.size()) {
    std::size_t end = data.find('\n', start);
    if (end == std::string_view::npos) end = data.size();
    lines.push_back(data.substr(start, end - start));
    start = end + 1;
  }
  lines.shrink_to_fit();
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
  const auto* in = reinterpret_cast<const unsigned char*>(input.data());
  const std::size_t n = input.size();
  // Replacements are rarely longer than their keys; the buffer grows when one is.
  AnsiString out(n, '\0');
  std::size_t o = 0;
  auto write = [&](const void* p, std::size_t size) {
    if (o + size > out.size()) out.resize(std::max(out.size() * 2, o + size));
    std::memcpy(out.data() + o, p, size);
    o += size;
  };
  std::size_t i = 0;
  while (i < n) {
    const unsigned first = in[i];
    std::int32_t index;
    std::size_t width;
    if (first < 0x81) {
      index = static_cast<std::int32_t>(first) + kSingleByteIndexBase;
      width = 1;
    } else if (i + 1 < n) {
      index = static_cast<std::int32_t>(first << 8 | in[i + 1]) - 0x8140;
      width = 2;
    } else {
      index = -1;
      width = 1;
    }
    if (index >= 0 && index < static_cast<std::int32_t>(kFixIndexSize)) {
      const TFixIndexEntry& entry = table.index[static_cast<std::size_t>(index)];
      bool matched = false;
      for (std::int32_t k = entry.First; entry.First >= 0 && k <= entry.Last; ++k) {
        const std::string_view key = table.keys[static_cast<std::size_t>(k)];
        // An empty key, which only a damaged table holds, would never move the input on.
        if (!key.empty() && key.size() <= n - i && std::memcmp(key.data(), in + i, key.size()) == 0) {
          const std::string_view value = table.values[static_cast<std::size_t>(k)];
          write(value.data(), value.size());
          i += key.size();
          matched = true;
          break;
        }
      }
      if (matched) continue;
    }
    if (o + width > out.size()) out.resize(std::max(out.size() * 2, o + width));
    out[o++] = static_cast<char>(in[i]);
    if (width == 2) out[o++] = static_cast<char>(in[i + 1]);
    i += width;
  }
  out.resize(o);
  return out;
}

}  // namespace engine
