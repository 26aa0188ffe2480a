// Editing a sheet: typing, the edit box, clipboard commands, undo, reshaping, number
// formats and frozen titles.

#include <algorithm>
#include <cmath>
#include <new>

#include "common/numbers.h"
#include "results/grid_cell_text.h"
#include "results/grid_output.h"
#include "spreadsheet/sheet.h"

namespace parvane {

namespace {

// Keys that type into a cell: backspace, Enter, blank, plus, comma, minus, point, underscore,
// backtick, ASCII digits and ASCII letters. KeyPress beeps for any other key, after first taking
// '<' and '>' as width changes.
bool AcceptedKey(char key) {
  if (key == '\b' || key == '\r' || key == ' ' || key == '+' || key == ',' || key == '-' || key == '.') return true;
  if (key == '_' || key == '`') return true;
  return (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z');
}

/// Copies the cells, widths and alignments of `from` into `to`, cell (r, c) going to
/// (map(r), mapCol(c)) where those are not negative.
template <typename RowMap, typename ColMap>
void CopyCells(const Grid& from, Grid& to, RowMap rowTo, ColMap colTo) {
  // The number pattern is copied once. Any column mapped to a negative index or past `to` is
  // skipped whole, so its width, alignment and cells are all dropped; rows mapped out of range are
  // skipped per cell.
  to.SetNumberPattern(from.NumberPattern());
  for (int c = 0; c < from.Cols(); ++c) {
    const int tc = colTo(c);
    if (tc < 0 || tc >= to.Cols()) continue;
    to.SetColumnWidth(tc, from.ColumnWidth(c));
    to.SetAlignment(tc, from.Alignment(c));
    for (int r = 0; r < from.Rows(); ++r) {
      const int tr = rowTo(r);
      if (tr < 0 || tr >= to.Rows()) continue;
      to.CopyCell(from, r, c, tr, tc);
    }
  }
}

}  // namespace

// Saves no undo state itself; EditBoxChanged relies on the state EditBoxFocused saved when the box
// took focus.
void Sheet::SetCellText(int r, int c, std::string text) {
  data_.cells.SetText(r, c, std::move(text));
  record_.changed = true;
}

// The edit text shows the cell's full value (a number in file form, not its display), and
// freshEntry makes the next typed key replace the selection rather than add to it.
void Sheet::Click(GridCell cell) {
  data_.cells.SetCurrent(cell);
  const GridCell current = data_.cells.Current();
  editText_ = ValueText(current.row, current.col);
  data_.cells.freshEntry = true;
}

void Sheet::Select(GridSelection selection) {
  data_.cells.Select(selection);
  const GridCell current = data_.cells.Current();
  editText_ = ValueText(current.row, current.col);
  data_.cells.freshEntry = true;
}

KeyEffect Sheet::KeyPress(char key) {
  Grid& cells = data_.cells;
  // Checked before AcceptedKey, which would refuse these two keys.
  if (key == '<' || key == '>') {
    cells.ChangeSelectedWidths(key == '<' ? -kColumnWidthStep : kColumnWidthStep);
    return KeyEffect::Handled;
  }
  if (!AcceptedKey(key)) return KeyEffect::Beep;
  if (key == '\r') {
    // Enter moves on; it does not empty the cells it leaves.
    const GridCell current = cells.Current();
    // On the last column the current cell stays where it is.
    if (current.col + 1 < cells.Cols()) cells.SetCurrent({current.row, current.col + 1});
    cells.freshEntry = true;
    editText_ = ValueText(cells.Current().row, cells.Current().col);
    return KeyEffect::Handled;
  }
  // Only the first key of an entry saves undo and clears the selection, so undo restores the text
  // from before typing began and later keys append to what was typed.
  if (cells.freshEntry) {
    SaveUndoState();
    cells.ClearSelection();
    cells.freshEntry = false;
  }
  if (key == '\b')
    cells.BackspaceSelection();
  else
    cells.AppendToSelection(key);
  record_.changed = true;
  editText_ = cells.Text(cells.Current().row, cells.Current().col);
  return KeyEffect::Handled;
}

// One undo state for the whole time the box has focus, so a single undo reverts everything typed
// in the box.
void Sheet::EditBoxFocused() { SaveUndoState(); }

void Sheet::EditBoxChanged(const std::string& text) {
  editText_ = text;
  const GridCell current = data_.cells.Current();
  // The edit box keeps the text as typed; the cell gets it without its surrounding blanks.
  SetCellText(current.row, current.col, std::string(TrimBlanks(text)));
}

void Sheet::DeleteSelection() {
  SaveUndoState();
  data_.cells.ClearSelection();
  record_.changed = true;
  editText_.clear();
}

std::string Sheet::Copy() const {
  // The clipboard carries every number in full, whatever the display shows.
  return CopyGridSelection(data_.cells, [this](int r, int c) { return ValueText(r, c); });
}

std::string Sheet::Cut() {
  // The copy is taken before DeleteSelection empties the cells; that call also saves the undo
  // state, so a cut can be undone.
  std::string text = Copy();
  DeleteSelection();
  return text;
}

void Sheet::Paste(const std::string& clipboard) {
  if (clipboard.empty()) return;
  const std::string text = ClipboardPasteText(clipboard);
  // The undo state covers what the paste can reach: a row for each line, a column for each
  // tab of the first line.
  const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\r'));
  const std::string_view first(text.data(), text.find('\r'));
  const int tabs = static_cast<int>(std::count(first.begin(), first.end(), '\t'));
  const GridSelection s = data_.cells.Selection();
  // The undo rectangle comes from the selection as it stands at SaveUndoState; the original
  // selection `s` is set again before the paste.
  data_.cells.SetCurrent({s.top, s.left});
  SaveUndoState(std::max(lines - 1, 0), tabs);
  data_.cells.Select(s);
  // PasteIntoGrid gives the count of clipboard cells that fell outside the sheet; the paste keeps
  // the cells that fit either way.
  const int leftOut = PasteIntoGrid(data_.cells, text);
  record_.changed = true;
  if (leftOut > 0) session_.ui.Show(PasteLeftOutMessage(leftOut), kSheetMessageTitle, MessageIcon::Information);
}

std::string Sheet::PasteLeftOutMessage(int cells) const {
  // For 1 the message reads "1 cell ... was left out", for 3 "3 cells ... were left out".
  const bool one = cells == 1;
  return std::to_string(cells) + (one ? " cell" : " cells") + " of the clipboard did not fit in the sheet and " +
         (one ? "was" : "were") + " left out." + kCR + "The sheet has " + std::to_string(R()) + " rows and " +
         std::to_string(C()) + " columns: make it larger with Options, Resize, then paste again.";
}

Sheet::UndoState Sheet::CaptureCells(GridSelection rect) const {
  // The rectangle is stored in the clipboard's form: a tab between cells and a CR after each row,
  // built from ValueText so numbers keep every digit. Restore feeds the text back through
  // FillSelection.
  std::string text;
  for (int r = rect.top; r <= rect.bottom; ++r) {
    for (int c = rect.left; c <= rect.right; ++c) {
      if (c > rect.left) text += '\t';
      text += ValueText(r, c);
    }
    text += '\r';
  }
  return {rect, std::move(text)};
}

void Sheet::PushState(std::deque<UndoState>& history, UndoState state) {
  // The oldest state is dropped once kUndoDepth are held.
  if (static_cast<int>(history.size()) == kUndoDepth) history.pop_front();
  history.push_back(std::move(state));
}

void Sheet::SaveUndoState(int extraRows, int extraCols) {
  if (undoDisabled_) return;
  const Grid& cells = data_.cells;
  const GridSelection s = cells.Selection();
  // The rectangle is the selection widened by the extra rows and columns and cut at the grid's
  // last row and column; for example, selected rows 2..3 of a 5-row grid with extraRows 4 give
  // rows 2..4.
  const GridSelection rect{s.top, s.left, std::min(s.bottom + extraRows, cells.Rows() - 1),
                           std::min(s.right + extraCols, cells.Cols() - 1)};
  // A new edit starts a new branch of history: what was undone can no longer be redone.
  redo_.clear();
  try {
    PushState(undo_, CaptureCells(rect));
  } catch (const std::bad_alloc&) {
    undo_.clear();  // a history with a gap would restore the wrong cells
  }
}

bool Sheet::UndoLast() {
  // The state's rectangle is captured as it is now and pushed to redo before being overwritten, so
  // RedoLast can bring it back; when that capture runs out of memory, redo is emptied and the undo
  // still goes ahead.
  if (!UndoAvailable()) return false;
  UndoState state = std::move(undo_.back());
  undo_.pop_back();
  try {
    PushState(redo_, CaptureCells(state.rectangle));
  } catch (const std::bad_alloc&) {
    redo_.clear();
  }
  Restore(state);
  return true;
}

bool Sheet::RedoLast() {
  if (!RedoAvailable()) return false;
  UndoState state = std::move(redo_.back());
  redo_.pop_back();
  try {
    // Mirror of UndoLast: the current contents go back onto the undo history before the redo is
    // applied.
    PushState(undo_, CaptureCells(state.rectangle));
  } catch (const std::bad_alloc&) {
    undo_.clear();
  }
  Restore(state);
  return true;
}

void Sheet::Restore(const UndoState& state) {
  data_.cells.Select(state.rectangle);
  data_.cells.FillSelection(state.text);
  // The restored text holds plain values, so a chosen display format is applied to the rectangle
  // again.
  if (!displayFormat_.empty()) FormatCells(state.rectangle);
  record_.changed = true;
  const GridCell current = data_.cells.Current();
  editText_ = ValueText(current.row, current.col);
  data_.cells.freshEntry = true;
}

void Sheet::ToggleUndoDisabled() {
  undoDisabled_ = !undoDisabled_;
  // States saved before a gap in the history would restore the wrong cells.
  if (undoDisabled_) undo_.clear(), redo_.clear();
}

void Sheet::Reshape(Grid cells) {
  // The new grid takes the sheet's display pattern and the old selection.
  const GridSelection s = data_.cells.Selection();
  data_.cells = std::move(cells);
  data_.cells.SetNumberPattern(displayFormat_);
  data_.cells.Select(s);
  // The saved rectangles belong to the old rows and columns.
  undo_.clear();
  redo_.clear();
}

void Sheet::GoTo(int row, int col) {
  data_.cells.SetCurrent({row, col});
  // The scroll target is the cell the grid holds as current after SetCurrent.
  scrollTarget_ = data_.cells.Current();
  editText_ = ValueText(scrollTarget_.row, scrollTarget_.col);
  data_.cells.freshEntry = true;
}

DialogPreset Sheet::InsertDeletePreset() const {
  const GridSelection& s = data_.cells.Selection();
  // Height and width are cut to the sheet's size, and one row or column counts as 0; selected rows
  // 3..3 by columns 2..5 give {0, 4}.
  const int height = std::min(s.bottom - s.top + 1, R() + 1), width = std::min(s.right - s.left + 1, C() + 1);
  return {height < 2 ? 0 : height, width < 2 ? 0 : width};
}

void Sheet::InsertRowsCols(int rows, int cols) {
  // Counts are cut so the sheet stays within MaxRows and MaxCols; with MaxRows 100 and R() 98,
  // asking for 5 rows inserts 2.
  rows = std::clamp(rows, 0, std::max(MaxRows() - R(), 0));
  cols = std::clamp(cols, 0, std::max(MaxCols() - C(), 0));
  if (rows == 0 && cols == 0) return;
  const GridCell at = data_.cells.Current();
  Grid grown(data_.cells.Rows() + rows, data_.cells.Cols() + cols, 0, 0);
  CopyCells(
      data_.cells, grown, [&](int r) { return r < at.row ? r : r + rows; },
      [&](int c) { return c < at.col ? c : c + cols; });
  // The inserted columns are not mapped by CopyCells; they take the current column's width and
  // right alignment.
  for (int j = 0; j < cols; ++j) {
    grown.SetColumnWidth(at.col + j, data_.cells.ColumnWidth(at.col));
    grown.SetAlignment(at.col + j, TextAlign::Right);
  }
  Reshape(std::move(grown));
  data_.cells.SetCurrent(at);
  record_.changed = true;
  // Frozen titles are switched off after any change of shape.
  rowsFrozen_ = colsFrozen_ = false;
}

void Sheet::DeleteRowsCols(int rows, int cols) {
  const GridCell at = data_.cells.Current();
  // At least one row and one column stay.
  rows = std::clamp(rows, 0, std::min(data_.cells.Rows() - at.row, data_.cells.Rows() - 1));
  cols = std::clamp(cols, 0, std::min(data_.cells.Cols() - at.col, data_.cells.Cols() - 1));
  if (rows == 0 && cols == 0) return;
  Grid shrunk(data_.cells.Rows() - rows, data_.cells.Cols() - cols, 0, 0);
  CopyCells(
      data_.cells, shrunk, [&](int r) { return r < at.row ? r : r < at.row + rows ? -1 : r - rows; },
      [&](int c) { return c < at.col ? c : c < at.col + cols ? -1 : c - cols; });
  Reshape(std::move(shrunk));
  data_.cells.SetCurrent(at);
  record_.changed = true;
  rowsFrozen_ = colsFrozen_ = false;
}

bool Sheet::Resize(int rows, int cols) {
  // `rows` and `cols` are the new R and C, so the grid has one row and one column more for the
  // headings.
  if (rows <= 0 || cols <= 0) return false;
  rows = std::min(rows, MaxRows());
  cols = std::min(cols, MaxCols());
  if (rows == R() && cols == C()) return true;
  // Only shrinking asks to save first; declining leaves the sheet untouched and returns false.
  if ((rows < R() || cols < C()) && !SaveChangesFirst("The file has changed.", kConfirmActionTitle)) return false;
  Grid resized(rows + 1, cols + 1, 0, 0);
  const int width = data_.cells.ColumnWidth(data_.cells.Cols() - 1);
  // Added columns take the old last column's width and right alignment; CopyCells then sets the
  // widths of the columns that already existed.
  for (int c = data_.cells.Cols(); c <= cols; ++c) {
    resized.SetColumnWidth(c, width);
    resized.SetAlignment(c, TextAlign::Right);
  }
  CopyCells(data_.cells, resized, [](int r) { return r; }, [](int c) { return c; });
  Reshape(std::move(resized));
  record_.changed = true;
  // With no row below the heading, frozen rows are switched off, as ToggleFrozenRows requires.
  if (R() < 1) rowsFrozen_ = false;
  return true;
}

void Sheet::SetScientific() {
  displayFormat_ = kScientificFormat;
  // Only SetDecimal and ChooseReadableFormat set a WK1 code; scientific and unformatted sheets
  // have none.
  numberFormat_.clear();
  ApplyNumberFormat();
}

void Sheet::SetNoFormatting() {
  displayFormat_.clear();
  numberFormat_.clear();
  ApplyNumberFormat();
}

std::string Sheet::ValueText(int r, int c) const {
  if (const std::optional<double> number = data_.cells.Number(r, c)) return FormatFileNumber(*number);
  return data_.cells.Text(r, c);
}

void Sheet::SetDecimal(int integers, int decimals) {
  // A non-positive count leaves the format unchanged. Example: 6 integers and 2 decimals give
  // seven '#' then ".00" and code "F2"; 16 decimals give code "F15".
  if (integers <= 0) return;
  integers = std::clamp(integers, 4, 16);
  decimals = std::clamp(decimals, 0, 16);
  displayFormat_ = std::string(static_cast<std::size_t>(integers) + 1, '#');
  if (decimals > 0) displayFormat_ += "." + std::string(static_cast<std::size_t>(decimals), '0');
  // The WK1 code names the decimals shown (Lotus's fixed formats hold 0 to 15).
  numberFormat_ = "F" + std::to_string(std::min(decimals, 15));
  ApplyNumberFormat();
}

void Sheet::ApplyNumberFormat() {
  formatChosen_ = true;
  ShowNumbersInFormat();
  record_.changed = true;
}

void Sheet::ShowNumbersInFormat() {
  Grid& cells = data_.cells;
  // Numbers in frozen headings that an earlier format reached keep the text it gave them.
  const auto keepText = [&cells](int r, int c) {
    // The number is set again with the text it shows now, so the new pattern leaves it as it is.
    if (const std::optional<double> number = cells.Number(r, c)) cells.SetNumber(r, c, *number, cells.Text(r, c));
  };
  if (rowsFrozen_)
    for (int c = 0; c < cells.Cols(); ++c) keepText(0, c);
  if (colsFrozen_)
    for (int r = 0; r < cells.Rows(); ++r) keepText(r, 0);
  cells.SetNumberPattern(displayFormat_);
  // Frozen heading rows and columns are left out of the rectangle formatted.
  FormatCells({rowsFrozen_ ? 1 : 0, colsFrozen_ ? 1 : 0, cells.Rows() - 1, cells.Cols() - 1});
  LayOutColumns();
}

void Sheet::FormatCells(GridSelection rect) {
  Grid& cells = data_.cells;
  for (int r = std::max(rect.top, 0); r <= rect.bottom && r < cells.Rows(); ++r)
    for (int c = std::max(rect.left, 0); c <= rect.right && c < cells.Cols(); ++c) {
      // A cell formatted before keeps the value it was set with, so formats can be changed
      // back and forth without rounding the sheet's numbers.
      std::optional<double> value = cells.Number(r, c);
      // The value comes from the stored number, else the numeral's value, else a whole number in
      // the text. Cells with none of these, and zeros, are left as they are.
      if (!value) value = cells.NumeralValue(r, c);
      if (!value) value = WholeNumber(cells.Text(r, c));
      if (!value || *value == 0) continue;
      cells.ShowNumber(r, c, *value);
    }
}

void Sheet::ChooseReadableFormat() {
  const Grid& cells = data_.cells;
  double smallest = 0, largest = 0;
  // Frozen headings are left out of the range scanned.
  for (int r = rowsFrozen_ ? 1 : 0; r < cells.Rows(); ++r)
    for (int c = colsFrozen_ ? 1 : 0; c < cells.Cols(); ++c) {
      std::optional<double> value = cells.NumeralValue(r, c);
      if (!value) value = WholeNumber(cells.Text(r, c));
      if (!value || *value == 0) continue;
      const double size = std::fabs(*value);
      smallest = smallest == 0 ? size : std::min(smallest, size);
      largest = std::max(largest, size);
    }
  if (largest == 0) return;
  // Enough decimals for three significant digits of the smallest number (2 to 6), enough
  // places for the largest; a number beyond them still shows in full.
  const int decimals = std::clamp(2 - static_cast<int>(std::floor(std::log10(smallest))), 2, 6);
  const int integers = std::clamp(static_cast<int>(std::floor(std::log10(largest))) + 1, 4, 16);
  displayFormat_ = std::string(static_cast<std::size_t>(integers), '#') + "0." + std::string(static_cast<std::size_t>(decimals), '0');
  numberFormat_ = "F" + std::to_string(decimals);
  ShowNumbersInFormat();
}

void Sheet::ToggleFrozenRows() {
  // Freezing needs a row below the heading; unfreezing is always allowed.
  if (!rowsFrozen_ && R() < 1) return;
  rowsFrozen_ = !rowsFrozen_;
}

void Sheet::ToggleFrozenCols() { colsFrozen_ = !colsFrozen_; }

void Sheet::ToggleFrozenBoth() {
  // When only one of the two is frozen, this freezes both rather than unfreezing. Rows freeze only
  // when R() is at least 1.
  if (BothFrozen()) {
    rowsFrozen_ = colsFrozen_ = false;
    return;
  }
  rowsFrozen_ = R() >= 1;
  colsFrozen_ = true;
}

}  // namespace parvane
