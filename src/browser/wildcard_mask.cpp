/*
 * Compiles a wildcard pattern into a list of tokens and matches texts against it, with both split
 * into characters by the system code page. The constructor walks the pattern once, hands each "["
 * to ParseSet and throws for a malformed pattern, so a finished object holds only valid tokens.
 * Matches then takes the tokens in order and carries the set of reachable text positions from one
 * to the next, asking Step how far a token goes from each.
 */
#include "browser/wildcard_mask.h"

#include <algorithm>

#include "browser/url_mask.h"
#include "platform/win32/code_pages.h"

namespace browser {
namespace {

// The message counts from 1: "ab[c" fails at index 2 and reports 3.
[[noreturn]] void Fail(const std::string& pattern, std::size_t index) {
  throw InvalidMask("'" + pattern + "' is an invalid mask at (" + std::to_string(index + 1) + ")");
}

// Only ASCII letters change; bytes from 0x80 up compare exactly.
unsigned char Lower(unsigned char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c;
}

unsigned char Upper(unsigned char c) {
  return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c;
}

void AddMember(std::bitset<256>& set, unsigned char c) {
  set.set(c);
  set.set(Lower(c));
  set.set(Upper(c));
}

}  // namespace

// The code page is read once, so the pattern and the texts matched later are split into characters
// alike.
WildcardMask::WildcardMask(const std::string& pattern) : code_page_(GetACP()) {
  int stars = 0;
  // "*", "?" and "[" are below every trail byte, so `i` is always at a character's start.
  for (std::size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    // Stays true across "*?*", since that "?" adds no token: the whole run costs one star.
    const bool after_star = !tokens_.empty() && tokens_.back().kind == Token::kStar;
    if (c == '*') {
      if (!after_star) {
        if (++stars > kMaxStars) Fail(pattern, i);
        tokens_.emplace_back(Token::kStar);
      }
      ++i;
    } else if (c == '?') {
      // "*?" matches what "*" alone does.
      if (!after_star) tokens_.emplace_back(Token::kAnyByte);
      ++i;
    } else if (c == '[') {
      i = ParseSet(pattern, i);
    } else {
      const std::size_t length = AnsiCharLength(pattern, i, code_page_);
      Token token(Token::kChar);
      token.bytes = pattern.substr(i, length);
      if (length == 1) token.bytes[0] = static_cast<char>(Lower(static_cast<unsigned char>(c)));
      tokens_.push_back(std::move(token));
      i += length;
    }
  }
}

// `open` is the index of the "["; the result is the index just after the closing "]".
std::size_t WildcardMask::ParseSet(const std::string& pattern, std::size_t open) {
  Token token(Token::kSet);
  std::size_t j = open + 1;
  if (j < pattern.size() && pattern[j] == '!') {
    token.negate = true;
    ++j;
  }
  bool any = false;
  // The member just before, while it may start a range: a byte, or 256 for a double-byte one.
  int start = -1;
  for (;;) {
    if (j >= pattern.size()) Fail(pattern, open);
    const auto c = static_cast<unsigned char>(pattern[j]);
    if (c == ']') break;
    const std::size_t length = AnsiCharLength(pattern, j, code_page_);
    if (length == 1 && c == '-') {
      if (!any) Fail(pattern, j);
      // In "[a-c-e]" the first "-" adds a to c and clears `start`, so the second is a plain member
      // and "e" stands alone. A reversed range such as "[c-a]" adds nothing beyond its start.
      if (start >= 0 && j + 1 < pattern.size() && pattern[j + 1] != ']') {
        const std::size_t end_length = AnsiCharLength(pattern, j + 1, code_page_);
        // A range with a double-byte end is left out, as double-byte members are.
        if (start < 256 && end_length == 1)
          for (int m = start; m <= static_cast<unsigned char>(pattern[j + 1]); ++m)
            AddMember(token.set, static_cast<unsigned char>(m));
        j += 1 + end_length;
      } else {
        AddMember(token.set, '-');
        ++j;
      }
      start = -1;
      continue;
    }
    if (length == 1) AddMember(token.set, c);
    start = length == 1 ? c : 256;
    // A double-byte member counts here though it is not put in the set: a set of nothing else is
    // valid but matches nothing.
    any = true;
    j += length;
  }
  if (!any) Fail(pattern, j);
  tokens_.push_back(std::move(token));
  return j + 1;
}

std::size_t WildcardMask::Step(const Token& token, const std::string& text,
                               const std::vector<std::uint8_t>& lengths, std::size_t pos) {
  const std::size_t length = lengths[pos];
  switch (token.kind) {
    case Token::kAnyByte:
      return 1;
    case Token::kChar:
      if (length != token.bytes.size()) return 0;
      if (length == 1)
        return Lower(static_cast<unsigned char>(text[pos])) ==
                       static_cast<unsigned char>(token.bytes[0])
                   ? 1
                   : 0;
      return text.compare(pos, length, token.bytes) == 0 ? length : 0;
    case Token::kSet:
      // `pos` is inside a character, as when a "?" took only its lead byte.
      if (length == 0) return 0;
      if (length > 1) return token.negate ? length : 0;
      return token.set[static_cast<unsigned char>(text[pos])] != token.negate ? 1 : 0;
    case Token::kStar:
      break;
  }
  return 0;
}

bool WildcardMask::Matches(const std::string& text) const {
  const std::size_t n = text.size();
  std::vector<std::uint8_t> lengths(n, 0);
  for (std::size_t i = 0; i < n;) {
    const std::size_t length = AnsiCharLength(text, i, code_page_);
    lengths[i] = static_cast<std::uint8_t>(length);
    i += length;
  }
  // The text positions that the tokens so far can end at: no backtracking, and no pattern can
  // make the work grow beyond tokens times bytes.
  std::vector<char> reach(n + 1, 0);
  std::vector<char> next(n + 1);
  reach[0] = 1;
  for (const Token& token : tokens_) {
    std::fill(next.begin(), next.end(), 0);
    bool any = false;
    if (token.kind == Token::kStar) {
      // `any` turns true at the first reachable position and stays so, which marks the later ones
      // too: with 2 reachable in a text of 4 bytes, 2, 3 and 4 are.
      for (std::size_t p = 0; p <= n; ++p) next[p] = any = any || reach[p];
    } else {
      for (std::size_t p = 0; p < n; ++p) {
        if (!reach[p]) continue;
        if (const std::size_t taken = Step(token, text, lengths, p)) {
          next[p + taken] = 1;
          any = true;
        }
      }
    }
    if (!any) return false;
    reach.swap(next);
  }
  // For an empty pattern this is still the starting state, so just the empty text matches.
  return reach[n] != 0;
}

bool MatchesMask(const std::string& pattern, const std::string& text) {
  return WildcardMask(pattern).Matches(text);
}

}  // namespace browser
