/*
 * Solves each calibrated example model, left unchanged, back to equilibrium and checks that it
 * reproduces its benchmark: prices and the exchange rate at one, each industry's final demand
 * equal to its output net of intermediate use, labor and capital use equal to supply, and no
 * welfare change or terms-of-trade gain. Each case pairs an example shape with elasticity choices,
 * and calibration messages other than the expected transfer-share warning fail the case. A second
 * test shows that an Armington elasticity of zero passes calibration but is refused by the model
 * check.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/model_check.h"
#include "engine/solver.h"
#include "results/welfare.h"
#include "support/example_models.h"
#include "support/equilibrium_check.h"
#include "support/fake_ui.h"

namespace parvane {
namespace {

// One case: its name for SCOPED_TRACE, and the shape and elasticity choice passed to
// MakeCalibratedModel.
struct ReplicationCase {
  const char* name;
  ExampleShape shape;
  ElasticityChoice choice;
};

// Starts from a default ElasticityChoice and applies change to it, so each case states only what
// differs from the defaults.
ElasticityChoice With(std::function<void(ElasticityChoice&)> change) {
  ElasticityChoice c;
  change(c);
  return c;
}

// Eleven cases: seven on the small shape, two each on the world and large shapes.
std::vector<ReplicationCase> Cases() {
  return {
      {"small, defaults", ExampleShape::Small, {}},
      {"small, Cobb-Douglas production", ExampleShape::Small, With([](auto& c) { c.productionSigma = 1; })},
      {"small, sigma 0.5", ExampleShape::Small, With([](auto& c) { c.productionSigma = 0.5; })},
      {"small, sigma 1.5", ExampleShape::Small, With([](auto& c) { c.productionSigma = 1.5; })},
      {"small, Armington 0.5", ExampleShape::Small, With([](auto& c) { c.armington = 0.5; })},
      {"small, polynomial income tax", ExampleShape::Small,
       With([](auto& c) { c.polynomialIncomeTax = true; c.incomeTaxDegree = 2; })},
      {"small, exclusions", ExampleShape::Small,
       With([](auto& c) { c.savingExcluded[0] = 0.5; c.capitalExcluded[1] = 0.3; })},
      {"world, defaults", ExampleShape::World, {}},
      {"large, defaults", ExampleShape::Large, {}},
      {"large, polynomial income tax of degree 3", ExampleShape::Large,
       With([](auto& c) { c.polynomialIncomeTax = true; c.incomeTaxDegree = 3; })},
      {"world, sigma 0.5 Armington 0.5", ExampleShape::World,
       With([](auto& c) { c.productionSigma = 0.5; c.armington = 0.5; })},
  };
}

TEST(Replication, UnchangedModelSolvesBackToItsBenchmark) {
  for (const ReplicationCase& rc : Cases()) {
    SCOPED_TRACE(rc.name);
    testing::FakeUi ui;
    Session s(ui);
    testing::MakeCalibratedModel(s, rc.shape, rc.choice);
    // The large example's poorest classes spend a little more than their income after taxes
    // and State/Local transfers allow and save little, so their Federal transfers close
    // their budgets as small lump-sum taxes, which calibration rightly warns of.
    for (const auto& shown : ui.messages)
      if (shown.text.find("transfer share =-") == std::string::npos) ADD_FAILURE() << "calibration said: " << shown.text;
    // Cleared so that the message shown when solving fails is the solver's, not calibration's.
    ui.messages.clear();
    ModelStore& m = s.model;
    // The solve runs at this tolerance, and the summary must report reaching it.
    m.Tolerance = 1e-6;
    SolverSummary stats;
    ASSERT_TRUE(SolveEquilibrium(s, "Simulation Error", AtModelTolerance(m), &stats)) << (ui.messages.empty() ? "aborted" : ui.messages[0].text);
    EXPECT_LE(stats.toleranceReached, 1e-6);

    const double tol = 1e-5;  // a few solver tolerances: prices move by at most that much
    testing::ExpectBenchmarkPrices(m, tol);
    EXPECT_NEAR(m.ExchangeRate, 1, tol);

    PrepareResults(s, "Simulation Error");
    for (int i = 1; i <= m.NumIndustries; ++i) {
      // Supply left for final demand is gross output less intermediate use; the bound below is
      // relative to gross output.
      const double supply = m.IndustryAccounts(i, account::kGrossOutput) - m.IndustryAccounts(i, account::kIntermediateUse);
      EXPECT_NEAR(m.IndustryAccounts(i, account::kTotalFinalDemand), supply, tol * m.IndustryAccounts(i, account::kGrossOutput))
          << m.IndustryName(i);
    }
    EXPECT_NEAR(m.IndustryAccounts(m.TotalRow, account::kLabor), m.TotalLaborSupply, tol * m.TotalLaborSupply);
    EXPECT_NEAR(m.IndustryAccounts(m.TotalRow, account::kCapital), m.TotalCapitalSupply, tol * m.TotalCapitalSupply);
    // Starts at 0, so agent 0 is checked along with agents 1 to NumAgents.
    for (int a = 0; a <= m.NumAgents; ++a) {
      EXPECT_NEAR(m.CompensatingVariation(a), 0, tol * m.BenchmarkGNP) << m.AgentName(a);
      EXPECT_NEAR(m.EquivalentVariation(a), 0, tol * m.BenchmarkGNP) << m.AgentName(a);
    }
    EXPECT_NEAR(m.TermsOfTradeGain, 0, tol * m.BenchmarkGNP);
  }
}

}  // namespace
}  // namespace parvane

namespace parvane {
namespace {

/// Fixed import shares (elasticity 0) cannot be represented: the Armington constant would be
/// 1 and every import share 1/2. The check refuses them for industries with output.
TEST(Replication, ArmingtonElasticityZeroIsRefusedByTheCheck) {
  testing::FakeUi ui;
  Session s(ui);
  ElasticityChoice choice;
  choice.armington = 0;
  // Benchmark and calibration both succeed with the zero elasticity; only CheckModel below refuses
  // it.
  ASSERT_TRUE(BuildBenchmark(s, "Benchmark Generator", ExampleEconomy(ExampleShape::Small)));
  ASSERT_TRUE(CalibrateModel(s, choice));
  EXPECT_FALSE(CheckModel(s, "Simulation Error"));
  // Exactly one message, the check's, since building and calibrating showed none.
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find("Armington elasticity: There is domestic output but no import demand elasticity"),
            std::string::npos);
}

}  // namespace
}  // namespace parvane
