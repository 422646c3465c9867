// Time per call of engine::DetectEncoding on the start of realistic text (corpus.h): zh_CN text
// in GBK and zh_TW text in Big5, from a short text to 10 MB, and 10 MB of ASCII, which holds no
// code that would end the vote early.

#include <benchmark/benchmark.h>

#include <string>

#include "corpus.h"
#include "engine/code_page_text.h"
#include "engine/detect_encoding.h"
#include "engine/tables.h"

namespace {

engine::AnsiString g_gbk, g_big5, g_ascii;

void Detect(benchmark::State& state, const engine::AnsiString* text,
            engine::TTextEncoding expected) {
  const std::string_view bytes(text->data(), static_cast<std::size_t>(state.range(0)));
  if (engine::DetectEncoding(bytes).encoding != expected) {
    state.SkipWithError("the text is not detected as expected");
    return;
  }
  for (auto _ : state) {
    const engine::TDetection d = engine::DetectEncoding(bytes);
    benchmark::DoNotOptimize(d);
  }
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  constexpr std::size_t k10MB = 10'000'000;
  engine::EnsureTables();
  // Text enough for 10 MB in either code page.
  const bench::Corpus simplified = bench::LoadCorpus("zh_CN", k10MB / 2);
  const bench::Corpus traditional = bench::LoadCorpus("zh_TW", k10MB / 2);
  g_gbk = engine::WideToCodePage(simplified.text, engine::kGBKCodePage);
  g_big5 = engine::WideToCodePage(traditional.text, engine::kBig5CodePage);
  g_ascii.assign(k10MB, 'a');
  for (std::size_t i = 0; i < g_ascii.size(); i += 64) g_ascii[i] = '\n';
  benchmark::AddCustomContext("zh_CN text", simplified.origin);
  benchmark::AddCustomContext("zh_TW text", traditional.origin);

  for (const std::int64_t size : {32, 1'000, 100'000, 10'000'000}) {
    benchmark::RegisterBenchmark("DetectEncoding/Gbk", Detect, &g_gbk, engine::teGBK)
        ->Arg(size)
        ->Unit(benchmark::kNanosecond);
    benchmark::RegisterBenchmark("DetectEncoding/Big5", Detect, &g_big5, engine::teBig5)
        ->Arg(size)
        ->Unit(benchmark::kNanosecond);
  }
  benchmark::RegisterBenchmark("DetectEncoding/Ascii", Detect, &g_ascii, engine::teUnknown)
      ->Arg(10'000'000)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
