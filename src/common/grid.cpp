/*
 * Keeps a table of cells in flat vectors of kinds and values. Cells of the Text and Number kinds
 * keep their own text in texts_, while texts for the Shown and numeral kinds are made from the
 * value on demand and cached in made_. Put is the one place where a cell changes kind, and it
 * drops both stored texts. The editing calls turn each selected cell into Text. The free functions
 * parse typed cell texts and format numbers to a pattern.
 */
#include "common/grid.h"

#include <algorithm>
#include <cmath>

#include "common/numbers.h"

namespace parvane {

// A typed number comes first. Otherwise prefixes are tried from the whole text down, and the first
// finite one ParseNumber accepts is used; a text with no such prefix counts as 0.
double CellNumber(std::string_view text) {
  if (const auto value = ParseTypedNumber(text)) return *value;
  for (std::size_t length = text.size(); length > 0; --length)
    if (const auto value = ParseNumber(text.substr(0, length)); value && std::isfinite(*value)) return *value;
  return 0;
}

// A text that still equals the stored number formatted with the pattern was not retyped, so the
// stored value keeps its full precision.
double TypedOrStored(std::string_view text, double stored, std::string_view pattern) {
  return text == FormatPattern(stored, pattern) ? stored : CellNumber(text);
}

std::string PatternNumber(double value, std::string_view pattern) {
  if (pattern.empty()) return FormatFileNumber(value);
  // For "0.00E+00" the point is at 1 and E at 4, giving 2 decimals; with no point, or a point
  // after E, there are 0 decimals.
  if (const std::size_t e = pattern.find("E+"); e != std::string_view::npos) {
    const std::size_t point = pattern.find('.');
    const int decimals = point == std::string_view::npos || point > e ? 0 : static_cast<int>(e - point - 1);
    return FormatScientific(value, decimals);
  }
  return FormatPattern(value, pattern);
}

// There is at least one row and one column, and the fixed rows and columns always leave one of
// each free; the current cell starts at the first free cell.
Grid::Grid(int rows, int cols, int fixedRows, int fixedCols)
    : rows_(std::max(rows, 1)),
      cols_(std::max(cols, 1)),
      fixedRows_(std::clamp(fixedRows, 0, rows_ - 1)),
      fixedCols_(std::clamp(fixedCols, 0, cols_ - 1)),
      kinds_(static_cast<std::size_t>(rows_) * cols_, Kind::Empty),
      values_(static_cast<std::size_t>(rows_) * cols_),
      widths_(static_cast<std::size_t>(cols_), kTwipsPerCharacter),
      aligns_(static_cast<std::size_t>(cols_), TextAlign::Right) {
  // The first column is left-aligned, while all the others default to right.
  aligns_[0] = TextAlign::Left;
  SetCurrent({fixedRows_, fixedCols_});
}

void Grid::SetRowCount(int rows) {
  // The grid never shrinks below one free row under the fixed ones.
  rows = std::max({rows, 1, fixedRows_ + 1});
  const std::size_t cells = static_cast<std::size_t>(rows) * cols_;
  if (rows < rows_) {
    // Shrinking drops the stored texts whose index falls at or beyond the new cell count, that is,
    // the texts of the removed rows.
    std::erase_if(texts_, [&](const auto& text) { return text.first >= cells; });
    std::erase_if(made_, [&](const auto& text) { return text.first >= cells; });
  }
  kinds_.resize(cells, Kind::Empty);
  values_.resize(cells, 0.0);
  rows_ = rows;
  // Select would move the current cell to the selection's corner, so the clamped current cell is
  // saved and put back afterwards.
  const GridCell current{std::min(current_.row, rows_ - 1), current_.col};
  Select(selection_);
  current_ = current;
}

const std::string& Grid::Text(int row, int col) const {
  static const std::string empty;
  if (!Inside(row, col)) return empty;
  const std::size_t i = Index(row, col);
  switch (kinds_[i]) {
    case Kind::Empty: return empty;
    case Kind::Text:
    case Kind::Number: {
      const auto own = texts_.find(i);
      return own == texts_.end() ? empty : own->second;
    }
    default: {
      // Made once and kept: a const grid changes here, so it is read by one thread at a time.
      auto [made, added] = made_.try_emplace(i);
      if (added) made->second = MadeText(i);
      return made->second;
    }
  }
}

std::string Grid::MadeText(std::size_t i) const {
  const double value = values_[i];
  switch (kinds_[i]) {
    case Kind::Shown: return PatternNumber(value, numberPattern_);
    case Kind::Numeral: return FormatFileNumber(value);
    // A space before a non-negative value lines it up with negative ones: 5 gives " 5" and -5
    // gives "-5".
    case Kind::BlankNumeral: return (value < 0 ? "" : " ") + FormatFileNumber(value);
    default: return {};
  }
}

void Grid::Put(std::size_t i, Kind kind, double value) {
  if (kinds_[i] == Kind::Text || kinds_[i] == Kind::Number) texts_.erase(i);
  // The empty test skips a map lookup when nothing has been cached.
  if (!made_.empty()) made_.erase(i);
  kinds_[i] = kind;
  values_[i] = value;
}

void Grid::PutText(std::size_t i, std::string text) {
  // An empty text makes the cell Empty rather than an empty Text.
  if (text.empty()) {
    Put(i, Kind::Empty, 0);
    return;
  }
  Put(i, Kind::Text, 0);
  texts_[i] = std::move(text);
}

void Grid::SetText(int row, int col, std::string text) {
  if (Inside(row, col)) PutText(Index(row, col), std::move(text));
}

void Grid::SetNumber(int row, int col, double value, std::string text) {
  if (!Inside(row, col)) return;
  const std::size_t i = Index(row, col);
  Put(i, Kind::Number, value);
  texts_[i] = std::move(text);
}

std::optional<double> Grid::Number(int row, int col) const {
  if (!Inside(row, col)) return std::nullopt;
  const std::size_t i = Index(row, col);
  // Numeral cells are not counted here; NumeralValue reads them.
  if (kinds_[i] == Kind::Number || kinds_[i] == Kind::Shown) return values_[i];
  return std::nullopt;
}

void Grid::ShowNumber(int row, int col, double value) {
  if (Inside(row, col)) Put(Index(row, col), Kind::Shown, value);
}

std::optional<double> Grid::NumeralValue(int row, int col) const {
  if (!Inside(row, col)) return std::nullopt;
  const std::size_t i = Index(row, col);
  if (kinds_[i] == Kind::Numeral || kinds_[i] == Kind::BlankNumeral) return values_[i];
  return std::nullopt;
}

void Grid::CopyCell(const Grid& from, int row, int col, int toRow, int toCol) {
  if (!from.Inside(row, col) || !Inside(toRow, toCol)) return;
  const std::size_t i = from.Index(row, col), to = Index(toRow, toCol);
  const Kind kind = from.kinds_[i];
  // Other kinds copy their value, and their text is made again under this grid's pattern.
  if (kind == Kind::Text) return PutText(to, from.Text(row, col));
  Put(to, kind, from.values_[i]);
  if (kind == Kind::Number) texts_[to] = from.Text(row, col);
}

void Grid::SetNumberPattern(std::string pattern) {
  // Shown texts depend on the pattern, so the cache is emptied only when the pattern really
  // changes.
  if (pattern == numberPattern_) return;
  numberPattern_ = std::move(pattern);
  made_.clear();
}

void Grid::SetCurrent(GridCell cell) {
  cell.row = std::clamp(cell.row, 0, rows_ - 1);
  cell.col = std::clamp(cell.col, 0, cols_ - 1);
  current_ = cell;
  // Setting the current cell collapses the selection to that cell.
  selection_ = {cell.row, cell.col, cell.row, cell.col};
}

void Grid::Select(GridSelection s) {
  const auto row = [&](int r) { return std::clamp(r, 0, rows_ - 1); };
  const auto col = [&](int c) { return std::clamp(c, 0, cols_ - 1); };
  selection_ = {row(std::min(s.top, s.bottom)), col(std::min(s.left, s.right)),
                row(std::max(s.top, s.bottom)), col(std::max(s.left, s.right))};
  current_ = {selection_.top, selection_.left};
}

int Grid::ColumnWidth(int col) const {
  return col >= 0 && col < cols_ ? widths_[static_cast<std::size_t>(col)] : 0;
}

void Grid::SetColumnWidth(int col, int twips) {
  if (col >= 0 && col < cols_) widths_[static_cast<std::size_t>(col)] = twips;
}

void Grid::ChangeSelectedWidths(int twips) {
  for (int c = selection_.left; c <= selection_.right; ++c) {
    int& width = widths_[static_cast<std::size_t>(c)];
    // A change that would leave a width at 0 or below skips that column: a width of 100 stays 100
    // under -150.
    if (width + twips > 0) width += twips;
  }
}

TextAlign Grid::Alignment(int col) const {
  return col >= 0 && col < cols_ ? aligns_[static_cast<std::size_t>(col)] : TextAlign::Left;
}

void Grid::SetAlignment(int col, TextAlign align) {
  if (col >= 0 && col < cols_) aligns_[static_cast<std::size_t>(col)] = align;
}

template <typename Edit>
void Grid::ForEachSelected(Edit edit) {
  for (int r = selection_.top; r <= selection_.bottom; ++r)
    for (int c = selection_.left; c <= selection_.right; ++c) {
      // The edited text no longer shows the number the cell was set with.
      std::string text = Text(r, c);
      edit(text);
      PutText(Index(r, c), std::move(text));
    }
}

void Grid::ClearSelection() {
  for (int r = selection_.top; r <= selection_.bottom; ++r)
    for (int c = selection_.left; c <= selection_.right; ++c) Put(Index(r, c), Kind::Empty, 0);
}

void Grid::ClearAll() {
  std::fill(kinds_.begin(), kinds_.end(), Kind::Empty);
  std::fill(values_.begin(), values_.end(), 0.0);
  texts_.clear();
  made_.clear();
  SetCurrent({fixedRows_, fixedCols_});
}

void Grid::AppendToSelection(char ch) {
  ForEachSelected([ch](std::string& text) { text += ch; });
}

void Grid::BackspaceSelection() {
  ForEachSelected([](std::string& text) {
    if (!text.empty()) text.pop_back();
  });
}

std::string Grid::SelectionText() const {
  std::string text;
  for (int r = selection_.top; r <= selection_.bottom; ++r) {
    // Rows are joined by CR LF and cells by tabs, with no separator after the last one.
    if (r > selection_.top) text += "\r\n";
    for (int c = selection_.left; c <= selection_.right; ++c) {
      if (c > selection_.left) text += '\t';
      text += Text(r, c);
    }
  }
  return text;
}

// Tab moves one column right and CR starts the next row at the selection's left edge, while LF is
// ignored. A cell is placed only when a tab or CR ends it, so text after the last separator is not
// placed. Cells beyond right or bottom are counted in the returned skip count.
int Grid::SpreadText(std::string_view text, int right, int bottom) {
  int row = selection_.top, col = selection_.left, skipped = 0;
  std::string gathered;
  const auto place = [&] {
    if (row <= bottom && col <= right && Inside(row, col))
      PutText(Index(row, col), gathered);
    else
      ++skipped;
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
  return skipped;
}

void Grid::FillSelection(std::string_view text) {
  SpreadText(text, selection_.right, selection_.bottom);
}

// The paste is bounded by the grid rather than by the selection.
int Grid::PasteFromTopLeft(std::string_view text) { return SpreadText(text, cols_ - 1, rows_ - 1); }

GridSelection Grid::WithoutHeadings(GridSelection s) const {
  // Each edge is raised to the first free row or column: with one fixed row, rows 0..3 become
  // 1..3.
  s.top = std::max(s.top, fixedRows_);
  s.bottom = std::max(s.bottom, fixedRows_);
  s.left = std::max(s.left, fixedCols_);
  s.right = std::max(s.right, fixedCols_);
  return s;
}

std::string ClipboardPasteText(std::string_view clipboard) {
  std::string text;
  for (std::size_t i = 0; i < clipboard.size(); ++i) {
    const char ch = clipboard[i];
    if (ch == '\r' && i + 1 < clipboard.size() && clipboard[i + 1] == '\n') continue;
    text += ch == '\n' ? '\r' : ch;
  }
  // The text always ends in a separator so that SpreadText places its last cell: "1\t2\r\n3"
  // becomes "1\t2\r3\r".
  if (text.empty() || (text.back() != '\t' && text.back() != '\r')) text += '\r';
  return text;
}

}  // namespace parvane
