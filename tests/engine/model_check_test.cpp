/*
 * Checks CheckModel on the tiny two-industry economy that FillTinyEconomy loads into a Session. On
 * success it returns true with no message and derives what the solver needs: production and
 * Armington constants, exponents, import shares, demand constants, factor supplies, revenues,
 * available tax instruments and the countdown. On failure it shows one warning with one line per
 * problem, in the order the checks run, and derives nothing. Parameterized cases change one input
 * each and expect exactly its line.
 */
#include "engine/model_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "engine/accounts.h"
#include "engine/tiny_economy.h"
#include "model/session.h"
#include "support/fake_ui.h"

namespace parvane {
namespace {

using namespace testing::tiny;

class ModelCheckTest : public ::testing::Test {
 protected:
  // A failing fill stops the test before any check runs on a half-built model.
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(testing::FillTinyEconomy(session)); }

  // Declared before session, which is built from it, since members are initialized in declaration
  // order.
  testing::FakeUi ui;
  Session session{ui};
  ModelStore& m = session.model;
};

TEST_F(ModelCheckTest, ASoundModelPassesAndIsPreparedForTheSolver) {
  m.CountDown = 3;
  ASSERT_TRUE(CheckModel(session, "Simulation"));
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(m.CountDown, 12);
  for (int i = 1; i <= 2; ++i) {
    // (1 - delta) / delta.
    EXPECT_DOUBLE_EQ(m.ProductionConstant(i), (1 - m.Delta(i)) / m.Delta(i));
    // The CES exponent sigma / (sigma - 1).
    EXPECT_NEAR(m.ProductionExponent(i), m.Sigma(i) / (m.Sigma(i) - 1), 1e-12);
    const double share = m.ArmingtonParams(i, 1);
    // The import share ratio raised to the Armington elasticity in column 2.
    EXPECT_NEAR(m.ArmingtonConstant(i), std::pow(share / (1 - share), m.ArmingtonParams(i, 2)),
                1e-12);
    EXPECT_GT(m.ImportShare(i), 0);
    EXPECT_LT(m.ImportShare(i), 1);
    EXPECT_GT(m.TaxFactors(i, tax_item::kLabor), 1);
  }
  for (int h = 1; h <= 2; ++h) {
    const double saving = m.AgentUtilityShares(kAlphaSaving, h);
    const double leisure = m.AgentUtilityShares(kAlphaLeisure, h);
    // The saving constant is (1 - s) / s and the leisure constant l / (1 - l).
    EXPECT_DOUBLE_EQ(m.SavingDemandConstant(h) * saving, 1 - saving);
    EXPECT_DOUBLE_EQ(m.LeisureDemandConstant(h) * (1 - leisure), leisure);
  }
  EXPECT_DOUBLE_EQ(m.TotalLaborSupply, 100);
  EXPECT_DOUBLE_EQ(m.TotalCapitalSupply, 80);
  EXPECT_DOUBLE_EQ(m.Leisure(kOwners), 60);
  EXPECT_DOUBLE_EQ(m.CapitalCost, m.RateOfReturn * m.SavingGoodPrice);
  // Levels replace the column sums that the check left in the level row.
  EXPECT_DOUBLE_EQ(m.GoodCoefficients(m.TotalRow, kFood), 50);
  EXPECT_DOUBLE_EQ(m.GoodCoefficients(m.TotalRow, kFarmReplacement), 3);
  EXPECT_GT(m.IndirectRevenue(0), 0);
  // State/Local indirect revenue is the sum of its five tax accounts in row 0.
  EXPECT_NEAR(m.IndirectRevenue(1),
              m.IndustryAccounts(0, account::kStateSalesTaxes) + m.IndustryAccounts(0, account::kStateLaborTaxes) + m.IndustryAccounts(0, account::kStateCapitalTaxes) +
                  m.IndustryAccounts(0, account::kStatePropertyTaxes) + m.IndustryAccounts(0, account::kStateOutputTaxes),
              1e-12);
}

TEST_F(ModelCheckTest, EveryProblemIsOneLineOfOneWarningInTheOrderOfTheChecks) {
  m.GoodCoefficients(1, kFood) = 0.5;  // column sums to 0.9
  m.Phi(kFarms) = 0;
  m.WorldPrice(kFactories) = 0;
  m.AgentUtilityShares(1, kOwners) = 0.5;  // 0.5 + 0.7
  m.Beta(kRenters) = 1;
  m.TransferShares(0, kRenters) = 0.2;  // Federal shares add up to 1.1
  // Zeroing the total and both households' endowments makes the endowment check the only capital
  // problem.
  m.CapitalEndowment(0) = m.CapitalEndowment(kRenters) = m.CapitalEndowment(kOwners) = 0;
  m.CountDown = 3;

  EXPECT_FALSE(CheckModel(session, "Simulation"));
  const std::string expected =
      "Food: sum of input coefficients = 0.9\r"
      "Phi Farms\r"
      "World price Factories\r"
      "Beta Renters\r"
      "Owners: Alphas add up to 1.2\r"
      "Transfers paid by Federal Govt. Shares add up to  1.1\r"
      "Zero capital endowment\r";
  EXPECT_EQ(ui.OnlyMessage(), expected);
  EXPECT_EQ(ui.messages[0].icon, MessageIcon::Warning);
  EXPECT_EQ(ui.messages[0].title, "Simulation");
  // A failed check derives nothing: CountDown keeps its 3 and the constants stay 0.
  EXPECT_EQ(m.CountDown, 3);  // nothing derived
  EXPECT_EQ(m.ProductionConstant(kFarms), 0);
}

struct SingleProblem {
  const char* name;
  std::function<void(ModelStore&)> change;
  // Used as the test name suffix by the last argument of INSTANTIATE_TEST_SUITE_P.
  const char* line;  // without the carriage return
};

class SingleProblemTest : public ModelCheckTest,
                          public ::testing::WithParamInterface<SingleProblem> {};

TEST_P(SingleProblemTest, ReportsExactlyThisLine) {
  GetParam().change(m);
  EXPECT_FALSE(CheckModel(session, "Simulation"));
  EXPECT_EQ(ui.OnlyMessage(), std::string(GetParam().line) + "\r");
}

// A NaN must fail the range checks just as an out-of-range number does.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Rules, SingleProblemTest,
    ::testing::Values(
        SingleProblem{"ReplacementGood", [](ModelStore& m) { m.GoodCoefficients(2, 6) = 1.9; },
                      "Factories: sum of input coefficients = 2"},
        SingleProblem{"Investment", [](ModelStore& m) { m.GoodCoefficients(1, 7) = 0.4; },
                      "Fixed Investment: sum of input coefficients = 1.1"},
        SingleProblem{"Inventory", [](ModelStore& m) { m.GoodCoefficients(1, 8) = 0.4; },
                      "Inventory Change: sum of input coefficients = 0.9"},
        SingleProblem{"Defense", [](ModelStore& m) { m.GoodCoefficients(1, 11) = 0.5; },
                      "Defense: sum of input coefficients = 1.25"},
        SingleProblem{"NonDefense", [](ModelStore& m) { m.GoodCoefficients(1, 12) = 1; },
                      "Non-Defense: sum of input coefficients = 1.5"},
        SingleProblem{"Education", [](ModelStore& m) { m.GoodCoefficients(1, 13) = 0.2; },
                      "Education: sum of input coefficients = 0.8"},
        SingleProblem{"OtherPublic", [](ModelStore& m) { m.GoodCoefficients(2, 14) = 0.5; },
                      "Other State and Local: sum of input coefficients = 1.2"},
        SingleProblem{"Delta", [](ModelStore& m) { m.Delta(1) = 1.5; }, "Delta Farms"},
        SingleProblem{"Sigma", [](ModelStore& m) { m.Sigma(2) = 0; }, "Sigma Factories"},
        SingleProblem{"NotANumber", [](ModelStore& m) { m.Sigma(2) = kNaN; }, "Sigma Factories"},
        SingleProblem{"HawkinsSimon", [](ModelStore& m) { m.DomesticInputCoef(2, 2) = 1; },
                      "Violated Hawkins-Simon conditions Factories"},
        SingleProblem{"ExportScale", [](ModelStore& m) { m.ExportScale(1) = -1; },
                      "Export scalar Farms"},
        SingleProblem{"ArmingtonShare", [](ModelStore& m) { m.ArmingtonParams(1, 1) = 1; },
                      "Armington share: There is domestic output but no domestic share of "
                      "demand.Farms"},
        SingleProblem{"ArmingtonElasticity", [](ModelStore& m) { m.ArmingtonParams(2, 2) = 0; },
                      "Armington elasticity: There is domestic output but no import demand "
                      "elasticity Factories"},
        SingleProblem{"NegativeArmington",
                      [](ModelStore& m) {
                        // Zero output keeps the check that needs domestic output from firing, so
                        // only the negative elasticity line appears.
                        m.IndustryAccounts(1, account::kGrossOutput) = 0;
                        m.ArmingtonParams(1, 2) = -1;
                      },
                      "Negative Armington elasticity Farms"},
        SingleProblem{"ImportDuty", [](ModelStore& m) { m.FederalTaxRates(2, tax_item::kImport) = 1; },
                      "Excessive import duty Factories"},
        SingleProblem{"GovernmentAlphas", [](ModelStore& m) { m.AgentUtilityShares(4, 4) = 0.4; },
                      "State and Local: Alphas add up to 0.9"},
        SingleProblem{"SubBeta", [](ModelStore& m) { m.SubBeta(3) = 1; },
                      "SubBeta Federal Govt."},
        SingleProblem{"Saving", [](ModelStore& m) { m.AgentUtilityShares(5, 1) = 1.1; },
                      "Saving by Renters"},
        SingleProblem{"Leisure", [](ModelStore& m) { m.AgentUtilityShares(6, 2) = -0.1; },
                      "Leisure demanded by Owners"},
        SingleProblem{"Omega", [](ModelStore& m) { m.Omega(2) = 0; }, "Omega Owners"},
        SingleProblem{"LaborEndowment", [](ModelStore& m) { m.LaborEndowment(1) = 0; },
                      "Labor endowment of Renters"},
        SingleProblem{"LaborSupply", [](ModelStore& m) { m.LaborSupply(2) = -1; },
                      "Negative labor supply by Owners"},
        SingleProblem{"StateTransfers", [](ModelStore& m) { m.TransferShares(1, 4) = 0.7; },
                      "Transfers paid by State and Local Shares add up to  0.9"},
        SingleProblem{"Layout", [](ModelStore& m) { m.NumConsumerGoods = 3; },
                      "More consumer goods than industries"}),
    [](const ::testing::TestParamInfo<SingleProblem>& info) { return info.param.name; });

TEST_F(ModelCheckTest, ColumnsThatNothingUsesOrThatAreNoGoodsAreNotReported) {
  // A column that sums to 0 is taken as unused, and the trade compositions are not checked.
  m.GoodCoefficients(1, kWares) = m.GoodCoefficients(2, kWares) = 0;  // sums to 0
  m.GoodCoefficients(1, kExportMix) = 0.5;                          // compositions of trade
  m.GoodCoefficients(1, kImportMix) = 3;
  EXPECT_TRUE(CheckModel(session, "Simulation"));
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(ModelCheckTest, ConsumerColumnsBeyondTheConsumerGoodsAreNotReported) {
  ModelStore& s = m;
  s.NumConsumerGoods = 1;  // column 4 is now an unused consumer-good column
  s.AgentUtilityShares(1, kRenters) = s.AgentUtilityShares(1, kOwners) = 1;
  // 0.3 would be reported were kWares still a consumer good.
  s.GoodCoefficients(1, kWares) = 0.3;
  EXPECT_TRUE(CheckModel(session, "Simulation"));
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(ModelCheckTest, AGovernmentWithoutRevenueTargetGetsNoInstruments) {
  m.TransferShares(0, 0) = 95;  // Federal target
  m.TransferShares(1, 0) = 0;   // none for State/Local
  m.FederalTaxRates(kFarms, 9) = m.FederalTaxRates(kFactories, 9) = 0;  // no tax on Food
  m.FederalTaxRates(kFactories, 10) = 0;  // one industry still taxes Wares
  ASSERT_TRUE(CheckModel(session, "Simulation"));
  // The income tax takes the column after the tax items.
  const int incomeTax = kTaxItems + 1;
  EXPECT_EQ(m.AvailableInstruments.UpperCol(), incomeTax);
  // Column 9 is untaxed by both industries, so it is no instrument; column 10 is still taxed by
  // one industry.
  EXPECT_EQ(m.AvailableInstruments(0, 9), 0);
  EXPECT_EQ(m.AvailableInstruments(0, 10), 1);
  EXPECT_EQ(m.AvailableInstruments(0, 1), 1);
  EXPECT_EQ(m.AvailableInstruments(0, incomeTax), 1);  // marginal rates are nonzero
  // Without a revenue target State/Local gets no instrument at all.
  for (int k = 0; k <= incomeTax; ++k) EXPECT_EQ(m.AvailableInstruments(1, k), 0) << k;
}

TEST_F(ModelCheckTest, IncomeTaxIsAnInstrumentOnlyWhenItsFunctionIsNotZero) {
  m.TransferShares(0, 0) = 95;
  m.TransferShares(1, 0) = 45;
  m.PolynomialIncomeTax = true;
  m.IncomeTaxDegree = 2;
  m.IncomeTaxFunction(0, 2) = 0.001;  // Federal quadratic tax; State/Local all zero
  // Coefficients above the degree are ignored, so the State/Local function counts as zero.
  m.IncomeTaxFunction(1, 3) = 0.5;    // beyond the degree: no tax
  ASSERT_TRUE(CheckModel(session, "Simulation"));
  EXPECT_EQ(m.AvailableInstruments(0, kTaxItems + 1), 1);
  EXPECT_EQ(m.AvailableInstruments(1, kTaxItems + 1), 0);
}

TEST_F(ModelCheckTest, UnitSigmaSelectsCobbDouglas) {
  m.Sigma(kFarms) = 1;
  ASSERT_TRUE(CheckModel(session, "Simulation"));
  // Sigma 1 makes sigma / (sigma - 1) divide by zero, so the exponent 0 marks Cobb-Douglas.
  EXPECT_EQ(m.ProductionExponent(kFarms), 0);
}

TEST_F(ModelCheckTest, AnIndustryWithoutProductionFunctionGetsAFiniteExponent) {
  // Zero Sigma, Delta and Phi would each be reported for an industry with a production function.
  m.NoValueAdded(kFactories) = kFactories;
  m.Sigma(kFactories) = 0;
  m.Delta(kFactories) = 0;
  m.Phi(kFactories) = 0;
  ASSERT_TRUE(CheckModel(session, "Simulation"));
  EXPECT_EQ(m.ProductionExponent(kFactories), 0);
}

TEST_F(ModelCheckTest, LaterPeriodsOfADynamicRunKeepTheFirstPeriodsConstants) {
  ASSERT_TRUE(CheckModel(session, "Simulation"));
  const ModelStore first = m;

  m.CurrentPeriod = 1;
  m.Delta(kFarms) = 0.25;
  m.Sigma(kFactories) = 2;
  m.ArmingtonParams(kFarms, 1) = 0.5;
  m.AgentUtilityShares(kAlphaSaving, kOwners) = 0.4;
  m.TransferShares(0, 0) = 90;
  m.Tolerance = 0.0005;
  ASSERT_TRUE(CheckModel(session, "Simulation"));
  // A later period counts down from 11 rather than 12 and keeps every constant derived in period
  // 0, whatever inputs changed since.
  EXPECT_EQ(m.CountDown, 11);
  // 2048 * 0.0005 = 1.024.
  EXPECT_DOUBLE_EQ(m.CurrentTolerance, 2048 * 0.0005);
  EXPECT_EQ(m.ProductionConstant, first.ProductionConstant);
  EXPECT_EQ(m.ProductionExponent, first.ProductionExponent);
  EXPECT_EQ(m.ArmingtonConstant, first.ArmingtonConstant);
  EXPECT_EQ(m.SavingDemandConstant, first.SavingDemandConstant);
  EXPECT_EQ(m.AvailableInstruments, first.AvailableInstruments);
  EXPECT_EQ(m.ImportShare, first.ImportShare);
}

TEST_F(ModelCheckTest, AnArmingtonConstantThatCannotBeComputedEndsTheCheck) {
  m.ArmingtonParams(kFarms, 1) = -0.5;  // negative ratio to a fractional power
  EXPECT_FALSE(CheckModel(session, "Simulation"));
  // The power error is shown first, then the warning naming the industry.
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[0].text, "Illegal exponentiation.");
  EXPECT_EQ(ui.messages[1].text, "Suspect Armington elasticity for Farms");
}

TEST_F(ModelCheckTest, AnImportShareThatCannotBeComputedEndsTheCheck) {
  m.IndustryAccounts(kFarms, account::kBasicPrice) = -1;  // elasticity 1.5
  EXPECT_FALSE(CheckModel(session, "Simulation"));
  // Checked before back(), which needs a message.
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_EQ(ui.messages.back().text, "Suspect Armington elasticity for Farms");
}

}  // namespace
}  // namespace parvane
