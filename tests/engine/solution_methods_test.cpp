// The two solution methods on a grid of counterfactuals: elasticities from half to four
// times their calibrated values, taxes from half to three times theirs, revenue instruments
// and a fixed exchange rate, on the sample model and on the 126-industry example. Wherever
// the standard iteration converges both methods must reach the same equilibrium; the
// Newton-type method must converge in every case whose equilibrium has no negative
// quantity (those both methods refuse), and its solutions pass the independent
// equilibrium check.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/accounts.h"
#include "engine/model_check.h"
#include "engine/solver.h"
#include "model/model_file.h"
#include "support/equilibrium_check.h"
#include "support/example_models.h"
#include "support/fake_ui.h"

namespace parvane {
namespace {

constexpr double kTolerance = 1e-6;

struct Case {
  std::string name;
  std::function<void(ModelStore&)> apply;
};

void ForIndustries(ModelStore& m, const std::function<void(int)>& f) {
  for (int i = 1; i <= m.NumIndustries; ++i) f(i);
}

void ForHouseholds(ModelStore& m, const std::function<void(int)>& f) {
  for (int h = 1; h <= m.NumHouseholds; ++h) f(h);
}

std::vector<Case> Grid() {
  std::vector<Case> cases;
  for (const double k : {0.5, 2.0, 3.0, 4.0}) {
    const std::string x = " x" + std::to_string(k).substr(0, 3);
    cases.push_back({"Armington" + x, [k](ModelStore& m) { ForIndustries(m, [&](int i) { m.ArmingtonParams(i, 2) *= k; }); }});
    cases.push_back({"exports" + x, [k](ModelStore& m) { ForIndustries(m, [&](int i) { m.ExportElasticity(i) *= k; }); }});
    cases.push_back({"production" + x, [k](ModelStore& m) { ForIndustries(m, [&](int i) { m.Sigma(i) *= k; }); }});
    cases.push_back({"households" + x, [k](ModelStore& m) {
                       ForHouseholds(m, [&](int h) {
                         m.SubBeta(h) *= k;
                         m.Beta(h) *= k;
                         m.Omega(h) *= k;
                       });
                     }});
  }
  for (const double k : {0.5, 3.0}) {
    const std::string x = " x" + std::to_string(k).substr(0, 3);
    cases.push_back({"labor taxes" + x, [k](ModelStore& m) {
                       ForIndustries(m, [&](int i) { m.FederalTaxRates(i, tax_item::kLabor) *= k; });
                     }});
    cases.push_back({"capital taxes" + x, [k](ModelStore& m) {
                       ForIndustries(m, [&](int i) { m.FederalTaxRates(i, tax_item::kCapital) *= k; });
                     }});
    cases.push_back({"sales taxes" + x, [k](ModelStore& m) {
                       const int first = m.ConsumptionTaxBase + 1, last = m.ConsumptionTaxBase + m.NumConsumerGoods;
                       ForIndustries(m, [&](int i) {
                         for (int item = first; item <= last; ++item) m.StateTaxRates(i, item) *= k;
                       });
                     }});
  }
  cases.push_back({"labor taxes x3, income taxes balance both budgets", [](ModelStore& m) {
                     ForIndustries(m, [&](int i) { m.FederalTaxRates(i, tax_item::kLabor) *= 3; });
                     m.EndogenousTaxFlags(0, m.NumTaxItems + 1) = 1;
                     m.EndogenousTaxFlags(1, m.NumTaxItems + 1) = 1;
                   }});
  cases.push_back({"Armington x2, fixed exchange rate", [](ModelStore& m) {
                     ForIndustries(m, [&](int i) { m.ArmingtonParams(i, 2) *= 2; });
                     m.ExchangeRateRegime = 1;
                   }});
  return cases;
}

enum class Economy { Sample, Large };

void Load(Session& s, Economy economy) {
  if (economy == Economy::Sample) {
    ASSERT_TRUE(ReadModelFile(s, std::string(PARVANE_SAMPLE_DATA) + "/SAMPLE.VZM"));
  } else {
    testing::MakeCalibratedModel(s, ExampleShape::Large);
  }
}

struct Solved {
  bool ok = false;
  ModelStore model;
  SolverSummary statistics;
  std::string message;
};

/// Passes the standard iteration may take in this test; beyond them it counts as not
/// converging (its own limits allow tens of thousands on the large economy).
constexpr int kStandardPassBudget = 3000;

/// Drives the solver step by step, as the windows do, within the pass budget.
bool SolveWithin(Session& s, const SolverOptions& options, SolverSummary& statistics) {
  EquilibriumSolver solver(s.model, options);
  solver.Start();
  while (!solver.Finished()) {
    solver.Step();
    if (solver.Summary().passes > kStandardPassBudget) solver.Abort();
  }
  statistics = solver.Summary();
  return solver.Outcome().status == SolveStatus::kConverged;
}

Solved SolveWith(Economy economy, const Case& c, SolveMethod method) {
  testing::FakeUi ui;
  Session s(ui);
  Load(s, economy);
  Solved out;
  ModelStore& m = s.model;
  c.apply(m);
  BuildTaxFactors(m);
  if (!CheckModel(s, "Simulation Error")) {
    out.message = ui.messages.empty() ? "check failed" : ui.messages.back().text;
    return out;
  }
  SolverOptions options;
  options.tolerance = kTolerance;
  options.method = method;
  out.ok = method == SolveMethod::kStandard ? SolveWithin(s, options, out.statistics)
                                            : SolveEquilibrium(s, "Simulation Error", options, &out.statistics);
  if (!ui.messages.empty()) out.message = ui.messages.back().text;
  out.model = m;
  return out;
}

bool IsNegativeQuantityRefusal(const std::string& message) {
  return message.rfind("The solution gives ", 0) == 0 || message.rfind("The solution has a negative level of ", 0) == 0;
}

void RunGrid(Economy economy) {
  for (const Case& c : Grid()) {
    SCOPED_TRACE(c.name);
    const Solved newton = SolveWith(economy, c, SolveMethod::kNewton);
    if (!newton.ok && IsNegativeQuantityRefusal(newton.message)) {
      // Markets clear there with a negative quantity (fixed investment below zero where
      // foreign saving is negative and households hardly save, a rest-of-world industry's
      // output below zero): no economy, which both methods refuse with its name.
      const Solved standard = SolveWith(economy, c, SolveMethod::kStandard);
      EXPECT_FALSE(standard.ok);
      std::printf("%-50s refused: %s\n", c.name.c_str(), newton.message.c_str());
      continue;
    }
    ASSERT_TRUE(newton.ok) << newton.message;
    EXPECT_EQ(newton.statistics.method, SolveMethod::kNewton);
    for (const std::string& v : testing::EquilibriumViolations(newton.model, 20 * kTolerance)) ADD_FAILURE() << v;
    const Solved standard = SolveWith(economy, c, SolveMethod::kStandard);
    if (standard.ok) {
      testing::ExpectSameEquilibrium(standard.model, newton.model, 20 * kTolerance);
      // The standard method factors the price model every pass, the Leontief matrix every
      // pass whose prices settled: the summary counts what was done.
      const SolverSummary& done = standard.statistics;
      EXPECT_EQ(done.priceFactorizations, done.passes);
      EXPECT_EQ(done.leontiefFactorizations, done.passes - done.priceRounds);
    }
    std::printf("%-50s standard %s (%d passes), newton %d evaluations, %d passes, %d factorizations\n",
                c.name.c_str(), standard.ok ? "solved" : "failed", standard.statistics.passes,
                newton.statistics.newtonEvaluations, newton.statistics.passes,
                newton.statistics.priceFactorizations + newton.statistics.leontiefFactorizations);
  }
}

TEST(SolutionMethods, BothReachTheSameEquilibriumOnTheSample) { RunGrid(Economy::Sample); }
TEST(SolutionMethods, BothReachTheSameEquilibriumOnTheLargeExample) { RunGrid(Economy::Large); }

}  // namespace
}  // namespace parvane
