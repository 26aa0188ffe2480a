// The file comparison: every page of a counterfactual against the sample benchmark holds the
// changes of the accounts, a file set against itself shows no change, the cell rule's cases,
// blank zeros, the refusal of files of other dimensions, and the window's enabling, paging,
// widths, status texts and menus.

#include "comparison/static_comparison.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "common/numbers.h"
#include "engine/accounts.h"
#include "engine/marginal_cost.h"
#include "model/model_file.h"
#include "results/welfare.h"
#include "shell/captions.h"
#include "support/batch_run.h"
#include "support/fake_ui.h"
#include "support/temp_folder.h"

namespace parvane {
namespace {

using testing::Quoted;
using testing::RunBatch;

// Every test compares against this file. The suite's labor-tax solution is also solved from it.
const std::string kSample = std::string(PARVANE_SAMPLE_DATA) + "/SAMPLE.VZM";

/// The sample's labor-tax scenario (Federal labor taxes +10 %, the State/Local income tax
/// keeping its revenue), solved by the batch tool once for all tests.
class StaticComparisonTest : public ::testing::Test {
 public:
  // Runs once for the whole suite, so every test shares one solved LABOR.VZM and one folder. The
  // batch tool writes the solution of the scenario to Labor().
  static void SetUpTestSuite() {
    // Allocated by hand and kept until TearDownTestSuite. Files that tests write into it
    // (UNTAXED.VZM, SMALL.VZM) stay there for later tests too.
    folder_ = new testing::TempFolder;
    const testing::BatchRun run = RunBatch(*folder_, "solve " + Quoted(kSample) + " --scenario " +
                                                         Quoted(std::string(PARVANE_SAMPLE_DATA) + "/LABOR_TAX.SCN") +
                                                         " -o " + Quoted(Labor()));
    ASSERT_EQ(run.status, 0) << run.err;
  }
  static void TearDownTestSuite() { delete folder_; }
  // The path the suite's solve writes to. It is rebuilt from folder_ on each call.
  static std::string Labor() { return *folder_ / "LABOR.VZM"; }

  /// The accounts of a file as the comparison sees them.
  ModelStore Loaded(const std::string& path) {
    testing::FakeUi quiet;
    Session s(quiet);
    EXPECT_TRUE(ReadModelFile(s, path) && RebuildSolutionAccounts(s, "Simulation Error"));
    PrepareResults(s, "Simulation Error");
    return std::move(s.model);
  }

  // Checks that the caption has become the OK caption before clicking. Only then does Click
  // compare. With the Close caption the same click unloads the window.
  StaticComparison::Outcome Run(StaticComparison& c, const std::string& base, const std::string& alternative,
                                bool percentages = false) {
    c.SetPath(0, base);
    c.SetPath(1, alternative);
    c.SelectPercentages(percentages);
    EXPECT_EQ(c.CloseCaption(), kCompareOkCaption);
    return c.Click();
  }

  static testing::TempFolder* folder_;
  testing::FakeUi ui;
  Session session{ui};
  MemorySettingsStore settings;
};

testing::TempFolder* StaticComparisonTest::folder_ = nullptr;

// If a cell holds no number, records a failure naming the cell and its text, and returns 0 so the
// test carries on.
double Number(const Grid& grid, int row, int col) {
  const std::optional<double> value = grid.Number(row, col);
  EXPECT_TRUE(value) << "no figure at " << row << "," << col << ": \"" << grid.Text(row, col) << "\"";
  return value.value_or(0);
}

// Worked cases with the level pattern " #0.000 ". 1.5 against 1.0 gives the difference 0.500, or
// (1.5-1)/1 = 50.00%. Both zero gives "....". A zero base, or a base that is only round-off
// (1e-16) beside the change, falls back to the level even in percentages. NaN or infinite input
// gives kNotComputedMark.
TEST(ComparisonCellText, FollowsTheCellRule) {
  const double nan = std::nan("");
  struct Case {
    double alternative, base;
    bool percentages;
    const char* expected;
  } cases[] = {
      {0, 0, false, "...."},
      {0, 0, true, "...."},
      {1.5, 1.0, false, " 0.500 "},
      {1.5, 1.0, true, "50.00%"},
      {0.75, 1.0, true, "-25.00%"},
      {2.0, 0.0, true, " 2.000 "},  // no percentage of a zero base: the level
      {-0.45, 1e-16, true, " -0.450 "},  // nor of a base that is round-off beside the change
      {1e-16, 2e-16, true, "-50.00%"},  // but of a small base beside a small alternative
      {0.0, 2.0, true, "-100.00%"},
      {1.0, 1.0, false, " 0.000 "},
      {1.0, 1.0, true, "0.00%"},
      {nan, 1.0, false, kNotComputedMark},
      {1.0, HUGE_VAL, true, kNotComputedMark},
  };
  // On failure, prints the inputs and the mode, so a broken case can be found in the table.
  for (const Case& c : cases)
    EXPECT_EQ(ComparisonCellText(c.alternative, c.base, " #0.000 ", c.percentages), c.expected)
        << c.alternative << " vs " << c.base << (c.percentages ? " in %" : "");
}

// Runs the labor-tax comparison, then checks every page as a whole and a sample of cells on chosen
// pages. Once the comparison succeeds, the caption turns to Close and the session's store holds
// the alternative. Loaded re-reads both files on their own, so the expected figures do not come
// from the window's data.
TEST_F(StaticComparisonTest, EveryPageOfACounterfactualShowsTheChangesOfItsAccounts) {
  StaticComparison c(session, settings, "", "");
  ASSERT_EQ(Run(c, kSample, Labor()), StaticComparison::Outcome::Compared) << ui.messages.size();
  EXPECT_TRUE(c.Compared());
  EXPECT_EQ(c.CloseCaption(), kCompareCloseCaption);
  EXPECT_EQ(session.model.ModelFileName, Labor()) << "the store holds the alternative";
  const ModelStore base = Loaded(kSample), alt = Loaded(Labor());
  // Counts come from the alternative. The comparison refuses files of other dimensions, so the
  // base has the same n and h.
  const int n = alt.NumIndustries, h = alt.NumHouseholds;

  // No page may hold a not-computed cell, or any text with "nan" or "inf". Column 0 holds labels
  // and is skipped.
  for (int page = 0; page < kComparePageCount; ++page) {
    SCOPED_TRACE("page " + std::to_string(page));
    const Grid& grid = c.PageGrid(page);
    EXPECT_GT(grid.Rows(), 1);
    EXPECT_EQ(NotComputedCells(grid), 0);
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
      for (int col = 1; col < grid.Cols(); ++col) {
        const std::string& text = grid.Text(r, col);
        EXPECT_EQ(text.find("nan"), std::string::npos) << r << "," << col;
        EXPECT_EQ(text.find("inf"), std::string::npos) << r << "," << col;
      }
  }

  // Equation errors: both files are equilibria, so their errors and the changes are small.
  const Grid& errors = c.PageGrid(0);
  // Rows 1..n, column 3 of page 0. The tolerance scales with the benchmark GNP, so it does not
  // depend on the model's units.
  for (int i = 1; i <= n; ++i)
    EXPECT_NEAR(CellNumber(errors.Text(i, 3)), 0, 1e-5 * alt.BenchmarkGNP) << i;

  // Factor prices: the change of the wage rate.
  EXPECT_EQ(c.PageGrid(2).Text(0, 1), "FACTOR PRICES");
  // Row 0 of page 2 is its heading row. Row 1, column 1 is the change of the wage rate.
  EXPECT_NEAR(Number(c.PageGrid(2), 1, 1), alt.WageRate - base.WageRate, 1e-12);

  // Static welfare: the benchmark's variations are 0, so the changes are the counterfactual's
  // and sum to the TOTAL; the marginal cost rows are the alternative's own.
  const Grid& welfare = c.PageGrid(3);
  // Adds column 2 over rows 1..NumAgents+1, one row per agent 0..NumAgents. The sum must match the
  // TOTAL row h+4, which is also split between rows h+5 and h+6. Row h+8 must carry the label and
  // value that MarginalCostOfTaxes gives for this sum.
  double ev = 0;
  for (int a = 0; a <= alt.NumAgents; ++a) ev += Number(welfare, a + 1, 2);
  EXPECT_NEAR(Number(welfare, h + 4, 2), ev, 1e-9 * alt.BenchmarkGNP);
  EXPECT_NEAR(Number(welfare, h + 5, 2) + Number(welfare, h + 6, 2), Number(welfare, h + 4, 2), 1e-9 * alt.BenchmarkGNP);
  const auto cost = MarginalCostOfTaxes(alt, ev, alt.TermsOfTradeGain);
  ASSERT_TRUE(cost);
  EXPECT_EQ(welfare.Text(h + 8, 0), cost->costLabel);
  EXPECT_NEAR(CellNumber(welfare.Text(h + 8, 2)), cost->cost, 1e-6);

  // Revenues: each government's TOTAL changes as its achieved revenue did.
  for (const int g : government::kBoth) {
    const double change = alt.AchievedRevenue(g) - base.AchievedRevenue(g);
    const Grid& revenue = c.PageGrid(12 + g);
    const double shown = revenue.Number(n + 1, 7).value_or(0);
    EXPECT_NEAR(shown, change, 1e-6 * alt.AchievedRevenue(g)) << g;
    EXPECT_NEAR(Number(c.PageGrid(31), 2, g + 1), change, 1e-9 * alt.AchievedRevenue(g)) << g;
  }
  // Guards the test against a shock that did nothing.
  EXPECT_GT(alt.AchievedRevenue(0), base.AchievedRevenue(0)) << "a higher labor tax raises Federal revenue";

  // The shock itself: Federal labor tax rates up by a tenth; capital rates unchanged.
  const Grid& factorTaxes = c.PageGrid(14);
  // Page 14, column 1 holds the change of each industry's Federal labor rate. A base rate of 0
  // shows kBothZeroText. Otherwise the change is a tenth of the rate: a rate of 0.2 shows 0.02.
  for (int i = 1; i <= n; ++i) {
    const double rate = base.FederalTaxRates(i, tax_item::kLabor);
    if (rate == 0) {
      EXPECT_EQ(factorTaxes.Text(i, 1), kBothZeroText) << i;
      continue;
    }
    EXPECT_NEAR(Number(factorTaxes, i, 1), 0.1 * rate, 1e-7) << i;
  }
}

// The same file on both sides, in both modes. Every change must be 0, or 0.00% in percentages,
// except cells where both values are zero.
TEST_F(StaticComparisonTest, AFileComparedWithItselfShowsNoChange) {
  for (const bool percentages : {false, true}) {
    SCOPED_TRACE(percentages ? "percentages" : "levels");
    StaticComparison c(session, settings, "", "");
    ASSERT_EQ(Run(c, Labor(), Labor(), percentages), StaticComparison::Outcome::Compared);
    const int h = session.model.NumHouseholds;
    int zeros = 0, bothZero = 0;
    for (int page = 0; page < kComparePageCount; ++page) {
      const Grid& grid = c.PageGrid(page);
      for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        // Rows from h+8 on pages 3 and 4 hold the alternative's own marginal costs, not
        // differences, so they need not be zero.
        if ((page == 3 || page == 4) && r >= h + 8) continue;  // marginal costs are not changes
        for (int col = 1; col < grid.Cols(); ++col) {
          const std::string& text = grid.Text(r, col);
          // Empty cells carry nothing, and row 0 of page 2 is the heading row.
          if (text.empty() || (page == 2 && r == 0)) continue;
          if (text == kBothZeroText) {
            ++bothZero;
            continue;
          }
          ++zeros;
          if (percentages) EXPECT_EQ(text, "0.00%") << page << ":" << r << "," << col;
          else EXPECT_EQ(CellNumber(text), 0) << page << ":" << r << "," << col << " \"" << text << "\"";
        }
      }
    }
    // The counts prove that the loops really checked cells. A page of blanks would pass the zero
    // checks without them.
    EXPECT_GT(zeros, 100);
    EXPECT_GT(bothZero, 10);
  }
}

TEST_F(StaticComparisonTest, ZeroBasesFallBackToLevelsAndBlankZeroPagesBlankBothPasses) {
  // The sample without the Federal labor tax of its first industry: revenue accounts follow
  // the rates when a file is read, so the file need not be solved for this.
  testing::FakeUi quiet;
  Session s(quiet);
  ASSERT_TRUE(ReadModelFile(s, kSample));
  // The first industry must have a Federal labor tax, or removing it would change nothing.
  const double rate = s.model.FederalTaxRates(1, tax_item::kLabor);
  ASSERT_NE(rate, 0);
  s.model.FederalTaxRates(1, tax_item::kLabor) = 0;
  ASSERT_TRUE(SaveModelFile(s, *folder_ / "UNTAXED.VZM"));
  const std::string untaxed = *folder_ / "UNTAXED.VZM";
  // Page 12 is the Federal revenue page, and page 14 holds the factor tax rates. Column 4 of the
  // revenue page is the labor tax column.
  constexpr int kFederalRevenuePage = 12, kLaborColumn = 4, kFactorTaxPage = 14;

  StaticComparison removed(session, settings, "", "");
  ASSERT_EQ(Run(removed, kSample, untaxed, true), StaticComparison::Outcome::Compared);
  // Base has the tax and the alternative has none. The revenue cell is blank, and the rate shows
  // (0-rate)/rate = -100.00%.
  EXPECT_EQ(removed.PageGrid(kFederalRevenuePage).Text(1, kLaborColumn), "") << "the alternative's 0 is blank";
  EXPECT_EQ(removed.PageGrid(kFactorTaxPage).Text(1, 1), "-100.00%");

  StaticComparison added(session, settings, "", "");
  // Files swapped, so the base is 0. No percentage of 0 exists, so the revenue and the rate show
  // the sample's levels in their own patterns.
  ASSERT_EQ(Run(added, untaxed, kSample, true), StaticComparison::Outcome::Compared);
  const ModelStore sample = Loaded(kSample);
  const Grid& revenue = added.PageGrid(kFederalRevenuePage);
  EXPECT_EQ(revenue.Text(1, kLaborColumn), FormatPattern(sample.IndustryAccounts(1, account::kFederalLaborTaxes), " ######0.000 "))
      << "a base of 0 shows the level, not a percentage";
  EXPECT_EQ(added.PageGrid(kFactorTaxPage).Text(1, 1), FormatPattern(rate, "#0.0000000"));
}

// The comparison refuses a small model of other dimensions: the window unloads after one message.
// The batch compare also fails, with the same text on stderr and nothing on stdout.
TEST_F(StaticComparisonTest, FilesOfOtherDimensionsAreRefusedAndTheWindowUnloads) {
  const testing::BatchRun made = RunBatch(*folder_, "example-model --shape small -o " + Quoted(*folder_ / "SMALL.VZM"));
  ASSERT_EQ(made.status, 0) << made.err;
  StaticComparison c(session, settings, "", "");
  EXPECT_EQ(Run(c, kSample, *folder_ / "SMALL.VZM"), StaticComparison::Outcome::Unload);
  EXPECT_EQ(ui.OnlyMessage(),
            "Solutions cannot be compared\rThe models do not have identical numbers of\r"
            "industries, households, and personal consumption goods");
  EXPECT_FALSE(c.Compared());

  const testing::BatchRun batch = RunBatch(*folder_, "compare " + Quoted(kSample) + " " + Quoted(*folder_ / "SMALL.VZM"));
  EXPECT_NE(batch.status, 0);
  EXPECT_NE(batch.err.find("Solutions cannot be compared"), std::string::npos) << batch.err;
  EXPECT_EQ(batch.out, "");
}

// A missing base leaves the window open and showing page 0, with blank cells and one message. The
// caption still turns to Close, so the next click closes.
TEST_F(StaticComparisonTest, AnUnreadableBaseLeavesBlankPagesAndTheWindowOpen) {
  StaticComparison c(session, settings, "", "");
  EXPECT_EQ(Run(c, *folder_ / "MISSING.VZM", Labor()), StaticComparison::Outcome::BaseFailed);
  EXPECT_EQ(c.CloseCaption(), kCompareCloseCaption);
  EXPECT_FALSE(c.Compared());
  EXPECT_EQ(c.CurrentPage(), 0);
  EXPECT_EQ(c.Current().Text(1, 0), "");
  EXPECT_EQ(ui.messages.size(), 1u);
}

// Widths are in twips: characters times kTwipsPerCharacter. Percent mode adds room for a "-" and a
// "%", so 17 characters become 19 on page 0. Label columns and page 2's own grid keep their
// widths.
TEST_F(StaticComparisonTest, WidthsMakeRoomForPercentages) {
  const int w = kTwipsPerCharacter;
  StaticComparison levels(session, settings, "", ""), percent(session, settings, "", "");
  ASSERT_EQ(Run(levels, kSample, Labor(), false), StaticComparison::Outcome::Compared);
  ASSERT_EQ(Run(percent, kSample, Labor(), true), StaticComparison::Outcome::Compared);
  struct Case {
    int page, col, levels, percentages;
  } cases[] = {
      {0, 1, 17, 19},   // " ########0.00000 " and "-" + it + "%"
      {1, 0, 15, 15},   // " Exchange Rate "
      {2, 1, 17, 17},   // its own grid
      {10, 0, 12, 12},  // " Quintile 1 "
      {14, 1, 12, 14},  // " " + "#0.0000000" + " ", " -" + it + "% "
      {15, 1, 15, 15},  // " Export Origin "
      {32, 0, 13, 15},  // " State/Local ", " -State/Local% "
      {38, 2, 18, 20},  // " Fixed Investment ", " -Fixed Investment% "
      {45, 1, 20, 20},  // " ##########0.000000 "
  };
  for (const Case& k : cases) {
    EXPECT_EQ(levels.PageGrid(k.page).ColumnWidth(k.col), k.levels * w) << k.page << "," << k.col;
    EXPECT_EQ(percent.PageGrid(k.page).ColumnWidth(k.col), k.percentages * w) << k.page << "," << k.col;
  }
  // Page 38 has a heading row and one row per industry, with no TOTAL row after them.
  EXPECT_EQ(levels.PageGrid(38).Rows(), session.model.NumIndustries + 1) << "no TOTAL line";
  EXPECT_EQ(levels.PageGrid(45).Text(5, 0), "S/L  Border Adj.");
  EXPECT_FALSE(levels.CentredHeadings(31));
}

// OK appears only when both paths are set and longer than one character. The status texts follow
// the caption. After a comparison, Back from page 0 wraps to page 45 and Forward from 45 wraps to
// 0.
TEST_F(StaticComparisonTest, OkNeedsBothPathsAndPagesWrap) {
  StaticComparison c(session, settings, "", "");
  EXPECT_EQ(c.CloseCaption(), kCompareCloseCaption);
  c.SetPath(0, kSample);
  EXPECT_EQ(c.CloseCaption(), kCompareCloseCaption) << "the alternative is still empty";
  c.SelectPercentages(true);
  EXPECT_EQ(c.CloseCaption(), kCompareCloseCaption);
  c.SetPath(0, "A");
  c.SetPath(1, Labor());
  EXPECT_EQ(c.CloseCaption(), kCompareCloseCaption) << "one character is not a path";
  c.SetPath(0, kSample);
  EXPECT_EQ(c.CloseCaption(), kCompareOkCaption);
  c.SetStatus(CompareControl::Close);
  EXPECT_EQ(c.Status(), "Proceed with comparison of the selected files");
  c.SetStatus(CompareControl::Back);
  EXPECT_EQ(c.Status(), "") << "paging is off before a comparison";

  ASSERT_EQ(c.Click(), StaticComparison::Outcome::Compared);
  c.SetStatus(CompareControl::Close);
  EXPECT_EQ(c.Status(), "Quit the file comparison");
  c.SetStatus(CompareControl::Back);
  EXPECT_EQ(c.Status(), "Click here to view the previous page");
  c.Back();
  EXPECT_EQ(c.CurrentPage(), 45);
  EXPECT_EQ(c.Caption(), "Model Closure");
  c.Forward();
  EXPECT_EQ(c.CurrentPage(), 0);
  EXPECT_EQ(c.Caption(), "Equation Errors");
  EXPECT_EQ(c.Click(), StaticComparison::Outcome::Unload) << "with \"&Close\" the click closes";
}

// Paths passed to the constructor win. Empty ones fall back to the saved base and alternative
// settings. A Browse callback that returns no path leaves the path as it was.
TEST_F(StaticComparisonTest, PathsStartFromTheFilesInUseOrTheLastOnesViewed) {
  settings.Set(kProgramSection, kBaseCaseKey, "/old/BASE.VZM");
  settings.Set(kProgramSection, kAltCaseKey, "/old/ALT.VZM");
  StaticComparison remembered(session, settings, "", "");
  EXPECT_EQ(remembered.Path(0), "/old/BASE.VZM");
  EXPECT_EQ(remembered.Path(1), "/old/ALT.VZM");
  StaticComparison current(session, settings, "/now/MODEL.VZM", "/now/OUT.VZM");
  EXPECT_EQ(current.Path(0), "/now/MODEL.VZM");
  EXPECT_EQ(current.Path(1), "/now/OUT.VZM");
  current.Browse(1, [](const std::string&) { return std::optional<std::string>(); });
  EXPECT_EQ(current.Path(1), "/now/OUT.VZM") << "a cancelled dialog changes nothing";
}

// Each item must name a page in 0..kLastComparePage. With that range check, a set of
// kComparePageCount distinct pages means the two menus reach every page. From kFirstParameterPage
// on, the page-to-table map and its inverse must round-trip.
TEST(CompareMenus, EveryPageIsReachableAndMenusNameValidPages) {
  std::set<int> reached;
  for (const auto* menu : {&CompareResultsMenu(), &CompareMoreMenu()})
    for (const ComparePageMenuItem& item : *menu) {
      EXPECT_GE(item.page, 0);
      EXPECT_LE(item.page, kLastComparePage);
      reached.insert(item.page);
    }
  EXPECT_EQ(reached.size(), static_cast<std::size_t>(kComparePageCount));
  for (int page = kFirstParameterPage; page < kComparePageCount; ++page)
    EXPECT_EQ(PageOfShockTable(ShockTableOfPage(page)), page);
}

// Degree 3 gives four coefficient rows, Y^0 to Y^3. With the Saving and Capital income rows and
// the heading, that makes 7 rows, on both pages 22 and 30.
TEST(ComparisonPages, APolynomialIncomeTaxOfDegreeThreeGivesSevenRows) {
  testing::FakeUi ui;
  Session s(ui);
  ASSERT_TRUE(ReadModelFile(s, kSample));
  s.model.PolynomialIncomeTax = true;
  s.model.IncomeTaxDegree = 3;
  for (const int page : {22, 30}) {
    const Grid grid = BuildComparisonSource(s.model, page, false).grid;
    ASSERT_EQ(grid.Rows(), 7) << page;
    for (int r = 1; r <= 4; ++r) EXPECT_EQ(grid.Text(r, 0), "Y^" + std::to_string(r - 1));
    EXPECT_EQ(grid.Text(5, 0), "Saving");
    EXPECT_EQ(grid.Text(6, 0), "Capital income");
    EXPECT_EQ(grid.Text(0, 1), "Fn. Coefficient");
  }
}

}  // namespace
}  // namespace parvane
