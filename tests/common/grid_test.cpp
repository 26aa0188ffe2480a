#include "common/grid.h"

#include <gtest/gtest.h>

#include "common/text_table.h"

namespace parvane {
namespace {

TEST(Grid, ANumberLastsUntilItsTextChanges) {
  Grid grid(3, 3, 1, 1);
  grid.SetNumber(1, 1, 0.123456789, "0.123");
  grid.SetNumber(1, 2, 2.5, "2.50");
  grid.SetNumber(2, 1, 7, "7");
  EXPECT_EQ(grid.Number(1, 1), 0.123456789);
  EXPECT_EQ(grid.Text(1, 1), "0.123");

  grid.SetText(1, 1, "0.5");
  EXPECT_FALSE(grid.Number(1, 1));
  grid.SetCurrent({1, 2});
  grid.AppendToSelection('1');
  EXPECT_FALSE(grid.Number(1, 2));
  grid.SetCurrent({2, 1});
  grid.PasteFromTopLeft("8\r");
  EXPECT_FALSE(grid.Number(2, 1));
  EXPECT_EQ(grid.Text(2, 1), "8");
  EXPECT_FALSE(grid.Number(5, 5));
}

TEST(Grid, ClearAllEmptiesHeadingsAndReturnsToTheFirstDataCell) {
  Grid grid(3, 4, 1, 1);
  grid.SetText(0, 1, "Head");
  grid.SetNumber(2, 3, 1, "1");
  grid.Select({0, 0, 2, 3});
  grid.ClearAll();
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(grid.Text(r, c), "");
  EXPECT_FALSE(grid.Number(2, 3));
  EXPECT_EQ(grid.Selection(), (GridSelection{1, 1, 1, 1}));
  EXPECT_EQ(grid.FixedRows(), 1);
  EXPECT_EQ(grid.FixedCols(), 1);
}

TEST(Grid, HeadingColumnLeftOthersRight) {
  Grid grid(2, 3, 1, 1);
  EXPECT_EQ(grid.Alignment(0), TextAlign::Left);
  EXPECT_EQ(grid.Alignment(2), TextAlign::Right);
  grid.SetAlignment(2, TextAlign::Left);
  EXPECT_EQ(grid.Alignment(2), TextAlign::Left);
}

TEST(TextTable, WidthsAreTheLongestTextCappedAtTwenty) {
  Grid grid(2, 3, 1, 1);
  grid.SetText(0, 1, "abc");
  grid.SetText(1, 1, "a");
  grid.SetText(1, 2, std::string(30, 'x'));
  EXPECT_EQ(PrintedColumnWidths(grid), (std::vector<std::size_t>{0, 3, 20}));
  EXPECT_EQ(FitText("abcdef", 4, TextAlign::Left), "abcd");
  EXPECT_EQ(FitText("ab", 4, TextAlign::Right), "  ab");
}

}  // namespace
}  // namespace parvane
