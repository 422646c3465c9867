#include "engine/detect_encoding.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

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

unsigned char At(std::string_view bytes, std::size_t i) {
  return static_cast<unsigned char>(bytes[i]);
}

bool IsContinuation(std::string_view bytes, std::size_t i) {
  return i < bytes.size() && (At(bytes, i) & 0xC0) == 0x80;
}

// Calls count(code) for each double-byte code in reading order until it returns false. A byte
// below 0x81 is a character of its own; the next code starts after it. A lead byte at the very
// end has no second byte and makes no code.
template <typename Count>
void ForEachCode(std::string_view bytes, Count count) {
  const std::size_t n = bytes.size();
  for (std::size_t i = 0; i + 1 < n;) {
    if (!IsLeadByte(At(bytes, i))) {
      ++i;
      // Plain ASCII eight bytes at a time: a text may hold long runs of it between its codes.
      for (std::uint64_t word; i + 8 <= n; i += 8) {
        std::memcpy(&word, bytes.data() + i, 8);
        if (word & 0x8080808080808080u) break;
      }
      continue;
    }
    const unsigned code = At(bytes, i) << 8 | At(bytes, i + 1);
    i += 2;
    if (!count(code)) return;
  }
}

TTextEncoding Vote(std::string_view bytes) {
  const VoteTables& votes = DetectionVotes();
  // The Big5 votes in the low half, the GBK votes in the high half: one sum, without branches.
  std::uint64_t both = 0;
  std::size_t not_gb2312 = 0, pairs = 0;
  ForEachCode(bytes, [&](unsigned code) {
    const unsigned vote = votes.Votes(static_cast<std::uint16_t>(code));
    both += (vote & 1u) | std::uint64_t{vote & 2u} << 31;
    // IsGBCode(code, 0), as one comparison of the range and one of the second byte.
    not_gb2312 += static_cast<unsigned>(code - 0xA1A1u > 0xF7FEu - 0xA1A1u) |
                  static_cast<unsigned>((code & 0xFF) < 0xA1);
    return ++pairs <= kMaxPairs;
  });
  const std::size_t n_big5 = both & 0xFFFFFFFFu, n_gbk = both >> 32;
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

bool DetectionSettledWithin(std::string_view bytes) {
  // The mark and the UTF-8 test read within the sample; the vote up to its last code.
  if (bytes.size() < kUtf8Sample) return false;
  std::size_t codes = 0;
  ForEachCode(bytes, [&codes](unsigned) { return ++codes <= kMaxPairs; });
  return codes > kMaxPairs;
}

bool IsAsciiText(std::u16string_view text) {
  return std::none_of(text.begin(), text.end(), [](char16_t unit) { return unit > 0x80; });
}

}  // namespace engine
