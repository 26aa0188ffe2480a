#include "spreadsheet/sheet_cells.h"

#include <algorithm>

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

void SheetCells::Set(int r, int c, std::string text) {
  Grow(r, c);
  if (!text.empty()) entries_.push_back({r, c, std::move(text)});
}

void SheetCells::SetWidth(int c, int twips) {
  widths_.emplace_back(c, twips);  // a width may come before its column's cells
}

Grid SheetCells::Build() {
  Grid grid(r_ + 1, c_ + 1, 0, 0);
  for (Entry& e : entries_) grid.SetText(e.r, e.c, std::move(e.text));
  entries_.clear();
  for (const auto& [c, twips] : widths_) grid.SetColumnWidth(c, twips);
  return grid;
}

}  // namespace parvane
