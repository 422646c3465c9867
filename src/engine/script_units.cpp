/*
 * Packs the answers for all 65,536 units into blocks of 256, storing equal blocks once, so that a
 * lookup takes two array reads.
 */
#include "engine/script_units.h"

#include <algorithm>
#include <map>

namespace engine {

ScriptUnits::ScriptUnits(const std::vector<std::uint16_t>& codes,
                         const std::vector<std::uint32_t>& read_back) {
  for (std::size_t c = 0; c < read_back.size() && c < 0x10000; ++c)
    if (read_back[c] != kNoUnit) read_back_[c / 64] |= std::uint64_t{1} << (c % 64);
  std::map<std::vector<std::uint32_t>, std::uint16_t> seen;
  for (std::size_t b = 0; b < 256; ++b) {
    std::vector<std::uint32_t> block(256, kOutside);
    for (std::size_t i = 0; i < 256 && b * 256 + i < codes.size(); ++i) {
      const std::uint16_t code = codes[b * 256 + i];
      if (code == kOutside) continue;
      const std::uint32_t unit = code < read_back.size() ? read_back[code] : kNoUnit;
      all_read_back_ = all_read_back_ && unit != kNoUnit;
      // kNoUnit (0x10000) masks to 0 in the high half, so all_read_back_ has to tell whether the
      // high halves can be used.
      block[i] = code | (unit & 0xFFFF) << 16;
    }
    // The number offered is the place the block would be appended at; a duplicate keeps the
    // earlier one.
    auto [it, fresh] = seen.try_emplace(block, static_cast<std::uint16_t>(blocks_.size() / 256));
    if (fresh) blocks_.insert(blocks_.end(), block.begin(), block.end());
    block_of_[b] = it->second;
  }
  blocks_.shrink_to_fit();
}

}  // namespace engine
