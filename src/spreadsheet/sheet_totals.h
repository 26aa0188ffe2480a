#pragma once
// Row and column totals of a sheet, and the balance check of a square benchmark matrix:
// in a balanced input-output or social accounting matrix every row total (what an account
// receives) equals its column's total (what it spends).

#include <string>

#include "common/grid.h"

namespace parvane {

/// A table of totals for the numbers of `cells` outside its frozen heading row and stub
/// column (`headingRow`, `stubColumn`): one row per sheet row with its row total, one per
/// sheet column with its column total, and, when the data are square, each account's row
/// total minus its column total. The first row holds the table's headings; names come from
/// the sheet's headings where it has them. Texts and empty cells count as 0.
Grid SheetTotalsTable(const Grid& cells, bool headingRow, bool stubColumn);

/// One line on the balance: the grand total and, for square data, the largest absolute
/// difference between an account's row and column totals and whose it is.
std::string BalanceSummary(const Grid& cells, bool headingRow, bool stubColumn);

}  // namespace parvane
