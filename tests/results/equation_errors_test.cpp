#include "results/equation_errors.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/model_check.h"
#include "engine/solver.h"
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
  ASSERT_TRUE(CheckModel(s));
  ASSERT_TRUE(SolveEquilibrium(s));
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

}  // namespace
}  // namespace parvane
