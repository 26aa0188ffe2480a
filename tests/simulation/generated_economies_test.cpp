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
#include "calibration/household_response.h"
#include "common/numbers.h"
#include "engine/accounts.h"
#include "engine/solver.h"
#include "model/model_file.h"
#include "simulation/dynamic_run.h"
#include "simulation/simulation_controls.h"
#include "support/equilibrium_check.h"
#include "support/fake_ui.h"
#include "support/temp_folder.h"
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
  // They spend what they have on goods (and save a little besides, from the Federal
  // transfers), so no budget closes with a lump-sum tax.
  e.households[0].consumptionRate = e.households[1].consumptionRate = 1;
  if (c.restOfWorld) AddRestOfWorld(e);
  return e;
}

/// The calibrated model of an economy, its tax system applying the destination principle.
bool Calibrated(Session& s, const EconomyCase& c) {
  if (!BuildBenchmark(s, "Simulation Error", Design(c)) || !CalibrateModel(s, ElasticityChoice{})) return false;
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
  bool keepsBenchmark = false;        ///< the calibrated benchmark is still the equilibrium
};

const std::vector<Shock>& Shocks() {
  static const std::vector<Shock> shocks = {
      {"benchmark", {}, true},
      {"labor tax +10 %, State/Local income tax balances", {"shock 0:*:1 = X*1.1", "instrument state:16"}},
      {"import duties halved", {"shock 7:*:2 = X/2"}},
      // The share parameters are calibrated again with the new elasticities.
      {"Armington elasticities x2", {"shock 29:*:1 = X*2"}, true},
      {"Armington elasticities x2, fixed exchange rate", {"shock 29:*:1 = X*2", "regime fixed"}, true},
      {"Federal origin principle", {"border federal:origin"}},
      {"State/Local origin principle", {"border state:origin"}},
      {"both governments at origin", {"border federal:origin", "border state:origin"}},
  };
  return shocks;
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
    settings.solver.tolerance = tolerance;
    settings.solver.method = method;
    out.solved = ApplyRunSettings(s, settings) && SolveEquilibrium(s, "Simulation Error", settings.solver);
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
  // Calibration only warns, where the draw leaves the top class a small lump-sum tax.
  for (const auto& shown : ui.messages)
    if (shown.text.find("transfer share =-") == std::string::npos) ADD_FAILURE() << "calibration said: " << shown.text;
  EXPECT_GT(LeisureOverIncome(s.model, 1), 1) << "the poorest class's income feeds back on itself by more than one";
  for (int h = 1; h <= s.model.NumHouseholds; ++h) {
    // The responses behind the implied labor-supply and saving elasticities.
    EXPECT_TRUE(SimulateHouseholdResponse(s, h, 1.01, 1, true).ok) << h;
    EXPECT_TRUE(SimulateHouseholdResponse(s, h, 1, 1.01, true).ok) << h;
  }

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
        for (const std::string& v : testing::NegativeQuantities(solution->model, 20 * tolerance)) ADD_FAILURE() << v;
      }
      testing::ExpectSameEquilibrium(standard.model, newton.model, 50 * tolerance);
      if (shock.keepsBenchmark) testing::ExpectBenchmarkPrices(newton.model, 50 * tolerance);
    }
  }
}

/// The controls of `lines` applied to the session's model (checked) into `settings`.
void Apply(Session& s, SimulationState& state, RunSettings& settings, const std::vector<const char*>& lines) {
  SimulationControls controls;
  for (const std::string line : lines) {
    std::string error;
    ASSERT_TRUE(AddControl(controls, line.substr(0, line.find(' ')), line.substr(line.find(' ') + 1), error)) << error;
  }
  ASSERT_TRUE(ApplyControls(s, state, controls, settings));
  settings.solver.tolerance = 1e-8;
}

/// Every period of a sequence: an equilibrium without a negative quantity, and the capital
/// of the next period this one's plus what its saving and inventories bought.
void ExpectSoundPath(const std::string& folder, const char* prefix, int periods) {
  for (int p = 0; p <= periods; ++p) {
    SCOPED_TRACE(std::string(prefix) + std::to_string(p));
    testing::FakeUi quiet;
    Session period(quiet);
    ASSERT_TRUE(ReadModelFile(period, SequenceFileName(folder, prefix, p)));
    ASSERT_TRUE(RebuildSolutionAccounts(period, "Simulation Error"));
    const ModelStore& m = period.model;
    for (const std::string& v : testing::EquilibriumViolations(m, 1e-6)) ADD_FAILURE() << v;
    for (const std::string& v : testing::NegativeQuantities(m, 1e-6)) ADD_FAILURE() << v;
    if (p == periods) continue;
    Session following(quiet);
    ASSERT_TRUE(ReadModelFile(following, SequenceFileName(folder, prefix, p + 1)));
    double saving = 0, capital = 0, nextCapital = 0;
    for (int h = 1; h <= m.NumHouseholds; ++h) saving += m.ConsumerDemand(m.NumConsumerGoods + 1, h);
    for (int h = 0; h <= m.NumHouseholds; ++h) {
      capital += m.CapitalEndowment(h);
      nextCapital += following.model.CapitalEndowment(h);
    }
    const double inventories = m.GoodCoefficients(m.TotalRow, m.InventoryChangeColumn);
    EXPECT_NEAR(nextCapital - capital, (saving + inventories) / m.PERatio, 1e-9 * capital);
  }
}

TEST_P(GeneratedEconomies, ABaseCaseAndItsScenarioOfTwentyPeriodsStayEconomies) {
  constexpr int kPeriods = 20;
  testing::FakeUi ui;
  Session s(ui);
  ASSERT_TRUE(Calibrated(s, GetParam())) << ui.OnlyMessage();
  testing::TempFolder folder;
  const std::string start = folder / "START.VZM";
  ASSERT_TRUE(SaveModelFile(s, start));
  s.workspace.DynamicFolder = folder.Path();

  SimulationState state;
  state.dynamic.NumPeriods = kPeriods;
  state.dynamic.BiologicalRatio = 0.5;
  RunSettings settings;
  Apply(s, state, settings, {"instrument state:16"});
  if (!RunDynamicBaseCase(s, state, settings)) {
    // Foreign saving buys domestic capital whose return the rest-of-world industry pays
    // abroad; where it outgrows the foreign assets that industry stands for, its output would
    // turn negative. The run stops there, naming the industry and the period.
    ASSERT_GE(ui.messages.size(), 2u);
    const std::string& why = ui.messages[ui.messages.size() - 2].text;
    EXPECT_NE(why.find("gives " + s.model.IndustryName(s.model.RestOfWorldIndustry) + " a negative quantity"),
              std::string::npos)
        << why;
    const std::string& stop = ui.messages.back().text;
    const std::size_t year = stop.find("Could not solve the base case for year ");
    ASSERT_NE(year, std::string::npos) << stop;
    const int failed = std::stoi(stop.substr(year + 39));
    EXPECT_GT(failed, 0);
    ExpectSoundPath(folder.Path(), kBasePrefix, failed - 1);
    return;
  }
  ASSERT_TRUE(ReadModelFile(s, start));
  Apply(s, state, settings, {"shock 0:*:1 = X*1.1", "instrument state:16"});
  ASSERT_TRUE(RunDynamicScenario(s, state, settings)) << ui.messages.back().text;
  ExpectSoundPath(folder.Path(), kBasePrefix, kPeriods);
  ExpectSoundPath(folder.Path(), kScenarioPrefix, kPeriods);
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
