// The result tables of a solved counterfactual of the sample model: every page builds, and
// its numbers are the accounts' numbers.

#include "results/results_tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/accounts.h"
#include "engine/model_check.h"
#include "engine/solver.h"
#include "model/model_file.h"
#include "results/welfare.h"
#include "support/batch_run.h"
#include "support/fake_ui.h"
#include "support/temp_folder.h"

namespace parvane {
namespace {

// Serves both as the solver's tolerance and as the scale of the bounds below, so a looser solve
// widens every check together.
constexpr double kTolerance = 1e-8;

/// The sample model with Federal labor taxes 10 % higher and the State/Local output tax
/// keeping its revenue, solved, with its welfare measures prepared.
void SolvedSample(Session& s) {
  // An ASSERT in a void helper only returns from the helper; callers check HasFatalFailure before
  // using the session.
  ASSERT_TRUE(ReadModelFile(s, std::string(PARVANE_SAMPLE_DATA) + "/SAMPLE.VZM"));
  ModelStore& m = s.model;
  for (int i = 1; i <= m.NumIndustries; ++i) m.FederalTaxRates(i, tax_item::kLabor) *= 1.1;
  m.EndogenousTaxFlags(government::kStateLocal, tax_item::kOutput) = 1;
  BuildTaxFactors(m);
  ASSERT_TRUE(CheckModel(s, "Simulation Error"));
  m.Tolerance = kTolerance;
  ASSERT_TRUE(SolveEquilibrium(s, "Simulation Error"));
  PrepareResults(s, "Simulation Error");
}

double Cell(const Grid& grid, int row, int col) {
  const std::optional<double> value = grid.Number(row, col);
  return value ? *value : 0.0;  // a blank cell of a zero-blank page stands for 0
}

TEST(ResultsTables, EveryPageOfACounterfactualHoldsTheAccountsNumbers) {
  testing::FakeUi ui;
  Session s(ui);
  SolvedSample(s);
  if (HasFatalFailure()) return;
  const ModelStore& m = s.model;
  const int n = m.NumIndustries, h = m.NumHouseholds, c = m.NumConsumerGoods;
  // One row count per page, built from n industries, h households and c consumer goods; page 1 has
  // a fixed 11 rows.
  const int expectedRows[kResultsPageCount] = {n + 2, 11, h + 10, h + 10, n + 2, n + 2, n + 2, c + 5, n + 3, h + 3, h + 3, n + 2, n + 2};
  for (int page = 0; page < kResultsPageCount; ++page) {
    SCOPED_TRACE("page " + std::to_string(page));
    const Grid grid = BuildResultsTable(m, page);
    EXPECT_EQ(grid.Rows(), expectedRows[page]);
    EXPECT_EQ(NotComputedCells(grid), 0);
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
      for (int col = 1; col < grid.Cols(); ++col) {  // value cells (names may hold "nan")
        const std::string& text = grid.Text(row, col);
        EXPECT_EQ(text.find("nan"), std::string::npos) << row << "," << col;
        EXPECT_EQ(text.find("inf"), std::string::npos) << row << "," << col;
      }
  }

  const Grid errors = BuildResultsTable(m, 0);
  // Rows 1 to n + 1 take in every industry and the total row; the bound is 10 × kTolerance of
  // benchmark GNP.
  for (int i = 1; i <= n + 1; ++i) EXPECT_NEAR(Cell(errors, i, 3), 0, 10 * kTolerance * m.BenchmarkGNP) << i;

  const Grid factors = BuildResultsTable(m, 1);
  // Labor is allowed twice capital's error; both are in percent, hence the factor 100.
  EXPECT_NEAR(Cell(factors, 1, 4), 0, 100 * 2 * kTolerance);  // labor, in %
  EXPECT_NEAR(Cell(factors, 2, 4), 0, 100 * kTolerance);      // capital, in %
  EXPECT_EQ(factors.Text(7, 1), "FACTOR PRICES");
  // The wage rate must match exactly, not just nearly.
  EXPECT_EQ(Cell(factors, 8, 1), m.WageRate);

  const Grid welfare = BuildResultsTable(m, 2);
  double ev = 0;
  // Agents 0 to NumAgents fill rows 1 to NumAgents + 1 of column 2; their sum must equal the total
  // at row h + 4, which rows h + 5 and h + 6 split in two.
  for (int a = 0; a <= m.NumAgents; ++a) ev += Cell(welfare, a + 1, 2);
  EXPECT_NEAR(Cell(welfare, h + 4, 2), ev, 1e-9 * m.BenchmarkGNP);
  EXPECT_NEAR(Cell(welfare, h + 5, 2) + Cell(welfare, h + 6, 2), Cell(welfare, h + 4, 2), 1e-9 * m.BenchmarkGNP);
  EXPECT_LT(ev, 0) << "a higher labor tax whose revenue buys nothing costs welfare";
  EXPECT_FALSE(welfare.Text(h + 8, 0).empty()) << "the marginal cost of the Federal tax rise is shown";

  for (const int g : government::kBoth) {
    const Grid revenue = BuildResultsTable(m, 11 + g);
    // Page 11 + g is government g's revenue: row n + 1, column 7 matches its achieved revenue
    // within a relative kTolerance, and the column-3 total equals its industry rows, where 1 +
    // |sum| keeps an absolute bound when the sum is 0.
    EXPECT_NEAR(Cell(revenue, n + 1, 7), m.AchievedRevenue(g), kTolerance * m.AchievedRevenue(g));
    double column = 0;
    for (int i = 1; i <= n; ++i) column += Cell(revenue, i, 3);
    EXPECT_NEAR(Cell(revenue, n + 1, 3), column, 1e-9 * (1 + std::fabs(column)));
  }

  const Grid income = BuildResultsTable(m, 9);
  double disposable = 0;
  for (int a = 1; a <= h; ++a) disposable += m.DisposableIncome(a);
  // Page 9, row h + 2 holds the households' total disposable income.
  EXPECT_NEAR(Cell(income, h + 2, 2), disposable, 1e-9 * disposable);
}

TEST(ResultsTables, TheBatchToolPrintsEveryPageAndSavesOne) {
  testing::FakeUi ui;
  Session s(ui);
  SolvedSample(s);
  if (HasFatalFailure()) return;
  testing::TempFolder folder;
  // The solution is saved and the batch tool reads it back, so these checks also cover the file
  // round trip.
  ASSERT_TRUE(SaveModelFile(s, folder / "OUT.VZM"));
  const std::string result = testing::Quoted(folder / "OUT.VZM");

  const testing::BatchRun all = testing::RunBatch(folder, "results " + result);
  ASSERT_EQ(all.status, 0) << all.err;
  for (int page = 0; page < kResultsPageCount; ++page)
    EXPECT_NE(all.out.find(ResultsPageCaption(s.model, page) + "\n"), std::string::npos) << page;

  const testing::BatchRun saved = testing::RunBatch(folder, "results " + result + " --page 12 -o " + testing::Quoted(folder / "STATE.csv"));
  ASSERT_EQ(saved.status, 0) << saved.err;
  // Page 12 saved as CSV must hold the "Property" heading.
  EXPECT_NE(testing::ReadFileBytes(folder / "STATE.csv").find("Property"), std::string::npos);

  // Page 13 lies past the last page, 12, so the tool fails with a message on err.
  const testing::BatchRun wrong = testing::RunBatch(folder, "results " + result + " --page 13");
  EXPECT_NE(wrong.status, 0);
  EXPECT_NE(wrong.err.find("--page must be"), std::string::npos) << wrong.err;
}

}  // namespace
}  // namespace parvane
