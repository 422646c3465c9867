// Search and filter. The filter gathers the matching rows at the top and lowers the row count
// over them; the other rows wait in the cell store past the count, in their order, until the
// filter is turned off and the count raised over them again.
#include <string>
#include <vector>

#include "ui/sort_grid.h"

namespace ui {
namespace {

std::string Lowered(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
  return text;
}

// The needle's first occurrence in the text starts at an odd position counted from 1: in text
// of double-byte characters, at a character's start.
bool Matches(const std::string& text, const std::string& needle, bool case_sensitive) {
  if (needle.empty()) return false;
  const std::size_t at = case_sensitive ? text.find(needle) : Lowered(text).find(needle);
  return at != std::string::npos && at % 2 == 0;
}

}  // namespace

void TSearchOptions::SetFiltered(bool on) {
  filtered_ = on;
  if (grid_) grid_->ApplyFilter(on);
}

bool TSortGrid::SearchGrid() {
  return SearchGridFrom(1);
}

bool TSortGrid::SearchGridFrom(int start) {
  Check("row", start - 1, RowCount());
  const bool case_sensitive = search_.case_sensitive_;
  const std::string needle = case_sensitive ? search_.search_text_ : Lowered(search_.search_text_);
  const bool filtered = search_.filtered_;
  const int col = search_.search_col_;
  // The first matching column of the row, or -1; a search column past the last holds nothing.
  const auto match = [&](int row) {
    if (col >= 0)
      return col < ColCount() && Matches(Cells(col, row), needle, case_sensitive) ? col : -1;
    for (int c = 0; c < ColCount(); ++c)
      if (Matches(Cells(c, row), needle, case_sensitive)) return c;
    return -1;
  };
  if (!filtered) {
    for (int row = start; row < RowCount(); ++row) {
      const int hit = match(row);
      if (hit < 0) continue;
      MoveToCell(hit, row);
      return true;
    }
    return false;
  }
  // Each match moved to row 1 in turn leaves the matches at the top in the reverse of their
  // order, the other rows after them in theirs: made in one reordering, not a move per match.
  std::vector<int> matches;
  std::vector<int> others;
  for (int row = 1; row < RowCount(); ++row)
    (row >= start && match(row) >= 0 ? matches : others).push_back(row);
  std::vector<int> sources(matches.rbegin(), matches.rend());
  sources.insert(sources.end(), others.begin(), others.end());
  ReorderRows(1, sources);
  search_.hidden_row_count_ += static_cast<int>(matches.size());
  const int count = search_.hidden_row_count_;
  MoveToCell(0, 1);
  update_on_size_change_ = true;
  if (count == 0) {
    search_.hidden_row_count_ = 1 - RowCount();
    // Row 1 changes places with the empty row just past the last, which alone is shown.
    SwapStoredRows(1, RowCount());
    SetRowCount(2);
  } else {
    search_.hidden_row_count_ = RowCount() - 1 - count;
    SetRowCount(count + 1);
  }
  return !matches.empty();
}

void TSortGrid::ApplyFilter(bool on) {
  BeginGridUpdate();
  try {
    const auto show_all = [this] {
      const int hidden = search_.hidden_row_count_;
      if (hidden < 0) {
        SetRowCount(RowCount() - hidden);
        // The stand-in for the matches, now first of all the rows.
        DeleteRowAt(1);
      } else {
        SetRowCount(RowCount() + hidden);
      }
      search_.hidden_row_count_ = 0;
    };
    if (on) {
      if (search_.hidden_row_count_ != 0) show_all();
      search_.hidden_row_count_ = 0;
      SearchGridFrom(1);
    } else {
      show_all();
    }
    SortByColumn(sort_.sort_col_);
  } catch (...) {
    EndGridUpdate();
    throw;
  }
  EndGridUpdate();
}

}  // namespace ui
