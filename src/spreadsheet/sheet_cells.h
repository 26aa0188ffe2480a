#pragma once
// The cells a sheet file reader collects before the sheet is made. Files name cells by row
// and column, often sparsely and out of order; the collector keeps only the cells that hold
// text and the size they span, and refuses a cell that would make the sheet larger than a
// sheet may be, so that a few bytes naming a far cell never claim memory for millions.
// Numbers stay doubles: a cell whose text is a number's file form is kept as that number,
// and the sheet makes its text when it is shown or saved.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/grid.h"

namespace parvane {

/// Most cells a sheet holds (rows times columns, headings included): a Lotus release 2
/// worksheet's 8192 rows of 256 columns.
inline constexpr long long kMaxSheetCells = 8192LL * 256;

/// Cells go straight into a grid whose room grows by doubling (within kMaxSheetCells), or
/// is sized once when the file states its counts; Build hands the grid over, cut to the
/// cells spanned.
class SheetCells {
 public:
  /// Makes the sheet span at least rows 0..r and columns 0..c. Throws FileError when the
  /// sheet would hold more than kMaxSheetCells.
  void Grow(int r, int c);
  /// Room for rows 0..r and columns 0..c, when the file states (or shows) how many it holds;
  /// the sheet still spans only the cells set or grown to. Room beyond the sheet's limit is
  /// not made.
  void Reserve(int r, int c);
  /// Puts `text` in cell (r, c), growing the sheet; an empty text only grows it. A text that
  /// is the file form of a number is kept as the number.
  void Set(int r, int c, std::string_view text);
  /// Puts the field that starts `text` in cell (r, c) as Set does, when that field is a plain
  /// decimal (sign, digits, point, digits) that one of `ends`, or the text's end, follows;
  /// returns its length, or 0 (setting nothing) when `text` starts otherwise. A reader that
  /// tries this first walks a number's characters once, to read it and to find its end.
  std::size_t SetLeadingNumber(int r, int c, std::string_view text, std::string_view ends);
  /// Puts the text of finite `value` in its file form in cell (r, c), after a blank when
  /// `leadingBlank` and `value` is not negative (Grid::SetNumeral).
  /// Inline: a worksheet or matrix file sets every cell this way.
  void SetNumber(int r, int c, double value, bool leadingBlank = false) {
    if (!Spans(r, c)) Grow(r, c);
    if (r >= grid_.Rows() || c >= grid_.Cols()) MakeRoom(r, c);
    grid_.SetNumeral(r, c, value, leadingBlank);
  }
  /// Width of sheet column `c` in twips, as a file gave it.
  void SetWidth(int c, int twips);

  /// Largest row and column spanned (R and C of the sheet).
  int R() const { return r_; }
  int C() const { return c_; }

  /// The sheet as a grid of R + 1 rows and C + 1 columns without heading rows or columns;
  /// the cells move into it, leaving the collector empty.
  Grid Build();

 private:
  /// Whether cell (r, c) is within the span already: most cells of a file are.
  bool Spans(int r, int c) const { return r >= 0 && c >= 0 && r <= r_ && c <= c_; }
  /// Gives the grid room for cell (r, c), within the sheet's limit.
  void MakeRoom(int r, int c);
  /// Puts non-empty `text` in cell (r, c), spanned already: as the number `value` when
  /// `isNumber` (`text` is its file form), else as text.
  void Put(int r, int c, std::string_view text, bool isNumber, double value);
  /// Moves the cells into a grid of `rows` x `cols`.
  void Resize(int rows, int cols);

  int r_ = 0, c_ = 0;
  Grid grid_;  ///< room: grid_.Rows() x grid_.Cols(), at least (r_ + 1) x (c_ + 1)
  std::vector<std::pair<int, int>> widths_;
};

}  // namespace parvane
