#pragma once
// The cells a sheet file reader collects before the sheet is made. Files name cells by row
// and column, often sparsely and out of order; the collector keeps only the cells that hold
// text and the size they span, and refuses a cell that would make the sheet larger than a
// sheet may be, so that a few bytes naming a far cell never claim memory for millions.

#include <string>
#include <vector>

#include "common/grid.h"

namespace parvane {

/// Most cells a sheet holds (rows times columns, headings included): a Lotus release 2
/// worksheet's 8192 rows of 256 columns.
inline constexpr long long kMaxSheetCells = 8192LL * 256;

class SheetCells {
 public:
  /// Makes the sheet span at least rows 0..r and columns 0..c. Throws FileError when the
  /// sheet would hold more than kMaxSheetCells.
  void Grow(int r, int c);
  /// Puts `text` in cell (r, c), growing the sheet; an empty text only grows it.
  void Set(int r, int c, std::string text);
  /// Width of sheet column `c` in twips, as a file gave it.
  void SetWidth(int c, int twips);

  /// Largest row and column spanned (R and C of the sheet).
  int R() const { return r_; }
  int C() const { return c_; }

  /// The sheet as a grid of R + 1 rows and C + 1 columns without heading rows or columns;
  /// the texts move into it, leaving the collector empty of them.
  Grid Build();

 private:
  struct Entry {
    int r, c;
    std::string text;
  };
  int r_ = 0, c_ = 0;
  std::vector<Entry> entries_;
  std::vector<std::pair<int, int>> widths_;
};

}  // namespace parvane
