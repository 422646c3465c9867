/*
 * Shifts whole grid rows, text and object pointers together, and routes the WM_COMMAND messages of
 * child windows. Both row operations check their arguments before they touch the grid, then move
 * rows through CopyRow, which treats a source row past the end as empty.
 */
#include "ui/control_string_grid.h"

#include <stdexcept>
#include <string>

namespace ui {

namespace {

[[noreturn]] void BadRows(const char* what, int start, int count, int rows) {
  throw std::out_of_range(std::string(what) + " of " + std::to_string(count) + " at row " +
                          std::to_string(start) + " in a grid of " + std::to_string(rows) +
                          " rows");
}

}  // namespace

void TControlStringgrid::CopyRow(int from, int to) {
  for (int col = 0; col < ColCount(); ++col) {
    const bool exists = from < RowCount();
    SetCells(col, to, exists ? Cells(col, from) : std::string());
    SetObjects(col, to, exists ? Objects(col, from) : nullptr);
  }
}

void TControlStringgrid::InsertRows(int start, int count) {
  if (count < 1 || start < count || start > RowCount())
    BadRows("Inserting rows", start, count, RowCount());
  SetRowCount(RowCount() + count);
  // Bottom-up, so that each row is read before it is overwritten; start >= count keeps row - count
  // from falling below 0.
  for (int row = RowCount() - 1; row >= start; --row) CopyRow(row - count, row);
}

void TControlStringgrid::DeleteRows(int start, int count) {
  if (start < 0 || count < 1 || start + count > RowCount() || RowCount() - count < 1)
    BadRows("Deleting rows", start, count, RowCount());
  // Top-down, for the same reason. With 3 rows, DeleteRows(1, 1) copies row 2 to row 1 and empties
  // row 2, which the shrink then drops.
  for (int row = start; row < RowCount(); ++row) CopyRow(row + count, row);
  SetRowCount(RowCount() - count);
}

void TControlStringgrid::WndProc(toolkit::TMessage& message) {
  if (message.Msg != WM_COMMAND) {
    TStringGrid::WndProc(message);
    return;
  }
  const auto sender = reinterpret_cast<HWND>(message.LParam);
  toolkit::TInplaceEdit* editor = InplaceEditor();
  if (EditorMode() && editor && editor->HandleAllocated() && sender == editor->Handle()) {
    TStringGrid::WndProc(message);
    return;
  }
  if (sender)
    message.Result = SendMessageA(sender, toolkit::CN_COMMAND, message.WParam, message.LParam);
}

}  // namespace ui
