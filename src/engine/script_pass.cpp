#include "engine/script_pass.h"

#include <algorithm>
#include <limits>
#include <tuple>
#include <utility>

#include "engine/char_maps.h"
#include "engine/code_page_text.h"
#include "engine/fix_index.h"

namespace engine {
namespace {

// Whether the code page reads `value` a code at a time, each as one unit that it writes back as
// that code: then the value decodes on its own as it does among other codes.
bool ReadsBackWhole(std::string_view value, const ScriptUnits& table) {
  for (std::size_t j = 0; j < value.size();) {
    const auto b = static_cast<unsigned char>(value[j]);
    const bool lead = b >= 0x81 && b <= 0xFE;
    if (lead && j + 1 == value.size()) return false;
    const unsigned code = lead ? b << 8 | static_cast<unsigned char>(value[j + 1]) : b;
    if (!table.ReadsBack(static_cast<std::uint16_t>(code))) return false;
    j += lead ? 2 : 1;
  }
  return true;
}

// The pass itself, with the tables in registers: the bytes and the units written, the starts
// noted (with the table `phrases` alone), and every unit left outside recorded. Returns the
// bytes and the starts written.
template <bool kPhrases>
std::pair<std::size_t, std::size_t> MapUnits(std::u16string_view text, ScriptUnits::View table,
                                             const PhraseTable* phrases, char* bytes, char16_t* out,
                                             PhraseStart* starts,
                                             std::vector<ScriptPass::Outside>& outside) {
  // The character before is asked whether a phrase may start at it once the code after it is
  // known (0 at the end of a run); the first of a run has none before it.
  unsigned before = static_cast<unsigned>(kFixIndexSize);
  PhraseStart at_before{0, 0};
  std::size_t count = 0, o = 0;
  const auto ask_before = [&](unsigned next) {
    if constexpr (kPhrases) {
      starts[count] = at_before;
      count += (before < kFixIndexSize) & phrases->MayStartBefore(before, next);
    }
  };
  const char16_t* in = text.data();
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t entry = table.Entry(in[i]);
    const std::uint32_t code = entry & 0xFFFF;
    if (code == ScriptUnits::kOutside) [[unlikely]] {
      ask_before(0);
      outside.push_back({in[i], o, count});
      out[i] = in[i];
      before = static_cast<unsigned>(kFixIndexSize);
      continue;
    }
    out[i] = static_cast<char16_t>(entry >> 16);
    const bool wide = code >= 0x100;
    bytes[o] = static_cast<char>(wide ? code >> 8 : code);
    bytes[o + 1] = static_cast<char>(code);
    ask_before(code);
    before = CodeIndex(code);
    at_before = {static_cast<std::uint32_t>(o), static_cast<std::uint32_t>(i)};
    o += 1 + static_cast<std::size_t>(wide);
  }
  ask_before(0);
  return {o, count};
}

}  // namespace

ScriptPass::ScriptPass(std::u16string_view text, const ScriptUnits& units,
                       const PhraseTable* phrases)
    : phrases_(phrases), table_(units), exact_(units.AllReadBack()) {
  // The places of the phrases are kept in 32 bits.
  exact_ = exact_ && 2 * text.size() < std::numeric_limits<std::uint32_t>::max();
  if (!exact_) return;
  const std::size_t n = text.size();
  unit_count_ = n;
  char* bytes = bytes_.Make(2 * n + 1);
  char16_t* out = units_.Make(n);
  std::size_t starts = 0;
  if (phrases_) {
    std::tie(byte_count_, starts) =
        MapUnits<true>(text, units.Lookup(), phrases_, bytes, out, starts_.Make(n + 1), outside_);
  } else {
    byte_count_ =
        MapUnits<false>(text, units.Lookup(), nullptr, bytes, out, nullptr, outside_).first;
  }
  // The runs between the units left outside, each on its own: no phrase reaches across one.
  std::size_t first_start = 0;
  for (const Outside& unit : outside_) {
    FindRun(unit.at, first_start, unit.starts);
    first_start = unit.starts;
  }
  FindRun(byte_count_, first_start, starts);
}

// The phrases of the run that ends at byte `end`, looked for at starts [first_start,
// end_start), which lie in it.
void ScriptPass::FindRun(std::size_t end, std::size_t first_start, std::size_t end_start) {
  if (!phrases_ || !exact_ || first_start == end_start) return;
  const std::size_t found = hits_.size();
  exact_ = FindPhrases({bytes_.get(), end}, *phrases_,
                       {starts_.get() + first_start, end_start - first_start}, hits_);
  for (std::size_t k = found; k < hits_.size(); ++k)
    exact_ = exact_ && ReadsBackWhole(phrases_->values[hits_[k].key], table_);
}

void ScriptPass::Units(unsigned code_page, WideString& out) const {
  const std::u16string_view units(units_.get(), unit_count_);
  if (hits_.empty()) {
    out.assign(units);
    return;
  }
  WideString joined;
  joined.reserve(unit_count_);
  std::size_t copied = 0;
  for (const PhraseHit& hit : hits_) {
    joined.append(units.substr(copied, hit.start.mark - copied));
    const std::string_view value = phrases_->values[hit.key];
    const std::size_t at = joined.size();
    joined.resize(at + value.size());
    joined.resize(at + CodePageToWide(value, code_page, joined.data() + at));
    copied = hit.start.mark + static_cast<std::size_t>(CharacterCount(phrases_->keys[hit.key]));
  }
  joined.append(units.substr(copied));
  out.swap(joined);
}

void ScriptPass::Bytes(unsigned code_page, AnsiString& out) const {
  const std::string_view bytes(bytes_.get(), byte_count_);
  out.clear();
  out.reserve(byte_count_ + 2 * outside_.size());
  std::size_t copied = 0;
  auto hit = hits_.begin();
  const auto copy_to = [&](std::size_t end) {
    for (; hit != hits_.end() && hit->start.at < end; ++hit) {
      out.append(bytes.substr(copied, hit->start.at - copied));
      out.append(phrases_->values[hit->key]);
      copied = hit->start.at + phrases_->keys[hit->key].size();
    }
    out.append(bytes.substr(copied, end - copied));
    copied = end;
  };
  for (const Outside& unit : outside_) {
    copy_to(unit.at);
    char code[2];
    out.append(code, WideToDoubleByte({&unit.unit, 1}, code_page, code));
  }
  copy_to(byte_count_);
}

}  // namespace engine
