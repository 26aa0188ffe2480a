// The solver driven step by step, as a window drives it: progress between steps, an abort
// between steps, and the outcome as a value rather than a message.

#include "engine/equilibrium_solver.h"

#include <gtest/gtest.h>

#include "engine/accounts.h"
#include "engine/model_check.h"
#include "engine/solve_messages.h"
#include "engine/solver.h"
#include "support/equilibrium_check.h"
#include "support/example_models.h"
#include "support/fake_ui.h"

namespace parvane {
namespace {

/// A calibrated model with Federal labor taxes 10 % higher, ready to solve.
void ShockedModel(Session& s, double tolerance) {
  testing::MakeCalibratedModel(s, ExampleShape::World);
  for (int i = 1; i <= s.model.NumIndustries; ++i) s.model.FederalTaxRates(i, tax_item::kLabor) *= 1.1;
  BuildTaxFactors(s.model);
  ASSERT_TRUE(CheckModel(s, "Simulation Error"));
  s.model.Tolerance = tolerance;
}

TEST(EquilibriumSolver, StepByStepReachesTheSameEquilibriumAsOneCall) {
  testing::FakeUi ui;
  Session stepped(ui), oneCall(ui);
  ShockedModel(stepped, 1e-8);
  ShockedModel(oneCall, 1e-8);
  SolverSummary oneCallStatistics;
  ASSERT_TRUE(SolveEquilibrium(oneCall, "Simulation Error", AtModelTolerance(oneCall.model), &oneCallStatistics));

  EquilibriumSolver solver(stepped.model, AtModelTolerance(stepped.model));
  solver.Start();
  int steps = 0, lastProgress = 0, lastCountDown = solver.CountDown();
  while (!solver.Finished()) {
    solver.Step();
    ++steps;
    EXPECT_GE(solver.Progress(), lastProgress);
    EXPECT_LE(solver.CountDown(), lastCountDown);
    lastProgress = solver.Progress();
    lastCountDown = solver.CountDown();
  }
  EXPECT_GT(steps, 1);
  EXPECT_EQ(solver.Outcome().status, SolveStatus::kConverged);
  EXPECT_EQ(solver.Progress(), 100);
  EXPECT_EQ(solver.Summary().passes, oneCallStatistics.passes);
  for (int i = 1; i <= stepped.model.NumIndustries; ++i)
    EXPECT_EQ(stepped.model.IndustryAccounts(i, account::kBasicPrice), oneCall.model.IndustryAccounts(i, account::kBasicPrice));
  EXPECT_EQ(stepped.model.WageRate, oneCall.model.WageRate);
  for (const std::string& violation : testing::EquilibriumViolations(stepped.model, 2e-7)) ADD_FAILURE() << violation;
  EXPECT_TRUE(ui.messages.empty());
}

TEST(EquilibriumSolver, AnAbortBetweenStepsEndsTheSolveAndAFreshStartSolves) {
  testing::FakeUi ui;
  Session s(ui);
  ShockedModel(s, 1e-8);
  EquilibriumSolver solver(s.model, AtModelTolerance(s.model));
  solver.Start();
  for (int step = 0; step < 3; ++step) solver.Step();
  ASSERT_FALSE(solver.Finished());
  const int passes = solver.Summary().passes;
  solver.Abort();
  EXPECT_TRUE(solver.Finished());
  EXPECT_EQ(solver.Outcome().status, SolveStatus::kAborted);
  EXPECT_FALSE(solver.Outcome().Ok());
  EXPECT_EQ(s.model.Tolerance, 1e-8);  // the requested tolerance stays
  solver.Step();                       // nothing happens once finished
  EXPECT_EQ(solver.Summary().passes, passes);
  EXPECT_FALSE(ReportSolveOutcome(s, "Simulation Error", solver.Outcome()));
  EXPECT_TRUE(ui.messages.empty()) << "an abort says nothing";

  ASSERT_TRUE(CheckModel(s, "Simulation Error"));
  solver.Start();
  while (!solver.Finished()) solver.Step();
  EXPECT_EQ(solver.Outcome().status, SolveStatus::kConverged);
}

/// A failure comes back as a status naming whom it concerns; its message is made from that.
TEST(EquilibriumSolver, AFailureIsAStatusWithItsSubject) {
  testing::FakeUi ui;
  Session s(ui);
  ShockedModel(s, 1e-6);
  s.model.ExportElasticity(2) = -1e6;  // foreign demand overflows at the first price change
  EquilibriumSolver solver(s.model, AtModelTolerance(s.model));
  solver.Start();
  while (!solver.Finished()) solver.Step();
  const SolveOutcome& outcome = solver.Outcome();
  EXPECT_EQ(outcome.status, SolveStatus::kSuspectExports);
  EXPECT_EQ(outcome.subject, 2);
  EXPECT_EQ(outcome.powerError, PowerError::kOverflow);
  const SolveMessage message = MessageForOutcome(s.model, outcome);
  EXPECT_EQ(message.text, "Suspect elasticity of demand for exports of " + s.model.IndustryName(2));
  EXPECT_EQ(message.icon, MessageIcon::None);
  EXPECT_FALSE(message.titled);
  EXPECT_TRUE(ui.messages.empty()) << "the solver itself shows nothing";
}

/// The tolerance and method come from the options alone: the store's own tolerance (the
/// model file's) is neither read nor written. A looser tolerance ends the count-down sooner;
/// the tighter one must hold in every market, so a residual that does not shrink with the
/// tolerance is caught.
TEST(EquilibriumSolver, TheOptionsGivenSetTheToleranceAndTheMethod) {
  constexpr double kModelTolerance = 0.01;
  struct Asked {
    SolveMethod method;
    SolveMethod solvedBy;  ///< auto reports the method that solved
  };
  const Asked cases[] = {{SolveMethod::kStandard, SolveMethod::kStandard},
                         {SolveMethod::kNewton, SolveMethod::kNewton},
                         {SolveMethod::kAuto, SolveMethod::kNewton}};
  for (const Asked& c : cases) {
    int passes[2] = {0, 0};
    const double tolerances[2] = {1e-4, 1e-8};
    for (int k = 0; k < 2; ++k) {
      SCOPED_TRACE("method " + std::to_string(static_cast<int>(c.method)) + " at " + std::to_string(tolerances[k]));
      testing::FakeUi ui;
      Session s(ui);
      ShockedModel(s, kModelTolerance);
      SolverOptions options;
      options.tolerance = tolerances[k];
      options.method = c.method;
      SolverSummary summary;
      ASSERT_TRUE(SolveEquilibrium(s, "Simulation Error", options, &summary)) << ui.messages.back().text;
      EXPECT_EQ(summary.method, c.solvedBy);
      EXPECT_EQ(summary.toleranceReached, options.tolerance);
      EXPECT_EQ(summary.newtonEvaluations > 0, c.method != SolveMethod::kStandard);
      EXPECT_EQ(s.model.Tolerance, kModelTolerance);
      for (const std::string& violation : testing::EquilibriumViolations(s.model, 20 * options.tolerance))
        ADD_FAILURE() << violation;
      passes[k] = summary.passes;
    }
    if (c.method == SolveMethod::kStandard) {
      EXPECT_LT(passes[0], passes[1]);
    }
  }
}

/// A solve that ends without an equilibrium still says what it did: the method, its
/// passes or evaluations, and no tolerance it did not reach. The limits given are the ones
/// that end it.
TEST(EquilibriumSolver, ASolveThatFailsFillsItsSummaryAndKeepsTheLimitsGiven) {
  testing::FakeUi ui;
  Session s(ui);
  ShockedModel(s, 1e-3);
  SolverOptions options;
  options.tolerance = 1e-8;
  options.method = SolveMethod::kStandard;
  EquilibriumSolver aborted(s.model, options);
  aborted.Start();
  for (int step = 0; step < 5 && !aborted.Finished(); ++step) aborted.Step();
  ASSERT_FALSE(aborted.Finished());
  aborted.Abort();
  const SolverSummary& summary = aborted.Summary();
  EXPECT_EQ(summary.method, SolveMethod::kStandard);
  EXPECT_GT(summary.passes, 0);
  EXPECT_TRUE(summary.toleranceReached == 0 || summary.toleranceReached > options.tolerance) << summary.toleranceReached;

  ASSERT_TRUE(CheckModel(s, "Simulation Error"));
  options.method = SolveMethod::kNewton;
  options.newtonEvaluationLimit = 3;
  SolverSummary limited;
  SolveOutcome outcome;
  EXPECT_FALSE(SolveEquilibrium(s, "Simulation Error", options, &limited, &outcome));
  EXPECT_EQ(outcome.status, SolveStatus::kNewtonStalled);
  EXPECT_EQ(limited.method, SolveMethod::kNewton);
  EXPECT_EQ(limited.newtonEvaluations, 3);
  EXPECT_GT(limited.newtonResidual, options.tolerance);
  EXPECT_EQ(limited.toleranceReached, 0);
}

/// Solves of a sequence whose models differ a little, as a dynamic run's periods do: each
/// after the first starts along the last one's Jacobian, from the last equilibrium, and ends
/// at an equilibrium. That start is evaluated exactly enough for its step to land near the
/// equilibrium: at the dynamic runs' usual tolerance a solve takes the start, the step and at
/// most one correction (from a start evaluated loosely it took four or five).
TEST(EquilibriumSolver, ASolveAlongTheLastJacobianIsExactAtItsFirstStep) {
  for (const double tolerance : {1e-6, 1e-9}) {
    testing::FakeUi ui;
    Session s(ui);
    ShockedModel(s, tolerance);
    SolverOptions options = AtModelTolerance(s.model);
    options.method = SolveMethod::kNewton;
    EquilibriumSolver solver(s.model, options);
    for (int solve = 0; solve < 4; ++solve) {
      SCOPED_TRACE(::testing::Message() << "tolerance " << tolerance << ", solve " << solve);
      if (solve > 0) {
        for (int i = 1; i <= s.model.NumIndustries; ++i) s.model.FederalTaxRates(i, tax_item::kLabor) *= 1.002;
        BuildTaxFactors(s.model);
        ASSERT_TRUE(CheckModel(s, "Simulation Error"));
      }
      solver.Start();
      while (!solver.Finished()) solver.Step();
      ASSERT_EQ(solver.Outcome().status, SolveStatus::kConverged);
      if (solve > 0 && tolerance == 1e-6) EXPECT_LE(solver.Summary().newtonEvaluations, 3);
      for (const std::string& violation : testing::EquilibriumViolations(s.model, 2 * tolerance)) ADD_FAILURE() << violation;
    }
  }
}

}  // namespace
}  // namespace parvane
