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

// A numeral is a text cell kept as its number: it reads and edits as the text it shows.
TEST(Grid, ANumeralShowsItsFileFormAndEditsAsText) {
  Grid grid(2, 3, 0, 0);
  grid.SetNumeral(0, 0, 0.1);
  grid.SetNumeral(0, 1, 1e20);
  grid.SetNumeral(0, 2, 2.5, true);
  grid.SetNumeral(1, 0, -2.5, true);
  EXPECT_EQ(grid.Text(0, 0), "0.1");
  EXPECT_EQ(grid.Text(0, 1), "1E+20");
  EXPECT_EQ(grid.Text(0, 2), " 2.5");
  EXPECT_EQ(grid.Text(1, 0), "-2.5");
  EXPECT_FALSE(grid.Number(0, 0));  // a text, as a file gave it
  EXPECT_EQ(grid.NumeralValue(0, 0), 0.1);
  EXPECT_FALSE(grid.NumeralValue(1, 1));

  grid.SetCurrent({0, 0});
  grid.AppendToSelection('5');
  EXPECT_EQ(grid.Text(0, 0), "0.15");
  EXPECT_FALSE(grid.NumeralValue(0, 0));
  grid.SetText(0, 1, "x");
  EXPECT_EQ(grid.Text(0, 1), "x");
  EXPECT_FALSE(grid.NumeralValue(0, 1));
}

// A shown number takes the grid's pattern as it is when the text is asked for, and a copy
// keeps what each cell is.
TEST(Grid, AShownNumberFollowsThePatternAndCopiesKeepWhatCellsAre) {
  Grid grid(2, 2, 0, 0);
  grid.ShowNumber(0, 0, 1234.5678);
  grid.SetNumeral(0, 1, 3.25);
  grid.SetNumber(1, 0, 2, "two");
  grid.SetText(1, 1, "label");
  EXPECT_EQ(grid.Text(0, 0), "1234.5678");
  grid.SetNumberPattern("####0.00");
  EXPECT_EQ(grid.Text(0, 0), "1234.57");
  grid.SetNumberPattern("0.000000E+00");
  EXPECT_EQ(grid.Text(0, 0), "1.234568E+03");
  EXPECT_EQ(grid.Number(0, 0), 1234.5678);
  EXPECT_EQ(grid.Text(0, 1), "3.25");

  Grid copy(2, 2, 0, 0);
  copy.SetNumberPattern(grid.NumberPattern());
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) copy.CopyCell(grid, r, c, r, c);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) {
      EXPECT_EQ(copy.Text(r, c), grid.Text(r, c)) << r << "," << c;
      EXPECT_EQ(copy.Number(r, c), grid.Number(r, c)) << r << "," << c;
      EXPECT_EQ(copy.NumeralValue(r, c), grid.NumeralValue(r, c)) << r << "," << c;
    }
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

// Rows added or cut keep every cell of the rows kept as it was; a row cut and added again
// comes back empty, without the texts its cells had.
TEST(Grid, RowsAddedOrCutKeepTheCellsOfTheOthers) {
  Grid grid(3, 2, 1, 0);
  grid.SetText(0, 1, "Head");
  grid.SetNumber(1, 0, 2, "two");
  grid.SetNumeral(1, 1, 0.1);
  grid.SetText(2, 0, "gone");
  grid.ShowNumber(2, 1, 3.5);
  EXPECT_EQ(grid.Text(2, 1), "3.5");  // a made text, to be dropped with its row
  grid.Select({1, 0, 2, 1});
  grid.SetRowCount(5);
  grid.SetText(4, 1, "new");
  grid.SetRowCount(2);
  EXPECT_EQ(grid.Rows(), 2);
  EXPECT_EQ(grid.Selection(), (GridSelection{1, 0, 1, 1}));
  grid.SetRowCount(4);
  EXPECT_EQ(grid.Text(0, 1), "Head");
  EXPECT_EQ(grid.Number(1, 0), 2);
  EXPECT_EQ(grid.Text(1, 0), "two");
  EXPECT_EQ(grid.NumeralValue(1, 1), 0.1);
  for (int r = 2; r < 4; ++r)
    for (int c = 0; c < 2; ++c) {
      EXPECT_EQ(grid.Text(r, c), "") << r << "," << c;
      EXPECT_FALSE(grid.Number(r, c)) << r << "," << c;
    }
  grid.SetNumeral(2, 1, 4);  // an empty cell again: shows the numeral, not its old text
  EXPECT_EQ(grid.Text(2, 1), "4");
  grid.SetRowCount(0);
  EXPECT_EQ(grid.Rows(), 2);  // the heading row and one more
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
