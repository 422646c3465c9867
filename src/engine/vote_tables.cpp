/*
 * Builds the bit set that Votes reads: both tables are walked once, each code setting the bit for
 * its table.
 */
#include "engine/vote_tables.h"

#include <string>

#include "engine/engine_error.h"

namespace engine {

VoteTables::VoteTables(std::string_view big5, std::string_view gbk) {
  const std::string_view tables[2] = {big5, gbk};
  for (unsigned side = 0; side < 2; ++side) {
    const std::string_view data = tables[side];
    if (data.size() != 2 * kCodes) {
      throw EngineError("Built-in table " + std::string(side == 0 ? "TESTTBL1" : "TESTTBL2") +
                        " has " + std::to_string(data.size()) + " bytes, not " +
                        std::to_string(2 * kCodes));
    }
    for (std::size_t i = 0; i < kCodes; ++i) {
      const unsigned code = static_cast<unsigned char>(data[2 * i]) << 8 |
                            static_cast<unsigned char>(data[2 * i + 1]);
      // Code 0xA440 gives 84096 + side: word 1314, bit 0 for Big5, bit 1 for GBK; a repeated code
      // sets its bit again.
      const std::size_t bit = 2 * std::size_t{code} + side;
      words_[bit / 64] |= std::uint64_t{1} << (bit % 64);
    }
  }
}

}  // namespace engine
