#include "engine/script_units.h"

#include <algorithm>
#include <map>

namespace engine {

ScriptUnits::ScriptUnits(const std::vector<std::uint16_t>& codes) {
  std::map<std::vector<std::uint16_t>, std::uint16_t> seen;
  for (std::size_t b = 0; b < 256; ++b) {
    std::vector<std::uint16_t> block(256, kOutside);
    for (std::size_t i = 0; i < 256 && b * 256 + i < codes.size(); ++i)
      block[i] = codes[b * 256 + i];
    auto [it, fresh] = seen.try_emplace(block, static_cast<std::uint16_t>(blocks_.size() / 256));
    if (fresh) blocks_.insert(blocks_.end(), block.begin(), block.end());
    block_of_[b] = it->second;
  }
  blocks_.shrink_to_fit();
}

}  // namespace engine
