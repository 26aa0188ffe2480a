/*
 * Runs single draws of a dynamic sensitivity sweep over periods 0 to 2 and checks what RunDraw
 * returns. DynamicSweep builds the sweep from the sample data. Each test points the model's
 * scratchRoot at its own temporary folder, because the dynamic runs need a folder there. RunDraw
 * can also fill base and policy ModelStore objects for inspection. The checks cover equilibrium at
 * each tolerance, how the present-value figures relate to one another, and the removal of each
 * draw's scratch folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <cmath>

#include "sensitivity/prepared_sweep.h"
#include "support/equilibrium_check.h"
#include "support/fake_ui.h"
#include "support/temp_folder.h"

namespace parvane::sensitivity {
namespace {

const std::string kSample = PARVANE_SAMPLE_DATA;
using testing::kCheckFactor;
using testing::kTolerances;

/// The sample's labor-tax sweep as a dynamic run over periods 0..2, every figure reported.
PreparedSweep DynamicSweep(const testing::TempFolder& folder) {
  // kSample is prepended to the data, assumptions and scenario lines, so the temporary folder
  // holds only the sweep file itself.
  const std::string path = folder.MakeFile(
      "DYNAMIC.SWEEP", "data " + kSample + "/SAMPLE.CFF\nassumptions " + kSample + "/SAMPLE.CAL\nscenario " + kSample +
                           "/LABOR_TAX.SCN\nbase instrument state:16\nperiods 2\n"
                           "vary armington all factor uniform 0.5 1.5\n"
                           "vary labor-supply all factor triangular 0.95 1.2 1.45\ndraws 4\nseed 3\n"
                           "report welfare agents\nreport efficiency\nreport mct\nreport revenue\nreport output 1\n");
  testing::FakeUi ui;
  Session s(ui);
  PreparedSweep p;
  EXPECT_TRUE(PrepareSweep(s, path, p)) << (ui.messages.empty() ? "" : ui.messages[0].text);
  return p;
}

// Finds the column by title among the requested figures. A missing title records a failure and
// yields 0, so the caller's arithmetic still runs.
double Figure(const PreparedSweep& p, const DrawOutcome& outcome, const std::string& title) {
  for (std::size_t k = 0; k < p.model.figures.size(); ++k)
    if (p.model.figures[k].title == title) return outcome.figures.at(k);
  ADD_FAILURE() << "no column " << title;
  return 0;
}

bool IsEmptyFolder(const std::string& path) { return std::filesystem::is_empty(path); }

TEST(DynamicDraw, BothPathsAreEquilibriaAndTheFirstPeriodReplicatesTheBenchmark) {
  testing::TempFolder folder;
  PreparedSweep p = DynamicSweep(folder);
  ASSERT_EQ(p.model.periods, 2);
  const testing::TempFolder scratch;
  p.model.scratchRoot = scratch.Path();
  for (double tolerance : kTolerances) {
    SCOPED_TRACE(tolerance);
    // One copy per tolerance, so setting the tolerances leaves p.model as it was prepared.
    SweepModel model = p.model;
    model.base.tolerance = model.policy.tolerance = tolerance;
    ModelStore base, policy;
    const DrawOutcome outcome = RunDraw(model, p.dimensions, DrawValues(p.plan, p.dimensions, 1), &base, &policy);
    ASSERT_TRUE(outcome.solved) << outcome.message;
    EXPECT_EQ(outcome.message, "");
    // The base run must give back the benchmark prices to within kCheckFactor times the tolerance.
    testing::ExpectBenchmarkPrices(base, kCheckFactor * tolerance);
    for (const ModelStore* m : {&base, &policy})
      for (const std::string& violation : testing::EquilibriumViolations(*m, kCheckFactor * tolerance))
        ADD_FAILURE() << violation;
    EXPECT_GT(outcome.base.passes, 0);
    EXPECT_GT(outcome.policy.passes, 0);
  }
}

TEST(DynamicDraw, PresentValuesAddUpAndVanishWithoutAPolicy) {
  testing::TempFolder folder;
  PreparedSweep p = DynamicSweep(folder);
  const testing::TempFolder scratch;
  p.model.scratchRoot = scratch.Path();
  const std::vector<double> values = DrawValues(p.plan, p.dimensions, 2);
  const DrawOutcome outcome = RunDraw(p.model, p.dimensions, values);
  ASSERT_TRUE(outcome.solved) << outcome.message;
  // Present values are linear in the changes: the agents' add up to the total, the
  // governments' revenue changes to the change the marginal cost divides by.
  double agents = 0;
  for (std::size_t k = 0; k < p.model.figures.size(); ++k)
    if (p.model.figures[k].figure == FigureRequest::WelfareAgents) agents += outcome.figures[k];
  const double total = Figure(p, outcome, "PV EV total");
  EXPECT_NE(total, 0);
  EXPECT_NEAR(agents, total, 1e-9 * std::fabs(total));
  const double revenue = Figure(p, outcome, "PV revenue change Federal") + Figure(p, outcome, "PV revenue change State/Local");
  // The marginal cost of taxes is minus the total welfare change over the two governments' summed
  // revenue change. The efficiency cost divides the efficiency gain by the same sum.
  EXPECT_NEAR(Figure(p, outcome, "MC of taxes"), -total / revenue, 1e-9 * std::fabs(total / revenue));
  EXPECT_NEAR(Figure(p, outcome, "Efficiency cost"), -Figure(p, outcome, "PV efficiency gain") / revenue,
              1e-9 * std::fabs(total / revenue));

  // The base case run again as the policy: every change, and so every present value, is 0
  // to within what the tolerance leaves of each period's solution (that share of GNP a
  // period), at two tolerances, so that a change which does not vanish with it is caught.
  SweepModel unchanged = p.model;
  // With the policy equal to the base, the two runs differ in nothing.
  unchanged.policy = unchanged.base;
  for (double tolerance : kTolerances) {
    SCOPED_TRACE(tolerance);
    unchanged.base.tolerance = unchanged.policy.tolerance = tolerance;
    ModelStore base;
    const DrawOutcome same = RunDraw(unchanged, p.dimensions, values, &base);
    ASSERT_TRUE(same.solved) << same.message;
    // One tolerance share of benchmark GNP is allowed per period. With periods 2 there are three
    // periods, so at tolerance t the bound is kCheckFactor × t × 3 × GNP.
    const double bound = kCheckFactor * tolerance * (*p.model.periods + 1) * base.BenchmarkGNP;
    for (std::size_t k = 0; k < p.model.figures.size(); ++k) {
      // The marginal-cost figures divide by a revenue change that is itself near 0 here, so no
      // bound applies to them.
      if (p.model.figures[k].figure != FigureRequest::MarginalCost) {
        EXPECT_NEAR(same.figures[k], 0, bound) << p.model.figures[k].title;
      }
    }
  }
  // Every run must remove what it wrote under the scratch root.
  EXPECT_TRUE(IsEmptyFolder(scratch.Path()));
}

TEST(DynamicDraw, EachDrawHasAScratchFolderOfItsOwnThatIsRemoved) {
  testing::TempFolder folder;
  PreparedSweep p = DynamicSweep(folder);
  const testing::TempFolder scratch;
  p.model.scratchRoot = scratch.Path();
  std::vector<std::string> files;
  for (int draw = 1; draw <= 2; ++draw) {
    ModelStore base;
    const DrawOutcome outcome = RunDraw(p.model, p.dimensions, DrawValues(p.plan, p.dimensions, draw), &base);
    ASSERT_TRUE(outcome.solved) << outcome.message;
    files.push_back(base.ModelFileName);
    // rfind at position 0 tests that the model file's path starts with the scratch root and the
    // per-draw prefix. Its folder must already be gone when RunDraw returns.
    EXPECT_EQ(files.back().rfind(scratch.Path() + "parvane-draw-", 0), 0u) << files.back();
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(files.back()).parent_path()));
  }
  // The two draws must have used two different folders.
  EXPECT_NE(std::filesystem::path(files[0]).parent_path(), std::filesystem::path(files[1]).parent_path());
  EXPECT_TRUE(IsEmptyFolder(scratch.Path()));

  // A root the draw cannot write into fails the draw with a message, and leaves nothing.
  p.model.scratchRoot = scratch / "missing";
  // The root is a subfolder that does not exist, so the draw has no folder to work in and must
  // fail with the message checked below.
  const DrawOutcome failed = RunDraw(p.model, p.dimensions, DrawValues(p.plan, p.dimensions, 1));
  EXPECT_FALSE(failed.solved);
  EXPECT_NE(failed.message.find("no folder for the dynamic runs in"), std::string::npos) << failed.message;
}

}  // namespace
}  // namespace parvane::sensitivity
