/*
 * Checks how CalibrateProduction fits one industry's production function to the labor, capital and
 * gross output written into its accounts for a given elasticity sigma. Each test reads back the
 * stored Delta, Phi, Sigma and NoValueAdded and the fake ui's messages. The fixture helpers
 * rebuild output and the marginal-product ratio from the stored parameters, so a fit is judged by
 * what it produces rather than by a repeated formula. SetUp has to run before SetFactors because
 * Allocate sizes the store.
 */
#include "calibration/production_calibration.h"

#include <gtest/gtest.h>

#include <cmath>

#include "calibration_fixture.h"

namespace parvane::testing {
namespace {

class ProductionTest : public CalibrationTest {
 protected:
  static constexpr int kIndustry = 2;

  void SetUp() override {
    // Sizes the store before any account or price is written; later tests rely on industry
    // kIndustry existing in it.
    Allocate(3, 2, 1);
    Price(store.FixedInvestmentColumn) = 1;
    store.SavingGoodPrice = 1;
  }

  void SetFactors(double labor, double capital, double output) {
    store.IndustryAccounts(kIndustry, account::kLabor) = labor;
    store.IndustryAccounts(kIndustry, account::kCapital) = capital;
    store.IndustryAccounts(kIndustry, account::kGrossOutput) = output;
  }

  /// Output of the calibrated function at the benchmark inputs, written out independently.
  double Output(double labor, double capital) const {
    const double sigma = store.Sigma(kIndustry), delta = store.Delta(kIndustry);
    // The sigma == 1 case takes the Cobb-Douglas form because rho would be 0 there and 1 / rho is
    // undefined.
    if (sigma == 1) return store.Phi(kIndustry) * std::pow(labor, delta) * std::pow(capital, 1 - delta);
    // For sigma 0.5 this gives rho = -1, and for sigma 2 it gives rho = 0.5.
    const double rho = 1 - 1 / sigma;
    return store.Phi(kIndustry) *
           std::pow(delta * std::pow(labor, rho) + (1 - delta) * std::pow(capital, rho), 1 / rho);
  }

  /// Ratio of the marginal products of labor and capital.
  double MarginalProductRatio(double labor, double capital) const {
    const double rho = 1 - 1 / store.Sigma(kIndustry), delta = store.Delta(kIndustry);
    // Phi and the outer power 1 / rho cancel in the ratio, so only delta and the two inputs
    // matter; at a cost minimum it equals the ratio of gross factor prices.
    return delta * std::pow(labor, rho - 1) / ((1 - delta) * std::pow(capital, rho - 1));
  }
};

TEST_F(ProductionTest, CobbDouglasReferenceCase) {
  SetFactors(100, 50, 300);
  const RowOutcome outcome = CalibrateProduction(session, kIndustry, 1);
  EXPECT_TRUE(outcome.Ok());
  // With sigma 1 and unit prices, delta equals labor's share of value added: 100 / (100 + 50).
  EXPECT_NEAR(store.Delta(kIndustry), 2.0 / 3.0, 1e-14);
  // Phi = 300 / (100^(2/3) * 50^(1/3)) = 300 / (50 * 2^(2/3)), which is about 3.78.
  EXPECT_NEAR(store.Phi(kIndustry), 300 / (50 * std::pow(2.0, 2.0 / 3.0)), 1e-12);
  EXPECT_EQ(store.Sigma(kIndustry), 1);
  // Zero means the industry has value added; an industry without value added stores its own index
  // here.
  EXPECT_EQ(store.NoValueAdded(kIndustry), 0);
  EXPECT_TRUE(ui.messages.empty());
}

// With factor taxes, a price of the saving good other than 1 and depreciation, the benchmark
// inputs must be cost-minimising at the gross factor prices and produce the benchmark output.
TEST_F(ProductionTest, BenchmarkInputsAreCostMinimisingAndProduceOutput) {
  const int n = store.NumIndustries;
  Price(store.FixedInvestmentColumn) = 1.2;
  store.SavingGoodPrice = 1.2;
  Price(store.CapitalGoodBase + kIndustry) = 0.9;
  store.IndustryAccounts(kIndustry, account::kReplacementPerCapital) = 0.08 * store.PERatio;
  store.FederalTaxRates(kIndustry, tax_item::kLabor) = 0.07;
  store.StateTaxRates(kIndustry, tax_item::kLabor) = 0.02;
  store.FederalTaxRates(kIndustry, tax_item::kCapital) = 0.3;
  store.StateTaxRates(kIndustry, tax_item::kCapital) = 0.05;
  store.StateTaxRates(kIndustry, tax_item::kProperty) = 0.1;
  // The wage is 1 plus the federal labor rate 0.07 plus the state labor rate 0.02.
  const double wage = 1.09;
  // 1.45 is 1 plus the capital rates 0.3 and 0.05 plus the property rate 0.1, scaled by the saving
  // good price 1.2; replacement adds the capital good price 0.9 times 0.08 * PERatio.
  const double priceOfCapital = 1.2 * 1.45 + 0.9 * 0.08 * store.PERatio;
  ASSERT_GT(n, kIndustry);

  // Labor stored with a sign: only the size counts.
  SetFactors(-120, 45, 400);
  // The sigmas fall on both sides of 1, and 1.0 itself exercises the Cobb-Douglas branch of
  // Output.
  for (double sigma : {0.25, 0.7, 1.0, 1.6, 3.0}) {
    SCOPED_TRACE(sigma);
    ASSERT_TRUE(CalibrateProduction(session, kIndustry, sigma).Ok());
    EXPECT_GT(store.Delta(kIndustry), 0);
    EXPECT_LT(store.Delta(kIndustry), 1);
    // The tolerance is relative to the output of 400.
    EXPECT_NEAR(Output(120, 45), 400, 1e-9 * 400);
    EXPECT_NEAR(MarginalProductRatio(120, 45), wage / priceOfCapital, 1e-12);
  }
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(ProductionTest, SingleFactorIndustries) {
  // Sigma -1.0 is included because an industry using a single factor is still calibrated and keeps
  // the elasticity as given.
  for (double sigma : {0.5, 1.0, 2.0, -1.0}) {
    SetFactors(80, 0, 200);
    ASSERT_TRUE(CalibrateProduction(session, kIndustry, sigma).Ok());
    // With no capital, output is linear in labor: Phi = 200 / 80 = 2.5.
    EXPECT_EQ(store.Delta(kIndustry), 1);
    EXPECT_EQ(store.Phi(kIndustry), 200.0 / 80);

    SetFactors(0, 40, 200);
    ASSERT_TRUE(CalibrateProduction(session, kIndustry, sigma).Ok());
    EXPECT_EQ(store.Delta(kIndustry), 0);
    // With no labor, Phi = 200 / 40.
    EXPECT_EQ(store.Phi(kIndustry), 5);
    EXPECT_EQ(store.Sigma(kIndustry), sigma);
  }
}

TEST_F(ProductionTest, IndustryWithoutValueAddedHasNoFunction) {
  SetFactors(0, 0, 50);
  // Nonzero values are planted so the test can see that calibration resets them.
  store.Delta(kIndustry) = 0.4;
  store.Phi(kIndustry) = 3;
  ASSERT_TRUE(CalibrateProduction(session, kIndustry, 0.8).Ok());
  // The flag holds the industry's index (2), not a boolean.
  EXPECT_EQ(store.NoValueAdded(kIndustry), kIndustry);
  EXPECT_EQ(store.Delta(kIndustry), 0);
  EXPECT_EQ(store.Phi(kIndustry), 0);
  EXPECT_EQ(store.Sigma(kIndustry), 0.8);
}

TEST_F(ProductionTest, ZeroElasticityIsRefusedAndChangesNothing) {
  SetFactors(100, 50, 300);
  // A successful fit first provides values to compare against after the refusal.
  ASSERT_TRUE(CalibrateProduction(session, kIndustry, 1.5).Ok());
  const double delta = store.Delta(kIndustry), phi = store.Phi(kIndustry);
  EXPECT_FALSE(CalibrateProduction(session, kIndustry, 0).Ok());
  // A zero sigma fails silently and leaves Sigma as well as Delta and Phi unchanged.
  EXPECT_EQ(store.Sigma(kIndustry), 1.5);
  EXPECT_EQ(store.Delta(kIndustry), delta);
  EXPECT_EQ(store.Phi(kIndustry), phi);
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(ProductionTest, OverflowingElasticityFailsWithSigmaZero) {
  SetFactors(400, 1, 300);  // (L / K)^(1 / sigma) overflows for a small sigma
  // Sigma is planted as 2 to show that an overflow resets it to 0.
  store.Sigma(kIndustry) = 2;
  EXPECT_FALSE(CalibrateProduction(session, kIndustry, 0.001).Ok());
  EXPECT_EQ(store.Sigma(kIndustry), 0);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "Overflow in exponentiation.");
  EXPECT_EQ(ui.messages[0].title, kTitle);
}

TEST_F(ProductionTest, NonPositiveGrossPriceOfCapitalFailsWithoutStoringNonsense) {
  SetFactors(100, 50, 300);
  // A federal capital rate of -1 brings the gross price of capital down to zero when the other
  // rates are zero.
  store.FederalTaxRates(kIndustry, tax_item::kCapital) = -1;  // a full subsidy
  store.Delta(kIndustry) = 0.4;
  EXPECT_FALSE(CalibrateProduction(session, kIndustry, 1.2).Ok());
  // Delta keeps its planted value while Sigma is reset to 0, and the message is shown as a
  // warning.
  EXPECT_EQ(store.Delta(kIndustry), 0.4);
  EXPECT_EQ(store.Sigma(kIndustry), 0);
  EXPECT_EQ(ui.OnlyMessage(),
            "Can't calibrate the production function of \"Industry 2\": the gross price of labor or "
            "capital is not positive.");
  EXPECT_EQ(ui.messages[0].icon, MessageIcon::Warning);
}

}  // namespace
}  // namespace parvane::testing
