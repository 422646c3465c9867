// The emendation editor's grid with 100,000 rows: sorting by each style, and filtering by a
// two-character text. Each iteration starts from the same shuffled table (restored with the
// timer paused), so every sort does the whole work.

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/win32/code_pages.h"
#include "ui/sort_grid.h"

namespace {

using ui::TSortDirection;
using ui::TSortGrid;
using ui::TSortStyle;

constexpr int kRows = 100000;

// GBK text of two to six frequent Han characters, as the user's pairs are.
std::string ChineseText(std::mt19937& random) {
  static const std::u16string kChars =
      u"的一是不了人我在有他这中大来上国个到说们为子和你地出道也时年得就那要下以生会自着去之过"
      u"家学对可她里后小么心多天而能好都然没日于起还发成事只作当想看文无开手十用主行方又如前所"
      u"本见经头面公同三已老从动两长知民样现分将外但身些与高意进把法此实回二理美点月明其种声全";
  std::u16string wide;
  const int length = 2 + static_cast<int>(random() % 5);
  for (int i = 0; i < length; ++i) wide.push_back(kChars[random() % kChars.size()]);
  std::string bytes(wide.size() * 2, '\0');
  const int n = WideCharToMultiByte(936, 0, wide.data(), static_cast<int>(wide.size()),
                                    bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr);
  bytes.resize(static_cast<std::size_t>(n));
  return bytes;
}

std::string Pad(int value) {
  return (value < 10 ? "0" : "") + std::to_string(value);
}

// Column 0 Chinese text; column 1 what the style reads.
std::vector<std::vector<std::string>> MakeTable(TSortStyle style) {
  std::mt19937 random(42);
  std::vector<std::vector<std::string>> rows(kRows);
  for (auto& row : rows) {
    std::string second;
    const auto r = static_cast<unsigned>(random());
    switch (style) {
      case TSortStyle::ssNumeric:
        second =
            std::to_string(static_cast<int>(r % 2000000) - 1000000) + "." + std::to_string(r % 100);
        break;
      case TSortStyle::ssDateTime:
        second = std::to_string(1 + r % 12) + "/" + std::to_string(1 + r % 28) + "/" +
                 std::to_string(1990 + r % 40) + " " + std::to_string(r % 24) + ":" +
                 Pad(static_cast<int>(r / 7 % 60));
        break;
      case TSortStyle::ssTime:
        second = std::to_string(r % 24) + ":" + Pad(static_cast<int>(r / 7 % 60)) + ":" +
                 Pad(static_cast<int>(r / 11 % 60));
        break;
      default:
        second = ChineseText(random);
    }
    row = {ChineseText(random), second};
  }
  return rows;
}

void Load(TSortGrid& grid, const std::vector<std::vector<std::string>>& rows) {
  grid.SetRowCount(static_cast<int>(rows.size()) + 1);
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (int col = 0; col < 2; ++col) grid.SetCells(col, static_cast<int>(r) + 1, rows[r][col]);
}

void SortByStyle(benchmark::State& state, TSortStyle style, int col) {
  platform::SetSystemCodePage(936);
  const auto rows = MakeTable(style);
  TSortGrid grid(nullptr);
  grid.SetColCount(2);
  grid.SetCells(0, 0, "find");
  grid.SetCells(1, 0, "replace");
  grid.SortOptions().SetSortCaseSensitive(true);
  for (auto _ : state) {
    state.PauseTiming();
    Load(grid, rows);
    grid.SortOptions().SetSortStyle(style);
    grid.SortOptions().SetSortDirection(TSortDirection::sdAscending);
    state.ResumeTiming();
    grid.SortByColumn(col);
    benchmark::DoNotOptimize(grid.Cells(col, 1));
  }
  state.counters["rows"] = kRows;
}

void BM_SortNormal(benchmark::State& state) {
  SortByStyle(state, TSortStyle::ssNormal, 0);
}
void BM_SortExtended(benchmark::State& state) {
  SortByStyle(state, TSortStyle::ssExtended, 0);
}
void BM_SortNumeric(benchmark::State& state) {
  SortByStyle(state, TSortStyle::ssNumeric, 1);
}
void BM_SortDateTime(benchmark::State& state) {
  SortByStyle(state, TSortStyle::ssDateTime, 1);
}
void BM_SortTime(benchmark::State& state) {
  SortByStyle(state, TSortStyle::ssTime, 1);
}
// The style found by reading every cell first, then the sort by it (numbers here).
void BM_SortAutomatic(benchmark::State& state) {
  state.SetLabel("detects numeric");
  SortByStyle(state, TSortStyle::ssAutomatic, 1);
}

// The filter by a two-character text (one Han character of GBK) over every column, as the
// editor's search with "All" does: matches gathered at the top and sorted.
void BM_FilterTwoCharacters(benchmark::State& state) {
  platform::SetSystemCodePage(936);
  const auto rows = MakeTable(TSortStyle::ssNormal);
  TSortGrid grid(nullptr);
  grid.SetColCount(2);
  grid.SortOptions().SetSortStyle(TSortStyle::ssNormal);
  grid.SortOptions().SetSortCaseSensitive(true);
  grid.SearchOptions().SetCaseSensitive(true);
  grid.SearchOptions().SetSearchCol(-1);
  grid.SearchOptions().SetSearchText(rows[0][0].substr(0, 2));
  Load(grid, rows);
  grid.SortByColumn(0);
  int shown = 0;
  for (auto _ : state) {
    grid.SearchOptions().SetFiltered(true);
    shown = grid.RowCount() - 1;
    state.PauseTiming();
    grid.SearchOptions().SetFiltered(false);
    state.ResumeTiming();
  }
  state.counters["rows"] = kRows;
  state.counters["matches"] = shown;
}

BENCHMARK(BM_SortNormal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortExtended)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortNumeric)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortDateTime)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortTime)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortAutomatic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterTwoCharacters)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
