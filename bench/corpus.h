// Realistic Chinese text for the benchmarks, built when a program starts from the zh_CN and
// zh_TW message catalogues that Debian installs (their translations that are mostly Han, through
// msgunfmt), so that none of it is kept in the repository. Without catalogues a short built-in
// text stands in, and a note says so.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace bench {

struct Corpus {
  std::u16string text;
  std::string origin;  // where the text came from, its size and its share of Han
};

// The translations of `locale` ("zh_CN": Simplified, "zh_TW": Traditional), repeated until the
// text holds at least `min_units` UTF-16 units.
Corpus LoadCorpus(const std::string& locale, std::size_t min_units);

// UTF-8 and UTF-16 as the standard has them (four bytes for a character outside the Basic
// Multilingual Plane); what is invalid becomes U+FFFD.
std::u16string FromUtf8(std::string_view utf8);
std::string ToUtf8(std::u16string_view text);

}  // namespace bench
