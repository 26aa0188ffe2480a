#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/accounts.h"
#include "engine/model_check.h"
#include "engine/solver.h"
#include "support/equilibrium_check.h"
#include "support/example_models.h"
#include "support/fake_ui.h"

namespace parvane {
namespace {

/// Equilibrium conditions hold to a few times the solver tolerance.
constexpr double kTolerance = 1e-6;
constexpr double kCheck = 2e-5;

struct Shock {
  const char* name;
  ExampleShape shape;
  std::function<void(ModelStore&)> apply;
};

void ForAllIndustries(ModelStore& m, const std::function<void(int)>& f) {
  for (int i = 1; i <= m.NumIndustries; ++i) f(i);
}

std::vector<Shock> Shocks() {
  return {
      {"labor tax +10%", ExampleShape::Small,
       [](ModelStore& m) { ForAllIndustries(m, [&](int i) { m.FederalTaxRates(i, 1) *= 1.1; }); }},
      {"labor tax +10% in the large economy", ExampleShape::Large,
       [](ModelStore& m) { ForAllIndustries(m, [&](int i) { m.FederalTaxRates(i, 1) *= 1.1; }); }},
      {"import duties halved", ExampleShape::World,
       [](ModelStore& m) { ForAllIndustries(m, [&](int i) { m.FederalTaxRates(i, 6) *= 0.5; }); }},
      {"transfer share moved between households", ExampleShape::Small,
       [](ModelStore& m) {
         const double moved = 0.02 * m.TransferShares(0, m.NumHouseholds + 1);
         m.TransferShares(0, 1) += moved;
         m.TransferShares(0, m.NumHouseholds + 1) -= moved;
       }},
      {"fixed exchange rate with a labor tax rise", ExampleShape::Small,
       [](ModelStore& m) {
         m.ExchangeRateRegime = 1;
         ForAllIndustries(m, [&](int i) { m.FederalTaxRates(i, 1) *= 1.1; });
       }},
      {"origin principle", ExampleShape::World,
       [](ModelStore& m) { m.BorderAdjustment(0) = 1; m.BorderAdjustment(1) = 1; }},
      {"State/Local output tax as instrument after a property tax cut", ExampleShape::Small,
       [](ModelStore& m) {
         ForAllIndustries(m, [&](int i) { m.StateTaxRates(i, 3) *= 0.8; });
         m.EndogenousTaxFlags(1, 4) = 1;
       }},
      {"Federal income tax as instrument after a labor tax cut", ExampleShape::Small,
       [](ModelStore& m) {
         ForAllIndustries(m, [&](int i) { m.FederalTaxRates(i, 1) *= 0.7; });
         m.EndogenousTaxFlags(0, m.NumTaxItems + 1) = 1;
       }},
  };
}

TEST(Counterfactual, SolutionsAreEquilibria) {
  for (const Shock& shock : Shocks()) {
    SCOPED_TRACE(shock.name);
    testing::FakeUi ui;
    Session s(ui);
    testing::MakeCalibratedModel(s, shock.shape);
    ui.messages.clear();
    ModelStore& m = s.model;
    shock.apply(m);
    BuildTaxFactors(m);
    ASSERT_TRUE(CheckModel(s)) << ui.OnlyMessage();
    m.Tolerance = kTolerance;
    ASSERT_TRUE(SolveEquilibrium(s)) << (ui.messages.empty() ? "aborted" : ui.messages[0].text);
    for (const std::string& violation : testing::EquilibriumViolations(m, kCheck)) ADD_FAILURE() << violation;
    for (int g = 0; g <= 1; ++g) {
      bool instrument = false;
      for (int k = 1; k <= m.NumTaxItems + 1; ++k) instrument = instrument || m.EndogenousTaxFlags(g, k) == 1;
      if (instrument) {
        EXPECT_NEAR(m.AchievedRevenue(g), m.TransferShares(g, 0), kCheck * m.TransferShares(g, 0));
      }
    }
  }
}

TEST(Counterfactual, BenchmarkItselfPassesTheIndependentCheck) {
  testing::FakeUi ui;
  Session s(ui);
  testing::MakeCalibratedModel(s, ExampleShape::World);
  s.model.Tolerance = kTolerance;
  ASSERT_TRUE(SolveEquilibrium(s));
  for (const std::string& violation : testing::EquilibriumViolations(s.model, kCheck)) ADD_FAILURE() << violation;
}

}  // namespace
}  // namespace parvane

namespace parvane {
namespace {

/// Doubling every nominal anchor (benchmark GNP, revenue targets, the income scale of the
/// tax functions) must double prices and leave every quantity where it was.
TEST(Counterfactual, RealAllocationDoesNotDependOnTheNumeraire) {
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
    for (int i = 1; i <= m.NumIndustries; ++i) m.FederalTaxRates(i, 1) *= 1.1;
    m.EndogenousTaxFlags(1, 4) = 1;  // State/Local output tax keeps its revenue
    BuildTaxFactors(m);
    ASSERT_TRUE(CheckModel(s));
    m.Tolerance = 1e-8;
    ASSERT_TRUE(SolveEquilibrium(s)) << ui.messages.back().text;
    solved[scaled] = m;
  }
  const ModelStore &a = solved[0], &b = solved[1];
  const double tol = 1e-5;
  EXPECT_NEAR(b.WageRate / a.WageRate, 2, 2 * tol);
  EXPECT_NEAR(b.ExchangeRate / a.ExchangeRate, 2, 2 * tol);
  for (int i = 1; i <= a.NumIndustries; ++i) {
    for (int col : {account::kGrossOutput, account::kLabor, account::kCapital, account::kExports, account::kImports})
      EXPECT_NEAR(b.IndustryAccounts(i, col), a.IndustryAccounts(i, col), tol * (1 + std::fabs(a.IndustryAccounts(i, col))));
    EXPECT_NEAR(b.IndustryAccounts(i, account::kBasicPrice), 2 * a.IndustryAccounts(i, account::kBasicPrice), 2 * tol);
    EXPECT_NEAR(b.StateTaxRates(i, 4), a.StateTaxRates(i, 4), tol);
  }
  for (int h = 1; h <= a.NumHouseholds; ++h)
    for (int k = 1; k <= a.NumConsumerGoods + 1; ++k)
      EXPECT_NEAR(b.ConsumerDemand(k, h), a.ConsumerDemand(k, h), tol * a.ConsumerDemand(k, h));
}

}  // namespace
}  // namespace parvane
