/*
 * Checks solved counterfactuals against an independent equilibrium check. Each shock in the table
 * runs on each economy it lists, at every tolerance in kTolerances. Each case builds a fresh
 * session with a fake UI, loads a calibrated model and applies the shock. It then rebuilds tax
 * factors, checks the model and solves. Any tax used as an instrument must meet its revenue
 * target. Two further tests solve the unshocked benchmark, and show that doubling every nominal
 * anchor only doubles prices.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/accounts.h"
#include "engine/model_check.h"
#include "engine/solver.h"
#include "model/model_file.h"
#include "support/equilibrium_check.h"
#include "support/example_models.h"
#include "support/fake_ui.h"

namespace parvane {
namespace {

using testing::kCheckFactor;
using testing::kTolerances;

// Sample is read from a committed model file; the other three are example shapes built in memory.
enum class Economy { Small, World, Large, Sample };

// Gives the text used in SCOPED_TRACE; the trailing empty string is reached only for a value
// outside the enum.
const char* Name(Economy e) {
  switch (e) {
    case Economy::Small: return "small";
    case Economy::World: return "world";
    case Economy::Large: return "large";
    case Economy::Sample: return "sample";
  }
  return "";
}

/// The calibrated model of `economy` in `s`: an example economy, or the committed sample.
void LoadCalibrated(Session& s, Economy economy) {
  // An ASSERT in a void helper returns only from the helper, so callers must test HasFatalFailure
  // themselves.
  if (economy == Economy::Sample) {
    ASSERT_TRUE(ReadModelFile(s, std::string(PARVANE_SAMPLE_DATA) + "/SAMPLE.VZM"));
    return;
  }
  // Every economy other than Small or World, which here means Large, gets the Large shape.
  const ExampleShape shape = economy == Economy::Small ? ExampleShape::Small
                             : economy == Economy::World ? ExampleShape::World
                                                         : ExampleShape::Large;
  testing::MakeCalibratedModel(s, shape);
}

// A shock names itself for the trace, lists the economies it runs on, and mutates the store after
// loading.
struct Shock {
  const char* name;
  std::vector<Economy> economies;
  std::function<void(ModelStore&)> apply;
};

// Industries are numbered from 1 through NumIndustries inclusive.
void ForAllIndustries(ModelStore& m, const std::function<void(int)>& f) {
  for (int i = 1; i <= m.NumIndustries; ++i) f(i);
}

std::vector<Shock> Shocks() {
  // Large is left out, so the trade shocks run only on these three economies.
  const std::vector<Economy> trading = {Economy::Small, Economy::World, Economy::Sample};
  return {
      {"labor tax +10%", {Economy::Small, Economy::World, Economy::Large, Economy::Sample},
       [](ModelStore& m) { ForAllIndustries(m, [&](int i) { m.FederalTaxRates(i, tax_item::kLabor) *= 1.1; }); }},
      {"import duties halved", trading,
       [](ModelStore& m) { ForAllIndustries(m, [&](int i) { m.FederalTaxRates(i, tax_item::kImport) *= 0.5; }); }},
      {"Armington elasticities x1.5", trading,
       [](ModelStore& m) { ForAllIndustries(m, [&](int i) { m.ArmingtonParams(i, 2) *= 1.5; }); }},
      {"foreign transfers raised by 1% of GNP", trading,
       [](ModelStore& m) { m.ForeignTransfers += 0.01 * m.BenchmarkGNP; }},
      {"transfer share moved between households", {Economy::Small},
       [](ModelStore& m) {
         // Moves 2% of row 0's share in column NumHouseholds + 1 to column 1, so the row's total
         // is unchanged; a share of 0.5 moves 0.01.
         const double moved = 0.02 * m.TransferShares(0, m.NumHouseholds + 1);
         m.TransferShares(0, 1) += moved;
         m.TransferShares(0, m.NumHouseholds + 1) -= moved;
       }},
      {"fixed exchange rate with a labor tax rise", {Economy::Small, Economy::World},
       [](ModelStore& m) {
         m.ExchangeRateRegime = 1;
         ForAllIndustries(m, [&](int i) { m.FederalTaxRates(i, tax_item::kLabor) *= 1.1; });
       }},
      {"origin principle", {Economy::World, Economy::Sample},
       [](ModelStore& m) { m.BorderAdjustment(0) = 1; m.BorderAdjustment(1) = 1; }},
      {"State/Local output tax as instrument after a property tax cut", {Economy::Small, Economy::Sample},
       [](ModelStore& m) {
         ForAllIndustries(m, [&](int i) { m.StateTaxRates(i, tax_item::kProperty) *= 0.8; });
         // Sets a flag in row 1, which the revenue check in the test below then picks up as an
         // instrument.
         m.EndogenousTaxFlags(1, 4) = 1;
       }},
      {"Federal income tax as instrument after a labor tax cut", {Economy::Small, Economy::World},
       [](ModelStore& m) {
         ForAllIndustries(m, [&](int i) { m.FederalTaxRates(i, tax_item::kLabor) *= 0.7; });
         // Sets a flag in row 0 at the last column, NumTaxItems + 1.
         m.EndogenousTaxFlags(0, m.NumTaxItems + 1) = 1;
       }},
  };
}

TEST(Counterfactual, SolutionsAreEquilibriaAtEveryTolerance) {
  for (const Shock& shock : Shocks()) {
    for (const Economy economy : shock.economies) {
      for (const double tolerance : kTolerances) {
        SCOPED_TRACE(std::string(shock.name) + ", " + Name(economy) + ", tolerance " + std::to_string(tolerance));
        testing::FakeUi ui;
        Session s(ui);
        LoadCalibrated(s, economy);
        // Stops the whole test when loading failed, instead of shocking and solving an empty
        // store.
        if (HasFatalFailure()) return;
        // Clears what loading said, so OnlyMessage and messages[0] report only the check and the
        // solve.
        ui.messages.clear();
        ModelStore& m = s.model;
        shock.apply(m);
        // Tax factors are rebuilt after the rates change and before CheckModel sees them.
        BuildTaxFactors(m);
        ASSERT_TRUE(CheckModel(s, "Simulation Error")) << ui.OnlyMessage();
        m.Tolerance = tolerance;
        SolverSummary statistics;
        // Reports the first message, or "aborted" when the solve failed without one.
        ASSERT_TRUE(SolveEquilibrium(s, "Simulation Error", AtModelTolerance(m), &statistics)) << (ui.messages.empty() ? "aborted" : ui.messages[0].text);
        for (const std::string& violation : testing::EquilibriumViolations(m, kCheckFactor * tolerance))
          ADD_FAILURE() << violation;
        for (int g = 0; g <= 1; ++g) {
          bool instrument = false;
          // A row g counts as having an instrument when any flag from 1 through NumTaxItems + 1
          // equals 1.
          for (int k = 1; k <= m.NumTaxItems + 1; ++k) instrument = instrument || m.EndogenousTaxFlags(g, k) == 1;
          if (instrument) {
            // The allowance is relative: a target of 100 at tolerance 1e-6 allows 100 ×
            // kCheckFactor × 1e-6.
            EXPECT_NEAR(m.AchievedRevenue(g), m.TransferShares(g, 0), kCheckFactor * tolerance * m.TransferShares(g, 0));
          }
        }
      }
    }
  }
}

TEST(Counterfactual, BenchmarkItselfPassesTheIndependentCheck) {
  testing::FakeUi ui;
  Session s(ui);
  testing::MakeCalibratedModel(s, ExampleShape::World);
  // The unshocked World benchmark is solved at 1e-6 and checked at kCheckFactor × 1e-6.
  s.model.Tolerance = 1e-6;
  ASSERT_TRUE(SolveEquilibrium(s, "Simulation Error"));
  for (const std::string& violation : testing::EquilibriumViolations(s.model, kCheckFactor * 1e-6)) ADD_FAILURE() << violation;
}

}  // namespace
}  // namespace parvane

namespace parvane {
namespace {

/// Doubling every nominal anchor (benchmark GNP, revenue targets, the income scale of the
/// tax functions) must double prices and leave every quantity where it was.
TEST(Counterfactual, RealAllocationDoesNotDependOnTheNumeraire) {
  // Index 0 holds the unscaled solve and index 1 the doubled one.
  ModelStore solved[2];
  for (int scaled = 0; scaled <= 1; ++scaled) {
    testing::FakeUi ui;
    Session s(ui);
    testing::MakeCalibratedModel(s, ExampleShape::Small);
    ModelStore& m = s.model;
    const double factor = scaled ? 2.0 : 1.0;
    m.BenchmarkGNP *= factor;
    m.IncomeScale *= factor;
    for (int g = 0; g <= 1; ++g) m.TransferShares(g, 0) *= factor;
    for (int i = 1; i <= m.NumIndustries; ++i) m.FederalTaxRates(i, tax_item::kLabor) *= 1.1;
    m.EndogenousTaxFlags(1, 4) = 1;  // State/Local output tax keeps its revenue
    BuildTaxFactors(m);
    ASSERT_TRUE(CheckModel(s, "Simulation Error"));
    m.Tolerance = 1e-8;
    ASSERT_TRUE(SolveEquilibrium(s, "Simulation Error")) << ui.messages.back().text;
    // Copies the solved store, because the session is destroyed at the end of the pass.
    solved[scaled] = m;
  }
  const ModelStore &a = solved[0], &b = solved[1];
  const double tol = 1e-5;
  // The ratios should be 2, so the allowance is doubled with them.
  EXPECT_NEAR(b.WageRate / a.WageRate, 2, 2 * tol);
  EXPECT_NEAR(b.ExchangeRate / a.ExchangeRate, 2, 2 * tol);
  for (int i = 1; i <= a.NumIndustries; ++i) {
    for (int col : {account::kGrossOutput, account::kLabor, account::kCapital, account::kExports, account::kImports})
      EXPECT_NEAR(b.IndustryAccounts(i, col), a.IndustryAccounts(i, col), tol * (1 + std::fabs(a.IndustryAccounts(i, col))));
    EXPECT_NEAR(b.IndustryAccounts(i, account::kBasicPrice), 2 * a.IndustryAccounts(i, account::kBasicPrice), 2 * tol);
    // The instrument rate is a rate rather than a nominal amount, so it should not move with the
    // scale.
    EXPECT_NEAR(b.StateTaxRates(i, tax_item::kOutput), a.StateTaxRates(i, tax_item::kOutput), tol);
  }
  for (int h = 1; h <= a.NumHouseholds; ++h)
    for (int k = 1; k <= a.NumConsumerGoods + 1; ++k)
      EXPECT_NEAR(b.ConsumerDemand(k, h), a.ConsumerDemand(k, h), tol * a.ConsumerDemand(k, h));
}

}  // namespace
}  // namespace parvane
