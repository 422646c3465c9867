// The wildcard matcher behind MatchesMask (browser/url_mask.h), for a pattern that is matched
// against many texts: the pattern is checked and compiled once.
#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

namespace browser {

class WildcardMask {
 public:
  // More "*" wildcards than this (a run of them counting once) make a pattern invalid.
  static constexpr int kMaxStars = 30;

  // Throws InvalidMask for a pattern that breaks the rules of MatchesMask.
  explicit WildcardMask(const std::string& pattern);

  // Whether the pattern covers the whole of `text`.
  bool Matches(const std::string& text) const;

 private:
  struct Token {
    enum Kind : std::uint8_t { kStar, kAnyByte, kSet, kChar };
    explicit Token(Kind k) : kind(k) {}
    Kind kind;
    bool negate = false;   // kSet: "[!...]"
    std::string bytes;     // kChar: one character; a single byte in lower case
    std::bitset<256> set;  // kSet: the single-byte members, each in both cases
  };

  std::size_t ParseSet(const std::string& pattern, std::size_t open);
  // How many bytes `token` takes at `pos` (0: no match). `lengths` holds the length of the
  // character that starts at each byte of the text, 0 inside a character.
  static std::size_t Step(const Token& token, const std::string& text,
                          const std::vector<std::uint8_t>& lengths, std::size_t pos);

  unsigned code_page_;
  std::vector<Token> tokens_;
};

}  // namespace browser
