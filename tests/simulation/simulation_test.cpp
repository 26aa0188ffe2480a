// The simulation window's controller: paging, typing, formulas, the clipboard, the option
// panel, the help line, and opening, saving and closing.

#include <gtest/gtest.h>

#include <set>

#include "common/numbers.h"
#include "engine/accounts.h"
#include "model/model_file.h"
#include "shock_fixture.h"

namespace parvane {
namespace {

using testing::ShockTest;

// The same sample model the setup tests read, used here as the file to open and as a recent-files
// entry.
const std::string kSampleModel = std::string(PARVANE_SAMPLE_DATA) + "/SAMPLE.VZM";

// ---- opening the window and paging ----

TEST_F(ShockTest, TheWindowOpensOnTableZeroWithAFlexibleExchangeRateInPeriodZero) {
  // A fixed rate, period 4 and a file name are set before Editor() opens the window, so the
  // expectations below show what opening resets: regime and period go back to 0, and the window
  // shows table 0.
  m.ExchangeRateRegime = 1;
  m.CurrentPeriod = 4;
  m.ModelFileName = "/models/CASE.VZM";
  Simulation& editor = Editor();
  EXPECT_EQ(editor.ShockTable(), 0);
  EXPECT_EQ(editor.FrameCaption(), "Federal Factor Taxes");
  EXPECT_EQ(m.ExchangeRateRegime, 0);
  EXPECT_EQ(m.CurrentPeriod, 0);
  EXPECT_EQ(editor.Label2(), "Calibrated file: /models/CASE.VZM");
}

TEST_F(ShockTest, PagingWrapsAroundAndStaysOnARefusedRevenueTable) {
  Simulation& editor = Editor();
  // Paging wraps: previous from table 0 goes to 31, the last shock table, and next from 31 returns
  // to 0.
  editor.ShowPreviousTable();
  EXPECT_EQ(editor.ShockTable(), 31);
  editor.ShowNextTable();
  EXPECT_EQ(editor.ShockTable(), 0);
  editor.ShowNextTable();
  EXPECT_EQ(editor.ShockTable(), 1);

  EditorOn(kRevenueTable);
  editor.SelectByUser({1, 1, 1, 2});  // the fixed rows are left out: the targets are selected
  // Targets of 60 and 50 percent of benchmark GNP are pasted. Leaving by Next is then refused with
  // one "Simulation Error" message, the window stays on the revenue table, and the target cell is
  // reset to the model's TransferShares(0, 0).
  editor.Paste(FormatFileNumber(0.6 * m.BenchmarkGNP) + "\t" + FormatFileNumber(0.5 * m.BenchmarkGNP));
  editor.ShowNextTable();
  EXPECT_EQ(ui.OnlyMessage(), "Wrong federal tax revenue target");
  EXPECT_EQ(ui.messages[0].title, "Simulation Error");
  EXPECT_EQ(editor.ShockTable(), kRevenueTable);
  EXPECT_EQ(Value(kRevenueTargetRow, 1), m.TransferShares(0, 0));
  editor.ShowPreviousTable();  // the targets shown now are the model's: no refusal
  EXPECT_EQ(editor.ShockTable(), 8);
}

// ---- typing ----

TEST_F(ShockTest, MinusIsRefusedInTablesOfQuantitiesThatCannotBeNegative) {
  // These tables refuse a minus sign. Letters and '+' beep in every table.
  const std::set<int> refused = {9, 19, 20, 21, 22, 23, 24, 25, 26, 27, 29, 30};
  for (int table = 0; table < kNumShockTables; ++table) {
    Simulation& editor = EditorOn(table);
    // ModelChanged is reset for each table, so the expectation below sees only this key press: a
    // handled minus marks the model changed, a beep does not.
    state.ModelChanged = false;
    const bool minusRefused = refused.count(table) > 0;
    EXPECT_EQ(editor.KeyPress('-'), minusRefused ? KeyEffect::Beep : KeyEffect::Handled) << "table " << table;
    EXPECT_EQ(state.ModelChanged, !minusRefused) << "table " << table;
    EXPECT_EQ(editor.KeyPress('a'), KeyEffect::Beep);
    EXPECT_EQ(editor.KeyPress('+'), KeyEffect::Beep);
  }
}

TEST_F(ShockTest, TypingClearsTheSelectionFirstThenAppendsAndTakesTheNumbers) {
  Simulation& editor = Editor();
  editor.SelectByUser({1, 1, 2, 2});
  // Typing with a 2 by 2 selection writes the same text, and the same value, into all four cells.
  Type("0.25");
  for (int r = 1; r <= 2; ++r)
    for (int c = 1; c <= 2; ++c) {
      EXPECT_EQ(Text(r, c), "0.25");
      EXPECT_EQ(Value(r, c), 0.25);
    }
  EXPECT_TRUE(state.ModelChanged);
  // Backspace drops the last character in each selected cell and updates its value. Cell (3, 1)
  // lies outside the selection and keeps its text.
  editor.KeyPress('\b');
  EXPECT_EQ(Text(2, 2), "0.2");
  EXPECT_EQ(Value(2, 2), 0.2);
  EXPECT_NE(Text(3, 1), "0.2");  // not selected

  // Enter moves right and starts afresh; at the last column it stays.
  editor.Click({1, 1});
  // Enter moves one column to the right and starts a fresh entry. At the last column, here column
  // 2, it stays put, and the next digit replaces the cell's text, giving "7".
  editor.KeyPress('\r');
  EXPECT_EQ(editor.TableGrid().Current(), (GridCell{1, 2}));
  editor.KeyPress('\r');
  EXPECT_EQ(editor.TableGrid().Current(), (GridCell{1, 2}));
  editor.KeyPress('7');
  EXPECT_EQ(Text(1, 2), "7");

  // Width keys change the selected columns and end the fresh entry: the next digit appends.
  const int width = editor.TableGrid().ColumnWidth(2);
  editor.NavigationKey();
  editor.KeyPress('>');
  EXPECT_EQ(editor.TableGrid().ColumnWidth(2), width + 50);
  editor.KeyPress('<');
  editor.KeyPress('<');
  EXPECT_EQ(editor.TableGrid().ColumnWidth(2), width - 50);
  // Since the width keys ended the fresh entry, this digit is appended to "7", giving 71.
  editor.KeyPress('1');
  EXPECT_EQ(Text(1, 2), "71");
  EXPECT_EQ(Value(1, 2), 71);
}

TEST_F(ShockTest, TypingUpdatesTheTotalAtOnceAndAPasteDoesNot) {
  Simulation& editor = EditorOn(20);
  // The total row lies just below the industry rows.
  const int total = m.NumIndustries + 1;
  const double before = Value(total, 2);
  editor.SelectByUser({1, 2, 1, 2});
  const double old = Value(1, 2);
  Type("0.5");
  // Typing recomputes the total at once. For example, with a total of 2.0 and an old cell value of
  // 0.3, typing 0.5 gives 2.0 - 0.3 + 0.5 = 2.2, shown with the pattern "#0.0000000".
  EXPECT_NEAR(Value(total, 2), before - old + 0.5, 1e-12);
  EXPECT_EQ(Text(total, 2), FormatPattern(Value(total, 2), "#0.0000000"));

  const std::string shown = Text(total, 3);
  editor.SelectByUser({1, 3, 1, 3});
  // A paste stores the value but leaves the total's text stale. The later Evaluate("X") keeps
  // every value and only brings the total up to date.
  editor.Paste("0.75");
  EXPECT_EQ(Value(1, 3), 0.75);
  EXPECT_EQ(Text(total, 3), shown);
  editor.Evaluate("X");  // a later edit brings the total up to date
  EXPECT_NE(Text(total, 3), shown);

  // In the investment table a selection starting with the CCA rates leaves the totals alone.
  EditorOn(kInvestmentTable);
  // In the investment table, typing into a selection that starts at column 1 (the CCA rates)
  // leaves the column 2 total as it was, and column 1 has no total at all.
  const std::string fixed = Text(total, 2);
  editor.SelectByUser({1, 1, 1, 2});
  Type("0.9");
  EXPECT_EQ(Text(total, 2), fixed);
  EXPECT_EQ(Text(total, 1), "");
}

TEST_F(ShockTest, ExportElasticitiesTypedEitherWayAreStoredNegative) {
  // In table 28, an elasticity typed as 2 or as -2 is stored as -2 when the table is left.
  Simulation& editor = EditorOn(28);
  editor.Click({1, 1});
  Type("2");
  editor.Click({2, 1});
  Type("-2");
  editor.ShowNextTable();
  EXPECT_EQ(m.ExportElasticity(1), -2);
  EXPECT_EQ(m.ExportElasticity(2), -2);
}

TEST_F(ShockTest, ExportOriginRatesTypedUnderTheDestinationPrincipleBecomeZero) {
  // The expectation below reads rate column 0, so the sales tax bases are computed before the
  // window opens.
  ComputeSalesTaxBases(m);
  Simulation& editor = EditorOn(kFederalOutputTable);
  // The first option is the destination principle. Under it, a typed export rate of 5 is stored
  // only for industries whose column 0 rate is zero; the others get 0.
  editor.SelectOption(false);
  editor.SelectByUser({1, 1, m.NumIndustries, 1});
  Type("5");
  editor.ShowNextTable();
  for (int i = 1; i <= m.NumIndustries; ++i)
    EXPECT_EQ(m.FederalTaxRates(i, m.ExportTaxColumn), m.FederalTaxRates(i, 0) != 0 ? 0 : 5) << i;
}

// ---- formulas and the clipboard ----

TEST_F(ShockTest, EvaluateAppliesTheFormulaToEverySelectedCell) {
  Simulation& editor = Editor();
  const double labor = Value(1, 1), capital = Value(2, 2), untouched = Value(3, 1);
  editor.SelectByUser({1, 1, 2, 2});
  state.ModelChanged = false;
  // The formula is applied to each selected cell with X set to that cell's value. The result's
  // text is reformatted with "#0.0000000", and cells outside the selection keep their values.
  editor.Evaluate("X*2");
  EXPECT_EQ(Value(1, 1), 2 * labor);
  EXPECT_EQ(Value(2, 2), 2 * capital);
  EXPECT_EQ(Text(1, 1), FormatPattern(2 * labor, "#0.0000000"));
  EXPECT_EQ(Value(3, 1), untouched);
  EXPECT_TRUE(state.ModelChanged);

  // A formula that fails is reported once, however many cells are selected.
  editor.SelectByUser({1, 1, m.NumIndustries, 2});
  // A malformed formula over every industry row gives exactly one message and changes no cell.
  editor.Evaluate("X*(2");
  EXPECT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(Value(1, 1), 2 * labor);
}

TEST_F(ShockTest, DeleteCutCopyAndPaste) {
  m.FederalTaxRates(4, 1) = 0.123456789123;  // more digits than the table shows
  Simulation& editor = Editor();
  editor.SelectByUser({1, 1, 2, 2});
  // Copy joins columns with a tab and rows with "\r\n", with no line end after the last row. Cut
  // returns the same text and sets every selected cell to "0.0" and 0.
  const std::string copied = editor.Copy();
  EXPECT_EQ(copied, Text(1, 1) + "\t" + Text(1, 2) + "\r\n" + Text(2, 1) + "\t" + Text(2, 2));
  EXPECT_EQ(editor.Cut(), copied);
  EXPECT_EQ(Text(2, 2), "0.0");
  EXPECT_EQ(Value(2, 2), 0);
  EXPECT_TRUE(state.ModelChanged);

  // Lines ended by a line feed alone are rows too; cells beyond the grid are dropped.
  const double capital = Value(3, 2);
  editor.Click({2, 1});
  // Pasted at (2, 1): "\n" ends a row just as "\r\n" does. The 9 falls beyond the grid's two
  // columns and is dropped. The second row holds one cell, so (3, 2) keeps its value.
  editor.Paste("0.5\t0.25\t9\n0.125\n");
  EXPECT_EQ(Value(2, 1), 0.5);
  EXPECT_EQ(Value(2, 2), 0.25);
  EXPECT_EQ(Value(3, 1), 0.125);
  EXPECT_EQ(Value(3, 2), capital);

  // Pasting what a cell shows keeps its value, not the rounded display.
  editor.Click({4, 1});
  // The pasted text equals the cell's displayed text, so the cell keeps its full-precision value.
  // Leaving the table stores both this value and the earlier pasted 0.125 in the model.
  editor.Paste(Text(4, 1) + "\r\n");
  EXPECT_EQ(Value(4, 1), 0.123456789123);
  editor.ShowNextTable();
  EXPECT_EQ(m.FederalTaxRates(4, 1), 0.123456789123);
  EXPECT_EQ(m.FederalTaxRates(3, 1), 0.125);
}

// ---- option panel and help line ----

TEST_F(ShockTest, TheOptionPanelShowsWithTheOutputAndClosureTablesOnly) {
  // The option panel is visible only in tables 1 and 11 (border tax adjustment) and table 31 (the
  // closure).
  for (int table = 0; table < kNumShockTables; ++table)
    EXPECT_EQ(EditorOn(table).OptionPanel().visible, table == 1 || table == 11 || table == 31) << table;
  const ShockOptionPanel border = EditorOn(kStateOutputTable).OptionPanel();
  EXPECT_EQ(border.label, "Border Tax &Adjustment:");
  EXPECT_EQ(border.first, "Destination");
  EXPECT_EQ(border.second, "Origin");
  Simulation& editor = EditorOn(kClosureTable);
  EXPECT_EQ(editor.OptionPanel().label, "Exchange Rate:");
  EXPECT_EQ(editor.OptionPanel().second, "Fixed");
  state.ModelChanged = false;
  // True selects the second option, "Fixed". That marks the model changed, and leaving the table
  // stores exchange rate regime 1.
  editor.SelectOption(true);
  EXPECT_TRUE(state.ModelChanged);
  EXPECT_TRUE(editor.OptionPanel().secondSelected);
  editor.ShowNextTable();
  EXPECT_EQ(m.ExchangeRateRegime, 1);
}

TEST_F(ShockTest, TheHelpLineNamesWhatTheControlDoes) {
  Simulation& editor = Editor();
  const std::pair<int, std::string> lines[] = {
      {0, "Use this grid to change parameters"},
      {1, ""},
      {2, "Click here to view the previous page"},
      {3, "Click here to view the next page"},
      {4, "Click here to save this table in a spreadsheet file"},
      {5, "Click here to print this table"},
      {6, "Click here to move on to the solution setup"},
      {7, "Click here to quit the simulation without solving"},
      {8, "Click here to evaluate the formula on the left"},
      {9, "Enter a function of x,  where x = the selected value(s)"},
      {10, "This is the path and name of your input file"},
      {kHelpBackground, ""},
  };
  // Each control code gives its help text; code 1 and kHelpBackground clear the line.
  for (const auto& [code, text] : lines) {
    editor.Set_Label3(code);
    EXPECT_EQ(editor.Label3(), text) << code;
  }
  const std::pair<int, std::string> options[] = {{1, "Select the federal border tax adjustment"},
                                                 {11, "Select the State/local border tax adjustment"},
                                                 {31, "Select the exchange rate r\xC3\xA9gime"}};
  for (const auto& [table, text] : options) {
    // The text for kHelpOptions depends on the table shown. EditorOn moves the same window that
    // editor refers to.
    EditorOn(table).Set_Label3(kHelpOptions);
    EXPECT_EQ(editor.Label3(), text);
  }
}

// ---- window events ----

TEST_F(ShockTest, ActivateRebuildsTheTableFromTheModelAndDeactivateStoresIt) {
  m.ModelFileName = kSampleModel;
  Simulation& editor = Editor();
  m.FederalTaxRates(1, 1) = 0.3125;
  // Activate rebuilds the grid from the model and puts the model's file first in the recent files.
  // Deactivate stores the grid back into the model and writes the recent list under
  // kRecentModelsSection as "File0".
  editor.Activate();
  EXPECT_EQ(Value(1, 1), 0.3125);
  EXPECT_EQ(editor.RecentFiles().Item(0), kSampleModel);

  editor.Click({2, 2});
  Type("0.5");
  editor.Deactivate();
  EXPECT_EQ(m.FederalTaxRates(2, 2), 0.5);
  EXPECT_EQ(settings.Get(kRecentModelsSection, "File0"), kSampleModel);
}

TEST_F(ShockTest, SolveStoresTheTableAndOpensTheSetupWhenTheModelChecks) {
  Simulation& editor = Editor();
  editor.Click({1, 1});
  Type("0.2");
  // Solve stores the typed value into the model before returning true.
  EXPECT_TRUE(editor.Solve());
  EXPECT_EQ(m.FederalTaxRates(1, 1), 0.2);
}

TEST_F(ShockTest, ClosingAChangedModelAsksAndCancelKeepsTheWindowAndTheEdit) {
  m.ModelFileName = "/models/CASE.VZM";
  Simulation& editor = Editor();
  editor.Click({1, 1});
  Type("0.375");
  // Cancel on the close prompt keeps the window open, with the edit still in the grid and the
  // model still changed.
  ui.scriptedAnswers = {MessageAnswer::Cancel};
  EXPECT_FALSE(editor.RequestClose());
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "\"/models/CASE.VZM\" has changed.  Save it now?");
  EXPECT_EQ(ui.messages[0].title, "Close Simulation");
  EXPECT_EQ(ui.messages[0].icon, MessageIcon::Question);
  EXPECT_EQ(ui.messages[0].buttons, MessageButtons::YesNoCancel);
  EXPECT_FALSE(editor.IsClosed());
  EXPECT_EQ(Text(1, 1), "0.375");
  EXPECT_EQ(Value(1, 1), 0.375);
  EXPECT_TRUE(state.ModelChanged);

  ui.scriptedAnswers = {MessageAnswer::Yes};  // Save As, then the dialog is cancelled
  EXPECT_FALSE(editor.RequestClose());
  EXPECT_FALSE(editor.IsClosed());

  ui.scriptedAnswers = {MessageAnswer::No};
  // No closes without saving and clears ModelChanged.
  EXPECT_TRUE(editor.RequestClose());
  EXPECT_TRUE(editor.IsClosed());
  EXPECT_FALSE(state.ModelChanged);
}

TEST_F(ShockTest, SaveAsStoresTheTableProposesANameAndSavesTheModelUnderTheChosenOne) {
  session.workspace.DataFolder = folder.Path();
  m.ModelFileName.clear();
  Simulation& editor = Editor();
  editor.Click({1, 2});
  Type("0.0625");
  // The fixture's save dialog is cancelled here. The proposed name is the data folder plus
  // "TEST.VZM", and the model stays changed.
  EXPECT_FALSE(editor.SaveAs());  // cancelled
  ASSERT_EQ(proposedNames.size(), 1u);
  EXPECT_EQ(proposedNames[0], folder / "TEST.VZM");
  EXPECT_TRUE(state.ModelChanged);

  saveAsAnswer = folder / "CASE.VZM";
  // With a name chosen, the save clears ModelChanged and updates the model's file name, the
  // caption label and the next proposed path.
  ASSERT_TRUE(editor.SaveAs()) << ui.OnlyMessage();
  EXPECT_FALSE(state.ModelChanged);
  EXPECT_EQ(m.ModelFileName, saveAsAnswer);
  EXPECT_EQ(editor.Label2(), "Calibrated file: " + saveAsAnswer);
  EXPECT_EQ(editor.ProposedSavePath(), saveAsAnswer);

  // A separate session with its own ui reads the saved file, so the typed 0.0625 is checked in the
  // file itself and not in the editor's model.
  testing::FakeUi readerUi;
  Session reader(readerUi);
  ASSERT_TRUE(ReadModelFile(reader, saveAsAnswer));
  EXPECT_EQ(reader.model.FederalTaxRates(1, 2), 0.0625);
}

TEST_F(ShockTest, OpenFileOffersToSaveAChangedModelThenReadsTheChosenFileOnTableZero) {
  m.ModelFileName = "/models/CASE.VZM";
  const int industries = m.NumIndustries;
  Simulation& editor = EditorOn(20);
  editor.Click({1, 1});
  Type("1");
  ui.scriptedAnswers = {MessageAnswer::Cancel};
  // Cancel on the save prompt stops the open: the model and the shown table (20) stay.
  EXPECT_FALSE(editor.OpenFile(kSampleModel));
  EXPECT_EQ(m.NumIndustries, industries);
  EXPECT_EQ(editor.ShockTable(), 20);

  ui.scriptedAnswers = {MessageAnswer::No};
  // A file that cannot be read raises a "File Error" and keeps the current model.
  EXPECT_FALSE(editor.OpenFile(folder / "MISSING.VZM"));  // read error: the model stays
  EXPECT_EQ(m.ModelFileName, "/models/CASE.VZM");
  EXPECT_EQ(ui.messages.back().title, "File Error");

  ui.scriptedAnswers = {MessageAnswer::No};
  openAnswer = kSampleModel;
  // An empty path lets the open dialog choose. The file opens on table 0, unchanged, with one grid
  // row per industry plus the total, and goes first in the recent files.
  ASSERT_TRUE(editor.OpenFile(""));  // the open dialog chooses
  EXPECT_EQ(editor.ShockTable(), 0);
  EXPECT_FALSE(state.ModelChanged);
  EXPECT_EQ(m.ModelFileName, kSampleModel);
  EXPECT_EQ(editor.Label2(), "Calibrated file: " + kSampleModel);
  EXPECT_EQ(editor.TableGrid().Rows(), m.NumIndustries + 1);
  EXPECT_EQ(editor.RecentFiles().Item(0), kSampleModel);
}

}  // namespace
}  // namespace parvane
