#include "engine/detect_encoding.h"

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <string>

#include "engine/char_maps.h"
#include "engine/engine_error.h"
#include "engine/resource_data.h"
#include "engine/tables.h"

namespace engine {
namespace {

constexpr std::size_t kUtf8Sample = 3006;
// The walk ends after the first sequence that reaches past this offset.
constexpr std::size_t kUtf8Stop = 3000;
// Counting stops once this many codes have been seen (the last one still counts).
constexpr std::size_t kMaxPairs = 5120;
// Below this many codes a tie says nothing.
constexpr std::size_t kMinPairs = 50;
constexpr std::size_t kVoteCodes = 146;

// The codes of a vote table, one bit each: a page asks about thousands of codes.
using VoteSet = std::bitset<0x10000>;

unsigned char At(std::string_view bytes, std::size_t i) {
  return static_cast<unsigned char>(bytes[i]);
}

bool IsContinuation(std::string_view bytes, std::size_t i) {
  return i < bytes.size() && (At(bytes, i) & 0xC0) == 0x80;
}

VoteSet LoadVoteSet(std::string_view name) {
  const std::string_view data = RawResource(name);
  if (data.size() != 2 * kVoteCodes) {
    throw EngineError("Built-in table " + std::string(name) + " has " +
                      std::to_string(data.size()) + " bytes, not " +
                      std::to_string(2 * kVoteCodes));
  }
  VoteSet set;
  for (std::size_t i = 0; i < kVoteCodes; ++i) set.set(At(data, 2 * i) << 8 | At(data, 2 * i + 1));
  return set;
}

TTextEncoding Vote(std::string_view bytes) {
  const VoteSet big5 = LoadVoteSet("testtbl1");
  const VoteSet gbk = LoadVoteSet("testtbl2");
  std::size_t n_big5 = 0, n_gbk = 0, not_gb2312 = 0, pairs = 0;
  for (std::size_t i = 0; i + 1 < bytes.size();) {
    // A byte below 0x81 is a character of its own; the next pair starts after it.
    if (At(bytes, i) < 0x81) {
      ++i;
      continue;
    }
    const auto code = static_cast<std::uint16_t>(At(bytes, i) << 8 | At(bytes, i + 1));
    i += 2;
    n_big5 += big5[code];
    n_gbk += gbk[code];
    not_gb2312 += !IsGBCode(code, 0);
    if (++pairs > kMaxPairs) break;
  }
  if (pairs == 0) return teUnknown;
  if (n_gbk > n_big5) return teGBK;
  if (n_big5 > n_gbk) return teBig5;
  if (pairs <= kMinPairs) return teUnknown;
  // More than 4 percent of codes outside GB2312 points to Big5, whose frequent rows GB2312 lacks.
  return not_gb2312 * 100 > pairs * 4 ? teBig5 : teGBK;
}

}  // namespace

TDetection DetectBOM(std::string_view bytes) {
  if (bytes.size() < 2) return {teUnknown, 0};
  const unsigned first = At(bytes, 0), second = At(bytes, 1);
  if (first == 0xFF && second == 0xFE) return {teUTF16LE, 2};
  if (first == 0xFE && second == 0xFF) return {teUTF16BE, 2};
  if (first == 0xEF && second == 0xBB) {
    if (bytes.size() < 3) return {teUnknown, 2};
    return {At(bytes, 2) == 0xBF ? teUTF8 : teUnknown, 3};
  }
  return {teUnknown, 2};
}

bool LooksLikeUtf8(std::string_view bytes) {
  const std::string_view sample = bytes.substr(0, kUtf8Sample);
  bool result = false;
  for (std::size_t i = 0; i < sample.size();) {
    const unsigned lead = At(sample, i);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    if (lead >= 0xC0 && lead <= 0xDF && IsContinuation(sample, i + 1)) {
      i += 2;
    } else if (lead >= 0xE0 && lead <= 0xEF && IsContinuation(sample, i + 1) &&
               IsContinuation(sample, i + 2)) {
      i += 3;
    } else {
      return false;  // also a 4-byte lead, and a sequence cut off by the sample's end
    }
    result = true;
    if (i > kUtf8Stop) break;
  }
  return result;
}

TDetection DetectEncoding(std::string_view bytes) {
  EnsureTables();
  const TDetection bom = DetectBOM(bytes);
  if (bom.encoding != teUnknown) return bom;
  if (LooksLikeUtf8(bytes)) return {teUTF8, 0};
  return {Vote(bytes), 0};
}

bool IsAsciiText(std::u16string_view text) {
  return std::none_of(text.begin(), text.end(), [](char16_t unit) { return unit > 0x80; });
}

}  // namespace engine
