// Throughput and peak memory of engine::ConvertStream on whole buffers of realistic text
// (corpus.h): zh_CN text as GBK and UTF-8, zh_TW text as Big5 and UTF-8.
//
// The peak is the most memory the process held while one conversion ran, the input included,
// as a multiple of the input: the kernel's high-water mark of resident memory, reset before
// the conversion. Large blocks are always mapped afresh and given back when freed (a fixed
// mmap threshold), so that memory the allocator kept from earlier work cannot hide a peak.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "corpus.h"
#include "engine/code_page_text.h"
#include "engine/convert_stream.h"
#include "engine/tables.h"

namespace {

// Beyond the caches by far, as a large file would be.
constexpr std::size_t kCorpusUnits = std::size_t{6} << 20;

struct Input {
  std::string name;
  engine::AnsiString bytes;
};
Input g_gbk, g_big5, g_utf8_simplified, g_utf8_traditional;

long StatusKiB(const char* field) {
  std::ifstream status("/proc/self/status");
  const std::string key = std::string(field) + ":";
  for (std::string line; std::getline(status, line);)
    if (line.rfind(key, 0) == 0) return std::stol(line.substr(key.size()));
  return -1;
}

// The peak of one conversion of `input`, as a multiple of its size; 0 when the kernel does not
// tell.
double PeakTimesInput(const Input& input, engine::TTextEncoding source,
                      engine::TTextEncoding target, engine::TConvDirection direction) {
  engine::AnsiString stream = input.bytes;
  std::ofstream("/proc/self/clear_refs") << "5";  // resets the high-water mark
  const long before = StatusKiB("VmRSS");
  engine::ConvertStream(stream, source, target, direction, false);
  const long peak = StatusKiB("VmHWM");
  if (before < 0 || peak < before) return 0;
  const double held =
      static_cast<double>(peak - before) * 1024 + static_cast<double>(input.bytes.size());
  return held / static_cast<double>(input.bytes.size());
}

void Convert(benchmark::State& state, const Input* input, engine::TTextEncoding source,
             engine::TTextEncoding target, engine::TConvDirection direction) {
  engine::AnsiString stream;
  std::size_t out_bytes = 0;
  for (auto _ : state) {
    // The stream is replaced by its conversion, so each pass starts from a copy of the input.
    state.PauseTiming();
    stream = input->bytes;
    state.ResumeTiming();
    engine::ConvertStream(stream, source, target, direction, false);
    benchmark::DoNotOptimize(stream.data());
    out_bytes = stream.size();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(input->bytes.size()));
  state.counters["out_per_in"] =
      static_cast<double>(out_bytes) / static_cast<double>(input->bytes.size());
  state.counters["peak_x_input"] = PeakTimesInput(*input, source, target, direction);
}

Input Encoded(const bench::Corpus& corpus, unsigned code_page, const char* name) {
  return {name, engine::WideToCodePage(corpus.text, code_page)};
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  mallopt(M_MMAP_THRESHOLD, 1 << 20);

  engine::EnsureTables();
  const bench::Corpus simplified = bench::LoadCorpus("zh_CN", kCorpusUnits);
  const bench::Corpus traditional = bench::LoadCorpus("zh_TW", kCorpusUnits);
  g_gbk = Encoded(simplified, engine::kGBKCodePage, "GBK");
  g_big5 = Encoded(traditional, engine::kBig5CodePage, "Big5");
  g_utf8_simplified = {"UTF-8", bench::ToUtf8(simplified.text)};
  g_utf8_traditional = {"UTF-8", bench::ToUtf8(traditional.text)};
  benchmark::AddCustomContext("zh_CN text", simplified.origin);
  benchmark::AddCustomContext("zh_TW text", traditional.origin);
  for (const Input* input : {&g_gbk, &g_big5, &g_utf8_simplified, &g_utf8_traditional})
    benchmark::AddCustomContext(
        "input " + input->name + (input == &g_utf8_traditional ? " (zh_TW)" : ""),
        std::to_string(input->bytes.size()) + " bytes");

  using engine::cdNone;
  using engine::cdToSimplified;
  using engine::cdToTraditional;
  using engine::teBig5;
  using engine::teGBK;
  using engine::teUTF16LE;
  using engine::teUTF8;
  struct Case {
    const char* name;
    const Input* input;
    engine::TTextEncoding source, target;
    engine::TConvDirection direction;
  } const cases[] = {
      // Script conversion: code to code with the phrases, or through the text.
      {"ConvertStream/GbkToBig5/Traditional", &g_gbk, teGBK, teBig5, cdToTraditional},
      {"ConvertStream/Big5ToGbk/Simplified", &g_big5, teBig5, teGBK, cdToSimplified},
      {"ConvertStream/Utf8ToBig5/Traditional", &g_utf8_simplified, teUTF8, teBig5, cdToTraditional},
      {"ConvertStream/Utf8ToUtf16/Traditional", &g_utf8_simplified, teUTF8, teUTF16LE,
       cdToTraditional},
      // A change of encoding alone.
      {"ConvertStream/Utf8ToUtf16/None", &g_utf8_simplified, teUTF8, teUTF16LE, cdNone},
      {"ConvertStream/GbkToUtf8/None", &g_gbk, teGBK, teUTF8, cdNone},
      {"ConvertStream/Big5ToUtf8/None", &g_big5, teBig5, teUTF8, cdNone},
      {"ConvertStream/Utf8ToGbk/None", &g_utf8_simplified, teUTF8, teGBK, cdNone},
  };
  for (const Case& c : cases) {
    benchmark::RegisterBenchmark(c.name, Convert, c.input, c.source, c.target, c.direction)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
