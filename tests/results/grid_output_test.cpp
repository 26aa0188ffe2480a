/*
 * Tests saving a grid through the session, printing grids and text tables as pages, and the
 * clipboard and clear operations on a selection. SaveGrid takes the format from the path's
 * extension, shows a saving caption, stores the name in the workspace and reports failures through
 * the UI; the cases cover an empty name, a missing folder, an unwritable cell and a refused write
 * retried under a substitute name. PrintedGridTable pads each column to its longest text,
 * PrintGrid puts that table on pages, and PrintTextTable cuts a table into row pages and column
 * blocks that repeat the heading row and column 0.
 */
#include "results/grid_output.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

#include "support/fake_ui.h"
#include "support/temp_folder.h"

namespace parvane {
namespace {

using testing::FakeUi;
using testing::TempFolder;

Grid TwoByThree() {
  Grid grid(3, 3, 1, 1);
  // Row 0 and column 0 are headings; the 23-digit text is longer than the 20-character print
  // limit, and the empty Price cell prints as blanks.
  const char* texts[3][3] = {{"Good", "Price", "Quantity"}, {"Food", "1.25", "-3"}, {"Rent", "", "12345678901234567890123"}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) grid.SetText(r, c, texts[r][c]);
  return grid;
}

struct SaveFixture : ::testing::Test {
  FakeUi ui;
  // Declared after ui, which it is built with: members are constructed in declaration order.
  Session session{ui};
  TempFolder folder;
};

TEST_F(SaveFixture, WritesTheFormatOfTheExtensionUnderACaption) {
  const std::string path = folder / "prices.TXT";
  // The upper-case .TXT still selects the TXT writer.
  EXPECT_TRUE(SaveGrid(session, "Results", TwoByThree(), path));
  EXPECT_EQ(session.workspace.GridFileName, path);
  EXPECT_EQ(testing::ReadFileBytes(path).substr(0, 14), " 0 , 0 ,Good\r\n");
  // The caption shows the path while saving and reads "Window" afterwards; the busy flag is
  // cleared again.
  EXPECT_EQ(ui.captionHistory, (std::vector<std::string>{"Saving " + path + "...", "Window"}));
  EXPECT_FALSE(ui.busy);
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(SaveFixture, AnyOtherExtensionWritesNothing) {
  // An unknown extension returns false with neither a file nor a message.
  EXPECT_FALSE(SaveGrid(session, "Results", TwoByThree(), folder / "prices.xls"));
  EXPECT_FALSE(std::filesystem::exists(folder / "prices.xls"));
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(SaveFixture, AnEmptyNameIsAFailedDialog) {
  EXPECT_FALSE(SaveGrid(session, "Results", TwoByThree(), ""));
  EXPECT_EQ(ui.OnlyMessage(), "Enter a file name.");
}

TEST_F(SaveFixture, AnErrorThatCannotBeRetriedIsShownOnce) {
  // A missing subfolder fails with ENOENT, reported in a single message with the caller's title
  // and an error icon, with no retry question.
  EXPECT_FALSE(SaveGrid(session, "Results", TwoByThree(), folder / "missing/prices.dif"));
  EXPECT_EQ(ui.OnlyMessage(), std::generic_category().message(ENOENT));
  EXPECT_EQ(ui.messages[0].title, "Results");
  EXPECT_EQ(ui.messages[0].icon, MessageIcon::Error);
}

TEST_F(SaveFixture, AnUnwritableCellIsAFileError) {
  Grid grid(1, 1, 0, 0);
  grid.SetText(0, 0, std::string(20000, 'x'));
  // A 20000-character cell fails the TXT write; the message starts with the path followed by CR,
  // and no partial file is left.
  EXPECT_FALSE(SaveGrid(session, "Results", grid, folder / "long.txt"));
  EXPECT_EQ(ui.messages.at(0).title, "File Error");
  EXPECT_EQ(ui.messages[0].text.rfind(folder / "long.txt" + "\r", 0), 0u);
  EXPECT_FALSE(std::filesystem::exists(folder / "long.txt"));
}

TEST_F(SaveFixture, ARefusedWriteIsTriedAgainUnderASubstituteName) {
  // A folder that refuses new files even to root.
  const int fd = ::open("/sys/parvane-probe", O_WRONLY | O_CREAT | O_EXCL, 0600);
  // The probe is created only to learn how this system answers: a created file is removed, and any
  // answer other than EACCES skips the test.
  if (fd >= 0 || errno != EACCES) {
    if (fd >= 0) ::close(fd), ::unlink("/sys/parvane-probe");
    GTEST_SKIP() << "no folder here refuses files with EACCES";
  }
  // Yes to the first question retries under a substitute name; No to the second stops, so SaveGrid
  // returns false.
  ui.scriptedAnswers = {MessageAnswer::Yes, MessageAnswer::No};
  GridSaveOptions options;
  // A fixed number makes the substitute name known: 42 gives KRL00042, in the same folder with the
  // same extension.
  options.recovery.pickNumber = [] { return 42; };
  EXPECT_FALSE(SaveGrid(session, "Results", TwoByThree(), "/sys/prices.wk1", options));
  ASSERT_EQ(ui.messages.size(), 2u);  // one question per failed attempt
  EXPECT_EQ(ui.messages[1].text, ui.messages[0].text);
  // The workspace keeps the substitute name even though the save failed; the third caption belongs
  // to the retry.
  EXPECT_EQ(session.workspace.GridFileName, "/sys/KRL00042.wk1");
  EXPECT_EQ(ui.captionHistory[2], "Saving /sys/KRL00042.wk1...");
}

// Column 0 is 4 wide and column 1 is 5, from their longest texts; column 2 is capped at 20, so the
// 23 digits lose their last three; numeric texts are right-aligned, other texts left-aligned.
TEST(PrintGrid, ColumnsAsWideAsTheirLongestTextAtMostTwenty) {
  const TextTable table = PrintedGridTable(TwoByThree());
  EXPECT_EQ(table[0], (std::vector<std::string>{"Good", "Price", "Quantity            "}));
  EXPECT_EQ(table[1], (std::vector<std::string>{"Food", " 1.25", "                  -3"}));
  EXPECT_EQ(table[2], (std::vector<std::string>{"Rent", "     ", "12345678901234567890"}));
}

TEST(PrintGrid, TitleOnTheFirstPageSubtitleAsFooter) {
  const std::vector<TextPage> pages = PrintGrid(TwoByThree(), "Table 1", "Base case");
  ASSERT_EQ(pages.size(), 1u);
  // Cells of a row are joined by one space, and trailing blanks are kept.
  EXPECT_EQ(pages[0].lines, (std::vector<std::string>{"Table 1", "Good Price Quantity            ",
                                                      "Food  1.25                   -3",
                                                      "Rent       12345678901234567890"}));
  EXPECT_EQ(pages[0].footer, "Base case");
}

/// Column 0 six characters wide, three more columns of five; five rows below the headings.
TextTable PageTable() {
  TextTable table;
  for (int r = 0; r <= 5; ++r) {
    const std::string n = std::to_string(r);
    table.push_back({"row" + n + "  ", "a" + n + "   ", "b" + n + "   ", "c" + n + "   "});
  }
  return table;
}

TEST(PrintTextTable, WideTablesInColumnBlocksLongOnesOnPagesWithTheirHeadings) {
  // Printable width 1500 twips at 100 a character; two rows a page.
  const PageMetrics page{2048 + 1500, 2048 + 4 * 100, 100, 100};
  ASSERT_EQ(RowsPerPage(page), 2);
  const std::vector<TextPage> pages = PrintTextTable(PageTable(), "foot", page);
  ASSERT_EQ(pages.size(), 6u);  // three pages of rows, each in two blocks
  // Column 0 (600) + a (1200) is below the width, so b (1800), which crosses it, still
  // belongs to the first block; c starts the second.
  EXPECT_EQ(pages[0].lines, (std::vector<std::string>{"row0   a0    b0   ", "row1   a1    b1   ", "row2   a2    b2   "}));
  EXPECT_EQ(pages[1].lines, (std::vector<std::string>{"row0   c0   ", "row1   c1   ", "row2   c2   "}));
  // Pages run across the blocks of one row set before the next rows start, and each page repeats
  // row 0 and column 0.
  EXPECT_EQ(pages[2].lines, (std::vector<std::string>{"row0   a0    b0   ", "row3   a3    b3   ", "row4   a4    b4   "}));
  EXPECT_EQ(pages[5].lines, (std::vector<std::string>{"row0   c0   ", "row5   c5   "}));
  for (const TextPage& p : pages) EXPECT_EQ(p.footer, "foot");
}

TEST(PrintTextTable, ATinyPageStillMakesProgress) {
  const PageMetrics tiny{100, 100, 100, 100};
  const std::vector<TextPage> pages = PrintTextTable(PageTable(), "", tiny);
  // Five data rows times three value columns give 15 pages, even though no cell fits the page.
  EXPECT_EQ(pages.size(), 15u);  // one row and one column a page
  EXPECT_EQ(pages[0].lines, (std::vector<std::string>{"row0   a0   ", "row1   a1   "}));
}

TEST(Clipboard, CopyTwoByTwoGivesTabsAndCrLf) {
  Grid grid = TwoByThree();
  grid.Select({1, 1, 2, 2});
  // The selection {1,1,2,2} takes rows 1–2 and columns 1–2; tabs separate cells, CR LF separates
  // rows, no line end follows the last row, and the empty cell gives an empty field.
  EXPECT_EQ(CopyGridSelection(grid), "1.25\t-3\r\n\t12345678901234567890123");
}

TEST(Clipboard, PasteSpreadsFromTheTopLeftCellAndSkipsOutside) {
  Grid grid = TwoByThree();
  grid.SetNumber(1, 1, 1.25, "1.25");
  grid.Select({1, 1, 1, 1});
  // Pasted from the selection's top-left (1,1): "9" would fall in column 3, which does not exist,
  // and the one-field second line leaves (2,2) as it was.
  PasteIntoGrid(grid, "7\t8\t9\r\n5");
  EXPECT_EQ(grid.Text(1, 1), "7");
  // The pasted text replaces the carried number, so the cell no longer holds one.
  EXPECT_FALSE(grid.Number(1, 1));
  EXPECT_EQ(grid.Text(1, 2), "8");
  EXPECT_EQ(grid.Text(2, 1), "5");  // the last cell is placed without a final line end
  EXPECT_EQ(grid.Text(2, 2), "12345678901234567890123");

  // An empty paste changes nothing.
  PasteIntoGrid(grid, "");
  EXPECT_EQ(grid.Text(1, 1), "7");
}

TEST(ClearGrid, BlanksEveryCell) {
  Grid grid = TwoByThree();
  grid.Select({0, 0, 2, 2});
  ClearGrid(grid);
  EXPECT_EQ(grid.Text(0, 0), "");
  EXPECT_EQ(grid.Text(2, 2), "");
  // Headings are blanked too, and the current cell ends at (1,1) rather than the selection's
  // corner (0,0).
  EXPECT_EQ(grid.Current(), (GridCell{1, 1}));
}

}  // namespace
}  // namespace parvane
