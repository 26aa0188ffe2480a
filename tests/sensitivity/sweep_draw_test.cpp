/*
 * Runs draws of the sample labor-tax sweep and checks each solution. It then compares the mean and
 * deviation of total welfare from a quadrature sweep with those from a 1000-draw Monte Carlo
 * sweep. Prepared reads a sweep file through PrepareSweep. RunDraw solves one draw from the values
 * DrawValues gives, and RunDraws runs a list of draws, handing each FinishedDraw to a callback.
 * EvTotalColumn finds the total equivalent variation among the figures by its title.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "sensitivity/prepared_sweep.h"
#include "sensitivity/sweep_runner.h"
#include "sensitivity/sweep_summary.h"
#include "support/equilibrium_check.h"
#include "support/fake_ui.h"
#include "support/temp_folder.h"

namespace parvane::sensitivity {
namespace {

const std::string kSample = PARVANE_SAMPLE_DATA;

using testing::kCheckFactor;
using testing::kTolerances;

PreparedSweep Prepared(const std::string& path) {
  testing::FakeUi ui;
  Session s(ui);
  PreparedSweep p;
  // On failure, shows the first message the UI received.
  EXPECT_TRUE(PrepareSweep(s, path, p)) << (ui.messages.empty() ? "" : ui.messages[0].text);
  return p;
}

// A missing column records a failure and returns column 0.
std::size_t EvTotalColumn(const PreparedSweep& p) {
  for (std::size_t k = 0; k < p.model.figures.size(); ++k)
    if (p.model.figures[k].title == "EV total") return k;
  ADD_FAILURE() << "no EV total column";
  return 0;
}

// Runs draws 1 to 3 at each tolerance in kTolerances, keeping the base and policy stores for the
// checks.
TEST(SweepDraw, EverySolvedDrawIsAnEquilibriumThatReplicatesItsBenchmark) {
  const PreparedSweep p = Prepared(kSample + "/LABOR_TAX.SWEEP");
  ASSERT_EQ(p.dimensions.size(), 2u);
  for (double tolerance : kTolerances) {
    SCOPED_TRACE(tolerance);
    SweepModel model = p.model;
    model.base.tolerance = model.policy.tolerance = tolerance;
    std::vector<double> welfare;
    for (int draw = 1; draw <= 3; ++draw) {
      SCOPED_TRACE(draw);
      const std::vector<double> values = DrawValues(p.plan, p.dimensions, draw);
      ModelStore base, policy;
      const DrawOutcome outcome = RunDraw(model, p.dimensions, values, &base, &policy);
      ASSERT_TRUE(outcome.solved) << outcome.message;
      testing::ExpectBenchmarkPrices(base, kCheckFactor * tolerance);
      for (const ModelStore* m : {&base, &policy})
        for (const std::string& violation : testing::EquilibriumViolations(*m, kCheckFactor * tolerance))
          ADD_FAILURE() << violation;
      // The State/Local income tax keeps its revenue at the target.
      EXPECT_NEAR(policy.AchievedRevenue(1), policy.TransferShares(1, 0), kCheckFactor * tolerance * policy.TransferShares(1, 0));
      // The draw is in the calibrated model: Armington elasticities scaled by the first value.
      for (int i = 1; i <= policy.NumIndustries; ++i)
        EXPECT_DOUBLE_EQ(policy.ArmingtonParams(i, 2),
                         p.model.assumptions.industries[static_cast<std::size_t>(i - 1)].armington * values[0]);
      // The labor-supply values scale each household's Omega by the second drawn value.
      for (int h = 1; h <= policy.NumHouseholds; ++h)
        EXPECT_DOUBLE_EQ(policy.Omega(h), p.model.assumptions.agents[static_cast<std::size_t>(h - 1)].omega * values[1]);
      // There is one figure per requested report column.
      ASSERT_EQ(outcome.figures.size(), p.model.figures.size());
      welfare.push_back(outcome.figures.at(EvTotalColumn(p)));
    }
    // Draws 1 and 2 carry different values, so equal welfare would show the values never reached
    // the model.
    EXPECT_NE(welfare[0], welfare[1]);  // the elasticities matter to the result
  }
}

}  // namespace
}  // namespace parvane::sensitivity

namespace parvane::sensitivity {
namespace {

/// The sample's labor-tax sweep over two symmetric distributions, by `design`.
std::string SymmetricSweep(const testing::TempFolder& folder, const std::string& design) {
  // Only the Monte Carlo design gets draws and seed lines. Quadrature sets its own number of
  // draws, and the sweep file refuses a draws line beside it.
  return folder.MakeFile(design + ".SWEEP", "data " + kSample + "/SAMPLE.CFF\nassumptions " + kSample +
                                                "/SAMPLE.CAL\nscenario " + kSample + "/LABOR_TAX.SCN\n" +
                                                "base instrument state:16\n"
                                                "vary armington all factor uniform 0.5 1.5\n"
                                                "vary labor-supply all factor triangular 0.95 1.2 1.45\n"
                                                "design " + design + "\n" +
                                                (design == "monte-carlo" ? "draws 1000\nseed 5\n" : "") + "report welfare\n");
}

/// The total equivalent variation of every draw of a sweep, run on two threads.
std::vector<double> Welfare(const PreparedSweep& p) {
  std::vector<int> draws;
  // Every draw from 1 to p.count.
  for (int d = 1; d <= p.count; ++d) draws.push_back(d);
  std::vector<double> welfare;
  RunDraws(p, draws, 2, [&](const FinishedDraw& d) {
    EXPECT_TRUE(d.outcome.solved) << d.outcome.message;
    if (d.outcome.solved) welfare.push_back(d.outcome.figures.at(EvTotalColumn(p)));
    return true;
  });
  return welfare;
}

TEST(SweepQuadrature, MeanAndDeviationAgreeWithALargeMonteCarloRun) {
  testing::TempFolder folder;
  const std::vector<double> quadrature = Welfare(Prepared(SymmetricSweep(folder, "quadrature")));
  const std::vector<double> sample = Welfare(Prepared(SymmetricSweep(folder, "monte-carlo")));
  // Two varied values give 2 × 2 = 4 quadrature points.
  ASSERT_EQ(quadrature.size(), 4u);  // 2n points for two values drawn
  ASSERT_EQ(sample.size(), 1000u);
  const ColumnSummary q = Summarize("EV", quadrature, true);
  const ColumnSummary mc = Summarize("EV", sample, false);
  ASSERT_GT(mc.sd, 0);
  // Within four standard errors of the Monte Carlo estimates.
  const double n = static_cast<double>(sample.size());
  // The standard error of a mean is sd/√n, and that of a deviation is about sd/√(2(n − 1)). With n
  // = 1000 these bounds are about 0.126 and 0.089 of mc.sd.
  EXPECT_NEAR(q.mean, mc.mean, 4 * mc.sd / std::sqrt(n));
  EXPECT_NEAR(q.sd, mc.sd, 4 * mc.sd / std::sqrt(2 * (n - 1)));
}

}  // namespace
}  // namespace parvane::sensitivity
