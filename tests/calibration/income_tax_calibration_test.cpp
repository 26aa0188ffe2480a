/*
 * Tests income-tax calibration. It covers linear intercepts that reproduce benchmark taxes, and
 * the least-squares polynomial fit of tax against taxable income, with its retry and failure
 * paths. It also covers CalibrateIncomeTax, which sets marginal rates, computes transfer shares
 * and checks each government's budget. Taxable income and benchmark taxes are written out here
 * from the store's columns, so results are compared with an independent formula. Rows 0 and 1 hold
 * Federal and State/Local; functions that take a government number use 1 and 2.
 */
#include "calibration/income_tax_calibration.h"

#include <gtest/gtest.h>

#include "common/numbers.h"

#include <cmath>
#include <vector>

#include "calibration_fixture.h"
#include "engine/income_tax.h"

namespace parvane::testing {
namespace {

class IncomeTaxTest : public CalibrationTest {
 protected:
  int C() const { return store.NumConsumerGoods; }
  int H() const { return store.NumHouseholds; }

  /// Taxable income written out from the fixture's definitions (g = 0 or 1).
  double Taxable(int h, int g) const {
    // Gross income less the excluded saving and the excluded capital endowment, both valued at the
    // saving good price. With exclusions 0.05 on saving of 10 and 0.2 on capital of 20 at price
    // 1.1, (0.5 + 4) * 1.1 = 4.95 is deducted.
    return store.GrossIncome(h) - (store.IncomeTaxFunction(g, income_tax::kSavingExclusion) * store.ConsumerDemand(C() + 1, h) +
                                   store.IncomeTaxFunction(g, income_tax::kCapitalExclusion) * store.CapitalEndowment(h)) *
                                      store.SavingGoodPrice;
  }

  // Benchmark taxes sit in the columns after saving: C()+2 for Federal and C()+3 for State/Local.
  double BenchmarkTax(int h, int g) const { return store.ConsumerDemand(C() + 2 + g, h); }

  void FillCoefficients(int g, double value) {
    // Sets every polynomial coefficient, so a test can see which ones a fit overwrites. The
    // exclusion entries lie outside this range and keep their values.
    for (int k = 0; k <= kMaxIncomeTaxDegree; ++k) store.IncomeTaxFunction(g, k) = value;
  }

  double ShareTotal(int g) const {
    double total = 0;
    // Shares run over all agents, households and governments alike.
    for (int a = 1; a <= store.NumAgents; ++a) total += store.TransferShares(g, a);
    return total;
  }

  /// Each household spends what it earns after taxes plus the transfers it receives.
  void ExpectHouseholdBudgetsClose() const {
    // The governments are agents H()+1 (Federal) and H()+2 (State/Local).
    const double federalIncome = store.GrossIncome(H() + 1), stateIncome = store.GrossIncome(H() + 2);
    for (int h = 1; h <= H(); ++h) {
      const double received = store.GrossIncome(h) - store.IncomeTaxPaid(0, h) - store.IncomeTaxPaid(1, h) +
                              store.TransferShares(0, h) * federalIncome +
                              store.TransferShares(1, h) * stateIncome;
      EXPECT_NEAR(received, store.DisposableIncome(h), 1e-9 * store.DisposableIncome(h)) << h;
    }
  }
};

TEST_F(IncomeTaxTest, LinearInterceptsReproduceBenchmarkTaxes) {
  FillHouseholdBenchmark(3);
  for (int g = 1; g <= 2; ++g) {
    CalibrateLinearIncomeTax(store, g);
    for (int h = 1; h <= H(); ++h) {
      EXPECT_NEAR(ComputeTaxableIncome(store, h, g), Taxable(h, g - 1), 1e-12);
      // Paid tax is exactly the benchmark tax. The intercept absorbs the gap between rate times
      // taxable income and that tax.
      EXPECT_EQ(store.IncomeTaxPaid(g - 1, h), BenchmarkTax(h, g - 1));
      EXPECT_NEAR(store.TaxIntercept(g - 1, h) + store.MarginalTaxRate(g - 1, h) * Taxable(h, g - 1),
                  BenchmarkTax(h, g - 1), 1e-12);
    }
  }
}

TEST_F(IncomeTaxTest, SingleHouseholdGetsItsAverageTaxRate) {
  FillHouseholdBenchmark(1);
  store.IncomeTaxDegree = 3;
  // Presetting 9 everywhere shows which coefficients the fit leaves stale.
  FillCoefficients(0, 9);
  int degree = 0;
  ASSERT_TRUE(FitIncomeTaxPolynomial(session, kTitle, 1, degree));
  // One household reports the requested degree 3, yet only the linear term is set, to the average
  // rate tax / taxable income.
  EXPECT_EQ(degree, 3);
  const double rate = BenchmarkTax(1, 0) / Taxable(1, 0);
  for (int k = 0; k <= kMaxIncomeTaxDegree; ++k) {
    EXPECT_EQ(store.IncomeTaxFunction(0, k), k == 1 ? rate : 0.0) << k;
  }
  EXPECT_DOUBLE_EQ(store.MarginalTaxRate(0, 1), rate);
  EXPECT_EQ(store.IncomeTaxPaid(0, 1), BenchmarkTax(1, 0));
  EXPECT_TRUE(ui.messages.empty());
}

// Taxes that lie on a polynomial of degree p <= d are fitted exactly, also when d + 1 = H.
TEST_F(IncomeTaxTest, FitRecoversTaxesLyingOnAPolynomial) {
  struct Case {
    int degree;
    std::vector<double> truth;
  };
  // The degree-4 case fits quadratic data, so its two extra coefficients must come out 0.
  for (const Case& c : {Case{1, {-4, 0.21}}, Case{2, {3, 0.12, 0.0009}}, Case{3, {-2, 0.3, -0.001, 4e-6}},
                        Case{4, {3, 0.12, 0.0009}}}) {
    SCOPED_TRACE(c.degree);
    ui.messages.clear();
    FillHouseholdBenchmark(5);
    store.IncomeTaxDegree = c.degree;
    FillCoefficients(0, 9);
    // Indexed by household from 1. It holds each household's exact marginal rate.
    std::vector<double> slope(6);
    for (int h = 1; h <= H(); ++h) {
      const double x = Taxable(h, 0);
      double tax = 0;
      for (std::size_t k = 0; k < c.truth.size(); ++k) {
        tax += c.truth[k] * std::pow(x, static_cast<double>(k));
        // The derivative of the true polynomial: k * c_k * x^(k-1).
        if (k > 0) slope[h] += k * c.truth[k] * std::pow(x, static_cast<double>(k) - 1);
      }
      store.ConsumerDemand(C() + 2, h) = tax;
    }
    int degree = 0;
    ASSERT_TRUE(FitIncomeTaxPolynomial(session, kTitle, 1, degree));
    EXPECT_EQ(degree, c.degree);
    for (int k = 0; k <= kMaxIncomeTaxDegree; ++k) {
      const double expected = k < static_cast<int>(c.truth.size()) ? c.truth[k] : 0.0;
      // The tolerance shrinks by 100 per power, matching the smaller size of higher coefficients.
      EXPECT_NEAR(store.IncomeTaxFunction(0, k), expected, 1e-7 * std::pow(100.0, -k)) << k;
    }
    for (int h = 1; h <= H(); ++h) {
      EXPECT_NEAR(store.MarginalTaxRate(0, h), slope[h], 1e-8) << h;
      EXPECT_EQ(store.IncomeTaxPaid(0, h), BenchmarkTax(h, 0));
    }
    EXPECT_TRUE(ui.messages.empty());
  }
}

// The defining property of least squares: residuals orthogonal to every fitted power.
TEST_F(IncomeTaxTest, FitResidualsAreOrthogonalToThePowersOfIncome) {
  FillHouseholdBenchmark(6);
  store.IncomeTaxDegree = 2;
  int degree = 0;
  ASSERT_TRUE(FitIncomeTaxPolynomial(session, kTitle, 1, degree));
  for (int power = 0; power <= 2; ++power) {
    double product = 0, scale = 0;
    for (int h = 1; h <= H(); ++h) {
      const double x = Taxable(h, 0);
      // The residual of each household's benchmark tax against the fitted quadratic.
      const double residual = BenchmarkTax(h, 0) - EvaluateTaxPolynomial(store, 0, x, 2).tax;
      product += residual * std::pow(x, power);
      // The scale sums absolute terms, so the orthogonality check is relative.
      scale += std::fabs(BenchmarkTax(h, 0) * std::pow(x, power));
    }
    EXPECT_NEAR(product / scale, 0, 1e-10) << power;
  }
}

TEST_F(IncomeTaxTest, StateLocalFitStartsFromTheDegreeItIsGiven) {
  FillHouseholdBenchmark(5);
  store.IncomeTaxDegree = 3;
  FillCoefficients(1, 9);
  // A degree of 1 passed in caps the State/Local fit below IncomeTaxDegree 3 and clears
  // coefficients 2 and 3.
  int degree = 1;
  ASSERT_TRUE(FitIncomeTaxPolynomial(session, kTitle, 2, degree));
  EXPECT_EQ(degree, 1);
  EXPECT_EQ(store.IncomeTaxFunction(1, 2), 0);
  EXPECT_EQ(store.IncomeTaxFunction(1, 3), 0);
  EXPECT_EQ(store.IncomeTaxFunction(1, income_tax::kSavingExclusion), 0.05);  // the exclusions stay
  EXPECT_EQ(store.IncomeTaxFunction(1, income_tax::kCapitalExclusion), 0.2);
}

// Two households at incomes 1 and -1 leave the quadratic's normal equations singular and the
// fallback divides by a zero income total: the fit is retried one degree lower.
TEST_F(IncomeTaxTest, FitThatCannotBeComputedIsRetriedOneDegreeLower) {
  Allocate(3, 2, 2);
  Price(store.FixedInvestmentColumn) = 1;
  store.SavingGoodPrice = 1;
  store.GrossIncome(1) = 1;
  store.GrossIncome(2) = -1;
  store.ConsumerDemand(C() + 2, 1) = 0.3;
  store.ConsumerDemand(C() + 2, 2) = 0.1;
  store.IncomeTaxDegree = 2;
  FillCoefficients(0, 9);
  int degree = 0;
  // The line through (1, 0.3) and (-1, 0.1) has slope 0.1 and intercept 0.2.
  ASSERT_TRUE(FitIncomeTaxPolynomial(session, kTitle, 1, degree));
  EXPECT_EQ(degree, 1);
  // Only the degree output drops; the stored IncomeTaxDegree stays 2.
  EXPECT_EQ(store.IncomeTaxDegree, 2);
  EXPECT_DOUBLE_EQ(store.IncomeTaxFunction(0, 0), 0.2);
  EXPECT_DOUBLE_EQ(store.IncomeTaxFunction(0, 1), 0.1);
  EXPECT_EQ(store.IncomeTaxFunction(0, 2), 0);  // no stale coefficient above the fitted degree
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(IncomeTaxTest, NoDegreeFitsGivesBadTaxDataAndChangesNothing) {
  FillHouseholdBenchmark(1);
  store.GrossIncome(1) = 0;  // a zero income total: no average rate exists
  store.IncomeTaxFunction(0, income_tax::kSavingExclusion) = 0;
  store.IncomeTaxFunction(0, income_tax::kCapitalExclusion) = 0;
  store.IncomeTaxDegree = 2;
  FillCoefficients(0, 9);
  store.MarginalTaxRate(0, 1) = 0.25;
  int degree = 0;
  EXPECT_FALSE(FitIncomeTaxPolynomial(session, kTitle, 1, degree));
  // No degree fits: the degree output stays 0 and no coefficient or rate changes.
  EXPECT_EQ(degree, 0);
  EXPECT_EQ(store.IncomeTaxDegree, 2);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "Bad tax data\rCan't find polynomial tax function parameters.");
  EXPECT_EQ(ui.messages[0].icon, MessageIcon::Error);
  EXPECT_EQ(ui.messages[0].title, kTitle);
  for (int k = 0; k <= kMaxIncomeTaxDegree; ++k) EXPECT_EQ(store.IncomeTaxFunction(0, k), 9);
  EXPECT_EQ(store.MarginalTaxRate(0, 1), 0.25);
}

TEST_F(IncomeTaxTest, OverflowingPowersGiveTooManyTermsWithoutRetry) {
  FillHouseholdBenchmark(3);
  // Incomes near 1e200 overflow when squared.
  for (int h = 1; h <= H(); ++h) store.GrossIncome(h) = 1e200 * h;
  store.IncomeTaxDegree = 2;
  FillCoefficients(0, 9);
  int degree = 0;
  EXPECT_FALSE(FitIncomeTaxPolynomial(session, kTitle, 1, degree));
  // An overflow is not retried at a lower degree: the degree stays 2 and the coefficients stay 9.
  EXPECT_EQ(degree, 2);
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[0].text, "Overflow in exponentiation.");
  EXPECT_EQ(ui.messages[1].text, "Too many terms in polynomial income tax function.");
  EXPECT_EQ(ui.messages[1].icon, MessageIcon::None);
  EXPECT_EQ(ui.messages[1].title, "");
  EXPECT_EQ(store.IncomeTaxFunction(0, 1), 9);
}

TEST_F(IncomeTaxTest, LinearBlockStoresTypedRatesAndClosesEveryBudget) {
  for (double surplus : {10.0, -12.0}) {
    SCOPED_TRACE(surplus);
    // A positive surplus is paid by State/Local to Federal, and a negative one by Federal to
    // State/Local.
    FillHouseholdBenchmark(3, surplus);
    int degree = 1;
    // The typed rates belong to household 2: 0.3 Federal and 0.07 State/Local.
    const IncomeTaxOutcome outcome = CalibrateIncomeTax(session, EditedTaxRates{2, 0.3, 0.07}, degree);
    ASSERT_EQ(outcome, IncomeTaxOutcome::Calibrated);
    EXPECT_EQ(store.MarginalTaxRate(0, 2), 0.3);
    EXPECT_EQ(store.MarginalTaxRate(1, 2), 0.07);
    EXPECT_NEAR(store.TaxIntercept(0, 2) + 0.3 * Taxable(2, 0), BenchmarkTax(2, 0), 1e-12);

    const int federal = H() + 1, state = H() + 2;
    // Share column 0 holds each government's achieved revenue.
    EXPECT_EQ(store.TransferShares(0, 0), store.AchievedRevenue(0));
    EXPECT_EQ(store.TransferShares(1, 0), store.AchievedRevenue(1));
    EXPECT_NEAR(ShareTotal(0), 1, 1e-12);
    EXPECT_NEAR(ShareTotal(1), 1, 1e-12);
    const double federalIncome = store.GrossIncome(federal), stateIncome = store.GrossIncome(state);
    if (surplus > 0) {
      EXPECT_NEAR(store.TransferShares(1, federal) * stateIncome, surplus, 1e-9);
      EXPECT_EQ(store.TransferShares(0, state), 0);
      EXPECT_DOUBLE_EQ(federalIncome, store.AchievedRevenue(0) + surplus);
      EXPECT_DOUBLE_EQ(stateIncome, store.AchievedRevenue(1));
    } else {
      EXPECT_NEAR(store.TransferShares(0, state) * federalIncome, -surplus, 1e-9);
      EXPECT_EQ(store.TransferShares(1, federal), 0);
      EXPECT_DOUBLE_EQ(federalIncome, store.AchievedRevenue(0));
      EXPECT_DOUBLE_EQ(stateIncome, store.AchievedRevenue(1) - surplus);
    }
    // A government's own share of its income is what it spends itself.
    EXPECT_NEAR(store.TransferShares(0, federal) * federalIncome, store.DisposableIncome(federal), 1e-9);
    EXPECT_NEAR(store.TransferShares(1, state) * stateIncome, store.DisposableIncome(state), 1e-9);
    for (int h = 1; h <= H(); ++h) {
      // Each household's State/Local transfer equals its extra endowment.
      EXPECT_NEAR(store.TransferShares(1, h) * stateIncome, store.EndowmentExtra(1, h), 1e-9);
    }
    ExpectHouseholdBudgetsClose();
    EXPECT_TRUE(MessagesBesideNegativeTransfers().empty());
  }
}

TEST_F(IncomeTaxTest, PolynomialBlockChargesFittedTaxesAndStillBalances) {
  FillHouseholdBenchmark(4);
  store.IncomeTaxDegree = 2;
  store.PolynomialIncomeTax = true;
  int degree = 0;
  // Typed rates of 0.9 are ignored once the polynomial form is on.
  ASSERT_EQ(CalibrateIncomeTax(session, EditedTaxRates{1, 0.9, 0.9}, degree), IncomeTaxOutcome::Calibrated);
  EXPECT_EQ(degree, 2);
  for (int g = 0; g <= 1; ++g) {
    double fitted = 0, benchmark = 0;
    for (int h = 1; h <= H(); ++h) {
      const TaxAndRate due = EvaluateTaxPolynomial(store, g, Taxable(h, g), 2);
      EXPECT_DOUBLE_EQ(store.IncomeTaxPaid(g, h), due.tax);
      EXPECT_DOUBLE_EQ(store.MarginalTaxRate(g, h), due.marginalRate);
      fitted += due.tax;
      benchmark += BenchmarkTax(h, g);
    }
    // Fitted taxes must sum to benchmark taxes, so revenue is unchanged.
    EXPECT_NEAR(fitted, benchmark, 1e-9 * benchmark);
    EXPECT_NEAR(ShareTotal(g), 1, 1e-9);
  }
  EXPECT_NE(store.MarginalTaxRate(0, 1), 0.9);  // typed rates belong to the linear form
  ExpectHouseholdBudgetsClose();
}

TEST_F(IncomeTaxTest, FailedPolynomialFitFailsTheBlock) {
  FillHouseholdBenchmark(1);
  store.GrossIncome(1) = 0;
  store.IncomeTaxFunction(0, income_tax::kSavingExclusion) = store.IncomeTaxFunction(0, income_tax::kCapitalExclusion) = 0;
  store.IncomeTaxDegree = 2;
  store.PolynomialIncomeTax = true;
  int degree = 2;
  EXPECT_EQ(CalibrateIncomeTax(session, std::nullopt, degree), IncomeTaxOutcome::FitFailed);
  EXPECT_EQ(store.TransferShares(0, 0), 0);  // transfers were not reached
}

// A household whose benchmark budget closes only by paying the Federal government is
// calibrated with a negative transfer share: the model expects transfers, so calibration
// warns, naming the household and the figures, and goes on.
TEST_F(IncomeTaxTest, NegativeTransferSharesAreWarnedOfWithTheirFigures) {
  FillHouseholdBenchmark(2);
  // Federal revenue that forces some households' shares negative.
  store.AchievedRevenue(0) = BalancedFederalRevenue(10);
  int degree = 0;
  ASSERT_EQ(CalibrateIncomeTax(session, std::nullopt, degree), IncomeTaxOutcome::Calibrated);
  int warned = 0;
  for (int h = 1; h <= H(); ++h) {
    const double share = store.TransferShares(0, h);
    // Written as !(share < 0), so a NaN share is skipped as well.
    if (!(share < 0)) continue;
    const std::string start = store.AgentName(h) + ": calibrated Federal transfer share =" + Str(share) +
                              " (a transfer of" + Str(share * store.GrossIncome(H() + 1)) +
                              " on a gross income of" + Str(store.GrossIncome(h)) + ").";
    bool found = false;
    // rfind from position 0 tests whether a message starts with the expected text.
    for (const auto& message : ui.messages) found = found || message.text.rfind(start, 0) == 0;
    EXPECT_TRUE(found) << start;
    ++warned;
  }
  EXPECT_GT(warned, 0) << "the fixture's households pay lump-sum taxes";
  // Exactly one warning per negative share, and no others.
  EXPECT_EQ(ui.messages.size(), static_cast<std::size_t>(warned));
  for (const auto& message : ui.messages) EXPECT_EQ(message.icon, MessageIcon::Warning);
}

TEST_F(IncomeTaxTest, BudgetGapIsToleratedUpToOneInTenThousand) {
  FillHouseholdBenchmark(3);
  const double receipts = store.AchievedRevenue(0) + 10;  // revenue plus the State/Local payment
  const double balanced = store.AchievedRevenue(0);
  int degree = 1;

  // 0.00009 of receipts is within the 1e-4 tolerance, while the 0.0002 below exceeds it.
  store.AchievedRevenue(0) = balanced + 0.00009 * receipts;
  EXPECT_EQ(CalibrateIncomeTax(session, std::nullopt, degree), IncomeTaxOutcome::Calibrated);
  EXPECT_TRUE(MessagesBesideNegativeTransfers().empty());

  ui.messages.clear();
  store.AchievedRevenue(0) = balanced + 0.0002 * receipts;
  EXPECT_EQ(CalibrateIncomeTax(session, std::nullopt, degree), IncomeTaxOutcome::BudgetUnbalanced);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "Transfer payments by \"Federal Govt.\" unbalance its budget. ");
  EXPECT_EQ(ui.messages[0].icon, MessageIcon::Warning);
  EXPECT_EQ(ui.messages[0].title, kTitle);
}

TEST_F(IncomeTaxTest, FederalBudgetIsTestedFirst) {
  // A State/Local government without income pays no shares: its budget cannot balance.
  FillHouseholdBenchmark(2, 0);
  // State/Local then has no spending, no household transfers and, below, no revenue.
  for (int k = 1; k <= 4; ++k) store.GovernmentDemand(k, 2) = 0;
  for (int h = 1; h <= H(); ++h) store.EndowmentExtra(1, h) = 0;
  ComputeBenchmarkIncomes(store);
  store.AchievedRevenue(1) = 0;
  store.AchievedRevenue(0) = BalancedFederalRevenue(0);
  int degree = 1;

  // Federal is balanced here, so State/Local is the government reported.
  EXPECT_EQ(CalibrateIncomeTax(session, std::nullopt, degree), IncomeTaxOutcome::BudgetUnbalanced);
  EXPECT_EQ(ui.OnlyMessage(), "Transfer payments by \"State and Local\" unbalance its budget. ");

  ui.messages.clear();
  // A 1 % Federal surplus is reported first, and the State/Local shares stay at a zero total.
  store.AchievedRevenue(0) *= 1.01;
  EXPECT_EQ(CalibrateIncomeTax(session, std::nullopt, degree), IncomeTaxOutcome::BudgetUnbalanced);
  EXPECT_EQ(ui.OnlyMessage(), "Transfer payments by \"Federal Govt.\" unbalance its budget. ");
  EXPECT_EQ(ShareTotal(1), 0);
}

}  // namespace
}  // namespace parvane::testing
