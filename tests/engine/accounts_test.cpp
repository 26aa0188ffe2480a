/*
 * Tests the account steps on the tiny two-industry, two-household economy that FillTinyEconomy
 * builds. Covered are tax factors and import prices, Armington import shares, composite and
 * industry demand, incomes and income taxes, the two government budgets, tax revenues and
 * sales-tax bases, and rebuilding accounts after a result file is read. AccountsTest gives each
 * test the same economy, with import shares set and tax factors built. BudgetTest and RevenueTest
 * run further steps in their SetUp before their checks. Failures are read from the messages FakeUi
 * records, including their text, title and icon.
 */
#include "engine/accounts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/income_tax.h"
#include "engine/tiny_economy.h"
#include "model/session.h"
#include "support/fake_ui.h"

namespace parvane {
namespace {

using namespace testing::tiny;

class AccountsTest : public ::testing::Test {
 protected:
  // Stops SetUp if the tiny economy could not be filled. Sets both import shares and builds the
  // tax factors, so every test starts with TaxFactors, WorldImportCost and ImportPrice in place.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(testing::FillTinyEconomy(session));
    m.ImportShare(kFarms) = 0.2;
    m.ImportShare(kFactories) = 0.35;
    BuildTaxFactors(m);
  }

  // As the demand tests read it, the TotalRow of GoodCoefficients holds each composite good's
  // level.
  double Level(int column) const { return m.GoodCoefficients(m.TotalRow, column); }

  testing::FakeUi ui;
  Session session{ui};
  // An alias of session.model, so every change through m is seen by the functions that take the
  // session.
  ModelStore& m = session.model;
};

// ---- Tax factors and import prices ----

struct BorderCase {
  // Per-government BorderAdjustment flag, 0 or 1.
  int federal;
  int state;
};

class TaxFactorBorderTest : public AccountsTest,
                            public ::testing::WithParamInterface<BorderCase> {};

// The export factor is 1 plus both export rates, plus the kExportItem rate of each government
// whose flag is 1. With {1, 0}, only the Federal kExportItem rate is added.
TEST_P(TaxFactorBorderTest, ExportFactorCarriesTheOriginRatesOfEachOriginGovernment) {
  m.BorderAdjustment(0) = GetParam().federal;
  m.BorderAdjustment(1) = GetParam().state;
  BuildTaxFactors(m);
  for (int i = 1; i <= 2; ++i) {
    const double plain = 1 + m.FederalTaxRates(i, tax_item::kExport) + m.StateTaxRates(i, tax_item::kExport);
    const double origin = GetParam().federal * m.FederalTaxRates(i, kExportItem) +
                          GetParam().state * m.StateTaxRates(i, kExportItem);
    EXPECT_DOUBLE_EQ(m.TaxFactors(i, tax_item::kExport), plain + origin) << "industry " << i;
  }
}

// All four combinations of the two flags.
INSTANTIATE_TEST_SUITE_P(Borders, TaxFactorBorderTest,
                         ::testing::Values(BorderCase{0, 0}, BorderCase{1, 0}, BorderCase{0, 1},
                                           BorderCase{1, 1}));

// Every item except 2 and 5 must be 1 plus the Federal and State rates. The capital factor also
// adds the State property rate. The factor table spans 2 industries by kTaxItems items.
TEST_F(AccountsTest, TaxFactorsAddBothRatesAndThePropertyTaxToCapital) {
  for (int i = 1; i <= 2; ++i) {
    for (int k = 1; k <= kTaxItems; ++k) {
      if (k == 2 || k == 5) continue;
      EXPECT_DOUBLE_EQ(m.TaxFactors(i, k), 1 + m.FederalTaxRates(i, k) + m.StateTaxRates(i, k))
          << i << "," << k;
    }
    EXPECT_DOUBLE_EQ(m.TaxFactors(i, tax_item::kCapital),
                     1 + m.FederalTaxRates(i, tax_item::kCapital) + m.StateTaxRates(i, tax_item::kCapital) + m.StateTaxRates(i, tax_item::kProperty));
  }
  EXPECT_EQ(m.TaxFactors.UpperRow(), 2);
  EXPECT_EQ(m.TaxFactors.UpperCol(), kTaxItems);
}

// The world cost solves cost - rate*cost = world price, that is cost = world/(1-rate). A rate of
// 0.2 and a world price of 1 give a cost of 1.25 and a duty of 0.25. The import price converts the
// cost at the exchange rate.
TEST_F(AccountsTest, ImportPriceIsTheDutyInclusiveWorldPriceInDomesticCurrency) {
  m.ExchangeRate = 1.25;
  BuildTaxFactors(m);
  for (int i = 1; i <= 2; ++i) {
    // The duty is levied on the duty-inclusive cost: cost - duty = world price.
    const double duty = m.FederalTaxRates(i, tax_item::kImport) * m.WorldImportCost(i);
    EXPECT_NEAR(m.WorldImportCost(i) - duty, m.WorldPrice(i), 1e-14);
    EXPECT_DOUBLE_EQ(m.ImportPrice(i), 1.25 * m.WorldImportCost(i));
  }
}

// ---- Import shares ----

TEST_F(AccountsTest, ImportSharesFollowTheArmingtonFunction) {
  // The odds share/(1-share) must equal the constant times (basic price / import price) raised to
  // the second Armington parameter. A relative price of 1 and a constant of 0.5 give odds 0.5, a
  // share of 1/3.
  m.ArmingtonConstant(kFarms) = 0.5;
  m.ArmingtonConstant(kFactories) = 0.8;
  m.ExchangeRate = 1.1;  // UpdateImportShares applies the new rate itself
  ASSERT_TRUE(UpdateImportShares(session, "Simulation"));
  EXPECT_TRUE(ui.messages.empty());
  for (int i = 1; i <= 2; ++i) {
    EXPECT_DOUBLE_EQ(m.ImportPrice(i), 1.1 * m.WorldImportCost(i));
    const double share = m.ImportShare(i);
    const double relative = m.IndustryAccounts(i, account::kBasicPrice) / m.ImportPrice(i);
    EXPECT_NEAR(share / (1 - share),
                m.ArmingtonConstant(i) * std::pow(relative, m.ArmingtonParams(i, 2)), 1e-12);
  }
}

// Farms has no output, so everything is imported and its share is exactly 1. The industry named
// RestOfWorldIndustry gets 0 despite its constant.
TEST_F(AccountsTest, NoOutputMeansEverythingIsImportedAndRestOfWorldHasNoShare) {
  m.ArmingtonConstant(kFarms) = m.ArmingtonConstant(kFactories) = 0.5;
  m.IndustryAccounts(kFarms, account::kGrossOutput) = 0;
  m.RestOfWorldIndustry = kFactories;
  ASSERT_TRUE(UpdateImportShares(session, "Simulation"));
  EXPECT_EQ(m.ImportShare(kFarms), 1);
  EXPECT_EQ(m.ImportShare(kFactories), 0);
}

// A negative base under the power 1.5 has no real value. The call fails with two messages, and the
// second names the industry with no icon.
TEST_F(AccountsTest, ArmingtonFailureReportsTheIndustryAndClearsTheFlag) {
  m.ArmingtonConstant(kFactories) = 0.5;
  m.IndustryAccounts(kFactories, account::kBasicPrice) = -1;  // negative base, power 2 is fine
  m.ArmingtonParams(kFactories, 2) = 1.5;
  EXPECT_FALSE(UpdateImportShares(session, "Simulation"));
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[0].text, "Illegal exponentiation.");
  EXPECT_EQ(ui.messages[1].text, "Suspect Armington elasticity for Factories");
  EXPECT_EQ(ui.messages[1].icon, MessageIcon::None);
}

// A rate of 1 would make 1/(1-rate) infinite. The world cost stays finite, and UpdateImportShares
// refuses with one message under the caller's title.
TEST_F(AccountsTest, AnImportDutyOfOneOrMoreStopsInsteadOfAnInfinitePrice) {
  m.FederalTaxRates(kFactories, tax_item::kImport) = 1.0;  // e.g. raised by a revenue target
  BuildTaxFactors(m);
  EXPECT_TRUE(std::isfinite(m.WorldImportCost(kFactories)));
  EXPECT_FALSE(UpdateImportShares(session, "Simulation"));
  EXPECT_EQ(ui.OnlyMessage(), "Excessive import duty Factories");
  EXPECT_EQ(ui.messages[0].title, "Simulation");
}

// The message carries the rate in its own number format. The shares are left finite.
TEST_F(AccountsTest, ANonPositiveExchangeRateStopsTheImportShares) {
  m.ExchangeRate = 0;
  EXPECT_FALSE(UpdateImportShares(session, "Simulation"));
  EXPECT_EQ(ui.OnlyMessage(), "Unrealistic exchange rate =  0");
  EXPECT_TRUE(std::isfinite(m.ImportShare(kFarms)));
}

// ---- Composite levels and industry demand ----

TEST_F(AccountsTest, FinalDemandLevelsComeFromHouseholdsGovernmentsAndInventories) {
  // Food 50 and Wares 55 come from the total column of ConsumerDemand. Investment is saving 17
  // plus foreign saving. The inventory level times its price in row 0 equals the return on the
  // inventories' capital (CapitalEndowment(0)). The four public goods read 10, 8, 12 and 6.
  UpdateFinalDemandLevels(m);
  EXPECT_DOUBLE_EQ(m.ConsumerDemand(1, 0), 50);
  EXPECT_DOUBLE_EQ(m.ConsumerDemand(2, 0), 55);
  EXPECT_DOUBLE_EQ(m.ConsumerDemand(kSavingRow, 0), 17);
  EXPECT_DOUBLE_EQ(Level(kFood), 50);
  EXPECT_DOUBLE_EQ(Level(kWares), 55);
  EXPECT_DOUBLE_EQ(Level(kInvestment), 17 + m.ForeignSaving);
  // The income of the inventories' capital buys the inventory change.
  EXPECT_NEAR(Level(kInventory) * m.GoodCoefficients(0, kInventory),
              m.RateOfReturn * m.SavingGoodPrice * m.CapitalEndowment(0), 1e-14);
  const double expectedPublic[] = {10, 8, 12, 6};
  for (int k = 0; k < 4; ++k) EXPECT_DOUBLE_EQ(Level(kDefense + k), expectedPublic[k]);
}

// With a price of 0 the inventory level cannot be derived, so the earlier 7 stays.
TEST_F(AccountsTest, InventoryLevelStaysWhenItHasNoPrice) {
  m.GoodCoefficients(m.TotalRow, kInventory) = 7;
  m.GoodCoefficients(0, kInventory) = 0;
  UpdateFinalDemandLevels(m);
  EXPECT_EQ(Level(kInventory), 7);
}

// Depreciation rate times capital input: 0.1*30 = 3 for farms, 0.2*50 = 10 for factories.
TEST_F(AccountsTest, ReplacementLevelsAreDepreciationOfTheCapitalInput) {
  UpdateReplacementLevels(m);
  EXPECT_DOUBLE_EQ(Level(kFarmReplacement), 0.1 * 30);
  EXPECT_DOUBLE_EQ(Level(kFactoryReplacement), 0.2 * 50);
}

// Farms' personal consumption is 50*0.6 + 55*0.2 = 41, each composite level times its Farms
// coefficient.
TEST_F(AccountsTest, IndustryDemandSplitsCompositeLevelsByTheirCoefficients) {
  UpdateFinalDemandLevels(m);
  IndustryDemandFromComposites(m, account::kPersonalConsumption, kFood, kWares);
  EXPECT_DOUBLE_EQ(m.IndustryAccounts(kFarms, account::kPersonalConsumption), 50 * 0.6 + 55 * 0.2);
  // Coefficients of every column add up to one, so nothing is lost or created.
  EXPECT_NEAR(m.IndustryAccounts(kFarms, account::kPersonalConsumption) +
                  m.IndustryAccounts(kFactories, account::kPersonalConsumption),
              Level(kFood) + Level(kWares), 1e-12);
}

// ---- Incomes and income taxes ----

TEST_F(AccountsTest, LinearIncomeTaxIsInterceptPlusRateOnTheTaxableIncome) {
  // Set first so AchievedRevenue can be checked as indirect revenue plus income tax revenue.
  m.IndirectRevenue(0) = 40;
  m.IndirectRevenue(1) = 20;
  ComputeIncomesAndIncomeTaxes(m);
  // Income per unit of capital: the rate of return times the saving-good price.
  const double capitalIncome = m.RateOfReturn * m.SavingGoodPrice;
  double revenue[2] = {0, 0};
  for (int h = 1; h <= 2; ++h) {
    EXPECT_DOUBLE_EQ(m.GrossIncome(h),
                     capitalIncome * m.CapitalEndowment(h) + m.WageRate * m.LaborSupply(h));
    for (int g = 0; g <= 1; ++g) {
      // Half of saving and a quarter of capital income are excluded.
      const double taxable = m.GrossIncome(h) -
                             0.5 * m.ConsumerDemand(kSavingRow, h) * m.SavingGoodPrice -
                             0.25 * capitalIncome * m.CapitalEndowment(h);
      EXPECT_NEAR(m.TaxableIncome(g, h), taxable, 1e-12);
      EXPECT_NEAR(m.IncomeTaxPaid(g, h), m.TaxIntercept(g, h) + m.MarginalTaxRate(g, h) * taxable,
                  1e-12);
      revenue[g] += m.IncomeTaxPaid(g, h);
    }
  }
  for (int g = 0; g <= 1; ++g) {
    EXPECT_NEAR(m.IncomeTaxRevenue(g), revenue[g], 1e-12);
    EXPECT_NEAR(m.AchievedRevenue(g), m.IndirectRevenue(g) + revenue[g], 1e-12);
  }
}

// An exclusion share of 100 pushes taxable income below zero. It is held at 0, so the tax paid is
// the intercept alone.
TEST_F(AccountsTest, TaxableIncomeIsNeverNegative) {
  m.IncomeTaxFunction(0, income_tax::kSavingExclusion) = 100;  // excludes far more saving than there is income
  ComputeIncomesAndIncomeTaxes(m);
  EXPECT_EQ(m.TaxableIncome(0, kRenters), 0);
  EXPECT_DOUBLE_EQ(m.IncomeTaxPaid(0, kRenters), m.TaxIntercept(0, kRenters));
}

// Reference sum of IncomeTaxFunction(g,k)*x^k for k = 0..degree, computed with pow.
double NaivePolynomial(const ModelStore& m, int g, double x, int degree) {
  double sum = 0;
  for (int k = 0; k <= degree; ++k) sum += m.IncomeTaxFunction(g, k) * std::pow(x, k);
  return sum;
}

// Reference derivative: k*c_k*x^(k-1) summed for k = 1..degree.
double NaiveDerivative(const ModelStore& m, int g, double x, int degree) {
  double sum = 0;
  for (int k = 1; k <= degree; ++k) sum += k * m.IncomeTaxFunction(g, k) * std::pow(x, k - 1);
  return sum;
}

// With a scale of 2, the polynomial is evaluated at taxable/2. The tax is 2*P(taxable/2) and the
// marginal rate is P'(taxable/2), so brackets are twice as wide. The State coefficients are a
// quarter of the Federal ones.
TEST_F(AccountsTest, PolynomialIncomeTaxGivesTaxAndMarginalRateAtTheScaledIncome) {
  const double coefficients[] = {-1.5, 0.12, 0.002, -0.00001};
  for (int k = 0; k < 4; ++k) {
    m.IncomeTaxFunction(0, k) = coefficients[k];
    m.IncomeTaxFunction(1, k) = coefficients[k] / 4;
  }
  m.IncomeTaxDegree = 3;
  m.PolynomialIncomeTax = true;
  m.IncomeScale = 2;  // brackets twice as wide
  ComputeIncomesAndIncomeTaxes(m);
  const double capitalIncome = m.RateOfReturn * m.SavingGoodPrice;
  for (int h = 1; h <= 2; ++h) {
    const double taxable = m.GrossIncome(h) - 0.5 * m.ConsumerDemand(kSavingRow, h) * 1.2 -
                           0.25 * capitalIncome * m.CapitalEndowment(h);
    for (int g = 0; g <= 1; ++g) {
      EXPECT_NEAR(m.TaxableIncome(g, h), taxable, 1e-12);
      EXPECT_NEAR(m.IncomeTaxPaid(g, h), 2 * NaivePolynomial(m, g, taxable / 2, 3), 1e-12);
      EXPECT_NEAR(m.MarginalTaxRate(g, h), NaiveDerivative(m, g, taxable / 2, 3), 1e-12);
    }
  }
}

// A scale of 0 must give exactly the revenue of a scale of 1. The copy is taken after the scale is
// reset and then recomputed on its own.
TEST_F(AccountsTest, AnUnsetIncomeScaleDoesNotMakeTaxesInfinite) {
  m.IncomeScale = 0;
  ComputeIncomesAndIncomeTaxes(m);
  m.IncomeScale = 1;
  ModelStore scaledByOne = m;
  ComputeIncomesAndIncomeTaxes(scaledByOne);
  for (int g = 0; g <= 1; ++g) EXPECT_EQ(m.IncomeTaxRevenue(g), scaledByOne.IncomeTaxRevenue(g));
}

// Coefficients fill indices 0..9. The exclusion slots hold values that must not be read as
// coefficients. A degree above 9 (11) acts like 9, and a negative degree gives a tax and rate of
// 0.
TEST(EvaluateTaxPolynomialTest, MatchesTheSumOfTermsAndItsDerivative) {
  ModelStore m;
  const double coefficients[] = {0.5, -0.25, 0.125, 0.01, -0.002, 0.0003, 0, 1e-5, -2e-6, 3e-7};
  for (int k = 0; k <= 9; ++k) m.IncomeTaxFunction(1, k) = coefficients[k];
  m.IncomeTaxFunction(1, income_tax::kSavingExclusion) = 0.7;  // exclusion shares, never coefficients
  m.IncomeTaxFunction(1, income_tax::kCapitalExclusion) = 0.9;
  struct Case {
    double x;
    int degree;
  };
  // The cases cover degree 1 and 2, a negative x at degree 5, x of 0, and the full degree 9.
  for (const Case c : {Case{0, 3}, Case{2.5, 1}, Case{2.5, 2}, Case{-1.5, 5}, Case{3, 9}}) {
    const TaxAndRate r = EvaluateTaxPolynomial(m, 1, c.x, c.degree);
    EXPECT_NEAR(r.tax, NaivePolynomial(m, 1, c.x, c.degree), 1e-12) << c.x << " " << c.degree;
    EXPECT_NEAR(r.marginalRate, NaiveDerivative(m, 1, c.x, c.degree), 1e-12);
  }
  const TaxAndRate tooHigh = EvaluateTaxPolynomial(m, 1, 3, 11);
  EXPECT_NEAR(tooHigh.tax, NaivePolynomial(m, 1, 3, 9), 1e-12);
  const TaxAndRate none = EvaluateTaxPolynomial(m, 1, 3, -1);
  EXPECT_EQ(none.tax, 0);
  EXPECT_EQ(none.marginalRate, 0);
}

// ---- Government budgets and disposable incomes ----

class BudgetTest : public AccountsTest {
 protected:
  // Indirect revenues and income taxes are computed here, because both budgets are built from
  // them.
  void SetUp() override {
    AccountsTest::SetUp();
    m.IndirectRevenue(0) = 40;
    m.IndirectRevenue(1) = 20;
    ComputeIncomesAndIncomeTaxes(m);
  }
  // GrossIncome rows kFederal and kState hold the governments' totals.
  double FederalTotal() const { return m.GrossIncome(kFederal); }
  double StateTotal() const { return m.GrossIncome(kState); }
};

// Federal total = own revenue + the State's share to it * State total. State total = own revenue +
// the Federal share to it * (Federal total - foreign transfers). TaxableIncome(g, 0) keeps what
// each has to distribute.
TEST_F(BudgetTest, EachGovernmentGetsItsOwnRevenuePlusTheOthersPayment) {
  ASSERT_TRUE(ComputeDisposableIncomes(session, "Simulation"));
  const double sSF = m.TransferShares(1, kFederal), sFS = m.TransferShares(0, kState);
  const double federalDistributable = FederalTotal() - m.ForeignTransfers;
  EXPECT_NEAR(FederalTotal(), m.AchievedRevenue(0) + sSF * StateTotal(), 1e-12);
  EXPECT_NEAR(StateTotal(), m.AchievedRevenue(1) + sFS * federalDistributable, 1e-12);
  EXPECT_DOUBLE_EQ(m.TaxableIncome(0, 0), federalDistributable);
  EXPECT_DOUBLE_EQ(m.TaxableIncome(1, 0), StateTotal());
}

// Conservation check: own use, plus each household's transfers (disposable - gross + both income
// taxes), must equal both revenues less the payment abroad.
TEST_F(BudgetTest, TransfersAndOwnUseDistributeAllRevenueExceptThePaymentAbroad) {
  ASSERT_TRUE(ComputeDisposableIncomes(session, "Simulation"));
  double distributed = m.TransferShares(0, kFederal) * m.TaxableIncome(0, 0) +
                       m.TransferShares(1, kState) * m.TaxableIncome(1, 0);
  for (int h = 1; h <= 2; ++h) {
    const double transfers = m.DisposableIncome(h) - m.GrossIncome(h) + m.IncomeTaxPaid(0, h) +
                             m.IncomeTaxPaid(1, h);
    distributed += transfers;
  }
  EXPECT_NEAR(distributed, m.AchievedRevenue(0) + m.AchievedRevenue(1) - m.ForeignTransfers,
              1e-10);
}

// With both mutual shares 0 the budgets uncouple: each total is its own revenue.
TEST_F(BudgetTest, WithoutMutualTransfersEachTotalIsItsOwnRevenue) {
  m.TransferShares(0, kState) = 0;
  m.TransferShares(1, kFederal) = 0;
  ASSERT_TRUE(ComputeDisposableIncomes(session, "Simulation"));
  EXPECT_DOUBLE_EQ(FederalTotal(), m.AchievedRevenue(0));
  EXPECT_DOUBLE_EQ(StateTotal(), m.AchievedRevenue(1));
}

// Taxes of 1000 exceed the household's income. The call fails with an Error message naming the
// household, and the -99 it held is left unwritten.
TEST_F(BudgetTest, AHouseholdWhoseIncomeDoesNotCoverItsTaxesStopsTheComputation) {
  m.DisposableIncome(kOwners) = -99;
  m.IncomeTaxPaid(0, kOwners) = 1000;
  EXPECT_FALSE(ComputeDisposableIncomes(session, "Simulation"));
  EXPECT_EQ(ui.OnlyMessage(), "\"Owners\" has no disposable income");
  EXPECT_EQ(ui.messages[0].icon, MessageIcon::Error);
  EXPECT_EQ(ui.messages[0].title, "Simulation");
  EXPECT_EQ(m.DisposableIncome(kOwners), -99);
}

// Shares of 1 each way make the two totals' equations have no single solution. The call refuses
// with one message, and the Federal total stays finite.
TEST_F(BudgetTest, GovernmentsPassingEverythingToEachOtherIsRefusedNotDividedByZero) {
  m.TransferShares(0, kState) = 1;
  m.TransferShares(1, kFederal) = 1;
  EXPECT_FALSE(ComputeDisposableIncomes(session, "Simulation"));
  EXPECT_EQ(ui.messages.size(), 1u);
  EXPECT_TRUE(std::isfinite(FederalTotal()));
}

// ---- Tax revenues and sales-tax bases ----

class RevenueTest : public AccountsTest {
 protected:
  // Replacement and final-demand levels are filled here, before any test computes revenues.
  void SetUp() override {
    AccountsTest::SetUp();
    UpdateReplacementLevels(m);
    UpdateFinalDemandLevels(m);
  }

  // Every sales item of both governments at one rate per government.
  void UniformSalesRates(double federal, double state) {
    for (int i = 1; i <= 2; ++i) {
      for (int k = 7; k <= kTaxItems; ++k) {
        m.FederalTaxRates(i, k) = federal;
        m.StateTaxRates(i, k) = state;
      }
    }
  }

  // Recomputes every revenue on each call, so changes made between calls show. Returns the row-0
  // total of that government's sales-tax column.
  double Sales(int g) {
    ComputeTaxRevenues(m);
    const int column = g == 0 ? account::kFederalSalesTaxes : account::kStateSalesTaxes;
    return m.IndustryAccounts(0, column);
  }
};

// Each revenue is its base times its rate. Labor is paid at the wage, capital at its income per
// unit, output and exports at the basic price, and imports at the import price. Imports are stored
// negative, so the base negates them.
TEST_F(RevenueTest, FactorAndTradeTaxesAreBaseTimesRate) {
  ComputeTaxRevenues(m);
  const double capitalIncome = m.RateOfReturn * m.SavingGoodPrice;
  for (int i = 1; i <= 2; ++i) {
    const double labor = m.IndustryAccounts(i, account::kLabor) * m.WageRate;
    const double capital = m.IndustryAccounts(i, account::kCapital) * capitalIncome;
    const double sales = m.IndustryAccounts(i, account::kGrossOutput) *
                         m.IndustryAccounts(i, account::kBasicPrice);
    const double exports = m.IndustryAccounts(i, account::kExports) *
                           m.IndustryAccounts(i, account::kBasicPrice);
    const double imports = -m.IndustryAccounts(i, account::kImports) * m.ImportPrice(i);
    EXPECT_DOUBLE_EQ(m.IndustryAccounts(i, account::kFederalLaborTaxes), labor * m.FederalTaxRates(i, tax_item::kLabor));
    EXPECT_DOUBLE_EQ(m.IndustryAccounts(i, account::kStateLaborTaxes), labor * m.StateTaxRates(i, tax_item::kLabor));
    EXPECT_DOUBLE_EQ(m.IndustryAccounts(i, account::kFederalCapitalTaxes), capital * m.FederalTaxRates(i, tax_item::kCapital));
    EXPECT_DOUBLE_EQ(m.IndustryAccounts(i, account::kStateCapitalTaxes), capital * m.StateTaxRates(i, tax_item::kCapital));
    EXPECT_DOUBLE_EQ(m.IndustryAccounts(i, account::kStatePropertyTaxes), capital * m.StateTaxRates(i, tax_item::kProperty));
    EXPECT_DOUBLE_EQ(m.IndustryAccounts(i, account::kStateOutputTaxes), sales * m.StateTaxRates(i, tax_item::kOutput));
    EXPECT_DOUBLE_EQ(m.IndustryAccounts(i, account::kFederalExportTaxes), exports * m.FederalTaxRates(i, tax_item::kExport));
    EXPECT_GT(m.IndustryAccounts(i, account::kFederalImportDuties), 0);  // imports are stored negative, duties are not
    EXPECT_DOUBLE_EQ(m.IndustryAccounts(i, account::kFederalImportDuties), imports * m.FederalTaxRates(i, tax_item::kImport));
  }
}

class SalesTaxBorderTest : public RevenueTest,
                           public ::testing::WithParamInterface<BorderCase> {};

// After ComputeSalesTaxBases, column 0 of each rate table holds that industry's sales base. Under
// uniform rates the revenue is the rate times the base, for every border case.
TEST_P(SalesTaxBorderTest, SalesTaxRevenueIsTheBaseTimesAUniformRate) {
  m.BorderAdjustment(0) = GetParam().federal;
  m.BorderAdjustment(1) = GetParam().state;
  UniformSalesRates(0.07, 0.04);
  ComputeTaxRevenues(m);
  ComputeSalesTaxBases(m);
  for (int i = 1; i <= 2; ++i) {
    EXPECT_GT(m.FederalTaxRates(i, 0), 0);
    EXPECT_NEAR(m.IndustryAccounts(i, account::kFederalSalesTaxes),
                0.07 * m.FederalTaxRates(i, 0), 1e-12);
    EXPECT_NEAR(m.IndustryAccounts(i, account::kStateSalesTaxes), 0.04 * m.StateTaxRates(i, 0),
                1e-12);
  }
}

INSTANTIATE_TEST_SUITE_P(Borders, SalesTaxBorderTest,
                         ::testing::Values(BorderCase{0, 0}, BorderCase{1, 0}, BorderCase{0, 1},
                                           BorderCase{1, 1}));

// Both governments on the origin principle: tripling import prices leaves sales taxes alone, but
// doubling Farms' exports raises them.
TEST_F(RevenueTest, UnderTheOriginPrincipleImportsCarryNoSalesTaxButExportsDo) {
  m.BorderAdjustment(0) = m.BorderAdjustment(1) = 1;
  const double federal = Sales(0), state = Sales(1);
  m.ImportPrice(kFarms) *= 3;  // dearer imports leave an origin tax alone
  m.ImportPrice(kFactories) *= 3;
  EXPECT_NEAR(Sales(0), federal, 1e-12);
  EXPECT_NEAR(Sales(1), state, 1e-12);
  m.IndustryAccounts(kFarms, account::kExports) *= 2;  // more exports raise it
  EXPECT_GT(Sales(0), federal + 1e-6);
  EXPECT_GT(Sales(1), state + 1e-6);
}

// With the flags left at their fixture values, exports leave sales taxes alone while dearer
// imports raise them.
TEST_F(RevenueTest, UnderTheDestinationPrincipleExportsCarryNoSalesTaxButImportsDo) {
  const double federal = Sales(0), state = Sales(1);
  m.IndustryAccounts(kFarms, account::kExports) *= 2;
  m.IndustryAccounts(kFactories, account::kExports) *= 2;
  EXPECT_NEAR(Sales(0), federal, 1e-12);
  EXPECT_NEAR(Sales(1), state, 1e-12);
  m.ImportPrice(kFarms) *= 3;
  EXPECT_GT(Sales(0), federal + 1e-6);
  EXPECT_GT(Sales(1), state + 1e-6);
}

// Only the Federal flag is 1. Dearer imports raise the State's sales tax but not the Federal one.
TEST_F(RevenueTest, MixedBordersTreatEachGovernmentByItsOwnPrinciple) {
  m.BorderAdjustment(0) = 1;  // Federal origin, State/Local destination
  const double federal = Sales(0), state = Sales(1);
  m.ImportPrice(kFarms) *= 3;
  m.ImportPrice(kFactories) *= 3;
  EXPECT_NEAR(Sales(0), federal, 1e-12);
  EXPECT_GT(Sales(1), state + 1e-6);
}

// With no flags set, instrument revenue is 0. Flagging food item 9 makes it the food share of
// Federal sales taxes, which zeroing that item's rates removes exactly. The flag on item 1 adds
// nothing here.
TEST_F(RevenueTest, InstrumentRevenueCountsOnlyTheFlaggedSalesItems) {
  ComputeTaxRevenues(m);
  EXPECT_EQ(m.InstrumentRevenue(0), 0);
  EXPECT_EQ(m.InstrumentRevenue(1), 0);

  const int foodItem = 9;
  m.EndogenousTaxFlags(0, foodItem) = 1;
  m.EndogenousTaxFlags(1, 1) = 1;  // labor taxes are added by the solver, not here
  const double withFood = Sales(0);
  const double instrument = m.InstrumentRevenue(0);
  EXPECT_EQ(m.InstrumentRevenue(1), 0);
  m.FederalTaxRates(kFarms, foodItem) = m.FederalTaxRates(kFactories, foodItem) = 0;
  EXPECT_GT(instrument, 0);
  EXPECT_NEAR(instrument, withFood - Sales(0), 1e-12);
}

// Row 0 of each tax column is the sum of industries 1 and 2. Each government's indirect revenue is
// the sum of its five tax columns.
TEST_F(RevenueTest, RowZeroHoldsTheTotalsAndIndirectRevenueAddsEachGovernmentsTaxes) {
  ComputeTaxRevenues(m);
  SumIndirectRevenue(m);
  double federal = 0, state = 0;
  for (int i = 1; i <= 2; ++i) {
    for (int column : {account::kFederalImportDuties, account::kFederalExportTaxes, account::kFederalSalesTaxes, account::kFederalLaborTaxes, account::kFederalCapitalTaxes}) federal += m.IndustryAccounts(i, column);
    for (int column : {account::kStateSalesTaxes, account::kStateLaborTaxes, account::kStateCapitalTaxes, account::kStatePropertyTaxes, account::kStateOutputTaxes}) state += m.IndustryAccounts(i, column);
  }
  for (int column = account::kFederalImportDuties; column <= account::kStateOutputTaxes; ++column) {
    EXPECT_NEAR(m.IndustryAccounts(0, column),
                m.IndustryAccounts(1, column) + m.IndustryAccounts(2, column), 1e-12);
  }
  EXPECT_NEAR(m.IndirectRevenue(0), federal, 1e-12);
  EXPECT_NEAR(m.IndirectRevenue(1), state, 1e-12);
}

// ---- Rebuild after reading a result file ----

// A consistent solution: demands from the composite levels, imports the import share of
// domestic use, and the accounts computed from them as the solver leaves them.
void MakeSolution(Session& session) {
  // Order matters: composite levels come first, then industry demands from them, then intermediate
  // use and imports, then tax factors, revenues and their totals, income taxes, and budgets.
  // Imports are minus the import share times domestic use, which is intermediate use plus demand
  // columns 5, 6, 7 and 10 to 13.
  ModelStore& m = session.model;
  UpdateReplacementLevels(m);
  UpdateFinalDemandLevels(m);
  IndustryDemandFromComposites(m, account::kPersonalConsumption, kFood, kWares);
  IndustryDemandFromComposites(m, account::kCapitalConsumption, kFarmReplacement,
                               kFactoryReplacement);
  IndustryDemandFromComposites(m, account::kSaving, kInvestment, kInventory);
  for (int k = 0; k < 4; ++k) {
    IndustryDemandFromComposites(m, account::kDefense + k, kDefense + k, kDefense + k);
  }
  for (int i = 1; i <= 2; ++i) {
    double intermediate = 0;
    for (int j = 1; j <= 2; ++j) {
      intermediate += (m.DomesticInputCoef(i, j) + m.ImportedInputCoef(i, j)) *
                      m.IndustryAccounts(j, account::kGrossOutput);
    }
    m.IndustryAccounts(i, account::kIntermediateUse) = intermediate;
    double use = intermediate;
    for (int column : {5, 6, 7, 10, 11, 12, 13}) use += m.IndustryAccounts(i, column);
    m.IndustryAccounts(i, account::kImports) = -m.ImportShare(i) * use;
  }
  BuildTaxFactors(m);
  ComputeTaxRevenues(m);
  SumIndirectRevenue(m);
  ComputeIncomesAndIncomeTaxes(m);
  ASSERT_TRUE(ComputeDisposableIncomes(session, "Simulation"));
}

// What a result file does not hold.
void ForgetDerivedValues(ModelStore& m) {
  // Zeroes everything the rebuild must derive on its own: import shares and prices, composite
  // levels, tax factors, revenue totals, factor supplies and the capital cost.
  for (int i = 0; i <= 2; ++i) {
    m.ImportShare(i) = m.ImportPrice(i) = m.WorldImportCost(i) = 0;
  }
  for (int c = 0; c <= m.NumGoodColumns; ++c) m.GoodCoefficients(m.TotalRow, c) = 0;
  m.TaxFactors.Fill(0);
  m.IndirectRevenue.Fill(0);
  m.IncomeTaxRevenue.Fill(0);
  m.TotalLaborSupply = m.TotalCapitalSupply = 0;
  m.CapitalCost = 0;
}

// Origin flags are set so the import shares feed the sales bases. Every account, share, revenue,
// income and disposable income must come back within round-off. The factor totals must be 100 and
// 80, and each household's leisure 60.
TEST_F(AccountsTest, RebuildAfterReadingReproducesTheSolutionsAccounts) {
  m.BorderAdjustment(0) = m.BorderAdjustment(1) = 1;  // import shares matter under origin
  ASSERT_NO_FATAL_FAILURE(MakeSolution(session));
  const ModelStore solved = m;
  ForgetDerivedValues(m);

  ASSERT_TRUE(RebuildSolutionAccounts(session, "Simulation"));
  EXPECT_TRUE(ui.messages.empty());
  for (int i = 0; i <= 2; ++i) {
    for (int column = account::kFederalImportDuties; column <= account::kStateOutputTaxes; ++column) {
      EXPECT_NEAR(m.IndustryAccounts(i, column), solved.IndustryAccounts(i, column), 1e-12)
          << "row " << i << ", column " << column;
    }
    EXPECT_NEAR(m.ImportShare(i), solved.ImportShare(i), 1e-14);
  }
  for (int g = 0; g <= 1; ++g) EXPECT_NEAR(m.AchievedRevenue(g), solved.AchievedRevenue(g), 1e-12);
  for (int a = 1; a <= 4; ++a) {
    EXPECT_NEAR(m.GrossIncome(a), solved.GrossIncome(a), 1e-12);
  }
  for (int h = 1; h <= 2; ++h) {
    EXPECT_NEAR(m.DisposableIncome(h), solved.DisposableIncome(h), 1e-12);
  }
  EXPECT_DOUBLE_EQ(m.TotalLaborSupply, 100);
  EXPECT_DOUBLE_EQ(m.TotalCapitalSupply, 80);
  EXPECT_DOUBLE_EQ(m.Leisure(kRenters), 60);
  EXPECT_DOUBLE_EQ(m.Leisure(kOwners), 60);
  EXPECT_DOUBLE_EQ(m.CapitalCost, m.RateOfReturn * m.SavingGoodPrice);
}

// An intercept of 500 leaves Renters no disposable income. The rebuild stops with the budget
// step's message.
TEST_F(AccountsTest, RebuildStopsWithTheHouseholdMessage) {
  m.TaxIntercept(0, kRenters) = 500;
  EXPECT_FALSE(RebuildSolutionAccounts(session, "Simulation"));
  EXPECT_EQ(ui.OnlyMessage(), "\"Renters\" has no disposable income");
}

// Three consumer goods but only two industries: the rebuild refuses before it computes anything.
TEST_F(AccountsTest, RebuildRefusesMoreConsumerGoodsThanTheLayoutHolds) {
  m.NumConsumerGoods = 3;
  EXPECT_FALSE(RebuildSolutionAccounts(session, "Simulation"));
  EXPECT_EQ(ui.OnlyMessage(), "More consumer goods than industries");
}

}  // namespace
}  // namespace parvane
