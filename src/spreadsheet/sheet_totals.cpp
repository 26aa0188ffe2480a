/*
 * Sums the data block of a sheet, meaning the cells below an optional heading row and right of an
 * optional stub column, into row totals, column totals and a grand total. SheetTotalsTable and
 * BalanceSummary both call Sum with the same offsets. Totals::Square then decides whether row i
 * and column i can be paired as one account. For a 4×4 sheet with both headings, the block is 3×3
 * and square; without the stub column it is 3×4 and not square.
 */
#include "spreadsheet/sheet_totals.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/numbers.h"
#include "spreadsheet/sheet_files.h"

namespace parvane {

namespace {

/// The sums of a sheet's data block.
struct Totals {
  // rows[i] is the total of sheet row top+i and cols[j] is the total of sheet column left+j; both
  // count only cells inside the data block.
  std::vector<double> rows, cols;
  double grand = 0;
  // A block with no rows is never square, so BalanceSummary never indexes an empty vector.
  bool Square() const { return !rows.empty() && rows.size() == cols.size(); }
};

Totals Sum(const Grid& cells, int top, int left) {
  Totals t;
  // max(0, …) keeps the size at zero when the sheet has fewer rows than the heading takes, for
  // example an empty sheet with a heading row.
  t.rows.assign(static_cast<std::size_t>(std::max(0, cells.Rows() - top)), 0);
  t.cols.assign(static_cast<std::size_t>(std::max(0, cells.Cols() - left)), 0);
  for (int r = top; r < cells.Rows(); ++r)
    for (int c = left; c < cells.Cols(); ++c) {
      const double v = SheetCellValue(cells, r, c);
      t.rows[static_cast<std::size_t>(r - top)] += v;
      t.cols[static_cast<std::size_t>(c - left)] += v;
      t.grand += v;
    }
  return t;
}

// The heading text is used only when `named` is set and the text is not empty; otherwise the sheet
// index is used, so with a heading row the first data row is named "1".
std::string Name(const Grid& cells, bool named, int r, int c, int number) {
  const std::string name = named ? cells.Text(r, c) : std::string();
  return name.empty() ? std::to_string(number) : name;
}

}  // namespace

Grid SheetTotalsTable(const Grid& cells, bool headingRow, bool stubColumn) {
  const int top = headingRow ? 1 : 0, left = stubColumn ? 1 : 0;
  const Totals t = Sum(cells, top, left);
  const bool square = t.Square();
  // With square data, each account gets one line. Otherwise rows and columns get separate lines: 2
  // rows and 3 columns give 5 lines, and the grid has 7 rows with the heading row and the Total
  // row.
  const int lines = static_cast<int>(square ? t.rows.size() : t.rows.size() + t.cols.size());
  Grid table(lines + 2, square ? 4 : 3, 1, 1);
  table.SetText(0, 0, "Account");
  table.SetText(0, 1, "Row total");
  table.SetText(0, 2, "Column total");
  if (square) table.SetText(0, 3, "Row minus column");
  // Each number is stored together with its file-formatted text.
  auto put = [&table](int r, int c, double v) { table.SetNumber(r, c, v, FormatFileNumber(v)); };
  int line = 1;
  for (std::size_t i = 0; i < t.rows.size(); ++i, ++line) {
    const int r = top + static_cast<int>(i);
    table.SetText(line, 0, Name(cells, stubColumn, r, 0, r));
    put(line, 1, t.rows[i]);
    if (square) {
      put(line, 2, t.cols[i]);
      put(line, 3, t.rows[i] - t.cols[i]);
    }
  }
  // Column lines follow the row lines and fill only the column-total cell, leaving the row-total
  // cell empty.
  if (!square) {
    for (std::size_t j = 0; j < t.cols.size(); ++j, ++line) {
      const int c = left + static_cast<int>(j);
      table.SetText(line, 0, Name(cells, headingRow, 0, c, c));
      put(line, 2, t.cols[j]);
    }
  }
  // The grand total goes in both total columns, because the row totals and the column totals each
  // add up to it.
  table.SetText(line, 0, "Total");
  put(line, 1, t.grand);
  put(line, 2, t.grand);
  return table;
}

std::string BalanceSummary(const Grid& cells, bool headingRow, bool stubColumn) {
  const int top = headingRow ? 1 : 0, left = stubColumn ? 1 : 0;
  const Totals t = Sum(cells, top, left);
  std::string summary = "Total " + FormatFileNumber(t.grand);
  if (!t.Square()) return summary + "; rows and columns differ in number, so accounts are not compared.";
  std::size_t worst = 0;
  // The strict > keeps the earliest account on ties; index 0 is the starting candidate.
  for (std::size_t i = 1; i < t.rows.size(); ++i)
    if (std::fabs(t.rows[i] - t.cols[i]) > std::fabs(t.rows[worst] - t.cols[worst])) worst = i;
  const double gap = t.rows[worst] - t.cols[worst];
  // The exact comparison holds only when the largest absolute difference is 0, and that means
  // every difference is 0.
  if (gap == 0) return summary + "; every account balances (row total = column total).";
  const int r = top + static_cast<int>(worst);
  return summary + "; largest imbalance " + FormatFileNumber(gap) + " (row minus column) in " +
         Name(cells, stubColumn, r, 0, r) + ".";
}

}  // namespace parvane
