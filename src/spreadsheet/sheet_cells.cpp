#include "spreadsheet/sheet_cells.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "common/numbers.h"

#include "common/text_file.h"

namespace parvane {

void SheetCells::Grow(int r, int c) {
  if (r < 0 || c < 0) throw FileError("A cell has a negative row or column.");
  const long long rows = std::max(r_, r) + 1LL, cols = std::max(c_, c) + 1LL;
  if (rows * cols > kMaxSheetCells)
    throw FileError("The sheet would have " + std::to_string(rows) + " rows and " + std::to_string(cols) +
                    " columns; a sheet holds at most " + std::to_string(kMaxSheetCells) + " cells.");
  r_ = static_cast<int>(rows - 1);
  c_ = static_cast<int>(cols - 1);
}

namespace {

/// The number whose file form (FormatFileNumber) `text` is, if it is one: only then does the
/// number give the text back, byte for byte ("1.50", " 2" and "1e3" stay texts).
std::optional<double> FileFormNumber(std::string_view text) {
  if (text.empty() || text.size() >= kFileNumberRoom) return std::nullopt;
  const char first = text.front();
  if (first != '-' && (first < '0' || first > '9')) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  char form[kFileNumberRoom];
  const char* formEnd = WriteFileNumber(form, value);
  if (std::string_view(form, static_cast<std::size_t>(formEnd - form)) != text) return std::nullopt;
  return value;
}

}  // namespace

void SheetCells::Reserve(int r, int c) {
  const long long rows = std::max(r + 1LL, 1LL * grid_.Rows()), cols = std::max(c + 1LL, 1LL * grid_.Cols());
  if (rows * cols <= kMaxSheetCells && (rows > grid_.Rows() || cols > grid_.Cols()))
    Resize(static_cast<int>(rows), static_cast<int>(cols));
}

void SheetCells::Resize(int rows, int cols) {
  Grid room(rows, cols, 0, 0);
  for (int i = 0; i <= r_ && i < grid_.Rows(); ++i)
    for (int j = 0; j <= c_ && j < grid_.Cols(); ++j) room.CopyCell(grid_, i, j, i, j);
  grid_ = std::move(room);
}

void SheetCells::MakeRoom(int r, int c) {
  if (r < grid_.Rows() && c < grid_.Cols()) return;
  // Doubling keeps the copies to about one per cell; the room never passes the sheet's limit.
  long long rows = std::max(r + 1, grid_.Rows()), cols = std::max(c + 1, grid_.Cols());
  if (r >= grid_.Rows() && std::max(2LL * grid_.Rows(), rows) * cols <= kMaxSheetCells)
    rows = std::max(2LL * grid_.Rows(), rows);
  if (c >= grid_.Cols() && rows * std::max(2LL * grid_.Cols(), cols) <= kMaxSheetCells)
    cols = std::max(2LL * grid_.Cols(), cols);
  Resize(static_cast<int>(rows), static_cast<int>(cols));
}

void SheetCells::Set(int r, int c, std::string_view text) {
  Grow(r, c);
  if (text.empty()) return;
  MakeRoom(r, c);
  if (const std::optional<double> value = FileFormNumber(text))
    grid_.SetNumeral(r, c, *value);
  else
    grid_.SetText(r, c, std::string(text));
}

void SheetCells::SetNumber(int r, int c, double value, bool leadingBlank) {
  Grow(r, c);
  MakeRoom(r, c);
  grid_.SetNumeral(r, c, value, leadingBlank);
}

void SheetCells::SetWidth(int c, int twips) {
  widths_.emplace_back(c, twips);  // a width may come before its column's cells
}

Grid SheetCells::Build() {
  if (grid_.Rows() != r_ + 1 || grid_.Cols() != c_ + 1) Resize(r_ + 1, c_ + 1);
  Grid grid = std::move(grid_);
  grid_ = Grid();
  for (const auto& [c, twips] : widths_) grid.SetColumnWidth(c, twips);
  widths_.clear();
  return grid;
}

}  // namespace parvane
