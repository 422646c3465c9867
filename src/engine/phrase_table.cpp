#include "engine/phrase_table.h"

#include <algorithm>
#include <cstring>

#include "engine/char_maps.h"

namespace engine {
namespace {

std::int32_t ReadInt32(const char* p) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(p[i]);
  return static_cast<std::int32_t>(v);
}

// a >= b, bytes compared unsigned.
bool NotBelow(std::string_view a, std::string_view b) {
  const int c = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
  return c > 0 || (c == 0 && a.size() >= b.size());
}

// The byte after a key's first character, or -1 for a key of that character alone; in an ordered
// range these bytes descend, and the keys that share one stand together.
int ByteAfterFirst(std::string_view key, std::size_t width) {
  return key.size() > width ? static_cast<unsigned char>(key[width]) : -1;
}

// `key` is where the input starts; keys are short, so a plain loop beats a call.
bool StartsWith(const unsigned char* in, std::size_t rest, std::string_view key) {
  if (key.size() > rest) return false;
  for (std::size_t j = 0; j < key.size(); ++j) {
    if (in[j] != static_cast<unsigned char>(key[j])) return false;
  }
  return true;
}

// The first key of the range that the input at `in` starts with, or -1; `next` is the code of
// the character after the first one (when `rest` holds one).
std::int32_t FindInOrderedRange(const PhraseTable& table, std::size_t slot, TFixIndexEntry entry,
                                const unsigned char* in, std::size_t rest, std::size_t width,
                                unsigned next_code) {
  const int next = rest > width ? in[width] : -2;
  // Binary search for the first key whose byte after the first character is not above `next`;
  // mostly no key goes on with the input's next character at all, which the pair bits tell.
  const bool may = next >= 0 && (table.MayStartBefore(slot, next_code) || table.HasShortKey(slot));
  std::int32_t lo = may ? entry.First : entry.Last + 1;
  // A lower bound without branches on the keys' bytes, which would go wrong half of the time:
  // the first key in [lo, n) stays within [lo, lo + n] at every step.
  auto after_first = [&](std::int32_t k) {
    return ByteAfterFirst(table.keys[static_cast<std::size_t>(k)], width);
  };
  std::int32_t n = entry.Last + 1 - lo;
  for (; n > 1; n -= n / 2) lo = after_first(lo + n / 2 - 1) > next ? lo + n / 2 : lo;
  if (n > 0) lo += after_first(lo) > next ? 1 : 0;
  for (std::int32_t k = lo; k <= entry.Last; ++k) {
    const std::string_view key = table.keys[static_cast<std::size_t>(k)];
    if (ByteAfterFirst(key, width) != next) break;
    if (StartsWith(in, rest, key)) return k;
  }
  // Keys of the first character alone close the range; the first of them matches. (A character
  // that shares its index with one of another width matches none of the range's keys.)
  const std::string_view last = table.keys[static_cast<std::size_t>(entry.Last)];
  if (last.size() != width || std::memcmp(last.data(), in, width) != 0) return -1;
  std::int32_t k = entry.Last;
  while (k > entry.First && table.keys[static_cast<std::size_t>(k - 1)].size() == width) --k;
  return k;
}

std::int32_t FindInRange(const PhraseTable& table, TFixIndexEntry entry, const unsigned char* in,
                         std::size_t rest) {
  for (std::int32_t k = entry.First; k <= entry.Last; ++k) {
    const std::string_view key = table.keys[static_cast<std::size_t>(k)];
    // An empty key, which only a damaged table holds, would never move the input on.
    if (!key.empty() && StartsWith(in, rest, key)) return k;
  }
  return -1;
}

}  // namespace

void PhraseTable::MarkInner(std::string_view key) {
  const auto byte = [&key](std::size_t j) { return static_cast<unsigned char>(key[j]); };
  for (std::size_t j = key.empty() || !IsLeadByte(byte(0)) ? 1 : 2; j < key.size();) {
    if (!IsLeadByte(byte(j))) {
      inner_.Set(byte(j) + kSingleByteIndexBase);
      ++j;
    } else if (j + 1 < key.size()) {
      if (const std::int32_t i = CharIndex(key.substr(j, 2)); i >= 0)
        inner_.Set(static_cast<std::size_t>(i));
      j += 2;
    } else {
      // A key that ends on a lead byte reaches into every character that starts with it.
      for (unsigned trail = 0x40; byte(j) <= 0xFE && trail <= 0xFE; ++trail)
        inner_.Set((byte(j) << 8 | trail) - 0x8140u);
      ++j;
    }
  }
}

// What a key of the ordered range `i` asks of the text after its first character.
void PhraseTable::MarkStart(std::size_t i, std::string_view rest) {
  if (rest.empty()) {
    SetFlags(i, kLone);
    always_.Set(i);
    return;
  }
  const auto lead = static_cast<unsigned char>(rest[0]);
  if (!IsLeadByte(lead)) {
    SetPair(i, lead);
  } else if (rest.size() == 1) {
    SetFlags(i, kShort);
    always_.Set(i);
  } else {
    SetPair(i, lead << 8 | static_cast<unsigned char>(rest[1]));
  }
}

void PhraseTable::Seal() {
  sealed_ = true;
  flags_.fill(0);
  always_.Reset();
  pairs_.fill(0);
  inner_.Reset();
  for (const std::string_view key : keys) MarkInner(key);
  for (std::size_t i = 0; i < kFixIndexSize; ++i) {
    const TFixIndexEntry entry = index[i];
    if (entry.First < 0) continue;
    bool ordered = true;
    for (std::int32_t k = entry.First; ordered && k <= entry.Last; ++k) {
      const std::string_view key = keys[static_cast<std::size_t>(k)];
      ordered = !key.empty() && CharIndex(key) == static_cast<std::int32_t>(i) &&
                (k == entry.First || NotBelow(keys[static_cast<std::size_t>(k - 1)], key));
    }
    SetFlags(i, ordered ? kOrdered : kUnordered);
    if (!ordered) always_.Set(i);
    for (std::int32_t k = entry.First; ordered && k <= entry.Last; ++k) {
      const std::string_view key = keys[static_cast<std::size_t>(k)];
      MarkStart(i, key.substr(IsLeadByte(static_cast<unsigned char>(key[0])) ? 2 : 1));
    }
  }
}

std::int32_t CharIndex(std::string_view bytes) {
  const auto first = static_cast<std::uint8_t>(bytes[0]);
  if (!IsLeadByte(first)) return first + kSingleByteIndexBase;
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
    table.index.Set(static_cast<std::size_t>(index), {first, last});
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
  table.Seal();
  return table;
}

namespace {

// The key that starts at `in` (a character of index `slot`, `width` bytes, `next` the code of
// the one after it), or -1.
std::int32_t FindKey(const PhraseTable& table, std::size_t slot, const unsigned char* in,
                     std::size_t rest, std::size_t width, unsigned next) {
  const TFixIndexEntry entry = table.index[slot];
  if (entry.First < 0) return -1;
  return table.Ordered(slot) ? FindInOrderedRange(table, slot, entry, in, rest, width, next)
                             : FindInRange(table, entry, in, rest);
}

// The character at `in[i]` as the keys read it (`n` bytes in all): its index (kFixIndexSize
// where it has none: a trail byte below 0x40, a code past the index, a lone last lead byte), its
// width, and the code of the character after it (0 at the end).
struct CharAt {
  unsigned slot;
  std::size_t width;
  unsigned next;
};

CharAt ReadChar(const unsigned char* in, std::size_t n, std::size_t i) {
  const unsigned first = in[i];
  const bool wide = IsLeadByte(static_cast<unsigned char>(first));
  if (wide && i + 1 == n) return {static_cast<unsigned>(kFixIndexSize), 1, 0};
  const std::size_t width = wide ? 2 : 1;
  const unsigned code = wide ? first << 8 | in[i + 1] : first;
  unsigned slot = wide ? code - kFirstCode : code + kSingleByteIndexBase;
  slot = slot < kFixIndexSize ? slot : static_cast<unsigned>(kFixIndexSize);
  const std::size_t j = i + width;
  unsigned next = 0;
  if (j < n) {
    next = in[j];
    if (IsLeadByte(static_cast<unsigned char>(next)) && j + 1 < n) next = next << 8 | in[j + 1];
  }
  return {slot, width, next};
}

// The walk over the characters, asking `may(slot, next)` whether a key can start at each.
template <typename May>
bool Replace(std::string_view input, const PhraseTable& table, AnsiString& out, May may) {
  const auto* in = reinterpret_cast<const unsigned char*>(input.data());
  const std::size_t n = input.size();
  bool replaced = false;
  // Characters that start no phrase are copied a run at a time, when a phrase or the end
  // comes.
  std::size_t run = 0;
  std::size_t i = 0;
  while (i < n) {
    const auto [slot, width, next] = ReadChar(in, n, i);
    if (may(slot, next)) [[unlikely]] {
      const std::int32_t k =
          slot < kFixIndexSize ? FindKey(table, slot, in + i, n - i, width, next) : -1;
      if (k >= 0) {
        if (!replaced) {
          out.clear();
          out.reserve(n);
          replaced = true;
        }
        out.append(input.data() + run, i - run);
        out.append(table.values[static_cast<std::size_t>(k)]);
        i += table.keys[static_cast<std::size_t>(k)].size();
        run = i;
        continue;
      }
    }
    i += width;
  }
  if (!replaced) return false;
  out.append(input.data() + run, n - run);
  return true;
}

}  // namespace

bool ReplacePhrasesInto(std::string_view input, const PhraseTable& table, AnsiString& out) {
  if (!table.Sealed())
    return Replace(input, table, out, [&table](unsigned slot, unsigned) {
      return slot < kFixIndexSize && table.index.Has(slot);
    });
  return Replace(input, table, out, [&table](unsigned slot, unsigned next) {
    return table.MayStartBefore(slot, next);
  });
}

bool FindPhrases(std::string_view input, const PhraseTable& table,
                 std::span<const PhraseStart> starts, std::vector<PhraseHit>& hits) {
  const auto* in = reinterpret_cast<const unsigned char*>(input.data());
  const std::size_t n = input.size();
  std::size_t resume = 0;
  for (const PhraseStart start : starts) {
    if (start.at < resume) continue;
    const CharAt c = ReadChar(in, n, start.at);
    if (c.slot >= kFixIndexSize || !table.MayStartBefore(c.slot, c.next)) continue;
    const std::int32_t k = FindKey(table, c.slot, in + start.at, n - start.at, c.width, c.next);
    if (k < 0) continue;
    hits.push_back({start, static_cast<std::uint32_t>(k)});
    const std::string_view key = table.keys[static_cast<std::size_t>(k)];
    if (CharacterCount(key) < 0) return false;
    resume = start.at + key.size();
  }
  return true;
}

int CharacterCount(std::string_view key) {
  int count = 0;
  std::size_t j = 0;
  for (; j < key.size(); ++count) j += IsLeadByte(static_cast<unsigned char>(key[j])) ? 2 : 1;
  return j == key.size() ? count : -1;
}

AnsiString ReplacePhrases(std::string_view input, const PhraseTable& table) {
  AnsiString out;
  return ReplacePhrasesInto(input, table, out) ? out : AnsiString(input);
}

}  // namespace engine
