// Auto-zoom patterns: how a URL or what a user typed becomes a wildcard pattern, and how a
// pattern is matched against a URL.
//
// URLs and patterns are ANSI text in the system code page. Every routine here walks it a
// character at a time in that code page's lead/trail structure, so that a trail byte which
// happens to equal "\", "]" or an ASCII letter is never taken for one.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace browser {

// A pattern that the matcher rejects; the message is "'PATTERN' is an invalid mask at (N)".
class InvalidMask : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An auto-zoom entry keeps at most this many bytes of its pattern.
inline constexpr std::size_t kMaxPatternBytes = 48;

// The pattern of a URL (ANSI text): lower case, scheme completed, "*" where the page may vary.
std::string UrlToMask(const std::string& url);

// Whether `pattern` covers the whole of `text` ("*", "?", sets; ASCII letters without regard to
// case, double-byte characters exactly). Throws InvalidMask.
//
// "*" matches any run, "?" exactly one byte (a "?" right after a "*" adds nothing), "[...]"
// one single-byte character of the set ("!" first: any character not in it, double-byte ones
// included); double-byte characters written in a set are left out of it, and a "-" that has
// no range to make (last in the set, or right after a range) is a member. The fault positions,
// from 1: an unclosed set at its "[", an empty set at its "]", a "-" with nothing before it in
// its set at that "-", and the 31st "*" (a run of them counts once) at that "*".
bool MatchesMask(const std::string& pattern, const std::string& text);

// Every "\" of a URL as "/", one character at a time, so that a double-byte character whose
// trail byte is 0x5C stays whole.
std::string SlashesForward(const std::string& url);

// ANSI text in lower case as the system has it (every letter of the system code page that has a
// lower case there), never a byte of a double-byte character.
std::string LowerAnsi(const std::string& text);

// The length in bytes of the character that starts at `pos` of `text` in `code_page` (the
// system code page for the routines above): 1 for a single byte, a lead byte without a valid
// trail, or the end of the text; 2 (or 4 in GB18030) for a whole multi-byte character.
std::size_t AnsiCharLength(std::string_view text, std::size_t pos, unsigned code_page);

// The first `limit` bytes of `text` at most, never cutting a character of the system code page.
std::string CutAnsi(const std::string& text, std::size_t limit);

}  // namespace browser
