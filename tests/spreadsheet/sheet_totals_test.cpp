// Totals of a sheet and the balance of a square matrix: what an analyst checks first on a
// benchmark table.

#include <gtest/gtest.h>

#include "spreadsheet/sheet_totals.h"

namespace parvane {
namespace {

/// A 2 x 2 accounts matrix with names in its heading row and stub column.
Grid Accounts(double a, double b, double c, double d) {
  Grid g(3, 3, 0, 0);
  g.SetText(0, 1, "Farms");
  g.SetText(0, 2, "Mines");
  g.SetText(1, 0, "Farms");
  g.SetText(2, 0, "Mines");
  g.SetText(1, 1, std::to_string(a));
  g.SetText(1, 2, std::to_string(b));
  g.SetText(2, 1, std::to_string(c));
  g.SetText(2, 2, std::to_string(d));
  return g;
}

double Value(const Grid& g, int r, int c) { return g.Number(r, c).value_or(-999); }

TEST(SheetTotals, SquareMatrixShowsEachAccountsRowAndColumnAndTheirGap) {
  const Grid table = SheetTotalsTable(Accounts(1, 2, 3, 4), true, true);
  ASSERT_EQ(table.Rows(), 4);
  ASSERT_EQ(table.Cols(), 4);
  EXPECT_EQ(table.Text(1, 0), "Farms");
  EXPECT_EQ(Value(table, 1, 1), 3);   // 1 + 2
  EXPECT_EQ(Value(table, 1, 2), 4);   // 1 + 3
  EXPECT_EQ(Value(table, 1, 3), -1);
  EXPECT_EQ(Value(table, 2, 3), 1);
  EXPECT_EQ(table.Text(3, 0), "Total");
  EXPECT_EQ(Value(table, 3, 1), 10);
  EXPECT_EQ(BalanceSummary(Accounts(1, 2, 3, 4), true, true),
            "Total 10; largest imbalance -1 (row minus column) in Farms.");
  EXPECT_EQ(BalanceSummary(Accounts(1, 2, 2, 4), true, true),
            "Total 9; every account balances (row total = column total).");
}

TEST(SheetTotals, RectangularDataListsRowsThenColumnsAndTextsCountAsZero) {
  Grid g(2, 4, 0, 0);  // no frozen headings: every cell is data
  g.SetText(0, 0, "1");
  g.SetText(0, 1, "abc");
  g.SetText(0, 2, "2.5");
  g.SetNumber(1, 3, 4, "4.00");  // a formatted cell counts with its full value
  const Grid table = SheetTotalsTable(g, false, false);
  ASSERT_EQ(table.Rows(), 2 + 4 + 2);
  EXPECT_EQ(table.Text(1, 0), "0");  // rows named by number without a stub
  EXPECT_EQ(Value(table, 1, 1), 3.5);
  EXPECT_EQ(Value(table, 2, 1), 4);
  EXPECT_EQ(Value(table, 3, 2), 1);    // column 0
  EXPECT_EQ(Value(table, 6, 2), 4);    // column 3
  EXPECT_EQ(Value(table, 7, 1), 7.5);  // grand total
  EXPECT_NE(BalanceSummary(g, false, false).find("not compared"), std::string::npos);
}

}  // namespace
}  // namespace parvane
