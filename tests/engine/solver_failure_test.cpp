#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/accounts.h"
#include "engine/model_check.h"
#include "engine/solve_messages.h"
#include "engine/solver.h"
#include "engine/stall_bound.h"
#include "engine/tolerance_schedule.h"
#include "support/example_models.h"
#include "support/fake_ui.h"

namespace parvane {
namespace {

struct FailureCase {
  const char* name;
  std::function<void(ModelStore&)> spoil;  // applied after the model check
  const char* message;                     // the solver's own (last) message
  MessageIcon icon;
  bool titled;
};

/// Every way the solver gives up shows its message once (after the guarded power's own,
/// where one failed) and returns false with the requested tolerance untouched.
TEST(SolverFailures, EachShowsItsMessageAndReturnsFalse) {
  const FailureCase cases[] = {
      {"production elasticity overflow",
       [](ModelStore& m) { m.Sigma(1) = 5000; m.ProductionConstant(1) = 3; },
       "Suspect elasticity of substitution in Agriculture and mining", MessageIcon::None, false},
      {"negative net wage", [](ModelStore& m) { m.MarginalTaxRate(0, 1) = 1.2; },
       "\"Lower half\" has a negative wage after tax", MessageIcon::Error, true},
      {"negative net return",
       [](ModelStore& m) { m.IncomeTaxFunction(0, income_tax::kCapitalExclusion) = -1; m.MarginalTaxRate(0, 2) = 0.6; },
       "\"Upper half\" has a negative return to capital after tax", MessageIcon::Error, true},
      {"saving elasticity overflow", [](ModelStore& m) { m.Beta(1) = 1000; },
       "Suspect elasticity of substitution for savings in Lower half", MessageIcon::None, false},
      {"leisure elasticity overflow", [](ModelStore& m) { m.Omega(2) = 1e6; },
       "Suspect elasticity of substitution for labor in Upper half", MessageIcon::None, false},
      {"export elasticity overflow", [](ModelStore& m) { m.ExportElasticity(2) = -1e6; },
       "Suspect elasticity of demand for exports of Manufacturing", MessageIcon::None, false},
      {"tolerance below rounding", [](ModelStore& m) { m.Tolerance = 1e-19; },
       "Too many iterations", MessageIcon::Error, true},
      {"exchange rate outside 0.1 .. 10", [](ModelStore& m) { m.ExchangeRate = 12; },
       "Unrealistic exchange rate = ", MessageIcon::Error, true},
      {"household without income",
       [](ModelStore& m) { m.TransferShares(0, 1) = -2; },
       "\"Lower half\" has no disposable income", MessageIcon::Error, true},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    testing::FakeUi ui;
    Session s(ui);
    testing::MakeCalibratedModel(s, ExampleShape::Small);
    ui.messages.clear();
    c.spoil(s.model);
    const double requested = s.model.Tolerance;
    EXPECT_FALSE(SolveEquilibrium(s, "Simulation Error"));
    ASSERT_FALSE(ui.messages.empty());
    const testing::ShownMessage& last = ui.messages.back();
    EXPECT_EQ(last.text.rfind(c.message, 0), 0u) << last.text;
    EXPECT_EQ(last.icon, c.icon);
    EXPECT_EQ(last.title, c.titled ? "Simulation Error" : "");
    EXPECT_EQ(s.model.Tolerance, requested);
    EXPECT_FALSE(ui.busy);
  }
}

TEST(SolverFailures, AbortReturnsFalseWithoutAMessage) {
  testing::FakeUi ui;
  Session s(ui);
  testing::MakeCalibratedModel(s, ExampleShape::Small);
  ui.messages.clear();
  for (int i = 1; i <= s.model.NumIndustries; ++i) s.model.FederalTaxRates(i, tax_item::kLabor) *= 1.1;
  BuildTaxFactors(s.model);
  ASSERT_TRUE(CheckModel(s, "Simulation Error"));
  const double requested = s.model.Tolerance;
  EquilibriumSolver solver(s.model, AtModelTolerance(s.model));
  solver.Start();
  solver.Step();
  ASSERT_FALSE(solver.Finished());
  solver.Abort();
  EXPECT_TRUE(solver.Finished());
  EXPECT_EQ(solver.Outcome().status, SolveStatus::kAborted);
  EXPECT_FALSE(ReportSolveOutcome(s, "Simulation Error", solver.Outcome()));
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(s.model.Tolerance, requested);

  // The abort ended that solve only: solving again (as a user does after an abort) gets there.
  ASSERT_TRUE(CheckModel(s, "Simulation Error"));
  s.model.Tolerance = 1e-6;
  EXPECT_TRUE(SolveEquilibrium(s, "Simulation Error")) << (ui.messages.empty() ? "aborted again" : ui.messages.back().text);
}

/// A solution that leaves the labor market (which the iteration never tests) or Walras' law
/// off is not reported as one. Federal transfer shares that add up to more than one (which
/// the model check refuses, but the solver alone cannot see) pay out money nobody has.
TEST(SolverFailures, AnAccountingGapIsNotReportedAsASolution) {
  testing::FakeUi ui;
  Session s(ui);
  testing::MakeCalibratedModel(s, ExampleShape::Small);
  ui.messages.clear();
  s.model.TransferShares(0, 1) += 0.01;
  s.model.Tolerance = 1e-6;
  SolverSummary statistics;
  EXPECT_FALSE(SolveEquilibrium(s, "Simulation Error", AtModelTolerance(s.model), &statistics));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text.rfind("The solution does not clear every market at this tolerance:\r"
                                      "Excess demand for labor =", 0), 0u) << ui.messages[0].text;
  EXPECT_EQ(ui.messages[0].icon, MessageIcon::Error);
  EXPECT_EQ(ui.messages[0].title, "Simulation Error");
  EXPECT_GT(std::fabs(statistics.laborExcess), 1e-4 * s.model.TotalLaborSupply);
  EXPECT_EQ(s.model.Tolerance, 1e-6);
}

/// Each method names what it could not do; `auto` ends with the standard iteration's
/// message after the Newton-type method failed.
TEST(SolverFailures, UnreachableRevenueTargetEndsWithItsMessage) {
  struct Case {
    SolveMethod method;
    const char* message;
  };
  const Case cases[] = {
      {SolveMethod::kStandard, "Too many iterations to meet the revenue target"},
      {SolveMethod::kAuto, "Too many iterations to meet the revenue target"},
      {SolveMethod::kNewton, "The Newton method found no equilibrium:\rthe largest excess is the Federal revenue off its target"},
  };
  for (const Case& c : cases) {
    testing::FakeUi ui;
    Session s(ui);
    testing::MakeCalibratedModel(s, ExampleShape::Small);
    ui.messages.clear();
    ModelStore& m = s.model;
    SolverOptions options = AtModelTolerance(m);
    options.method = c.method;
    // Export taxes are all zero, so scaling them raises nothing.
    m.EndogenousTaxFlags(0, 5) = 1;
    m.TransferShares(0, 0) *= 1.1;
    SolverSummary statistics;
    EXPECT_FALSE(SolveEquilibrium(s, "Simulation Error", options, &statistics));
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.messages.back().text.rfind(c.message, 0), 0u) << ui.messages.back().text;
    EXPECT_EQ(statistics.method, c.method == SolveMethod::kNewton ? SolveMethod::kNewton : SolveMethod::kStandard);
    // The instruments never move the revenue, so the iteration gives up once they have had a
    // fair chance, not at the round limit (16 x industries x stages).
    if (c.method != SolveMethod::kNewton) {
      const int roundLimit = 16 * m.NumIndustries * (kFreshCountDown + 1);
      EXPECT_LE(statistics.targetRounds, 2 * StallBound::kWindow);
      EXPECT_LT(4 * statistics.targetRounds, roundLimit);
    }
  }
}

}  // namespace
}  // namespace parvane
