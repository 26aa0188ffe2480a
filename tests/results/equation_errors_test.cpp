#include "results/equation_errors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "engine/accounts.h"
#include "engine/model_check.h"
#include "engine/solver.h"
#include "model/model_file.h"
#include "results/welfare.h"
#include "support/batch_run.h"
#include "support/equilibrium_check.h"
#include "support/example_models.h"
#include "support/fake_ui.h"

namespace parvane {
namespace {

/// A solved model has no excess demand beyond its tolerance; a market pushed off balance
/// shows its excess in the table and in the total, as a share of its supply.
TEST(EquationErrors, ZeroAtTheSolutionAndShownWhereAMarketDoesNotClear) {
  testing::FakeUi ui;
  Session s(ui);
  testing::MakeCalibratedModel(s, ExampleShape::World);
  s.model.Tolerance = 1e-7;
  ASSERT_TRUE(CheckModel(s, "Simulation Error"));
  ASSERT_TRUE(SolveEquilibrium(s, "Simulation Error"));
  std::vector<EquationErrorRow> rows = EquationErrors(s.model);
  ASSERT_EQ(static_cast<int>(rows.size()), s.model.NumIndustries + 1);
  EXPECT_EQ(rows.back().name, "TOTAL");
  for (const EquationErrorRow& row : rows)
    EXPECT_NEAR(row.excessDemand, 0, 1e-5 * (1 + row.supplyToFinalDemand)) << row.name;

  s.model.IndustryAccounts(2, account::kTotalFinalDemand) += 3;
  rows = EquationErrors(s.model);
  ASSERT_TRUE(rows[1].percentError.has_value());
  EXPECT_NEAR(rows[1].excessDemand, 3, 1e-5);
  EXPECT_NEAR(*rows[1].percentError, 300 / rows[1].supplyToFinalDemand, 1e-6);
  EXPECT_NEAR(rows.back().excessDemand, 3, 1e-4);
  EXPECT_FALSE(rows.back().percentError.has_value());
}

/// Final demand for each good counted from the agents that demand it (households,
/// governments, investors, replacement of capital, foreigners) less its imports, and the
/// output left after every industry's use of it: what the table must show.
struct IndependentRow {
  double finalDemand = 0, supplyToFinalDemand = 0;
};

IndependentRow CountFromAgents(const ModelStore& m, int i) {
  const int n = m.NumIndustries;
  double finalUse = 0, intermediate = 0;
  for (int col = n + 1; col <= m.NumGoodColumns; ++col)
    finalUse += m.GoodCoefficients(i, col) * testing::CompositeLevelFromAgents(m, col);
  for (int j = 1; j <= n; ++j)
    intermediate += (m.DomesticInputCoef(i, j) + m.ImportedInputCoef(i, j)) * m.IndustryAccounts(j, account::kGrossOutput);
  double imports = m.ImportShare(i) * (finalUse + intermediate);
  if (i == m.RestOfWorldIndustry) {  // its own import function, taken out at the import price
    const double price = m.IndustryAccounts(i, account::kBasicPrice);
    imports = m.ArmingtonParams(i, 1) * std::pow(price / m.ImportPrice(i), m.ArmingtonParams(i, 2)) *
              m.ImportPrice(i) / price;
  }
  IndependentRow row;
  row.finalDemand = finalUse + m.IndustryAccounts(i, account::kExports) - imports;
  row.supplyToFinalDemand = m.IndustryAccounts(i, account::kGrossOutput) - intermediate;
  return row;
}

/// A counterfactual (labor taxes up 10 %, so every price and quantity moves) solved tightly:
/// the table, built as the results window builds it, agrees with the count from the agents.
TEST(EquationErrors, ACounterfactualTableAgreesWithACountFromTheAgents) {
  for (const ExampleShape shape : {ExampleShape::Small, ExampleShape::World}) {
    testing::FakeUi ui;
    Session s(ui);
    testing::MakeCalibratedModel(s, shape);
    ModelStore& m = s.model;
    for (int i = 1; i <= m.NumIndustries; ++i) m.FederalTaxRates(i, tax_item::kLabor) *= 1.1;
    BuildTaxFactors(m);
    ASSERT_TRUE(CheckModel(s, "Simulation Error"));
    m.Tolerance = 1e-9;
    ASSERT_TRUE(SolveEquilibrium(s, "Simulation Error")) << ui.messages.back().text;
    PrepareResults(s, "Simulation Error");
    const std::vector<EquationErrorRow> rows = EquationErrors(m);
    for (int i = 1; i <= m.NumIndustries; ++i) {
      const IndependentRow expected = CountFromAgents(m, i);
      const double scale = 1e-8 * m.IndustryAccounts(i, account::kGrossOutput);
      EXPECT_NEAR(rows[i - 1].finalDemand, expected.finalDemand, scale) << m.IndustryName(i);
      EXPECT_NEAR(rows[i - 1].supplyToFinalDemand, expected.supplyToFinalDemand, scale) << m.IndustryName(i);
      EXPECT_NEAR(rows[i - 1].excessDemand, 0, scale) << m.IndustryName(i);
    }
  }
}

/// The batch tool prints the table of a result file as the results window shows it, with
/// the final-demand totals of the solution, not those stored with the benchmark.
TEST(EquationErrors, BatchTableOfACounterfactualResultShowsNoErrors) {
  testing::FakeUi ui;
  Session s(ui);
  testing::MakeCalibratedModel(s, ExampleShape::World);
  ModelStore& m = s.model;
  for (int i = 1; i <= m.NumIndustries; ++i) m.FederalTaxRates(i, tax_item::kLabor) *= 1.1;
  BuildTaxFactors(m);
  ASSERT_TRUE(CheckModel(s, "Simulation Error"));
  m.Tolerance = 1e-9;
  ASSERT_TRUE(SolveEquilibrium(s, "Simulation Error"));
  testing::TempFolder folder;
  ASSERT_TRUE(SaveModelFile(s, folder / "OUT.VZM"));
  const testing::BatchRun run = testing::RunBatch(folder, "errors --format csv " + testing::Quoted(folder / "OUT.VZM"));
  ASSERT_EQ(run.status, 0) << run.err;
  // One record a row: the headings, then the industries and TOTAL; the % Error is the last
  // field, empty where there is no error at all.
  std::istringstream lines(run.out);
  int rows = 0;
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find("Final Demand") != std::string::npos) continue;
    ++rows;
    const std::string percent = line.substr(line.rfind(',') + 1);
    if (percent.empty()) continue;
    EXPECT_LT(std::fabs(std::stod(percent)), 1e-4) << line;
  }
  EXPECT_EQ(rows, m.NumIndustries + 1);
}

}  // namespace
}  // namespace parvane
