// The table file: a layout line, the titles, then one comma-text line per data row, every line
// ending in CR LF; the cells' bytes as they stand. The emendation files are of this kind, and
// the engine reads them with the same comma-text reader (engine/comma_text.h).
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/comma_text.h"
#include "engine/mem_ini_file.h"
#include "platform/win32/files.h"
#include "toolkit/integer_text.h"
#include "ui/sort_grid.h"

namespace ui {
namespace {

const std::string kNoLayout = "-1";

std::vector<std::string> RowCells(const TSortGrid& grid, int row) {
  std::vector<std::string> cells;
  cells.reserve(static_cast<std::size_t>(grid.ColCount()));
  for (int col = 0; col < grid.ColCount(); ++col) cells.push_back(grid.Cells(col, row));
  return cells;
}

int LayoutValue(const std::string& field) {
  const std::optional<int> value = toolkit::IntegerOrHexOf(field);
  if (!value) throw std::invalid_argument("'" + field + "' is not a valid integer value");
  return *value;
}

}  // namespace

void TSortGrid::SaveTableFile(const std::string& file_name, bool with_layout) {
  BeginGridUpdate();
  try {
    sort_.direction_ = TSortDirection::sdAscending;
    sort_.sort_col_ = 0;
    search_.SetFiltered(false);
    std::vector<std::string> layout;
    toolkit::TControl* parent = Parent();
    if (with_layout && parent) {
      layout.push_back(std::to_string(parent->Width()));
      layout.push_back(std::to_string(parent->Height()));
    } else {
      layout.assign(2, kNoLayout);
    }
    for (int col = 0; col < ColCount(); ++col)
      layout.push_back(with_layout ? std::to_string(ColWidths(col)) : kNoLayout);
    if (with_layout && parent) {
      layout.push_back(std::to_string(parent->Left()));
      layout.push_back(std::to_string(parent->Top()));
    } else {
      layout.insert(layout.end(), 2, kNoLayout);
    }
    std::vector<std::string> lines{engine::JoinCsvFields(layout)};
    for (int row = 0; row < RowCount(); ++row) {
      std::string line = engine::JoinCsvFields(RowCells(*this, row));
      if (!line.empty() && line != ",") lines.push_back(std::move(line));
    }
    WriteLines(file_name, lines);
  } catch (...) {
    EndGridUpdate();
    throw;
  }
  EndGridUpdate();
}

void TSortGrid::WriteLines(const std::string& file_name, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text.append(line).append("\r\n");
  // A temporary file renamed over the old one: a failed or short write leaves the old table.
  if (!platform::WriteFileAtomic(file_name, text)) {
    const DWORD error = GetLastError();
    const bool short_write = error == ERROR_DISK_FULL || error == ERROR_WRITE_FAULT;
    throw std::runtime_error((short_write ? "Cannot write file " : "Cannot create file ") +
                             file_name +
                             (error == ERROR_DISK_FULL       ? ": the disk is full"
                              : error == ERROR_ACCESS_DENIED ? ": access is denied"
                                                             : ""));
  }
}

bool TSortGrid::LoadTableFile(const std::string& file_name, bool with_layout) {
  bool bracket_open = false;
  try {
    std::string text;
    if (!platform::ReadWholeFile(file_name, text)) return false;
    const std::vector<std::string> lines = engine::TextToLines(text);
    if (lines.empty()) return false;
    const std::vector<std::string> layout = engine::SplitCsvFields(lines[0]);
    for (const std::string& field : layout) LayoutValue(field);
    // From here on the grid holds what was read so far, and never less than its title row
    // and one empty data row.
    ClearRows();
    if (lines.size() < 2) return false;
    BeginGridUpdate();
    bracket_open = true;
    SetColCount(static_cast<int>(engine::SplitCsvFields(lines[1]).size()));
    SetRowCount(lines.size() == 2 ? 2 : static_cast<int>(lines.size()) - 1);
    for (std::size_t k = 1; k < lines.size(); ++k) {
      const std::vector<std::string> fields = engine::SplitCsvFields(lines[k]);
      // Fields past the last column belong to no column: they are neither shown nor saved.
      for (std::size_t j = 0; j < fields.size() && j < static_cast<std::size_t>(ColCount()); ++j)
        SetCells(static_cast<int>(j), static_cast<int>(k) - 1, fields[j]);
    }
    if (with_layout) {
      const auto count = static_cast<std::size_t>(ColCount());
      if (layout.size() < count + 2)
        throw std::invalid_argument("The layout line has too few values");
      toolkit::TControl* parent = Parent();
      if (parent && layout[0] != kNoLayout) parent->SetWidth(LayoutValue(layout[0]));
      if (parent && layout[1] != kNoLayout) parent->SetHeight(LayoutValue(layout[1]));
      for (std::size_t i = 0; i < count; ++i) {
        if (layout[i + 2] != kNoLayout)
          SetColWidths(static_cast<int>(i), LayoutValue(layout[i + 2]));
        else
          AutoSizeColumn(static_cast<int>(i));
      }
      // The parent's place is only a wish: a missing or bad value ends the placing there.
      for (std::size_t i = count + 2; parent && i < count + 4 && i < layout.size(); ++i) {
        const std::optional<int> value = toolkit::IntegerOrHexOf(layout[i]);
        if (!value) break;
        if (layout[i] == kNoLayout) continue;
        if (i == count + 2)
          parent->SetLeft(*value);
        else
          parent->SetTop(*value);
      }
    } else {
      AutoSizeAllColumns();
    }
    sort_.direction_ = TSortDirection::sdAscending;
    SortByColumn(0);
  } catch (const std::exception&) {
    if (bracket_open) EndGridUpdate();
    return false;
  }
  EndGridUpdate();
  return true;
}

}  // namespace ui
