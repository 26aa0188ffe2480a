// Counterfactuals on economies the code was not tuned on: generated economies with and
// without a rest-of-world industry, whose poorest households live largely on transfers (40
// to 60 % of their gross income, so that their leisure is worth more than their disposable
// income). Each case is applied through the simulation controls, as an analyst would, and
// solved by both methods at two tolerances; every solution must pass the independent
// equilibrium check, both methods must find the same one, and no quantity may be negative.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "calibration/calibrate_model.h"
#include "common/numbers.h"
#include "engine/accounts.h"
#include "engine/solver.h"
#include "simulation/simulation_controls.h"
#include "support/equilibrium_check.h"
#include "support/fake_ui.h"
#include "synthetic/example_economies.h"

namespace parvane {
namespace {

struct EconomyCase {
  std::uint64_t seed;
  bool restOfWorld;
};

/// A rest-of-world industry as the last one: factor income from abroad, with imports of
/// its own (payments abroad) following their import function.
void AddRestOfWorld(EconomyDesign& e) {
  for (auto& industry : e.industries) industry.inputs.push_back(0);
  IndustryDesign world;
  world.name = "Rest of world";
  world.inputs.assign(e.industries.size() + 1, 0);
  world.laborShare = 0;
  world.replacementShare = 0;
  world.exports = 6;
  world.restOfWorldImports = 2.5;
  e.industries.push_back(world);
  e.restOfWorldIndustry = static_cast<int>(e.industries.size());
  for (auto* good : {&e.replacement, &e.fixedInvestment, &e.inventoryChange}) good->composition.push_back(0);
  for (auto& good : e.consumerGoods) good.composition.push_back(0);
  for (auto& good : e.publicGoods) good.composition.push_back(0);
}

EconomyDesign Design(const EconomyCase& c) {
  EconomyDesign e = GeneratedEconomy(8, 4, 5, c.seed);
  // The two poorest classes: transfers of 60 and 40 % of gross income, and much leisure.
  e.households[0].stateTransfer = 0.6;
  e.households[0].hoursRatio = 3.5;
  e.households[1].stateTransfer = 0.4;
  e.households[1].hoursRatio = 3.0;
  if (c.restOfWorld) AddRestOfWorld(e);
  return e;
}

/// The calibrated model of an economy, its tax system applying the destination principle.
bool Calibrated(Session& s, const EconomyCase& c) {
  if (!BuildBenchmark(s, Design(c)) || !CalibrateModel(s, ElasticityChoice{})) return false;
  s.model.TaxSystemCode = "F 0F 0F 3S 0S 0S 3";
  SetBorderAdjustmentFromCode(s.model);
  return true;
}

/// Household h's value of leisure at its net wage over its disposable income: the slope
/// of its income's feedback on itself through leisure, which a plain alternation needs
/// below one.
double LeisureOverIncome(const ModelStore& m, int h) {
  const double netWage = m.WageRate * (1 - m.MarginalTaxRate(0, h) - m.MarginalTaxRate(1, h));
  return netWage * m.Leisure(h) / m.DisposableIncome(h);
}

struct Shock {
  const char* name;
  std::vector<const char*> controls;  ///< scenario-file lines
};

const std::vector<Shock>& Shocks() {
  static const std::vector<Shock> shocks = {
      {"benchmark", {}},
      {"labor tax +10 %, State/Local income tax balances", {"shock 0:*:1 = X*1.1", "instrument state:16"}},
      {"import duties halved", {"shock 7:*:2 = X/2"}},
      {"Armington elasticities x2", {"shock 29:*:1 = X*2"}},
      {"Armington elasticities x2, fixed exchange rate", {"shock 29:*:1 = X*2", "regime fixed"}},
      {"Federal origin principle", {"border federal:origin"}},
      {"State/Local origin principle", {"border state:origin"}},
      {"both governments at origin", {"border federal:origin", "border state:origin"}},
  };
  return shocks;
}

/// Quantities of the solution that are negative by more than `slack` of their scale.
std::vector<std::string> NegativeQuantities(const ModelStore& m, double slack) {
  std::vector<std::string> found;
  const auto check = [&](double value, double scale, const std::string& what) {
    if (value < -slack * (1 + std::fabs(scale))) found.push_back(what + " = " + std::to_string(value));
  };
  for (int i = 1; i <= m.NumIndustries; ++i) {
    const double output = m.IndustryAccounts(i, account::kGrossOutput);
    for (int col = account::kLabor; col <= account::kOtherStateLocal; ++col) {
      if (col == account::kImports) continue;
      check(m.IndustryAccounts(i, col), output, m.IndustryName(i) + " column " + std::to_string(col));
    }
    check(-m.IndustryAccounts(i, account::kImports), output, m.IndustryName(i) + " imports");
  }
  for (int h = 1; h <= m.NumHouseholds; ++h) {
    check(m.LaborSupply(h), m.LaborEndowment(h), m.AgentName(h) + " labor supply");
    check(m.Leisure(h), m.LaborEndowment(h), m.AgentName(h) + " leisure");
    for (int k = 1; k <= m.NumConsumerGoods + 1; ++k)
      check(m.ConsumerDemand(k, h), m.DisposableIncome(h), m.AgentName(h) + " demand " + std::to_string(k));
  }
  for (int c = m.NumIndustries + 1; c <= m.NumGoodColumns; ++c)
    check(m.GoodCoefficients(m.TotalRow, c), m.BenchmarkGNP, "level of composite " + std::to_string(c));
  return found;
}

struct Solution {
  bool solved = false;
  std::string message;
  ModelStore model;
};

Solution Solve(const ModelStore& calibrated, const Shock& shock, SolveMethod method, double tolerance) {
  testing::FakeUi ui;
  Session s(ui);
  s.model = calibrated;
  s.workspace.MessageTitle = "Simulation Error";
  SimulationControls controls;
  for (const char* line : shock.controls) {
    const std::string text(line);
    const std::size_t blank = text.find(' ');
    std::string error;
    EXPECT_TRUE(AddControl(controls, text.substr(0, blank), text.substr(blank + 1), error)) << error;
  }
  SimulationState state;
  RunSettings settings;
  Solution out;
  if (ApplyControls(s, state, controls, settings)) {
    settings.toleranceText = Str(tolerance);
    settings.method = method;
    SolveStatistics statistics;
    out.solved = ApplyRunSettings(s, settings) && SolveEquilibrium(s, statistics);
  }
  if (!ui.messages.empty()) out.message = ui.messages.back().text;
  out.model = s.model;
  return out;
}

class GeneratedEconomies : public ::testing::TestWithParam<EconomyCase> {};

TEST_P(GeneratedEconomies, EveryCounterfactualSolvesByBothMethodsToOneEquilibrium) {
  testing::FakeUi ui;
  Session s(ui);
  ASSERT_TRUE(Calibrated(s, GetParam())) << ui.OnlyMessage();
  EXPECT_GT(LeisureOverIncome(s.model, 1), 1) << "the poorest class's income feeds back on itself by more than one";

  for (const Shock& shock : Shocks()) {
    for (const double tolerance : {1e-6, 1e-9}) {
      SCOPED_TRACE(std::string(shock.name) + ", tolerance" + Str(tolerance));
      const Solution standard = Solve(s.model, shock, SolveMethod::kStandard, tolerance);
      const Solution newton = Solve(s.model, shock, SolveMethod::kNewton, tolerance);
      EXPECT_TRUE(standard.solved) << "standard: " << standard.message;
      EXPECT_TRUE(newton.solved) << "newton: " << newton.message;
      if (!standard.solved || !newton.solved) continue;
      for (const Solution* solution : {&standard, &newton}) {
        for (const std::string& v : testing::EquilibriumViolations(solution->model, 20 * tolerance)) ADD_FAILURE() << v;
        for (const std::string& v : NegativeQuantities(solution->model, 20 * tolerance)) ADD_FAILURE() << v;
      }
      testing::ExpectSameEquilibrium(standard.model, newton.model, 50 * tolerance);
      if (shock.controls.empty()) testing::ExpectBenchmarkPrices(newton.model, 50 * tolerance);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, GeneratedEconomies,
                         ::testing::Values(EconomyCase{11, false}, EconomyCase{23, false}, EconomyCase{11, true},
                                           EconomyCase{37, true}),
                         [](const ::testing::TestParamInfo<EconomyCase>& info) {
                           return "Seed" + std::to_string(info.param.seed) +
                                  (info.param.restOfWorld ? "WithRestOfWorld" : "");
                         });

}  // namespace
}  // namespace parvane
