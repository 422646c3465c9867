// Throughput of engine::ConvertScript on realistic text, in each direction: zh_CN text (corpus.h)
// is converted to Traditional and zh_TW text to Simplified.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "corpus.h"
#include "engine/char_maps.h"
#include "engine/convert_script.h"
#include "engine/phrase_table.h"
#include "engine/tables.h"
#include "engine/types.h"

namespace {

// Large enough that one pass is far beyond the caches, as a whole document would be.
constexpr std::size_t kMinCorpusUnits = std::size_t{1} << 19;  // 1 MiB of UTF-16
constexpr std::size_t kNodeUnits = 32;
constexpr std::size_t kNodeCount = 1024;  // a power of two: the loop wraps with a mask

bench::Corpus g_to_traditional;
bench::Corpus g_to_simplified;
std::vector<std::u16string> g_nodes_to_traditional;
std::vector<std::u16string> g_nodes_to_simplified;

// 32-unit nodes spread over the corpus, none of them splitting a surrogate pair.
std::vector<std::u16string> Nodes(const std::u16string& text) {
  std::vector<std::u16string> nodes;
  const std::size_t stride = (text.size() - kNodeUnits - 1) / kNodeCount;
  for (std::size_t i = 0; i < kNodeCount; ++i) {
    std::size_t start = i * stride;
    if (text[start] >= 0xDC00 && text[start] <= 0xDFFF) ++start;
    std::size_t length = kNodeUnits;
    if (text[start + length - 1] >= 0xD800 && text[start + length - 1] <= 0xDBFF) --length;
    nodes.emplace_back(text, start, length);
  }
  return nodes;
}

// How much of the corpus one conversion changes: a check that the engine does real work.
std::string ChangedShare(const std::u16string& text, engine::TConvDirection direction) {
  std::u16string converted = text;
  engine::ConvertScript(converted, direction);
  const std::size_t common = std::min(text.size(), converted.size());
  std::size_t changed = 0;
  for (std::size_t i = 0; i < common; ++i) changed += text[i] != converted[i] ? 1 : 0;
  char share_text[64];
  std::snprintf(share_text, sizeof share_text, "%.1f%% of units changed",
                100.0 * static_cast<double>(changed) / static_cast<double>(text.size()));
  std::string share = share_text;
  if (converted.size() != text.size()) share += " (length changed)";
  return share;
}

// ---- Table size ----

// The process's resident set in KiB, from the kernel's status file.
long ResidentKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

std::string TableSizes() {
  const std::size_t maps = sizeof(engine::CharMaps);
  const auto b5 = engine::B5FixTable();
  const auto gb = engine::GBFixTable();
  const std::size_t b5_bytes = b5 ? b5->MemoryBytes() : 0;
  const std::size_t gb_bytes = gb ? gb->MemoryBytes() : 0;
  const std::size_t units = engine::ScriptUnitsFor(engine::cdToTraditional).MemoryBytes() +
                            engine::ScriptUnitsFor(engine::cdToSimplified).MemoryBytes();
  return std::to_string(maps + b5_bytes + gb_bytes + units) + " bytes (maps " +
         std::to_string(maps) + ", Big5 phrases " + std::to_string(b5 ? b5->keys.size() : 0) +
         " keys " + std::to_string(b5_bytes) + ", GB phrases " +
         std::to_string(gb ? gb->keys.size() : 0) + " keys " + std::to_string(gb_bytes) +
         ", unit tables " + std::to_string(units) + ")";
}

// ---- Benchmarks ----

void WholeBuffer(benchmark::State& state, const bench::Corpus* corpus,
                 engine::TConvDirection direction) {
  const std::u16string& source = corpus->text;
  std::u16string work;
  work.reserve(source.size() * 2);
  for (auto _ : state) {
    // Conversion is in place, so each pass starts again from the source text.
    state.PauseTiming();
    work.assign(source);
    state.ResumeTiming();
    engine::ConvertScript(work, direction);
    benchmark::DoNotOptimize(work.data());
    benchmark::ClobberMemory();
  }
  const auto units = static_cast<std::int64_t>(source.size());
  state.SetBytesProcessed(state.iterations() * units * 2);
  state.counters["units"] = benchmark::Counter(static_cast<double>(state.iterations() * units),
                                               benchmark::Counter::kIsRate);
}

void TextNode(benchmark::State& state, const std::vector<std::u16string>* nodes,
              engine::TConvDirection direction) {
  std::u16string work;
  work.reserve(kNodeUnits * 4);
  std::size_t next = 0;
  std::int64_t units = 0;
  for (auto _ : state) {
    // Copying 64 bytes into reserved space costs a few nanoseconds and allocates nothing.
    const std::u16string& node = (*nodes)[next];
    next = (next + 1) & (kNodeCount - 1);
    work.assign(node);
    units += static_cast<std::int64_t>(node.size());
    engine::ConvertScript(work, direction);
    benchmark::DoNotOptimize(work.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["units"] =
      benchmark::Counter(static_cast<double>(units), benchmark::Counter::kIsRate);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  // Loading the tables is start-up work, not part of any conversion measured below.
  const long before = ResidentKiB();
  engine::EnsureTables();
  (void)engine::ScriptUnitsFor(engine::cdToTraditional);
  (void)engine::ScriptUnitsFor(engine::cdToSimplified);
  const long tables_resident = ResidentKiB() - before;
  g_to_traditional = bench::LoadCorpus("zh_CN", kMinCorpusUnits);
  g_to_simplified = bench::LoadCorpus("zh_TW", kMinCorpusUnits);
  g_nodes_to_traditional = Nodes(g_to_traditional.text);
  g_nodes_to_simplified = Nodes(g_to_simplified.text);

  benchmark::AddCustomContext("tables", TableSizes());
  benchmark::AddCustomContext("tables resident", std::to_string(tables_resident) + " KiB");
  benchmark::AddCustomContext("corpus to Traditional",
                              g_to_traditional.origin + ", " +
                                  ChangedShare(g_to_traditional.text, engine::cdToTraditional));
  benchmark::AddCustomContext(
      "corpus to Simplified",
      g_to_simplified.origin + ", " + ChangedShare(g_to_simplified.text, engine::cdToSimplified));

  benchmark::RegisterBenchmark("ConvertScript/ToTraditional/WholeBuffer", WholeBuffer,
                               &g_to_traditional, engine::cdToTraditional)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("ConvertScript/ToSimplified/WholeBuffer", WholeBuffer,
                               &g_to_simplified, engine::cdToSimplified)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("ConvertScript/ToTraditional/Node32", TextNode,
                               &g_nodes_to_traditional, engine::cdToTraditional)
      ->Unit(benchmark::kNanosecond);
  benchmark::RegisterBenchmark("ConvertScript/ToSimplified/Node32", TextNode,
                               &g_nodes_to_simplified, engine::cdToSimplified)
      ->Unit(benchmark::kNanosecond);

  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
