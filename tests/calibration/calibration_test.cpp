/*
 * Drives the calibration workbench through the WorkbenchTest fixture. It covers opening aggregated
 * data, replaying assumptions, editing cells by typing, pasting and deleting, page completeness,
 * the income-tax page controls, saving, and printing. Tests start from OpenData(), which leaves
 * every table unset, or from Calibrate(), which leaves every page done. They then send events to
 * the workbench and check its grids, the ModelStore and the messages recorded by the fake UI. Page
 * indices are 0-based, while captions and messages number tables from 1.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "calibration/ces.h"
#include "common/numbers.h"
#include "engine/model_check.h"
#include "engine/solver.h"
#include "support/equilibrium_check.h"
#include "workbench_fixture.h"

namespace parvane {
namespace {

using testing::WorkbenchTest;
// Events name their target grid: the main page grid, or the tax-rates grid that
// ShowCalibrationPage(3) brings up.
constexpr auto kPage = CalibrationGridId::Page;
constexpr auto kRates = CalibrationGridId::TaxRates;

// ---- opening the data ----

TEST_F(WorkbenchTest, OpeningTheDataShowsTableOneWithARowPerIndustry) {
  OpenData();
  EXPECT_TRUE(workbench.DataLoaded());
  EXPECT_EQ(workbench.CalibrationPage(), 0);
  EXPECT_EQ(workbench.WindowCaption(), "Calibration Table  1");
  EXPECT_EQ(workbench.DataLabel(), "Data: " + dataPath);
  const CalibrationGrid& grid = workbench.PageGrid(0);
  // One header row plus one row per industry.
  ASSERT_EQ(grid.Rows(), store.NumIndustries + 1);
  EXPECT_EQ(grid.Text(0, 1), "Sigma");
  EXPECT_EQ(grid.Text(2, 0), store.IndustryName(2));
  EXPECT_EQ(grid.Text(1, 1), "0.00000000");  // no elasticity yet: the row is refused
  EXPECT_FALSE(workbench.PageDone(0));
}

TEST_F(WorkbenchTest, NothingTakesEventsBeforeDataAreLoaded) {
  // Before OpenData, keys are passed on, completeness is false and opening assumptions fails.
  EXPECT_EQ(workbench.KeyPress(kPage, '1'), KeyEffect::PassedOn);
  EXPECT_FALSE(workbench.CheckCalibrationComplete());
  EXPECT_FALSE(workbench.OpenAssumptions(folder / "NONE.CAL"));
}

TEST_F(WorkbenchTest, ReplayingAssumptionsShowsEveryPageInTurn) {
  // Each page's caption goes to the window as it is replayed, which repaints it (the busy
  // Ui repaints on every caption) so the analyst sees the replay move through the tables.
  OpenData();
  // Only the captions shown during the replay are counted.
  ui.captionHistory.clear();
  ASSERT_TRUE(workbench.OpenAssumptions(WriteTypicalAssumptions()));
  std::vector<std::string> pages;
  for (const std::string& caption : ui.captionHistory)
    if (caption.rfind("Calibration Table ", 0) == 0 && (pages.empty() || pages.back() != caption))
      pages.push_back(caption);
  std::vector<std::string> expected;
  // Str writes a number with a leading blank.
  for (int page = 1; page <= 7; ++page) expected.push_back("Calibration Table  " + std::to_string(page));
  // After table 7 the replay returns to table 1.
  expected.push_back("Calibration Table  1");
  EXPECT_EQ(pages, expected);
}

// ---- typing ----

TEST_F(WorkbenchTest, FirstCharacterClearsTheSelectedCellsThenTypingAppends) {
  OpenData();
  workbench.Click(kPage, {1, 1});
  workbench.SelectByUser(kPage, {1, 1, 2, 1});
  // The first character replaces the text of every selected cell; later characters and backspace
  // act on all of them.
  workbench.KeyPress(kPage, '1');
  EXPECT_EQ(Cell(kPage, 1, 1), "1");
  EXPECT_EQ(Cell(kPage, 2, 1), "1");
  workbench.KeyPress(kPage, '.');
  workbench.KeyPress(kPage, '5');
  workbench.KeyPress(kPage, '\b');
  EXPECT_EQ(Cell(kPage, 1, 1), "1.");
  EXPECT_EQ(Cell(kPage, 3, 1), "0.00000000");  // not selected
  workbench.NavigationKey(kPage);               // an arrow key: the next character starts afresh
  workbench.KeyPress(kPage, '\b');
  EXPECT_EQ(Cell(kPage, 1, 1), "");
}

// Page 3 is left out of the loop because its rates are edited in the separate kRates grid. Letters
// beep on every page.
TEST_F(WorkbenchTest, MinusIsTypedOnlyOnTheExportPage) {
  OpenData();
  for (const int page : {0, 1, 2, 4, 5, 6}) {
    SCOPED_TRACE(page);
    workbench.ShowCalibrationPage(page);
    ui.messages.clear();
    workbench.Click(kPage, {1, 1});
    const KeyEffect effect = workbench.KeyPress(kPage, '-');
    EXPECT_EQ(effect, page == kExportPage ? KeyEffect::Handled : KeyEffect::Beep);
    EXPECT_EQ(Cell(kPage, 1, 1) == "-", page == kExportPage);
    EXPECT_EQ(workbench.KeyPress(kPage, 'x'), KeyEffect::Beep);
  }
}

TEST_F(WorkbenchTest, KeysInDerivedColumnsArePassedOnAndAngleBracketsResizeColumns) {
  OpenData();
  workbench.Click(kPage, {1, 1});
  // Column 2 holds derived values, so digits typed there are passed on.
  workbench.SelectByUser(kPage, {1, 2, 1, 2});
  EXPECT_EQ(workbench.KeyPress(kPage, '7'), KeyEffect::PassedOn);
  const int width = workbench.PageGrid(0).ColumnWidth(2);
  const int unselected = workbench.PageGrid(0).ColumnWidth(1);
  // '>' widens only the selected column, by 50.
  EXPECT_EQ(workbench.KeyPress(kPage, '>'), KeyEffect::Handled);
  EXPECT_EQ(workbench.PageGrid(0).ColumnWidth(2), width + 50);
  EXPECT_EQ(workbench.PageGrid(0).ColumnWidth(1), unselected);
}

TEST(CalibrationGrid, NarrowingAColumnNeverMakesItVanish) {
  CalibrationGrid grid(3, 3, 1, 1);
  grid.SetColumnWidth(1, 40);
  grid.SetCurrent({1, 1});
  // A change that would take the width from 40 to -10 leaves it at 40.
  grid.ChangeSelectedWidths(-50);
  EXPECT_EQ(grid.ColumnWidth(1), 40);
}

TEST_F(WorkbenchTest, EnterMovesRightAndCalibratesTheRow) {
  OpenData();
  // Enter commits the cell, moves one column right and calibrates that row alone.
  TypeInto(kPage, {1, 1}, "1\r");
  EXPECT_EQ(workbench.PageGrid(0).Current(), (GridCell{1, 2}));
  EXPECT_EQ(store.Sigma(1), 1.0);
  // The parameters reproduce the industry's gross output from its benchmark factors.
  const double labor = std::abs(store.IndustryAccounts(1, account::kLabor));
  const double capital = std::abs(store.IndustryAccounts(1, account::kCapital));
  const double output = store.IndustryAccounts(1, account::kGrossOutput);
  PowerChain power;
  // With Sigma = 1, Phi times the CES value of the benchmark labor and capital must give gross
  // output, to a relative tolerance of 1e-9.
  EXPECT_NEAR(store.Phi(1) * CesValue(power, 1, store.Delta(1), 0, labor, capital), output, 1e-9 * output);
  EXPECT_EQ(Cell(kPage, 1, 2), FormatPattern(store.Delta(1), "#0.00000000"));
  EXPECT_EQ(Cell(kPage, 1, 3), FormatPattern(store.Phi(1), "######0.0000000"));
  EXPECT_EQ(Cell(kPage, 2, 2), "");  // other rows are not recalculated: still refused
}

// ---- clipboard ----

TEST_F(WorkbenchTest, PasteBeyondTheElasticityColumnIsRefused) {
  OpenData();
  workbench.Click(kPage, {1, 1});
  // The pasted row spans two columns, one beyond Sigma, so the whole paste is refused and no cell
  // changes.
  workbench.Paste(kPage, "2\t3\r\n");
  EXPECT_EQ(ui.OnlyMessage(), "Can not edit other than Sigma");
  EXPECT_EQ(ui.messages[0].icon, MessageIcon::Warning);
  EXPECT_EQ(ui.messages[0].title, "Calibration Error");
  EXPECT_EQ(Cell(kPage, 1, 1), "0.00000000");
  EXPECT_EQ(workbench.PageGrid(0).Current(), (GridCell{0, 1}));
}

TEST_F(WorkbenchTest, PasteOfAColumnCalibratesEveryRowItFills) {
  OpenData();
  workbench.Click(kPage, {1, 1});
  // The two lines fill rows 1 and 2 only; row 3 keeps its unset zero.
  workbench.Paste(kPage, "0.5\n1.5\n");  // line feeds alone end lines too
  EXPECT_EQ(store.Sigma(1), 0.5);
  EXPECT_EQ(store.Sigma(2), 1.5);
  EXPECT_EQ(Cell(kPage, 3, 1), "0.00000000");
  // Copy joins rows with CR LF and adds no trailing line end.
  EXPECT_EQ(workbench.Copy(kPage), "0.5\r\n1.5");
}

TEST_F(WorkbenchTest, DeletePutsZeroIntoEverySelectedRow) {
  Calibrate();
  workbench.ShowCalibrationPage(0);
  workbench.Click(kPage, {1, 1});
  workbench.SelectByUser(kPage, {1, 1, 2, 1});
  // Delete writes "0.0" into each selected Sigma cell, which empties those rows' derived cells.
  // Row 3, outside the selection, keeps its value.
  workbench.Delete(kPage);
  EXPECT_EQ(Cell(kPage, 1, 1), "0.0");
  EXPECT_EQ(Cell(kPage, 2, 1), "0.0");
  EXPECT_FALSE(workbench.PageDone(0));  // a Sigma of 0 is refused
  EXPECT_EQ(store.Sigma(3), 0.9);
}

// ---- page order and completeness ----

TEST_F(WorkbenchTest, HouseholdNestsBeforeTheGoodsNestStopAtTheFirstRow) {
  OpenData();
  ASSERT_GT(store.NumHouseholds, 1);
  workbench.ShowCalibrationPage(5);
  // Table 6 depends on table 5, so showing page 5 before table 5 is done reports table 5 once.
  EXPECT_EQ(ui.OnlyMessage(), "Table 5 is incomplete");  // once, not once per household
  EXPECT_FALSE(workbench.PageDone(5));

  // Replayed assumptions whose goods elasticities are all refused: tables 6 and 7 each
  // stop at their first household.
  CalibrationAssumptions refused = testing::TypicalAssumptions(store);
  // A SubBeta of 1 is refused for every agent, so table 5 stays undone.
  for (auto& agent : refused.agents) agent.subBeta = 1;
  WriteAssumptionsFile(refused, folder / "REFUSED.CAL");
  ui.messages.clear();
  ASSERT_TRUE(workbench.OpenAssumptions(folder / "REFUSED.CAL"));
  std::vector<std::string> texts;
  for (const auto& shown : ui.messages) texts.push_back(shown.text);
  // One message each for tables 6 and 7: neither goes past its first household.
  EXPECT_EQ(texts, (std::vector<std::string>{"Table 5 is incomplete", "Table 5 is incomplete"}));
  for (const int page : {4, 5, 6}) EXPECT_FALSE(workbench.PageDone(page)) << page;
  // The income-tax page does not depend on these elasticities.
  EXPECT_TRUE(workbench.PageDone(3));
}

TEST_F(WorkbenchTest, SavesListTheTablesNotDone) {
  Calibrate();
  workbench.ShowCalibrationPage(0);
  TypeInto(kPage, {2, 1}, "0\r");
  workbench.ShowCalibrationPage(4);
  TypeInto(kPage, {1, 1}, "1\r");  // an elasticity of 1 is refused
  EXPECT_EQ(Cell(kPage, 1, 2), "");
  ui.messages.clear();
  const std::string model = folder / "MODEL.VZM";
  // The model save lists every undone table, each followed by "\r", and creates no file. The
  // assumptions save below also refuses.
  EXPECT_FALSE(workbench.SaveCalibratedModel(model, "test"));
  EXPECT_EQ(ui.OnlyMessage(), "Do Table 1\rDo Table 5\r");
  EXPECT_EQ(ui.messages[0].icon, MessageIcon::Warning);
  EXPECT_FALSE(std::filesystem::exists(model));
  ui.messages.clear();
  EXPECT_FALSE(workbench.SaveAssumptions(folder / "OTHER.CAL"));
  EXPECT_FALSE(std::filesystem::exists(folder / "OTHER.CAL"));
}

// ---- income-tax page ----

TEST_F(WorkbenchTest, FunctionalFormsNeedMoreHouseholdsThanTheirDegree) {
  OpenData(GeneratedEconomy(5, 3, 3, 7));
  ASSERT_EQ(store.NumHouseholds, 3);
  // A degree of 5 with only 3 households is cut back to the highest form offered, Quadratic (index
  // 1), which sets PolynomialIncomeTax. Choosing Linear clears it and gives a fit degree of 1.
  store.IncomeTaxDegree = 5;
  workbench.ShowCalibrationPage(3);
  EXPECT_EQ(workbench.FunctionalForms(), (std::vector<std::string>{"Linear", "Quadratic"}));
  EXPECT_EQ(workbench.SelectedFunctionalForm(), 1);
  EXPECT_TRUE(store.PolynomialIncomeTax);
  workbench.SelectFunctionalForm(0);
  EXPECT_FALSE(store.PolynomialIncomeTax);
  EXPECT_EQ(workbench.FitDegree(), 1);
}

TEST_F(WorkbenchTest, ASingleHouseholdStillHasTheLinearForm) {
  OpenData(GeneratedEconomy(4, 2, 1, 3));
  workbench.ShowCalibrationPage(3);
  EXPECT_EQ(workbench.FunctionalForms(), (std::vector<std::string>{"Linear"}));
}

TEST_F(WorkbenchTest, PriceEarningsRatioStaysWithinOneToHundred) {
  OpenData();
  workbench.ShowCalibrationPage(3);
  EXPECT_TRUE(workbench.PERatioBoxVisible());
  const struct {
    const char* typed;
    const char* shown;
  } cases[] = {{"250", "100"}, {"0", "1"}, {"37", "37"}, {"", "1"}, {"99999999999", "100"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    workbench.SetPERatioText(c.typed);
    EXPECT_EQ(workbench.PERatioText(), c.shown);
    EXPECT_EQ(store.PERatio, std::stoi(c.shown));
    EXPECT_EQ(workbench.PERatioScroll(), std::stoi(c.shown));
  }
  // Moving the scroll bar writes its value back into the text box.
  workbench.SetPERatioScroll(12);
  EXPECT_EQ(workbench.PERatioText(), "12");
  EXPECT_FALSE(Calibration::PERatioKeyAccepted('.'));
  workbench.ShowPageFromMenu(3);
  EXPECT_FALSE(workbench.PERatioBoxVisible());
}

TEST_F(WorkbenchTest, TypedMarginalRateSetsTheInterceptThatKeepsTheBenchmarkTax) {
  Calibrate();
  workbench.ShowCalibrationPage(3);
  // Row 2 of the rates grid is household 1, and column 1 is its Federal marginal rate.
  TypeInto(kRates, {2, 1}, "0.3\r");
  EXPECT_EQ(workbench.Grid(kRates).Current(), (GridCell{2, 2}));
  EXPECT_EQ(store.MarginalTaxRate(0, 1), 0.3);
  const double tax = store.ConsumerDemand(store.NumConsumerGoods + 2, 1);
  // The intercept is reset so that the intercept plus 0.3 times taxable income still equals the
  // household's benchmark income tax.
  EXPECT_NEAR(store.TaxIntercept(0, 1) + 0.3 * ComputeTaxableIncome(store, 1, 1), tax, 1e-9 * tax);
  EXPECT_EQ(Cell(kRates, 2, 1), "0.30000000");
  workbench.Click(kRates, {2, 5});
  // Column 5 holds derived transfer shares, so typing there beeps; a paste of three columns is
  // refused as well.
  EXPECT_EQ(workbench.KeyPress(kRates, '1'), KeyEffect::Beep);  // transfer shares are derived
  workbench.Paste(kRates, "0.1\t0.2\t0.3\r");
  EXPECT_EQ(ui.OnlyMessage(), "Can only edit Marginal Rates");
}

// ---- saving the calibrated model ----

TEST_F(WorkbenchTest, SavedModelSolvesBackToItsBenchmark) {
  Calibrate();
  const std::string model = folder / "model.vzm";
  const std::string opened = workbench.AssumptionsFileName();
  // Saving the model leaves the assumptions file name and its label unchanged.
  ASSERT_TRUE(workbench.SaveCalibratedModel(model, "typical elasticities"));
  // No MODEL.CAL was written: the status line keeps naming the file the elasticities came
  // from, and the model's name is offered for the next assumptions save.
  EXPECT_EQ(workbench.AssumptionsFileName(), opened);
  EXPECT_EQ(workbench.AssumptionsLabel(), "Assumptions: " + opened);
  EXPECT_FALSE(std::filesystem::exists(folder / "MODEL.CAL"));
  EXPECT_EQ(workbench.ProposedAssumptionsPath(), folder / "TYPICAL.CAL");  // derived from the model name

  testing::FakeUi readerUi;
  Session reader(readerUi);
  ASSERT_TRUE(ReadModelFile(reader, model)) << readerUi.OnlyMessage();
  EXPECT_EQ(reader.model.DataFileName, dataPath);
  EXPECT_EQ(reader.model.ModelDescription, "typical elasticities");
  ASSERT_TRUE(CheckModel(reader, "Simulation Error")) << readerUi.OnlyMessage();
  // The model is checked, then solved at a tolerance of 1e-6; prices must come back to the
  // benchmark within 1e-5.
  reader.model.Tolerance = 1e-6;
  SolverSummary statistics;
  ASSERT_TRUE(SolveEquilibrium(reader, "Simulation Error", AtModelTolerance(reader.model), &statistics)) << readerUi.OnlyMessage();
  testing::ExpectBenchmarkPrices(reader.model, 1e-5);  // a few solver tolerances
}

TEST_F(WorkbenchTest, ADescriptionOfSeveralLinesIsSavedOnOneLine) {
  Calibrate();
  const std::string model = folder / "MODEL.VZM";
  // In the saved description each CR LF becomes two blanks and each lone LF one blank: "typical
  // elasticities of 2026".
  ASSERT_TRUE(workbench.SaveCalibratedModel(model, "typical\r\nelasticities\nof 2026"));
  testing::FakeUi readerUi;
  Session reader(readerUi);
  ASSERT_TRUE(ReadModelFile(reader, model)) << readerUi.OnlyMessage();
  EXPECT_EQ(reader.model.ModelDescription, "typical  elasticities of 2026");
  EXPECT_EQ(reader.model.DataFileName, dataPath);
}

TEST_F(WorkbenchTest, NeitherSaveReplacesTheDataFile) {
  Calibrate();
  const std::string before = testing::ReadFileBytes(dataPath);
  // Both saves refuse the data file's own path, each showing one message, and its bytes stay
  // unchanged.
  EXPECT_FALSE(workbench.SaveCalibratedModel(dataPath, ""));
  EXPECT_FALSE(workbench.SaveAssumptions(dataPath));
  EXPECT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(testing::ReadFileBytes(dataPath), before);
}

// ---- printing ----

TEST_F(WorkbenchTest, PrintedPageLinesUpItsColumns) {
  Calibrate();
  workbench.ShowCalibrationPage(1);
  const PrintedCalibrationTable printed = workbench.PrintCalibrationTable();
  EXPECT_EQ(printed.title, "Foreign Demand for Exports");
  // The footer starts with the data path, then the assumptions file name, each followed by a
  // blank.
  EXPECT_EQ(printed.footer.rfind(dataPath + " " + workbench.AssumptionsFileName() + " ", 0), 0u);
  ASSERT_EQ(printed.table.size(), static_cast<std::size_t>(store.NumIndustries + 1));
  // Every cell of a column is padded to the same width, which never exceeds
  // kMaxPrintedColumnWidth.
  for (std::size_t c = 0; c < printed.table[0].size(); ++c)
    for (const auto& row : printed.table) {
      EXPECT_EQ(row[c].size(), printed.table[0][c].size());
      EXPECT_LE(row[c].size(), kMaxPrintedColumnWidth);
    }
  EXPECT_EQ(printed.table[1][0].rfind(store.IndustryName(1).substr(0, 5), 0), 0u);  // names left
  EXPECT_EQ(printed.table[1][1].back(), '0');                                       // numbers right
  // The printed lines number the table rows plus two.
  EXPECT_EQ(printed.Lines().size(), printed.table.size() + 2);
}

TEST_F(WorkbenchTest, PrintedIncomeTaxPageHasExclusionsFormAndRates) {
  Calibrate();
  workbench.ShowCalibrationPage(3);
  const TextTable table = workbench.PrintCalibrationTable().table;
  // The income-tax print has the household count plus 9 rows. Column 6 carries the functional
  // form, column 0 the exclusions, row 4 is blank in column 0, and row 5 starts the household
  // section.
  ASSERT_EQ(table.size(), static_cast<std::size_t>(store.NumHouseholds + 9));
  EXPECT_EQ(table[0][6].rfind("Fn. form:", 0), 0u);
  EXPECT_EQ(table[1][6].rfind("Linear", 0), 0u);
  EXPECT_EQ(table[0][0].rfind("Saving", 0), 0u);
  EXPECT_EQ(table[1][0].rfind("0.25", 0), 0u);  // the Federal saving exclusion, left-aligned
  EXPECT_EQ(table[4][0].find_first_not_of(' '), std::string::npos);
  EXPECT_EQ(table[5][0].rfind("HOUSEHOLD", 0), 0u);
}

}  // namespace
}  // namespace parvane
