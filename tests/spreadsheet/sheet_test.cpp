// The spreadsheet window's logic: typing, clipboard, undo, reshaping, number formats, the
// save and close questions and the table of open windows.

#include <gtest/gtest.h>

#include <filesystem>

#include "common/numbers.h"
#include "spreadsheet/sheet.h"
#include "spreadsheet/sheet_windows.h"
#include "support/fake_ui.h"
#include "support/temp_folder.h"

namespace parvane {
namespace {

using testing::FakeUi;
using testing::ReadFileBytes;
using testing::TempFolder;

// Each test gets its own fake UI, session, temporary folder and a sheet with index 1. The sheet is
// declared last because members are built in declaration order and it needs the session and the
// dialog callbacks, which read savedNames and proposed.
class SheetTest : public ::testing::Test {
 protected:
  FakeUi ui;
  Session session{ui};
  TempFolder folder;
  // Consumed from the front, one name per save dialog; once empty, the dialog acts as cancelled.
  std::vector<std::string> savedNames;  // names the save dialog returns, in order
  // Every name the sheet offered to the save dialog, recorded even when the dialog is cancelled,
  // so tests can count dialogs and check what was suggested.
  std::vector<std::string> proposed;
  Sheet sheet{session, 1, Dialogs()};

  SheetDialogs Dialogs() {
    SheetDialogs d;
    // With savedNames {"a", "b"}, the first dialog returns "a", the second "b" and a third returns
    // nullopt, which the sheet treats as Cancel.
    d.saveFileName = [this](const std::string& name) -> std::optional<std::string> {
      proposed.push_back(name);
      if (savedNames.empty()) return std::nullopt;
      std::string next = savedNames.front();
      savedNames.erase(savedNames.begin());
      return next;
    };
    return d;
  }
  // Sends the keys one at a time and fails on the first one the sheet does not report as Handled,
  // naming that key.
  void Type(const std::string& keys) {
    for (const char k : keys) ASSERT_EQ(sheet.KeyPress(k), KeyEffect::Handled) << k;
  }
};

// A new sheet has 20 data rows by 10 columns and a caption with two spaces before its index.
TEST_F(SheetTest, ANewSheetIsUntitledAndNamedByItsIndex) {
  EXPECT_EQ(sheet.Caption(), "Spreadsheet  1");
  EXPECT_EQ(sheet.StatusText(), "Matrix size: 20 x 10");
  EXPECT_TRUE(sheet.Record().untitled);
  EXPECT_FALSE(sheet.Record().changed);
}

// The rectangle is given as row, column, row, column: here row 1, columns 1 to 3. Each keystroke
// and the backspace apply to every selected cell, and '*' is refused with a beep.
TEST_F(SheetTest, TypingFillsEverySelectedCell) {
  sheet.Select({1, 1, 1, 3});
  Type("12");
  for (int c = 1; c <= 3; ++c) EXPECT_EQ(sheet.Cells().Text(1, c), "12");
  Type("\b");
  EXPECT_EQ(sheet.Cells().Text(1, 2), "1");
  EXPECT_TRUE(sheet.Record().changed);
  EXPECT_EQ(sheet.KeyPress('*'), KeyEffect::Beep);
  // Enter moves one column right without emptying the cell it leaves.
  sheet.Click({2, 4});
  Type("7\r");
  EXPECT_EQ(sheet.Cells().Current(), (GridCell{2, 5}));
  // A second Enter on the empty cell 2,5 moves on to column 6 and leaves 2,5 empty, so '>' below
  // widens column 6.
  Type("\r");
  EXPECT_EQ(sheet.Cells().Text(2, 5), "");
  EXPECT_EQ(sheet.Cells().Text(2, 4), "7");
  const int width = sheet.Cells().ColumnWidth(6);
  EXPECT_EQ(sheet.KeyPress('>'), KeyEffect::Handled);
  EXPECT_EQ(sheet.Cells().ColumnWidth(6), width + kColumnWidthStep);
}

// Resize(3, 3) gives 3 data rows and columns plus the heading row and column, so Rows() and Cols()
// are 4. A 2 by 3 paste at 3,2 keeps only "a" and "b"; the grid does not grow.
TEST_F(SheetTest, PastingAtTheCornerKeepsWhatFits) {
  ASSERT_TRUE(sheet.Resize(3, 3));
  sheet.Click({3, 2});
  sheet.Paste("a\tb\tc\r\nd\te\tf");
  EXPECT_EQ(sheet.Cells().Text(3, 2), "a");
  EXPECT_EQ(sheet.Cells().Text(3, 3), "b");
  EXPECT_EQ(sheet.Cells().Rows(), 4);
  EXPECT_EQ(sheet.Cells().Cols(), 4);
  // The paste is undone as one step.
  ASSERT_TRUE(sheet.UndoLast());
  EXPECT_EQ(sheet.Cells().Text(3, 2), "");
  EXPECT_EQ(sheet.Cells().Text(3, 3), "");
}

TEST_F(SheetTest, CopyCutAndDelete) {
  sheet.Click({1, 1});
  Type("x");
  sheet.Click({1, 2});
  Type("y");
  sheet.Select({1, 1, 2, 2});
  // Cells are joined by tabs and rows by CRLF, with no CRLF after the last row; the empty second
  // row still gives one tab.
  EXPECT_EQ(sheet.Copy(), "x\ty\r\n\t");
  EXPECT_EQ(sheet.Cut(), "x\ty\r\n\t");
  EXPECT_EQ(sheet.Cells().Text(1, 1), "");
  sheet.UndoLast();
  EXPECT_EQ(sheet.Cells().Text(1, 2), "y");
}

// Eleven edits, but only kUndoDepth undos succeed. Ten undos leave the value from the first edit,
// and the oldest state cannot be reached.
TEST_F(SheetTest, UndoKeepsTheLastTenStates) {
  for (int edit = 1; edit <= 11; ++edit) {
    sheet.Click({1, 1});
    Type(std::to_string(edit));
  }
  for (int k = 0; k < kUndoDepth; ++k) ASSERT_TRUE(sheet.UndoLast()) << k;
  EXPECT_EQ(sheet.Cells().Text(1, 1), "1");  // the state before the second edit
  EXPECT_FALSE(sheet.UndoAvailable());
  EXPECT_FALSE(sheet.UndoLast());

  // With undo disabled the edit of "9" is not recorded, so nothing can be undone.
  sheet.ToggleUndoDisabled();
  sheet.Click({1, 1});
  Type("9");
  EXPECT_FALSE(sheet.UndoLast());
  EXPECT_EQ(sheet.Cells().Text(1, 1), "9");
}

TEST_F(SheetTest, RedoBringsBackWhatUndoReplacedUntilANewEdit) {
  for (const char* text : {"1", "2", "3"}) {
    sheet.Click({1, 1});
    Type(text);
  }
  // Nothing can be redone before the first undo.
  EXPECT_FALSE(sheet.RedoAvailable());
  ASSERT_TRUE(sheet.UndoLast());
  ASSERT_TRUE(sheet.UndoLast());
  EXPECT_EQ(sheet.Cells().Text(1, 1), "1");
  ASSERT_TRUE(sheet.RedoLast());
  EXPECT_EQ(sheet.Cells().Text(1, 1), "2");
  ASSERT_TRUE(sheet.RedoLast());
  EXPECT_EQ(sheet.Cells().Text(1, 1), "3");
  EXPECT_FALSE(sheet.RedoLast());
  // Undo after a redo walks back again.
  ASSERT_TRUE(sheet.UndoLast());
  EXPECT_EQ(sheet.Cells().Text(1, 1), "2");
  // A new edit after an undo ends what can be redone.
  sheet.Click({2, 1});
  Type("x");
  EXPECT_FALSE(sheet.RedoAvailable());
  EXPECT_FALSE(sheet.RedoLast());
  EXPECT_EQ(sheet.Cells().Text(1, 1), "2");
  // Reshaping forgets both histories: their rectangles belong to the old shape.
  ASSERT_TRUE(sheet.UndoLast());
  ASSERT_TRUE(sheet.RedoAvailable());
  ASSERT_TRUE(sheet.Resize(sheet.R() + 1, sheet.C()));
  EXPECT_FALSE(sheet.UndoAvailable());
  EXPECT_FALSE(sheet.RedoAvailable());
}

// SetDecimal(6, 2) shows two decimals: 1234.5 becomes 1234.50 and 1234.5678 becomes 1234.57. Zero
// stays "0", text is untouched and column 1 widens to 10 characters plus 32 twips.
TEST_F(SheetTest, DecimalFormatShowsItsDecimalsAndSavesFullValues) {
  sheet.Click({1, 1});
  Type("1234.5678");
  sheet.Click({2, 1});
  Type("0");
  sheet.Click({1, 2});
  Type("abc");
  sheet.Click({3, 1});
  Type("1234.5");
  sheet.SetDecimal(6, 2);
  EXPECT_EQ(sheet.Cells().Text(3, 1), "1234.50");
  EXPECT_EQ(sheet.DisplayFormat(), "#######.00");
  EXPECT_EQ(sheet.SheetNumberFormat(), "F2");
  EXPECT_EQ(sheet.Cells().Text(1, 1), "1234.57");
  EXPECT_EQ(sheet.Cells().Text(2, 1), "0");
  EXPECT_EQ(sheet.Cells().Text(1, 2), "abc");
  EXPECT_EQ(sheet.Cells().ColumnWidth(1), 10 * kTwipsPerCharacter + 32);
  // Scientific shows six decimals and clears the sheet number format.
  sheet.SetScientific();
  EXPECT_EQ(sheet.Cells().Text(1, 1), "1.234568E+03");
  EXPECT_EQ(sheet.SheetNumberFormat(), "");
  // A width of 0 is ignored, so the scientific format stays.
  sheet.SetDecimal(0, 2);  // nothing
  EXPECT_EQ(sheet.DisplayFormat(), kScientificFormat);
  sheet.SetNoFormatting();
  EXPECT_EQ(sheet.Cells().Text(1, 1), "1234.5678");

  sheet.SetDecimal(6, 2);
  // The selection covers the heading cell and cell 1,1. The CSV holds the full typed value, not
  // the two-decimal display.
  sheet.Select({0, 0, 1, 1});
  savedNames = {folder / "F.csv"};
  ASSERT_TRUE(sheet.SaveAs());
  EXPECT_EQ(ReadFileBytes(folder / "F.csv"), ",\r\n,1234.5678\r\n");  // not the 1234.57 shown
}

TEST_F(SheetTest, ResizeAsksOnlyWhenAChangedSheetShrinks) {
  // Growing never asks, and a zero row count is refused with the size left at 30.
  ASSERT_TRUE(sheet.Resize(30, 12));
  EXPECT_TRUE(ui.messages.empty());
  ASSERT_TRUE(sheet.Resize(0, 5) == false && sheet.R() == 30);
  // Changed and shrinking: the question; Cancel keeps the size.
  ui.scriptedAnswers = {MessageAnswer::Cancel};
  EXPECT_FALSE(sheet.Resize(5, 5));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "The file has changed.\r\rSave it now?");
  EXPECT_EQ(ui.messages[0].title, "Confirm action");
  EXPECT_EQ(sheet.R(), 30);
  ui.scriptedAnswers = {MessageAnswer::No};
  // The column count is capped: 200 requested gives 126.
  EXPECT_TRUE(sheet.Resize(5, 200));
  EXPECT_EQ(sheet.StatusText(), "Matrix size: 5 x 126");

  // An unchanged (just saved) sheet shrinks without a question.
  savedNames = {folder / "s.txt"};
  ASSERT_TRUE(sheet.SaveAs());
  ui.messages.clear();
  // Saving cleared the changed flag, so shrinking to 2 x 2 asks nothing.
  EXPECT_TRUE(sheet.Resize(2, 2));
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(SheetTest, InsertAndDeleteMoveCellsAndWidths) {
  ASSERT_TRUE(sheet.Resize(3, 3));
  sheet.Click({2, 2});
  Type("b");
  sheet.Click({1, 1});
  Type("a");
  sheet.Select({1, 1, 2, 1});
  // Selecting rows 1 and 2 in column 1 presets the dialog to 2 rows and 0 columns.
  EXPECT_EQ(sheet.InsertDeletePreset(), (DialogPreset{2, 0}));
  // The rows and the column are inserted at the current cell 1,1. That moves "a" from 1,1 to 3,2
  // and "b" from 2,2 to 4,3, and the size grows from 3 x 3 to 5 x 4.
  sheet.InsertRowsCols(2, 1);
  EXPECT_EQ(sheet.StatusText(), "Matrix size: 5 x 4");
  EXPECT_EQ(sheet.Cells().Text(3, 2), "a");
  EXPECT_EQ(sheet.Cells().Text(4, 3), "b");
  EXPECT_FALSE(sheet.RowsFrozen() || sheet.ColsFrozen());
  sheet.Click({1, 1});
  sheet.DeleteRowsCols(2, 1);
  EXPECT_EQ(sheet.StatusText(), "Matrix size: 3 x 3");
  EXPECT_EQ(sheet.Cells().Text(1, 1), "a");
  EXPECT_EQ(sheet.Cells().Text(2, 2), "b");
  // At least one row and column stay.
  sheet.Click({0, 0});
  // Counts past the end delete as far as the grid allows, leaving a status of 0 x 0.
  sheet.DeleteRowsCols(100, 100);
  EXPECT_EQ(sheet.StatusText(), "Matrix size: 0 x 0");
}

// A .DAT name the program does not know is refused before any file is written, with no message
// title, and the sheet stays untitled.
TEST_F(SheetTest, SavingAsAnUnknownDatNameIsRefused) {
  savedNames = {folder / "IMPORTS.DAT"};
  EXPECT_FALSE(sheet.SaveAs());
  EXPECT_EQ(ui.OnlyMessage(),
            "Invalid *.DAT file name.\rSave with this name as *.TXT, *.DIF or *.WK1 or use a valid *.DAT file name.");
  EXPECT_EQ(ui.messages[0].title, "");
  EXPECT_FALSE(std::filesystem::exists(folder / "IMPORTS.DAT"));
  EXPECT_TRUE(sheet.Record().untitled);
}

TEST_F(SheetTest, AMatrixSaveNamesTheCellsThatAreNotNumbersAndAsks) {
  ASSERT_TRUE(sheet.Resize(2, 3));
  // "1e400" overflows a double, so it is listed as not a number. "0,5" is read as 0.5 and the
  // empty cell is not listed.
  const char* typed[][3] = {{"abc", "1e400", "0,5"}, {"5", "", "1.5x"}};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) {
      sheet.Click({r + 1, c + 1});
      Type(typed[r][c]);
    }
  ui.scriptedAnswers = {MessageAnswer::No};
  savedNames = {folder / "USE.DAT"};
  // Answering No writes nothing.
  EXPECT_FALSE(sheet.SaveAs());
  EXPECT_EQ(ui.OnlyMessage(),
            "These cells are not numbers and would be saved as 0:\rRow 1, column 1: \"abc\"\r"
            "Row 1, column 2: \"1e400\"\rRow 2, column 3: \"1.5x\"\r\rSave anyway?");
  EXPECT_FALSE(std::filesystem::exists(folder / "USE.DAT"));

  ui.messages.clear();
  ui.scriptedAnswers = {MessageAnswer::Yes};
  savedNames = {folder / "USE.DAT"};
  ASSERT_TRUE(sheet.SaveAs());
  // After Yes, each cell is written on its own line, row by row, with every listed cell and the
  // empty cell as 0.
  EXPECT_EQ(ReadFileBytes(folder / "USE.DAT"), "\r\n2,3\r\n0\r\n0\r\n0.5\r\n5\r\n0\r\n0\r\n");
}

// Typing "5" and then "6" into the same cell gives 56 in the saved file.
TEST_F(SheetTest, SaveTakesTheNameOnceWrittenAndARangeSaveLeavesTheSheetUnsaved) {
  sheet.Click({1, 1});
  Type("5");
  savedNames = {folder / "a.txt"};
  // The dialog opens only for the untitled save; proposed has one entry after the second Save.
  ASSERT_TRUE(sheet.Save());  // untitled: Save acts as Save As
  EXPECT_EQ(sheet.Caption(), folder / "a.txt");
  EXPECT_FALSE(sheet.Record().changed);
  Type("6");
  ASSERT_TRUE(sheet.Save());  // titled: writes without a dialog
  EXPECT_EQ(proposed.size(), 1u);
  EXPECT_EQ(ReadFileBytes(folder / "a.txt"), " 1 , 1 ,56\r\n");

  // "Selected Range" writes only the selection and keeps the sheet as it was.
  sheet.Select({1, 1, 2, 2});
  savedNames = {folder / "part.txt"};
  ASSERT_TRUE(sheet.Save());
  EXPECT_EQ(proposed.back(), folder / "a.txt");
  EXPECT_EQ(ReadFileBytes(folder / "part.txt"), " 0 , 0 ,56\r\n");
  EXPECT_EQ(sheet.Record().fileName, folder / "a.txt");
}

// The smallest number, 0.012345678901234, needs four decimals to show three significant digits.
// The same four decimals give 12771.2271 for the larger number.
TEST_F(SheetTest, AnOpenedFileShowsReadableNumbersAndKeepsEveryDigit) {
  const std::string full = "12771.22709573159", small = "0.012345678901234";
  const std::string path = folder.MakeFile(
      "m.csv", ",Agriculture forestry and fishing,b\r\nx," + full + "," + small + "\r\ny,0,abc\r\n");
  ASSERT_TRUE(sheet.OpenFile(path));
  // Three significant digits for the smallest number, and no more.
  EXPECT_EQ(sheet.Cells().Text(1, 1), "12771.2271");
  EXPECT_EQ(sheet.Cells().Text(1, 2), "0.0123");
  EXPECT_EQ(sheet.Cells().Text(2, 1), "0");
  EXPECT_EQ(sheet.Cells().Text(2, 2), "abc");
  EXPECT_FALSE(sheet.Record().changed);
  // The heading is not cut by the narrow format.
  EXPECT_GE(sheet.Cells().ColumnWidth(1), static_cast<int>(kWidestHeadingChars) * kTwipsPerCharacter);
  // The edit box, the clipboard and the save carry every digit.
  sheet.Click({1, 1});
  EXPECT_EQ(sheet.EditText(), full);
  sheet.Select({1, 1, 1, 2});
  EXPECT_EQ(sheet.Copy(), full + "\t" + small);
  // Undo brings back the number, not its rounded display.
  Type("5");
  ASSERT_TRUE(sheet.UndoLast());
  sheet.Click({1, 2});
  EXPECT_EQ(sheet.EditText(), small);
  EXPECT_EQ(sheet.Cells().Text(1, 2), "0.0123");
  savedNames = {folder / "again.csv"};
  ASSERT_TRUE(sheet.SaveAs());
  EXPECT_NE(ReadFileBytes(folder / "again.csv").find(full), std::string::npos);
  EXPECT_NE(ReadFileBytes(folder / "again.csv").find(small), std::string::npos);
}

// What the analyst typed stays as typed: the grid, the edit box, the clipboard and a save
// carry "1.50", not the number it reads as.
TEST_F(SheetTest, ANumberTypedWithATrailingZeroStaysAsTyped) {
  // The cell value 2.25 is replaced through the edit box, and "1.50" is kept as typed rather than
  // as 1.5.
  ASSERT_TRUE(sheet.OpenFile(folder.MakeFile("t.csv", ",a\r\nx,2.25\r\n")));
  sheet.Click({1, 1});
  sheet.EditBoxFocused();
  sheet.EditBoxChanged("1.50");
  EXPECT_EQ(sheet.Cells().Text(1, 1), "1.50");
  // Clicking away and back reloads the edit box from the stored cell.
  sheet.Click({0, 0});
  sheet.Click({1, 1});
  EXPECT_EQ(sheet.EditText(), "1.50");
  EXPECT_EQ(sheet.Copy(), "1.50");
  savedNames = {folder / "typed.csv"};
  ASSERT_TRUE(sheet.SaveAs());
  EXPECT_EQ(ReadFileBytes(folder / "typed.csv"), ",a\r\nx,1.50\r\n");
}

TEST_F(SheetTest, OpeningSetsTheRecordAndFreezesTheTitles) {
  const std::string path = folder.MakeFile("m.csv", ",a,b\r\nx,1,2\r\n");
  // Opening a CSV with a heading row and column freezes both and counts only the 1 x 2 data cells.
  ASSERT_TRUE(sheet.OpenFile(path));
  EXPECT_EQ(sheet.Caption(), path);
  EXPECT_EQ(sheet.StatusText(), "Matrix size: 1 x 2");
  EXPECT_TRUE(sheet.BothFrozen());
  EXPECT_FALSE(sheet.Record().untitled || sheet.Record().changed);
  // A layout that is only read is saved under a name the dialog gives.
  const std::string prn = folder.MakeFile("m.prn", "1,2\r\n");
  // A .prn file is read, but Save still asks for a name; the dialog's m.txt becomes the caption.
  ASSERT_TRUE(sheet.OpenFile(prn));
  savedNames = {folder / "m.txt"};
  EXPECT_TRUE(sheet.Save());
  EXPECT_EQ(sheet.Caption(), folder / "m.txt");
  ASSERT_TRUE(sheet.OpenFile(path));
  // Opening over unsaved changes asks first.
  sheet.Click({1, 1});
  Type("9");
  ui.scriptedAnswers = {MessageAnswer::Cancel};
  EXPECT_FALSE(sheet.OpenFile(path));
  EXPECT_EQ(ui.OnlyMessage(), "The file has changed.\r\rSave it now?");
  EXPECT_EQ(sheet.Cells().Text(1, 1), "9");
  ui.scriptedAnswers = {MessageAnswer::No};
  // A failed read changes nothing: the sheet, its name, its unsaved change and its undo.
  const std::string bad = folder.MakeFile("bad.txt", " 0 , 0 ,kept\r\nnonsense\r\n");
  EXPECT_FALSE(sheet.OpenFile(bad));
  EXPECT_EQ(sheet.Cells().Text(1, 1), "9");
  EXPECT_EQ(sheet.Cells().Text(0, 0), "");
  EXPECT_EQ(sheet.Caption(), path);
  EXPECT_EQ(sheet.Record().fileName, path);
  EXPECT_TRUE(sheet.Record().changed);
  EXPECT_TRUE(sheet.UndoAvailable());
}

TEST_F(SheetTest, AWorkbookSavedIsNotOfferedToOpenAgain) {
  RecentFileList recent(4);
  Sheet withRecent{session, 2, Dialogs(), &recent};
  savedNames = {folder / "w.xlsx", folder / "w.csv"};
  // The first save writes w.xlsx, which is not added to the recent list. The second writes w.csv,
  // which becomes the only entry.
  ASSERT_TRUE(withRecent.SaveAs());
  EXPECT_FALSE(recent.ItemVisible(0));
  ASSERT_TRUE(withRecent.SaveAs());
  EXPECT_EQ(recent.Item(0), folder / "w.csv");
  EXPECT_FALSE(recent.ItemVisible(1));
}

TEST_F(SheetTest, EraseAndCloseAskBeforeLosingChanges) {
  sheet.Click({1, 1});
  Type("5");
  // The closing question names the caption and has the title "Close Confirm", or "Exit Confirm"
  // when the program is exiting.
  ui.scriptedAnswers = {MessageAnswer::Cancel};
  EXPECT_FALSE(sheet.Close());
  EXPECT_EQ(ui.messages.back().text, "\"Spreadsheet  1\" has changed.\r\rSave it now?");
  EXPECT_EQ(ui.messages.back().title, "Close Confirm");
  ui.scriptedAnswers = {MessageAnswer::Cancel};
  EXPECT_FALSE(sheet.Close(/*exiting=*/true));
  EXPECT_EQ(ui.messages.back().title, "Exit Confirm");
  // Yes with a cancelled save dialog: nothing saved, the sheet stays.
  ui.scriptedAnswers = {MessageAnswer::Yes};
  EXPECT_FALSE(sheet.Erase());
  EXPECT_EQ(sheet.Cells().Text(1, 1), "5");
  ui.scriptedAnswers = {MessageAnswer::No};
  // After No, the erase empties the cells and the sheet is untitled again with its default
  // caption.
  EXPECT_TRUE(sheet.Erase());
  EXPECT_EQ(sheet.Cells().Text(1, 1), "");
  EXPECT_EQ(sheet.Caption(), "Spreadsheet  1");
  EXPECT_TRUE(sheet.Record().untitled);
  ui.messages.clear();
  // The erased sheet is unchanged, so Close asks nothing.
  EXPECT_TRUE(sheet.Close());
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_TRUE(sheet.Record().closed);
}

TEST_F(SheetTest, FreezingTheHeadingRowNeedsADataRow) {
  // A 1 x 1 sheet can freeze its titles. After its only data row is deleted, freezing the rows is
  // refused.
  ASSERT_TRUE(sheet.Resize(1, 1));
  sheet.ToggleFrozenBoth();
  EXPECT_TRUE(sheet.BothFrozen());
  sheet.ToggleFrozenBoth();
  EXPECT_FALSE(sheet.RowsFrozen() || sheet.ColsFrozen());
  sheet.Click({1, 0});
  sheet.DeleteRowsCols(1, 0);
  sheet.ToggleFrozenRows();
  EXPECT_FALSE(sheet.RowsFrozen());
}

TEST(SheetWindows, SixteenAtMostAndClosedIndicesAreReused) {
  FakeUi ui;
  Session session(ui);
  SheetWindows windows(session);
  // kMaxSheets windows can be open at once, and the next request returns nullptr.
  for (int i = 0; i < kMaxSheets; ++i) ASSERT_NE(windows.NewSheet(), nullptr) << i;
  EXPECT_EQ(windows.NewSheet(), nullptr);
  ASSERT_TRUE(windows.Close(5));
  EXPECT_EQ(windows.OpenCount(), kMaxSheets - 1);
  // The freed index 5 is given to the next new sheet, and its caption uses it.
  Sheet* reused = windows.NewSheet();
  ASSERT_NE(reused, nullptr);
  EXPECT_EQ(reused->Index(), 5);
  EXPECT_EQ(reused->Caption(), "Spreadsheet  5");

  MemorySettingsStore settings;
  windows.Activate(0, settings);
  TempFolder folder;
  const std::string a = folder.MakeFile("a.csv", "1\r\n"), b = folder.MakeFile("b.csv", "2\r\n");
  ASSERT_TRUE(windows.Close(15));
  // Opening two files from window 0 puts b into the free window 15. The recent list has b first,
  // then a, and Deactivate writes it to the settings.
  ASSERT_TRUE(windows.OpenFiles(0, {a, b}));
  EXPECT_EQ(windows.At(15)->Caption(), b);
  windows.Deactivate(settings);
  EXPECT_EQ(settings.Get(kRecentDataSection, "File0"), b);
  EXPECT_EQ(settings.Get(kRecentDataSection, "File1"), a);
}

TEST(SheetWindows, AFileOpenedInOneWindowStaysListedWhenAnotherComesUp) {
  FakeUi ui;
  Session session(ui);
  SheetWindows windows(session);
  MemorySettingsStore settings;
  TempFolder folder;
  const std::string a = folder.MakeFile("fd.csv", "1\r\n");
  ASSERT_NE(windows.NewSheet(), nullptr);
  // The recent list belongs to the window table, not to one window, so a file opened in window 0
  // is still listed after window 1 is activated.
  windows.Activate(0, settings);
  ASSERT_TRUE(windows.OpenFiles(0, {a}));
  ASSERT_NE(windows.NewSheet(), nullptr);
  windows.Activate(1, settings);
  EXPECT_EQ(windows.Recent().Item(0), a);
}

}  // namespace
}  // namespace parvane
