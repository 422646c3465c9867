// The string grid on which the options dialog edits the auto-zoom list: the toolkit's grid
// with two row operations, and notifications of child windows passed back to their senders.
#pragma once

#include "toolkit/string_grid.h"

namespace ui {

class TControlStringgrid : public toolkit::TStringGrid {
 public:
  using TStringGrid::TStringGrid;

  // Opens `count` rows at `start`: the rows from there move down by `count`, and the opened
  // ones hold copies of the rows above them until the caller fills them. Throws
  // std::out_of_range unless 1 <= count <= start <= RowCount (so that every row copied from
  // exists).
  void InsertRows(int start, int count);
  // Removes `count` rows from `start` on; the rows below move up. Throws std::out_of_range
  // unless 0 <= start, 1 <= count and start + count <= RowCount, and one row is left.
  void DeleteRows(int start, int count);

 protected:
  // WM_COMMAND: from the in-place editor while it edits, the grid's own handling (the cell
  // takes the typed text); from any other window, sent back to it as CN_COMMAND, whose answer
  // is the result; without a sending window (a menu or an accelerator), dropped.
  void WndProc(toolkit::TMessage& message) override;

 private:
  void CopyRow(int from, int to);
};

}  // namespace ui
