/*
 * Tests the calibration of three utility nests: goods (CalibrateGoodsDemand), goods-leisure
 * (CalibrateLeisureDemand) and saving (CalibrateSavingDemand). The outer nests run after
 * CalibrateIncomeTax has set marginal tax rates. Each test fills a benchmark through the fixture,
 * calibrates, and checks that the calibrated CES nests demand the benchmark quantities at
 * benchmark prices, using price indexes written out here. Nests go inner to outer: leisure needs
 * the goods utility and saving needs the leisure nest. SimulateHouseholdResponse re-solves a
 * household, and at benchmark prices it must reproduce the benchmark. Failures are read from
 * RowOutcome fields and ui.messages.
 */
#include "calibration/household_calibration.h"

#include <gtest/gtest.h>

#include <cmath>

#include "calibration/goods_calibration.h"
#include "calibration/household_response.h"
#include "calibration/income_tax_calibration.h"
#include "calibration_fixture.h"

namespace parvane::testing {
namespace {

// Elasticities of substitution for the goods, leisure and saving nests, passed as one set to
// CalibrateEverything.
struct Elasticities {
  double goods, leisure, saving;
};

class HouseholdTest : public CalibrationTest {
 protected:
  // Share columns past the goods belong to the outer nests: K()+1 holds the saving share and K()+2
  // the leisure share.
  int K() const { return store.NumAgentGoods; }
  int H() const { return store.NumHouseholds; }
  // Benchmark saving in value: the saving good price times the quantity in the column after the
  // consumer goods.
  double SavingValue(int h) const {
    return store.SavingGoodPrice * store.ConsumerDemand(store.NumConsumerGoods + 1, h);
  }
  // Net wage per unit of labor is one less the Federal (row 0) and State/Local (row 1) marginal
  // rates.
  double NetWage(int h) const { return 1 - store.MarginalTaxRate(0, h) - store.MarginalTaxRate(1, h); }
  // Each marginal rate applies only to the non-excluded part of capital income. For example, an
  // exclusion of 0.2 and a rate of 0.25 take 0.8 * 0.25 = 0.2 off the return.
  double NetReturn(int h) const {
    return 1 - (1 - store.IncomeTaxFunction(0, income_tax::kCapitalExclusion)) * store.MarginalTaxRate(0, h) -
           (1 - store.IncomeTaxFunction(1, income_tax::kCapitalExclusion)) * store.MarginalTaxRate(1, h);
  }

  /// CES price index of two inputs with weight `share` on the second.
  static double PriceIndex(double share, double elasticity, double p1, double p2) {
    return std::pow((1 - share) * std::pow(p1, 1 - elasticity) + share * std::pow(p2, 1 - elasticity),
                    1 / (1 - elasticity));
  }

  /// Income-tax page, then every agent's goods nest and every household's two outer nests,
  /// the leisure nest twice so that it sees the saving share.
  void CalibrateEverything(const Elasticities& e) {
    int degree = 0;
    ASSERT_EQ(CalibrateIncomeTax(session, std::nullopt, degree), IncomeTaxOutcome::Calibrated);
    // Every agent's goods nest, governments included, runs first because the leisure nest reads
    // GoodsUtility.
    for (int a = 1; a <= store.NumAgents; ++a) ASSERT_TRUE(CalibrateGoodsDemand(session, a, e.goods).Ok()) << a;
    for (int pass = 0; pass < 2; ++pass) {
      for (int h = 1; h <= H(); ++h) {
        ASSERT_TRUE(CalibrateLeisureDemand(session, h, e.leisure, true).Ok()) << h;
        ASSERT_TRUE(CalibrateSavingDemand(session, h, e.saving, true).Ok()) << h;
      }
    }
  }
};

TEST_F(HouseholdTest, BenchmarkIncomesAtBenchmarkPrices) {
  FillHouseholdBenchmark(1);
  // The fixture's benchmark sets both the saving good price and the capital cost to 1.1.
  EXPECT_EQ(store.SavingGoodPrice, 1.1);
  EXPECT_EQ(store.CapitalCost, 1.1);
  // 90 + 35 * 1.1 = 128.5.
  EXPECT_DOUBLE_EQ(store.GrossIncome(1), 90 + 35 * 1.1);
  // 12.1 + 45 + 39.2 = 96.3.
  EXPECT_DOUBLE_EQ(store.DisposableIncome(1), 11 * 1.1 + 36 * 1.25 + 49 * 0.8);
  // 40 + 26.25 = 66.25 for the first government, 28.5 + 18 = 46.5 for the second.
  EXPECT_DOUBLE_EQ(store.DisposableIncome(2), 40 * 1.0 + 25 * 1.05);  // Defense, Non-Defense
  EXPECT_DOUBLE_EQ(store.DisposableIncome(3), 30 * 0.95 + 18 * 1.0);  // Education, Other
}

TEST_F(HouseholdTest, GoodsSharesEqualBudgetSharesAtUnitPrices) {
  FillHouseholdBenchmark(2);
  // At unit prices, value shares equal quantity shares. The calibrated share must therefore be
  // each demand over the total, for any elasticity.
  Price(store.ConsumerGoodBase + 1) = Price(store.ConsumerGoodBase + 2) = 1;
  ComputeBenchmarkIncomes(store);
  for (double elasticity : {0.4, 1.7}) {
    for (int h = 1; h <= H(); ++h) {
      ASSERT_TRUE(CalibrateGoodsDemand(session, h, elasticity).Ok());
      const double total = store.ConsumerDemand(1, h) + store.ConsumerDemand(2, h);
      EXPECT_DOUBLE_EQ(store.AgentUtilityShares(1, h), store.ConsumerDemand(1, h) / total);
      EXPECT_DOUBLE_EQ(store.AgentUtilityShares(2, h), store.ConsumerDemand(2, h) / total);
      // SubBeta keeps the goods elasticity exactly as given.
      EXPECT_EQ(store.SubBeta(h), elasticity);
    }
  }
}

// At benchmark prices the calibrated sub-utility demands the benchmark goods: spending is the
// price index times utility, and each good's demand follows from its share.
TEST_F(HouseholdTest, GoodsNestDemandsTheBenchmarkGoodsOfEveryAgent) {
  FillHouseholdBenchmark(2);
  // A government's four goods are the last four price columns. firstPublic is the column just
  // before the first of them.
  const int firstPublic = store.NumGoodColumns - 4;
  // 0.999 sits just below the refused unit elasticity, where 1/(1-s) = 1000 makes the index
  // sensitive.
  for (double elasticity : {0.3, 0.999, 2.5}) {
    SCOPED_TRACE(elasticity);
    for (int a = 1; a <= store.NumAgents; ++a) {
      ASSERT_TRUE(CalibrateGoodsDemand(session, a, elasticity).Ok());
      const bool household = a <= H();
      const int count = household ? store.NumConsumerGoods : 4;
      double indexSum = 0, spending = 0, shareSum = 0;
      for (int k = 1; k <= count; ++k) {
        const double p = Price(household ? store.ConsumerGoodBase + k : firstPublic + k);
        // Government a reads column a - H() of GovernmentDemand.
        const double q = household ? store.ConsumerDemand(k, a) : store.GovernmentDemand(k, a - H());
        indexSum += store.AgentUtilityShares(k, a) * std::pow(p, 1 - elasticity);
        spending += p * q;
        shareSum += store.AgentUtilityShares(k, a);
      }
      const double index = std::pow(indexSum, 1 / (1 - elasticity));
      const double utility = store.GoodsUtility(a);
      EXPECT_NEAR(shareSum, 1, 1e-14);
      // For CES demands, spending equals the price index times utility.
      EXPECT_NEAR(index * utility, spending, 1e-9 * spending) << a;
      for (int k = 1; k <= count; ++k) {
        const double p = Price(household ? store.ConsumerGoodBase + k : firstPublic + k);
        const double q = household ? store.ConsumerDemand(k, a) : store.GovernmentDemand(k, a - H());
        // Each demand must equal share * (p/P)^-s * U, within a tolerance relative to total
        // spending.
        EXPECT_NEAR(store.AgentUtilityShares(k, a) * std::pow(p / index, -elasticity) * utility, q, 1e-9 * spending)
            << a << " " << k;
      }
      // A government has no leisure or saving nest, so its goods utility is its whole utility, and
      // all its base incomes equal disposable income.
      if (!household) {
        EXPECT_EQ(store.BaseFullIncome(a), store.DisposableIncome(a));
        EXPECT_EQ(store.BaseGoodsLeisureIncome(a), store.DisposableIncome(a));
        EXPECT_EQ(store.BaseUtility(a), utility);
        EXPECT_EQ(store.GoodsLeisureUtility(a), utility);
      }
    }
  }
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(HouseholdTest, UnitAndZeroElasticitiesAreRefusedInEveryNest) {
  FillHouseholdBenchmark(1);
  int degree = 0;
  ASSERT_EQ(CalibrateIncomeTax(session, std::nullopt, degree), IncomeTaxOutcome::Calibrated);
  ASSERT_TRUE(CalibrateGoodsDemand(session, 1, 0.5).Ok());
  ASSERT_TRUE(CalibrateLeisureDemand(session, 1, 0.5, true).Ok());
  ASSERT_TRUE(CalibrateSavingDemand(session, 1, 0.5, true).Ok());

  // ok means the row calibrates. clears means a refusal also zeroes the row's result cells.
  struct Case {
    double elasticity;
    bool ok;
    bool clears;
  };
  // Elasticity 0 is refused without clearing, 1 is refused and clears, and 0.999 is accepted.
  for (const Case c : {Case{0, false, false}, Case{1, false, true}, Case{0.999, true, false}}) {
    SCOPED_TRACE(c.elasticity);
    // Outer nests first, while the inner ones are still calibrated.
    RowOutcome saving = CalibrateSavingDemand(session, 1, c.elasticity, true);
    EXPECT_EQ(saving.Ok(), c.ok);
    EXPECT_EQ(saving.clearResultCells, c.clears);
    if (c.clears) {
      EXPECT_EQ(store.AgentUtilityShares(K() + 1, 1), 0);
      EXPECT_EQ(store.BaseUtility(1), 0);
    }
    RowOutcome leisure = CalibrateLeisureDemand(session, 1, c.elasticity, true);
    EXPECT_EQ(leisure.Ok(), c.ok);
    EXPECT_EQ(leisure.clearResultCells, c.clears);
    if (c.clears) {
      EXPECT_EQ(store.AgentUtilityShares(K() + 2, 1), 0);
      EXPECT_EQ(store.GoodsLeisureUtility(1), 0);
      EXPECT_EQ(store.BaseGoodsLeisureUtility(1), 0);
    }
    // Omega takes the elasticity on success and becomes 0 after either refusal.
    EXPECT_EQ(store.Omega(1), c.ok ? c.elasticity : 0);
    RowOutcome goods = CalibrateGoodsDemand(session, 1, c.elasticity);
    EXPECT_EQ(goods.Ok(), c.ok);
    EXPECT_EQ(goods.clearResultCells, c.clears);
    if (c.clears) {
      EXPECT_EQ(store.GoodsUtility(1), 0);
    }
    // A refused goods nest keeps the previous SubBeta of 0.5, unlike Omega.
    EXPECT_EQ(store.SubBeta(1), c.ok ? c.elasticity : 0.5);
    // Refusing an elasticity fails only the row, never the whole page.
    EXPECT_FALSE(saving.stopPage || leisure.stopPage || goods.stopPage);
    // Restore the nests for the next case.
    ASSERT_TRUE(CalibrateGoodsDemand(session, 1, 0.5).Ok());
    ASSERT_TRUE(CalibrateLeisureDemand(session, 1, 0.5, true).Ok());
    ASSERT_TRUE(CalibrateSavingDemand(session, 1, 0.5, true).Ok());
  }
  // Only the negative-transfer warnings that the fixture's taxes raise may appear.
  EXPECT_TRUE(MessagesBesideNegativeTransfers().empty());
}

TEST_F(HouseholdTest, ZeroReferenceGoodFailsTheRowCleanly) {
  FillHouseholdBenchmark(2);
  // Household 2 buys none of good 1 and the Federal government none of Defense. Incomes are
  // recomputed afterwards.
  store.ConsumerDemand(1, 2) = 0;
  store.GovernmentDemand(1, 1) = 0;
  ComputeBenchmarkIncomes(store);
  // A stale share that a failed row must leave untouched.
  store.AgentUtilityShares(2, 2) = 0.25;

  EXPECT_FALSE(CalibrateGoodsDemand(session, 2, 0.7).Ok());
  EXPECT_FALSE(CalibrateGoodsDemand(session, H() + 1, 0.7).Ok());
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[0].text, "Can't calibrate the sub-utility of \"Household 2\": it spends nothing on \"Good 1\".");
  EXPECT_EQ(ui.messages[0].icon, MessageIcon::Warning);
  EXPECT_EQ(ui.messages[0].title, kTitle);
  EXPECT_EQ(ui.messages[1].text,
            "Can't calibrate the sub-utility of \"Federal Govt.\": it spends nothing on \"Defense\".");
  EXPECT_EQ(store.AgentUtilityShares(2, 2), 0.25);
  // SubBeta is zeroed on failure while the shares stay as they were.
  EXPECT_EQ(store.SubBeta(2), 0);
}

TEST_F(HouseholdTest, OuterNestsNeedTheirInnerNests) {
  FillHouseholdBenchmark(1);
  // A preset Omega that the failed leisure row must keep.
  store.Omega(1) = 0.7;
  RowOutcome leisure = CalibrateLeisureDemand(session, 1, 0.5, true);
  EXPECT_FALSE(leisure.Ok());
  // A missing goods nest stops the whole page, not just the row.
  EXPECT_TRUE(leisure.stopPage);
  EXPECT_EQ(store.Omega(1), 0.7);
  RowOutcome saving = CalibrateSavingDemand(session, 1, 0.5, true);
  EXPECT_TRUE(saving.stopPage);

  ASSERT_TRUE(CalibrateGoodsDemand(session, 1, 0.5).Ok());
  // With goods calibrated, saving still stops the page, because its leisure nest is missing.
  saving = CalibrateSavingDemand(session, 1, 0.5, true);
  EXPECT_FALSE(saving.Ok());
  EXPECT_TRUE(saving.stopPage);

  // The two messages about the missing goods nest cite Table 5, and the one about the missing
  // leisure nest cites Table 6.
  ASSERT_EQ(ui.messages.size(), 3u);
  EXPECT_EQ(ui.messages[0].text, "Table 5 is incomplete");
  EXPECT_EQ(ui.messages[1].text, "Table 5 is incomplete");
  EXPECT_EQ(ui.messages[2].text, "Table 6 is incomplete");
  for (const auto& message : ui.messages) {
    EXPECT_EQ(message.icon, MessageIcon::Warning);
    EXPECT_EQ(message.title, kTitle);
  }
}

// Leisure at the net wage and goods at their price index E0 / GoodsUtility are the demands of
// the calibrated nest: its price index times its utility is the nest's benchmark spending.
TEST_F(HouseholdTest, LeisureNestDemandsBenchmarkLeisureAndGoods) {
  FillHouseholdBenchmark(3);
  int degree = 0;
  ASSERT_EQ(CalibrateIncomeTax(session, std::nullopt, degree), IncomeTaxOutcome::Calibrated);
  for (double omega : {0.2, 0.9, 1.6, 4.0}) {
    SCOPED_TRACE(omega);
    for (int h = 1; h <= H(); ++h) {
      ASSERT_TRUE(CalibrateGoodsDemand(session, h, 0.8).Ok());
      ASSERT_TRUE(CalibrateLeisureDemand(session, h, omega, true).Ok());
      const double goods = store.GoodsUtility(h), leisure = store.Leisure(h), wage = NetWage(h);
      // Goods spending is disposable income less the value of saving.
      const double goodsSpending = store.DisposableIncome(h) - SavingValue(h);
      const double share = store.AgentUtilityShares(K() + 2, h);
      // In this nest goods cost goods spending over GoodsUtility and leisure costs the net wage.
      const double index = PriceIndex(share, omega, goodsSpending / goods, wage);
      const double utility = store.GoodsLeisureUtility(h);
      EXPECT_NEAR(index * utility, goodsSpending + wage * leisure, 1e-9 * goodsSpending);
      EXPECT_NEAR(share * std::pow(wage / index, -omega) * utility, leisure, 1e-9 * leisure);
      // Base goods-leisure income values leisure at the net wage.
      EXPECT_DOUBLE_EQ(store.BaseGoodsLeisureIncome(h), goodsSpending + wage * leisure);
      EXPECT_EQ(store.BaseGoodsLeisureUtility(h), utility);
      EXPECT_EQ(store.Omega(h), omega);
    }
  }
}

// Saving buys future consumption at PERatio / r0 units of the goods-leisure composite each.
TEST_F(HouseholdTest, SavingNestDemandsBenchmarkSaving) {
  FillHouseholdBenchmark(3);
  for (double beta : {0.3, 1.4, 3.0}) {
    SCOPED_TRACE(beta);
    CalibrateEverything({0.8, 0.7, beta});
    for (int h = 1; h <= H(); ++h) {
      const double composite = store.GoodsLeisureUtility(h);
      const double current = store.BaseFullIncome(h) - SavingValue(h);
      // Future consumption in composite units is the after-tax return on saving, deflated by the
      // composite's price (current spending over composite utility) and by PERatio.
      const double future = NetReturn(h) * SavingValue(h) / (current / composite) / store.PERatio;
      const double futurePrice = store.PERatio / NetReturn(h);  // in units of the composite
      const double share = store.AgentUtilityShares(K() + 1, h);
      // The current composite is this nest's numeraire, at price 1.
      const double index = PriceIndex(share, beta, 1, futurePrice);
      EXPECT_NEAR(index * store.BaseUtility(h), composite + futurePrice * future, 1e-9 * composite);
      EXPECT_NEAR(share * std::pow(futurePrice / index, -beta) * store.BaseUtility(h), future, 1e-9 * future);
      // Full income adds leisure valued at the net wage to disposable income.
      EXPECT_DOUBLE_EQ(store.BaseFullIncome(h), store.DisposableIncome(h) + store.Leisure(h) * NetWage(h));
      EXPECT_EQ(store.Beta(h), beta);
    }
  }
}

// The key consistency check of the household nests: re-solved at the benchmark wage and
// return, a calibrated household chooses its benchmark labor supply and saving.
TEST_F(HouseholdTest, ResponseAtBenchmarkPricesReproducesTheBenchmark) {
  // Both the linear and the quadratic tax forms are tested, with elasticity sets below and above
  // 1.
  for (bool polynomial : {false, true}) {
    for (const Elasticities e : {Elasticities{0.5, 0.6, 0.4}, Elasticities{1.5, 2.0, 1.8},
                                 Elasticities{0.9, 1.3, 0.7}}) {
      SCOPED_TRACE(::testing::Message() << polynomial << " " << e.goods << " " << e.leisure << " " << e.saving);
      FillHouseholdBenchmark(4);
      store.IncomeTaxDegree = polynomial ? 2 : 1;
      store.PolynomialIncomeTax = polynomial;
      CalibrateEverything(e);
      ui.messages.clear();  // a 1 % response may not settle under a progressive tax; this one must
      for (int h = 1; h <= H(); ++h) {
        // Factors of 1 keep the benchmark wage and return, so the solution must be the benchmark
        // itself.
        const HouseholdResponse response = SimulateHouseholdResponse(session, h, 1, 1, true);
        ASSERT_TRUE(response.ok) << h;
        EXPECT_NEAR(response.laborSupply, store.LaborSupply(h), 1e-9 * store.LaborSupply(h)) << h;
        EXPECT_NEAR(response.saving, SavingValue(h), 1e-9 * SavingValue(h)) << h;
        // The response's net wage and return must match the marginal-rate formulas to 1e-12.
        EXPECT_NEAR(response.netWage, NetWage(h), 1e-12) << h;
        EXPECT_NEAR(response.netReturn, NetReturn(h), 1e-12) << h;
      }
      EXPECT_TRUE(ui.messages.empty()) << (ui.messages.empty() ? "" : ui.messages[0].text);
    }
  }
}

TEST_F(HouseholdTest, ElasticitiesAreReportedOnceBothOuterSharesExist) {
  FillHouseholdBenchmark(2);
  int degree = 0;
  ASSERT_EQ(CalibrateIncomeTax(session, std::nullopt, degree), IncomeTaxOutcome::Calibrated);
  ASSERT_TRUE(CalibrateGoodsDemand(session, 1, 0.8).Ok());
  // No saving share yet: no labor-supply elasticity.
  EXPECT_FALSE(CalibrateLeisureDemand(session, 1, 3.0, true).elasticity);
  const RowOutcome saving = CalibrateSavingDemand(session, 1, 2.0, true);
  ASSERT_TRUE(saving.elasticity);
  EXPECT_GT(*saving.elasticity, 0);  // future consumption a close substitute: saving rises
  const RowOutcome leisure = CalibrateLeisureDemand(session, 1, 3.0, true);
  ASSERT_TRUE(leisure.elasticity);
  EXPECT_GT(*leisure.elasticity, 0);  // leisure a close substitute: labor supply rises
  EXPECT_TRUE(std::isfinite(*leisure.elasticity));

  // Without a calibrated income-tax page the household cannot be re-solved.
  const HouseholdResponse response = SimulateHouseholdResponse(session, 1, 1.01, 1, false);
  EXPECT_FALSE(response.ok);
  // With the flag false, the leisure row reports no elasticity.
  EXPECT_FALSE(CalibrateLeisureDemand(session, 1, 3.0, false).elasticity);
  EXPECT_TRUE(MessagesBesideNegativeTransfers().empty());
}

TEST_F(HouseholdTest, HouseholdWithoutLeisure) {
  FillHouseholdBenchmark(1);
  // Labor supply equals the endowment, so leisure is 0. The leisure share must come out 0, which
  // makes the composite equal to the goods utility.
  store.LaborSupply(1) = store.LaborEndowment(1);
  store.Leisure(1) = 0;
  ComputeBenchmarkIncomes(store);
  // Incomes changed, so Federal revenue is reset to a balanced value before the tax page runs.
  store.AchievedRevenue(0) = BalancedFederalRevenue(10);
  CalibrateEverything({0.8, 0.6, 1.5});
  EXPECT_EQ(store.AgentUtilityShares(K() + 2, 1), 0);
  EXPECT_EQ(store.GoodsLeisureUtility(1), store.GoodsUtility(1));
  EXPECT_EQ(store.BaseGoodsLeisureUtility(1), store.GoodsUtility(1));
  // Neither outer nest reports an elasticity for a household without leisure.
  EXPECT_FALSE(CalibrateLeisureDemand(session, 1, 0.6, true).elasticity);
  EXPECT_FALSE(CalibrateSavingDemand(session, 1, 1.5, true).elasticity);
  EXPECT_GT(store.AgentUtilityShares(K() + 1, 1), 0);
  EXPECT_TRUE(std::isfinite(store.BaseUtility(1)));
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(HouseholdTest, HouseholdThatDoesNotWorkHasNoLaborSupplyElasticity) {
  FillHouseholdBenchmark(1);
  // Zero labor supply: the whole endowment is leisure.
  store.LaborSupply(1) = 0;
  store.Leisure(1) = store.LaborEndowment(1);
  ComputeBenchmarkIncomes(store);
  store.AchievedRevenue(0) = BalancedFederalRevenue(10);
  CalibrateEverything({0.8, 0.6, 1.5});
  // A wage change cannot be re-solved for a household that does not work. The leisure row still
  // calibrates, but with no elasticity.
  EXPECT_FALSE(SimulateHouseholdResponse(session, 1, 1.01, 1, true).ok);
  const RowOutcome leisure = CalibrateLeisureDemand(session, 1, 0.6, true);
  EXPECT_TRUE(leisure.Ok());
  EXPECT_FALSE(leisure.elasticity);
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(HouseholdTest, ZeroGoodsSpendingFailsTheLeisureRowCleanly) {
  FillHouseholdBenchmark(1);
  ASSERT_TRUE(CalibrateGoodsDemand(session, 1, 0.8).Ok());
  // Disposable income equal to saving leaves nothing for goods, so goods would have a price of 0
  // in the leisure nest.
  store.DisposableIncome(1) = SavingValue(1);  // everything saved
  store.Omega(1) = 0.7;
  store.AgentUtilityShares(K() + 2, 1) = 0.3;
  EXPECT_FALSE(CalibrateLeisureDemand(session, 1, 0.6, true).Ok());
  EXPECT_EQ(ui.OnlyMessage(), "Can't calibrate the goods-leisure choice of \"Household 1\": it spends nothing on goods.");
  EXPECT_EQ(store.AgentUtilityShares(K() + 2, 1), 0.3);
  // Omega is zeroed while the preset leisure share stays.
  EXPECT_EQ(store.Omega(1), 0);
}

// Ending quietly here would leave Beta at 0 in a model the workbench still counts as done.
TEST_F(HouseholdTest, OverflowingSavingRatioFailsTheRow) {
  FillHouseholdBenchmark(1);
  CalibrateEverything({0.8, 0.7, 1.5});
  ui.messages.clear();
  // An elasticity of 300 must overflow the saving nest's exponentiation.
  EXPECT_FALSE(CalibrateSavingDemand(session, 1, 300, true).Ok());
  EXPECT_EQ(store.Beta(1), 0);
  EXPECT_EQ(ui.OnlyMessage(), "Overflow in exponentiation.");
}

// Leisure worth far more than goods and almost no saving: the plain alternation of income
// and leisure overshoots more every round here, but the household's choice is one root in
// its income, which is found, so the implied elasticities are computed.
// A goods nest whose index overflows shows the power's error once, then names the household.
TEST_F(HouseholdTest, OverflowingGoodsIndexFailsTheRowAndNamesTheHousehold) {
  FillHouseholdBenchmark(1);
  ui.messages.clear();
  // A goods elasticity of 1e-4 must overflow the index's exponentiation.
  EXPECT_FALSE(CalibrateGoodsDemand(session, 1, 1e-4).Ok());
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[0].text, "Overflow in exponentiation.");
  EXPECT_EQ(ui.messages[1].text, "Suspect elasticity of goods substitution in " + store.AgentName(1));
  // The naming message carries no icon, unlike the warnings.
  EXPECT_EQ(ui.messages[1].icon, MessageIcon::None);
}

TEST_F(HouseholdTest, ResponseOfAHouseholdWhoseLeisureOutweighsItsIncomeIsComputed) {
  FillHouseholdBenchmark(1);
  // An endowment of 2000 makes leisure far outweigh income, and saving is cut to 0.5 units.
  store.LaborEndowment(1) = 2000;
  store.Leisure(1) = store.LaborEndowment(1) - store.LaborSupply(1);
  store.ConsumerDemand(store.NumConsumerGoods + 1, 1) = 0.5;
  ComputeBenchmarkIncomes(store);
  store.AchievedRevenue(0) = BalancedFederalRevenue(10);
  int degree = 0;
  ASSERT_EQ(CalibrateIncomeTax(session, std::nullopt, degree), IncomeTaxOutcome::Calibrated);
  ASSERT_TRUE(CalibrateGoodsDemand(session, 1, 0.8).Ok());
  ASSERT_TRUE(CalibrateLeisureDemand(session, 1, 1.5, true).Ok());
  ui.messages.clear();
  const RowOutcome saving = CalibrateSavingDemand(session, 1, 1.5, true);
  EXPECT_TRUE(saving.Ok());
  ASSERT_TRUE(saving.elasticity.has_value());
  EXPECT_TRUE(std::isfinite(*saving.elasticity));
  EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
  // At benchmark prices the re-solved household is its benchmark.
  const HouseholdResponse same = SimulateHouseholdResponse(session, 1, 1, 1, true);
  ASSERT_TRUE(same.ok);
  // The re-solved labor supply and saving must match the benchmark to a relative 1e-9.
  EXPECT_NEAR(same.laborSupply, store.LaborSupply(1), 1e-9 * store.LaborSupply(1));
  const double benchmarkSaving = store.SavingGoodPrice * store.ConsumerDemand(store.NumConsumerGoods + 1, 1);
  EXPECT_NEAR(same.saving, benchmarkSaving, 1e-9 * benchmarkSaving);
}

}  // namespace
}  // namespace parvane::testing
