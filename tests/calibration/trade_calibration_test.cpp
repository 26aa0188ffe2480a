/*
 * Checks the calibration of foreign export demand and Armington import demand for one industry.
 * SetTrade writes gross output, exports and imports, with imports stored as a negative number. The
 * tests then read back the export elasticity, world price, export price factor and export scale,
 * and the two ArmingtonParams columns. Column 1 holds the share parameter, or the import level for
 * the rest-of-world industry, and column 2 holds the elasticity. The RowOutcome's status, its
 * shown elasticity and its clearTypedCell flag are checked too.
 */
#include "calibration/trade_calibration.h"

#include <gtest/gtest.h>

#include <cmath>

#include "calibration_fixture.h"

namespace parvane::testing {
namespace {

class TradeTest : public CalibrationTest {
 protected:
  static constexpr int kIndustry = 1;
  // This sentinel is placed in both Armington columns so a refused row can be seen to have written
  // neither.
  static constexpr double kUntouched = -77;

  void SetUp() override {
    Allocate(3, 2, 1);
    store.ArmingtonParams(kIndustry, 1) = kUntouched;
    store.ArmingtonParams(kIndustry, 2) = kUntouched;
  }

  void SetTrade(double output, double exports, double imports) {
    store.IndustryAccounts(kIndustry, account::kGrossOutput) = output;
    store.IndustryAccounts(kIndustry, account::kExports) = exports;
    store.IndustryAccounts(kIndustry, account::kImports) = imports;
  }
};

TEST_F(TradeTest, ExportDemandReproducesBenchmarkExportsWhateverTheTypedSign) {
  store.FederalTaxRates(kIndustry, tax_item::kExport) = 0.03;
  store.FederalTaxRates(kIndustry, tax_item::kImport) = 0.1;
  // These origin rates add 0.02 federally and 0.01 at state level to the export price factor,
  // depending on the border adjustment.
  store.FederalTaxRates(kIndustry, store.ExportTaxColumn) = 0.02;
  store.StateTaxRates(kIndustry, store.ExportTaxColumn) = 0.01;
  SetTrade(500, 120, -30);
  // An export-origin rate enters the export price only where its government applies the
  // origin principle, as in the solver's tax factors.
  struct Case {
    int federalBorder, stateBorder;
    double priceFactor;
  };
  // Each factor is 1 plus the export rate 0.03 plus the origin rate of each government whose flag
  // is 1; for example, Case{1, 0} gives 1 + 0.03 + 0.02 = 1.05.
  for (const Case c : {Case{0, 0, 1.03}, Case{1, 0, 1.05}, Case{0, 1, 1.04}, Case{1, 1, 1.06}}) {
    store.BorderAdjustment(0) = c.federalBorder;
    store.BorderAdjustment(1) = c.stateBorder;
    // Both signs of the typed elasticity must end up stored as -2.
    for (double typed : {2.0, -2.0}) {
      SCOPED_TRACE(std::to_string(c.federalBorder) + std::to_string(c.stateBorder) + " " + std::to_string(typed));
      ASSERT_TRUE(CalibrateExportDemand(session, kIndustry, typed).Ok());
      EXPECT_EQ(store.ExportElasticity(kIndustry), -2);
      EXPECT_DOUBLE_EQ(store.WorldPrice(kIndustry), 0.9);
      EXPECT_DOUBLE_EQ(store.ExportPriceFactor(kIndustry), c.priceFactor);
      // Foreign demand at the benchmark export price gives the benchmark exports.
      EXPECT_NEAR(store.ExportScale(kIndustry) * std::pow(c.priceFactor / 0.9, -2), 120, 1e-12);
    }
  }
}

TEST_F(TradeTest, ArmingtonElasticityWithTheWrongSignComputesNothing) {
  struct Case {
    double output, elasticity;
  };
  // The refused cases are: zero output with a positive elasticity, a zero or negative elasticity
  // with positive output, and negative output.
  for (const Case c : {Case{0, 2}, Case{100, 0}, Case{100, -1}, Case{-5, 1}}) {
    SetTrade(c.output, 0, -20);
    const RowOutcome outcome = CalibrateImportDemand(session, kIndustry, c.elasticity);
    EXPECT_EQ(outcome.status, RowStatus::NotComputed) << c.output << " " << c.elasticity;
    EXPECT_FALSE(outcome.elasticity);
    EXPECT_EQ(store.ArmingtonParams(kIndustry, 1), kUntouched);
    EXPECT_EQ(store.ArmingtonParams(kIndustry, 2), kUntouched);
  }
}

TEST_F(TradeTest, ZeroElasticityOfAnIndustryWithoutOutputTakesTheImportShare) {
  // Unlike Case{0, 2} above, zero output with elasticity 0 is accepted.
  SetTrade(0, 0, -20);
  const RowOutcome outcome = CalibrateImportDemand(session, kIndustry, 0);
  EXPECT_TRUE(outcome.Ok());
  EXPECT_EQ(store.ArmingtonParams(kIndustry, 1), 1);  // its use is all imports
  EXPECT_EQ(store.ArmingtonParams(kIndustry, 2), 0);
  EXPECT_EQ(outcome.elasticity, 0.0);
}

// At equal prices the Armington split gives imports / domestic = (a / (1 - a))^sigma; the
// demand elasticity of imports with fixed total use is close to -sigma (1 - import share).
TEST_F(TradeTest, ShareParameterReproducesBenchmarkImportShare) {
  const double output = 400, exports = 100, imports = -75;
  // Absorption = 400 - 100 - (-75) = 375, so the import share is 75 / 375 = 0.2.
  const double absorption = output - exports - imports;
  const double share = 75 / absorption;
  SetTrade(output, exports, imports);
  for (double sigma : {0.5, 1.0, 2.5}) {
    SCOPED_TRACE(sigma);
    const RowOutcome outcome = CalibrateImportDemand(session, kIndustry, sigma);
    ASSERT_TRUE(outcome.Ok());
    const double a = store.ArmingtonParams(kIndustry, 1);
    // The target is imports over domestic use, 75 / 300 = 0.25; at sigma 1 this gives a = 0.2.
    EXPECT_NEAR(std::pow(a / (1 - a), sigma), 75 / (absorption - 75), 1e-12);
    EXPECT_EQ(store.ArmingtonParams(kIndustry, 2), sigma);
    ASSERT_TRUE(outcome.elasticity);
    // The tolerance scales with sigma because the formula is only approximate.
    EXPECT_NEAR(*outcome.elasticity, -sigma * (1 - share), 1e-3 * sigma);
    EXPECT_FALSE(outcome.clearTypedCell);
  }
}

TEST_F(TradeTest, WithoutImportsTheShareIsZeroAndNoElasticityIsShown) {
  // With zero imports the share is 0 and no elasticity is reported.
  SetTrade(400, 100, 0);
  const RowOutcome outcome = CalibrateImportDemand(session, kIndustry, 2);
  EXPECT_TRUE(outcome.Ok());
  EXPECT_EQ(store.ArmingtonParams(kIndustry, 1), 0);
  EXPECT_FALSE(outcome.elasticity);
}

TEST_F(TradeTest, IndustrySuppliedWhollyByImports) {
  // Home supply is 30 - 30 = 0, so the whole absorption of 50 is imported; the typed elasticity
  // stays in column 2 while its cell is marked for clearing.
  SetTrade(30, 30, -50);  // all output exported: home use is all imports
  const RowOutcome outcome = CalibrateImportDemand(session, kIndustry, 2);
  EXPECT_TRUE(outcome.Ok());
  EXPECT_EQ(store.ArmingtonParams(kIndustry, 1), 1);
  EXPECT_EQ(store.ArmingtonParams(kIndustry, 2), 2);
  EXPECT_TRUE(outcome.clearTypedCell);
  EXPECT_EQ(outcome.elasticity, 0.0);
}

TEST_F(TradeTest, RestOfWorldIndustryKeepsItsImportLevel) {
  // For the rest-of-world industry, column 1 stores the positive import level, 50 or 10, and the
  // elasticity is reported as -1.5 even when the industry is wholly imported.
  store.RestOfWorldIndustry = kIndustry;
  struct Case {
    double output, exports, imports;
  };
  for (const Case c : {Case{30, 30, -50}, Case{100, 20, -10}}) {  // wholly imported, and partly
    const double imports = c.imports;
    SetTrade(c.output, c.exports, imports);
    const RowOutcome outcome = CalibrateImportDemand(session, kIndustry, 1.5);
    EXPECT_TRUE(outcome.Ok());
    EXPECT_EQ(store.ArmingtonParams(kIndustry, 1), -imports);
    EXPECT_EQ(store.ArmingtonParams(kIndustry, 2), 1.5);
    EXPECT_EQ(outcome.elasticity, -1.5);
    EXPECT_FALSE(outcome.clearTypedCell);
  }
}

TEST_F(TradeTest, OverflowingArmingtonElasticityFails) {
  // A tiny import level combined with sigma 0.001 drives the exponentiation past the double range;
  // column 2 is then reset to 0 and one message is shown.
  SetTrade(400, 0, -1e-10);
  const RowOutcome outcome = CalibrateImportDemand(session, kIndustry, 0.001);
  EXPECT_EQ(outcome.status, RowStatus::Failed);
  EXPECT_EQ(store.ArmingtonParams(kIndustry, 2), 0);
  EXPECT_EQ(ui.OnlyMessage(), "Overflow in exponentiation.");
}

}  // namespace
}  // namespace parvane::testing
