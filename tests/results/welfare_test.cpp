// Welfare away from the benchmark: what must hold whatever the code does.

#include "results/welfare.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/accounts.h"
#include "engine/model_check.h"
#include "engine/solver.h"
#include "support/example_models.h"
#include "support/fake_ui.h"

namespace parvane {
namespace {

/// A share of the Federal government's distributable revenue moved from the second household
/// to the first, solved tightly; the welfare measures of the solution prepared.
void SolveTransfer(Session& s, ExampleShape shape, double movedShare) {
  testing::MakeCalibratedModel(s, shape);
  ModelStore& m = s.model;
  m.TransferShares(government::kFederal, 1) += movedShare;
  m.TransferShares(government::kFederal, 2) -= movedShare;
  ASSERT_TRUE(CheckModel(s, "Simulation Error"));
  m.Tolerance = 1e-9;
  ASSERT_TRUE(SolveEquilibrium(s, "Simulation Error"));
  PrepareResults(s, "Simulation Error");
}

TEST(Welfare, ATransferMakesTheGainerBetterOffAndTheLoserWorseOff) {
  for (const ExampleShape shape : {ExampleShape::Small, ExampleShape::World}) {
    testing::FakeUi ui;
    Session s(ui);
    SolveTransfer(s, shape, 0.02);
    const ModelStore& m = s.model;
    const double transfer = 0.02 * m.TaxableIncome(government::kFederal, 0);
    EXPECT_GT(m.CompensatingVariation(1), 0);
    EXPECT_GT(m.EquivalentVariation(1), 0);
    EXPECT_LT(m.CompensatingVariation(2), 0);
    EXPECT_LT(m.EquivalentVariation(2), 0);
    for (const int h : {1, 2}) {
      // Prices hardly move, so the two measures of one change nearly coincide, and each is
      // of the order of the money moved.
      EXPECT_NEAR(m.CompensatingVariation(h), m.EquivalentVariation(h), 0.05 * std::fabs(m.EquivalentVariation(h)));
      EXPECT_GT(std::fabs(m.EquivalentVariation(h)), 0.2 * transfer);
      EXPECT_LT(std::fabs(m.EquivalentVariation(h)), 5 * transfer);
    }
    // Money moved between households is almost a zero sum: what is left are the effects of
    // their labor and saving responses on the tax base.
    double total = 0;
    for (int a = 0; a <= m.NumAgents; ++a) total += m.EquivalentVariation(a);
    EXPECT_LT(std::fabs(total), 0.25 * m.EquivalentVariation(1));
  }
}

TEST(Welfare, TheTableTotalsAreTheSumsOfItsRows) {
  testing::FakeUi ui;
  Session s(ui);
  SolveTransfer(s, ExampleShape::World, 0.03);
  const ModelStore& m = s.model;
  const std::vector<WelfareLine> lines = StaticWelfareLines(m);
  ASSERT_EQ(static_cast<int>(lines.size()), m.NumAgents + 4);
  double cv = 0, ev = 0;
  for (int a = 0; a <= m.NumAgents; ++a) {
    EXPECT_EQ(lines[a].label, m.AgentName(a));
    cv += lines[a].compensating;
    ev += lines[a].equivalent;
  }
  const WelfareLine& total = lines[m.NumAgents + 1];
  const WelfareLine& termsOfTrade = lines[m.NumAgents + 2];
  const WelfareLine& efficiency = lines[m.NumAgents + 3];
  EXPECT_EQ(total.label, "TOTAL");
  EXPECT_NEAR(total.compensating, cv, 1e-12 * m.BenchmarkGNP);
  EXPECT_NEAR(total.equivalent, ev, 1e-12 * m.BenchmarkGNP);
  EXPECT_NEAR(total.shareOfGnp, 100 * ev / m.BenchmarkGNP, 1e-12);
  EXPECT_NEAR(termsOfTrade.equivalent + efficiency.equivalent, total.equivalent, 1e-12 * m.BenchmarkGNP);
  EXPECT_NEAR(termsOfTrade.shareOfGnp + efficiency.shareOfGnp, total.shareOfGnp, 1e-12);
}

}  // namespace
}  // namespace parvane
