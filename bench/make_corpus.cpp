// make_corpus zh_CN|zh_TW MIB OUT
//
// Writes the benchmarks' realistic Chinese text (corpus.h) as UTF-8 to OUT, repeated to at least
// MIB MiB, so that whole programs can be timed on it (compare_iconv) without a corpus in the
// repository.

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "corpus.h"
#include "driver_support.h"

int main(int argc, char** argv) {
  const std::string_view locale = argc == 4 ? argv[1] : "";
  std::size_t mib = 0;
  const std::string_view size = argc == 4 ? argv[2] : "";
  const auto parsed = std::from_chars(size.data(), size.data() + size.size(), mib);
  if ((locale != "zh_CN" && locale != "zh_TW") || parsed.ec != std::errc() ||
      parsed.ptr != size.data() + size.size() || mib == 0 || mib > 4096) {
    std::fprintf(stderr,
                 "usage: make_corpus zh_CN|zh_TW MIB OUT\n"
                 "  writes at least MIB MiB (1 to 4096) of Simplified (zh_CN) or Traditional\n"
                 "  (zh_TW) text as UTF-8 to OUT\n");
    return 2;
  }
  const std::string once = bench::ToUtf8(bench::LoadCorpus(std::string(locale), 1).text);
  std::string text;
  text.reserve((mib << 20) + once.size());
  while (text.size() < mib << 20) text += once;
  std::string error;
  if (!drivers::WriteFile(argv[3], text, error)) {
    std::fprintf(stderr, "make_corpus: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
