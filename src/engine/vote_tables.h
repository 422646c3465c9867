// The two tables of the Big5-against-GBK vote: TESTTBL1 (Big5 codes of frequent characters and
// marks) and TESTTBL2 (the GBK codes of the same characters), each 146 codes of two bytes, lead
// byte first. Built once with the other built-in tables (tables.h owns them).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace engine {

class VoteTables {
 public:
  static constexpr std::size_t kCodes = 146;

  // Throws EngineError when a table does not hold exactly kCodes codes.
  VoteTables(std::string_view big5, std::string_view gbk);

  // Bit 0: `code` is one of the Big5 table, bit 1: one of the GBK table.
  unsigned Votes(std::uint16_t code) const {
    const std::size_t bit = 2 * std::size_t{code};
    return static_cast<unsigned>(words_[bit / 64] >> (bit % 64)) & 3u;
  }

 private:
  // Two bits per code side by side, 16 KB that stay in the cache: both questions of a code read
  // one word.
  std::array<std::uint64_t, 2 * 0x10000 / 64> words_{};
};

}  // namespace engine
