// Sorting: one pass per column of the column list, each a quicksort of the column's texts with
// ties broken by the row they came from, so that the sort is stable and every pass orders the
// rows that the later ones leave equal.
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/comma_text.h"
#include "platform/win32/locale_compare.h"
#include "toolkit/integer_text.h"
#include "toolkit/regional_text.h"
#include "ui/sort_grid.h"

namespace ui {

struct TSortGrid::SortEntry {
  std::string CellText;
  int SourceRow = 0;
  // What the style compares, read once from the text: a sort key, or a value (none when the
  // text cannot be read).
  std::string key;
  std::optional<long double> value;
};

namespace {

std::string Lowered(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
  return text;
}

int Sign(long double a, long double b) {
  return (a > b) - (a < b);
}

int CompareKeys(const std::string& a, const std::string& b) {
  // char_traits<char> compares as unsigned char, a prefix first.
  const int c = a.compare(b);
  return (c > 0) - (c < 0);
}

std::optional<long double> ReadValue(TSortStyle style, const std::string& text) {
  switch (style) {
    case TSortStyle::ssNumeric:
      return toolkit::TextToFloat(text);
    case TSortStyle::ssDateTime:
      return toolkit::TextToDateTime(text);
    case TSortStyle::ssTime:
      return toolkit::TextToTime(text);
    default:
      return std::nullopt;
  }
}

bool ComparesText(TSortStyle style) {
  return style != TSortStyle::ssNumeric && style != TSortStyle::ssDateTime &&
         style != TSortStyle::ssTime;
}

// The quicksort of the sort list (indexes into the entries), with the pivot the entry that
// stood in the middle, wherever it moves. The left part is sorted before the right one, as
// a recursion on the left would, from a stack of its own.
template <typename Compare>
void QuickSort(std::vector<int>& list, const Compare& compare) {
  if (list.size() < 2) return;
  std::vector<std::pair<int, int>> pending{{0, static_cast<int>(list.size()) - 1}};
  while (!pending.empty()) {
    auto [left, right] = pending.back();
    pending.pop_back();
    int i = left;
    int j = right;
    const int pivot = list[static_cast<std::size_t>((left + right) / 2)];
    do {
      while (i < right && compare(list[static_cast<std::size_t>(i)], pivot) < 0) ++i;
      while (j > left && compare(list[static_cast<std::size_t>(j)], pivot) > 0) --j;
      if (i <= j) {
        std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
        ++i;
        --j;
      }
    } while (i <= j);
    if (i < right) pending.emplace_back(i, right);
    if (left < j) pending.emplace_back(left, j);
  }
}

}  // namespace

TSortStyle TSortGrid::DetectSortStyle(int col) const {
  Check("column", col, ColCount());
  bool number = true;
  bool time = true;
  bool date_time = true;
  for (int row = 1; row < RowCount() && (number || time || date_time); ++row) {
    const std::string& text = Cells(col, row);
    if (number && !toolkit::TextToFloat(text)) number = false;
    if (time && !toolkit::TextToTime(text)) time = false;
    if (date_time && !toolkit::TextToDateTime(text)) date_time = false;
  }
  if (number) return TSortStyle::ssNumeric;
  if (date_time) return TSortStyle::ssDateTime;
  if (time) return TSortStyle::ssTime;
  return TSortStyle::ssNormal;
}

void TSortGrid::SortByColumn(int col) {
  Check("column", col, ColCount());
  if (RowCount() <= 2) return;
  if (const TSortEvent handler = OnBeginSort) handler(this, col);
  BeginGridUpdate();
  try {
    sort_.sort_col_ = col;
    std::vector<std::string> columns = engine::SplitCsvFields(secondary_index_);
    const std::string own = std::to_string(col);
    for (auto it = columns.begin(); it != columns.end(); ++it)
      if (*it == own) {
        columns.erase(it);
        break;
      }
    columns.insert(columns.begin(), own);
    for (auto it = columns.rbegin(); it != columns.rend(); ++it) {
      const std::optional<int> pass = toolkit::IntegerOrHexOf(*it);
      if (!pass) throw std::invalid_argument("'" + *it + "' is not a valid integer value");
      if (RowCount() > 2) SortPass(*pass);
    }
    MoveToCell(col, Row());
  } catch (...) {
    EndGridUpdate();
    throw;
  }
  EndGridUpdate();
}

void TSortGrid::SortPass(int col) {
  if (col < 0)
    throw std::out_of_range("Grid index out of range (column " + std::to_string(col) + ")");
  // A column past the last one reads as empty cells: the pass leaves the order as it is.
  const bool readable = col < ColCount();
  if (sort_.style_ == TSortStyle::ssAutomatic)
    sort_.style_ = readable ? DetectSortStyle(col) : TSortStyle::ssNormal;
  const TSortStyle style = sort_.style_;
  const bool descending = sort_.direction_ == TSortDirection::sdDescending;
  const int rows = RowCount() - 1;
  std::vector<SortEntry> entries(static_cast<std::size_t>(rows));
  for (int k = 0; k < rows; ++k) {
    SortEntry& e = entries[static_cast<std::size_t>(k)];
    e.SourceRow = k + 1;
    if (readable) e.CellText = Cells(col, k + 1);
    const std::string text = sort_.case_sensitive_ ? e.CellText : Lowered(e.CellText);
    if (ComparesText(style))
      e.key = platform::AnsiSortKey(text);
    else
      e.value = ReadValue(style, text);
  }
  const auto compare = [&entries, style, descending](int a, int b) {
    const SortEntry& x = entries[static_cast<std::size_t>(a)];
    const SortEntry& y = entries[static_cast<std::size_t>(b)];
    int result = 0;
    if (ComparesText(style))
      result = CompareKeys(x.key, y.key);
    else if (x.value && y.value)  // a text that cannot be read is equal to every other
      result = Sign(*x.value, *y.value);
    if (result != 0) return descending ? -result : result;
    return (x.SourceRow > y.SourceRow) - (x.SourceRow < y.SourceRow);
  };
  std::vector<int> list(static_cast<std::size_t>(rows));
  for (int k = 0; k < rows; ++k) list[static_cast<std::size_t>(k)] = k;
  QuickSort(list, compare);
  std::vector<int> sources(static_cast<std::size_t>(rows));
  for (int k = 0; k < rows; ++k)
    sources[static_cast<std::size_t>(k)] =
        entries[static_cast<std::size_t>(list[static_cast<std::size_t>(k)])].SourceRow;
  ReorderRows(1, sources);
  MoveToCell(0, Row());
  if (const TSortEvent handler = OnEndSort) handler(this, col);
}

}  // namespace ui
