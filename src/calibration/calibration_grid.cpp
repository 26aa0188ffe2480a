/*
 * Grids keep their cells as text in one row-major array, with a current cell, a rectangular
 * selection and a width per column. SetCurrent and Select clamp into the grid, so the selection
 * loops below can index cells directly. Typing, clearing and pasting act on the selection, and
 * CellNumber and TypedOrStored turn cell text back into numbers.
 */
#include "calibration/calibration_grid.h"

#include <algorithm>
#include <cmath>

#include "common/numbers.h"

namespace parvane {

// Tries the whole text, then ever shorter prefixes, and returns the first that ParseNumber gives
// as finite. So trailing junk after a number is ignored, and text with no such prefix, or empty
// text, reads as 0.
double CellNumber(std::string_view text) {
  for (std::size_t length = text.size(); length > 0; --length)
    if (const auto value = ParseNumber(text.substr(0, length)); value && std::isfinite(*value)) return *value;
  return 0;
}

// A cell still showing the stored value in its display pattern returns the stored value at full
// precision, so an untouched cell never loses the digits the pattern rounds away.
double TypedOrStored(std::string_view text, double stored, std::string_view pattern) {
  return text == FormatPattern(stored, pattern) ? stored : CellNumber(text);
}

// There is at least one row and one column, and the fixed headings always leave one data row and
// one data column; the first data cell starts as current.
CalibrationGrid::CalibrationGrid(int rows, int cols, int fixedRows, int fixedCols)
    : rows_(std::max(rows, 1)),
      cols_(std::max(cols, 1)),
      fixedRows_(std::clamp(fixedRows, 0, rows_ - 1)),
      fixedCols_(std::clamp(fixedCols, 0, cols_ - 1)),
      cells_(static_cast<std::size_t>(rows_ * cols_)),
      widths_(static_cast<std::size_t>(cols_), kTwipsPerCharacter) {
  SetCurrent({fixedRows_, fixedCols_});
}

// A cell outside the grid reads as a shared empty string instead of failing.
const std::string& CalibrationGrid::Text(int row, int col) const {
  static const std::string empty;
  return Inside(row, col) ? cells_[static_cast<std::size_t>(row * cols_ + col)] : empty;
}

void CalibrationGrid::SetText(int row, int col, std::string text) {
  if (Inside(row, col)) Cell(row, col) = std::move(text);
}

void CalibrationGrid::SetCurrent(GridCell cell) {
  cell.row = std::clamp(cell.row, 0, rows_ - 1);
  cell.col = std::clamp(cell.col, 0, cols_ - 1);
  current_ = cell;
  selection_ = {cell.row, cell.col, cell.row, cell.col};
}

// Reversed corners are put in order and clamped; the current cell becomes the top-left corner.
void CalibrationGrid::Select(GridSelection s) {
  const auto row = [&](int r) { return std::clamp(r, 0, rows_ - 1); };
  const auto col = [&](int c) { return std::clamp(c, 0, cols_ - 1); };
  selection_ = {row(std::min(s.top, s.bottom)), col(std::min(s.left, s.right)),
                row(std::max(s.top, s.bottom)), col(std::max(s.left, s.right))};
  current_ = {selection_.top, selection_.left};
}

int CalibrationGrid::ColumnWidth(int col) const {
  return col >= 0 && col < cols_ ? widths_[static_cast<std::size_t>(col)] : 0;
}

void CalibrationGrid::SetColumnWidth(int col, int twips) {
  if (col >= 0 && col < cols_) widths_[static_cast<std::size_t>(col)] = twips;
}

// Each column is changed separately, and a change that would leave a width of zero or less is
// skipped: a width of 100 with a step of -150 stays 100.
void CalibrationGrid::ChangeSelectedWidths(int twips) {
  for (int c = selection_.left; c <= selection_.right; ++c) {
    int& width = widths_[static_cast<std::size_t>(c)];
    if (width + twips > 0) width += twips;
  }
}

template <typename Visit>
void CalibrationGrid::ForEachSelected(Visit visit) {
  for (int r = selection_.top; r <= selection_.bottom; ++r)
    for (int c = selection_.left; c <= selection_.right; ++c) visit(Cell(r, c));
}

void CalibrationGrid::ClearSelection() {
  ForEachSelected([](std::string& text) { text.clear(); });
}

void CalibrationGrid::AppendToSelection(char ch) {
  ForEachSelected([ch](std::string& text) { text += ch; });
}

void CalibrationGrid::BackspaceSelection() {
  ForEachSelected([](std::string& text) {
    if (!text.empty()) text.pop_back();
  });
}

std::string CalibrationGrid::SelectionText() const {
  std::string text;
  for (int r = selection_.top; r <= selection_.bottom; ++r) {
    if (r > selection_.top) text += "\r\n";
    for (int c = selection_.left; c <= selection_.right; ++c) {
      if (c > selection_.left) text += '\t';
      text += Text(r, c);
    }
  }
  return text;
}

// Starting at the selection's top-left cell, a tab ends a cell and '\r' ends a cell and a row,
// while '\n' is dropped. Cells beyond `right`, `bottom` or the grid are not written, and an empty
// field writes an empty cell.
void CalibrationGrid::SpreadText(std::string_view text, int right, int bottom) {
  int row = selection_.top, col = selection_.left;
  std::string gathered;
  const auto place = [&] {
    if (row <= bottom && col <= right && Inside(row, col)) Cell(row, col) = gathered;
    gathered.clear();
  };
  for (const char ch : text) {
    if (ch == '\t') {
      place();
      ++col;
    } else if (ch == '\r') {
      place();
      ++row;
      col = selection_.left;
    } else if (ch != '\n') {
      gathered += ch;
    }
  }
}

void CalibrationGrid::FillSelection(std::string_view text) {
  SpreadText(text, selection_.right, selection_.bottom);
}

// Bounded only by the grid, so the text may run past the selection.
void CalibrationGrid::PasteFromTopLeft(std::string_view text) {
  SpreadText(text, cols_ - 1, rows_ - 1);
}

}  // namespace parvane
