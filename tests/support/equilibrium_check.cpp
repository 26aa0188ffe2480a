/*
 * Recomputes the equilibrium conditions of a solved model from the values in the store, without
 * calling the solver. `Checker::Run` calls the market, profit and budget checks in a fixed order.
 * Each check passes its two sides to `Expect`, which records a message when they differ by more
 * than `relative` of a given scale. The goods, factor and foreign-exchange checks also store
 * excess demands that the Walras check reads last. The free functions add composite levels,
 * benchmark and same-solution price expectations, and a scan for negative quantities.
 */
#include "support/equilibrium_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "engine/income_tax.h"

namespace parvane::testing {

namespace {

// One instance serves one `Run`: the excess members are filled by the market checks and are read
// only by `Walras`, so reusing an instance would append duplicate violations.
class Checker {
 public:
  Checker(const ModelStore& m, double relative) : m_(m), relative_(relative), n_(m.NumIndustries) {}

  // Order matters: `ForeignExchange` reads `importQuantity_` from `GoodsMarkets`, and `Walras`
  // reads the excesses set by `GoodsMarkets`, `FactorMarkets` and `ForeignExchange`.
  std::vector<std::string> Run() {
    ZeroProfit();
    GoodsMarkets();
    FactorMarkets();
    HouseholdBudgets();
    GovernmentBudgets();
    ForeignExchange();
    Walras();
    Numeraire();
    return violations_;
  }

 private:
  // Passes when |lhs − rhs| ≤ relative·|scale|. For example, with relative 1e-6 and scale 100, up
  // to 1e-4 is allowed. With scale 0, any nonzero gap fails. Twelve digits keep tiny gaps visible
  // in the message.
  void Expect(const std::string& what, double lhs, double rhs, double scale) {
    if (std::fabs(lhs - rhs) <= relative_ * std::fabs(scale)) return;
    std::ostringstream text;
    text.precision(12);
    text << what << ": " << lhs << " vs " << rhs;
    violations_.push_back(text.str());
  }

  double P(int i) const { return m_.IndustryAccounts(i, account::kBasicPrice); }
  double X(int i) const { return m_.IndustryAccounts(i, account::kGrossOutput); }
  double L(int i) const { return m_.IndustryAccounts(i, account::kLabor); }
  double K(int i) const { return m_.IndustryAccounts(i, account::kCapital); }
  double PC(int c) const { return m_.GoodCoefficients(0, c); }
  // Tax factor of industry `i` for tax item `k`: one plus the federal and state rates. For
  // example, rates 0.05 and 0.03 give 1.08.
  double TF(int i, int k) const {
    return 1 + m_.FederalTaxRates(i, k) + m_.StateTaxRates(i, k);
  }
  // Rental cost of one unit of capital: the rate of return times the price of the fixed-investment
  // composite.
  double CapitalCost() const { return m_.RateOfReturn * PC(m_.FixedInvestmentColumn); }

  /// Revenue from sales covers the cost of inputs with their taxes, of factors with theirs,
  /// of capital replacement and the output tax.
  void ZeroProfit() {
    // Border adjustments scale how much of each government's tax on an input is removed when the
    // input is imported. An adjustment of 1 removes that tax entirely.
    const double bf = m_.BorderAdjustment(0), bs = m_.BorderAdjustment(1);
    for (int i = 1; i <= n_; ++i) {
      // Industries with no output are skipped. Their revenue, which is also the scale, is zero, so
      // any nonzero cost would fail.
      if (X(i) <= 0) continue;
      // The tax-item column for inputs bought by industry `i`.
      const int item = 6 + i;
      double cost = 0;
      for (int j = 1; j <= n_; ++j) {
        // World price at the exchange rate, grossed up by the import duty. For example,
        // 1·1/(1−0.2) = 1.25; this is the same value as `ImportPrice(j)`.
        const double importCost = m_.ExchangeRate * m_.WorldPrice(j) / (1 - m_.FederalTaxRates(j, tax_item::kImport));
        cost += m_.DomesticInputCoef(j, i) * P(j) * TF(j, item) +
                m_.ImportedInputCoef(j, i) * importCost *
                    (TF(j, item) - m_.FederalTaxRates(j, item) * bf - m_.StateTaxRates(j, item) * bs);
      }
      // Input coefficients are per unit of output, so the input cost is scaled by X(i) before the
      // factor costs, which are already totals, are added.
      cost *= X(i);
      cost += m_.WageRate * TF(i, 1) * L(i);
      // Capital bears its tax factor plus the state property rate. Replacement is priced at
      // composite column 2n+i, matching the replacement levels in `CompositeLevelFromAgents`.
      cost += (CapitalCost() * (TF(i, 2) + m_.StateTaxRates(i, tax_item::kProperty)) +
               PC(2 * n_ + i) * m_.IndustryAccounts(i, account::kReplacementPerCapital)) * K(i);
      // Revenue is net of the state output tax and also serves as the scale of the test.
      const double revenue = P(i) * X(i) * (1 - m_.StateTaxRates(i, tax_item::kOutput));
      Expect("zero profit in " + m_.IndustryName(i), revenue, cost, revenue);
    }
  }

  double Level(int c) const { return CompositeLevelFromAgents(m_, c); }

  /// Imports of the rest-of-world industry from its import function: a quantity bought at
  /// the import price, which leaves its market at that value.
  double RestOfWorldImportQuantity() const {
    // Constant-elasticity import function: parameter 1 × (P/import price)^parameter 2. For
    // example, P 1, import price 1.25 and exponent 2 give 0.64 × parameter 1.
    const int r = m_.RestOfWorldIndustry;
    return m_.ArmingtonParams(r, 1) * std::pow(P(r) / ImportPrice(r), m_.ArmingtonParams(r, 2));
  }

  double ImportPrice(int i) const { return m_.ExchangeRate * m_.WorldPrice(i) / (1 - m_.FederalTaxRates(i, tax_item::kImport)); }

  /// Domestic demand less domestic supply of every good (in units of the good).
  void GoodsMarkets() {
    // Sized n_+1 so that industries index from 1; slot 0 stays zero.
    goodsExcess_.assign(n_ + 1, 0.0);
    importQuantity_.assign(n_ + 1, 0.0);
    for (int i = 1; i <= n_; ++i) {
      double finalUse = 0;
      // Final use sums every composite column after the industries, each coefficient times that
      // composite's level counted from the agents.
      for (int c = n_ + 1; c <= m_.NumGoodColumns; ++c) finalUse += m_.GoodCoefficients(i, c) * Level(c);
      // Domestic supply is output less exports less the domestic intermediate use of this good by
      // every industry.
      double domesticSupply = X(i) - m_.IndustryAccounts(i, account::kExports);
      for (int j = 1; j <= n_; ++j) domesticSupply -= m_.DomesticInputCoef(i, j) * X(j);
      if (i == m_.RestOfWorldIndustry) {
        // The rest-of-world industry's imports are valued at the import price and converted into
        // units of its own good at P(i).
        const double importsInOwnUnits = RestOfWorldImportQuantity() * ImportPrice(i) / P(i);
        goodsExcess_[i] = -importsInOwnUnits - domesticSupply;
        importQuantity_[i] = RestOfWorldImportQuantity();
        Expect("rest-of-world balance", domesticSupply, -importsInOwnUnits, X(i) + importsInOwnUnits);
        continue;
      }
      double intermediateUse = 0;
      for (int j = 1; j <= n_; ++j) intermediateUse += (m_.DomesticInputCoef(i, j) + m_.ImportedInputCoef(i, j)) * X(j);
      // Imports cover a fixed share of total final and intermediate use. Only the domestic share
      // of final use is compared with domestic supply.
      importQuantity_[i] = m_.ImportShare(i) * (finalUse + intermediateUse);
      goodsExcess_[i] = (1 - m_.ImportShare(i)) * finalUse - domesticSupply;
      Expect("market for " + m_.IndustryName(i), domesticSupply, (1 - m_.ImportShare(i)) * finalUse, X(i));
    }
  }

  void FactorMarkets() {
    // Capital supply starts from the entry at index 0; the household loop adds entries
    // 1..NumHouseholds.
    double laborDemand = 0, laborSupply = 0, capitalDemand = 0, capitalSupply = m_.CapitalEndowment(0);
    for (int i = 1; i <= n_; ++i) {
      laborDemand += L(i);
      capitalDemand += K(i);
    }
    for (int h = 1; h <= m_.NumHouseholds; ++h) {
      laborSupply += m_.LaborSupply(h);
      capitalSupply += m_.CapitalEndowment(h);
      // Each household's labor supply plus leisure must use up its time endowment.
      Expect("time of " + m_.AgentName(h), m_.LaborSupply(h) + m_.Leisure(h), m_.LaborEndowment(h),
             m_.LaborEndowment(h));
    }
    // Kept for `Walras`, which values them at the wage and the capital cost.
    laborExcess_ = laborDemand - laborSupply;
    capitalExcess_ = capitalDemand - capitalSupply;
    Expect("labor market", laborDemand, laborSupply, laborSupply);
    Expect("capital market", capitalDemand, capitalSupply, capitalSupply);
  }

  double IncomeTax(int g, int h, double grossIncome) const {
    const int nc = m_.NumConsumerGoods;
    // The taxable base is gross income less the excluded shares of saving (valued at the
    // investment price) and of capital income, divided by `IncomeScale`. Negative bases are
    // clamped to zero below.
    double base = (grossIncome - m_.IncomeTaxFunction(g, income_tax::kSavingExclusion) * m_.ConsumerDemand(nc + 1, h) * PC(m_.FixedInvestmentColumn) -
                   m_.IncomeTaxFunction(g, income_tax::kCapitalExclusion) * CapitalCost() * m_.CapitalEndowment(h)) / m_.IncomeScale;
    base = std::max(base, 0.0);
    // Both tax forms are evaluated on the scaled base, and the result is scaled back by
    // `IncomeScale`.
    if (m_.PolynomialIncomeTax) return EvaluateTaxPolynomial(m_, g, base, m_.IncomeTaxDegree).tax * m_.IncomeScale;
    return (m_.TaxIntercept(g, h) + m_.MarginalTaxRate(g, h) * base) * m_.IncomeScale;
  }

  /// Spending on goods and saving equals factor income less income taxes plus transfers.
  void HouseholdBudgets() {
    const int nc = m_.NumConsumerGoods;
    for (int h = 1; h <= m_.NumHouseholds; ++h) {
      // Saving is demand row nc+1, valued at the investment price. Consumer good k is priced at
      // composite column n_+k.
      double spending = m_.ConsumerDemand(nc + 1, h) * PC(m_.FixedInvestmentColumn);
      for (int k = 1; k <= nc; ++k) spending += m_.ConsumerDemand(k, h) * PC(n_ + k);
      const double gross = CapitalCost() * m_.CapitalEndowment(h) + m_.WageRate * m_.LaborSupply(h);
      // Each government's transfer to household `h` is that household's share of the government's
      // income `TaxableIncome(g, 0)`.
      const double income = gross - IncomeTax(0, h, gross) - IncomeTax(1, h, gross) +
                            m_.TransferShares(0, h) * m_.TaxableIncome(0, 0) +
                            m_.TransferShares(1, h) * m_.TaxableIncome(1, 0);
      Expect("budget of " + m_.AgentName(h), spending, income, income);
    }
  }

  /// Each government spends its share of its income on public goods, and its shares
  /// (purchases, transfers to households and to the other government) exhaust its income.
  void GovernmentBudgets() {
    // The last four composite columns are public goods. Agents are numbered households 1..h, then
    // the federal government (h+1) and the state government (h+2).
    const int h = m_.NumHouseholds, g0 = m_.NumGoodColumns - 4;
    for (int g = 0; g <= 1; ++g) {
      const int a = h + 1 + g;
      double purchases = 0;
      for (int k = 1; k <= 4; ++k) purchases += PC(g0 + k) * m_.GovernmentDemand(k, g + 1);
      Expect("purchases of " + m_.AgentName(a), purchases, m_.TaxableIncome(g, 0) * m_.TransferShares(g, a), purchases);
      double shares = 0;
      // Shares over every household and both governments must sum to 1.
      for (int b = 1; b <= h + 2; ++b) shares += m_.TransferShares(g, b);
      Expect("budget shares of " + m_.AgentName(a), shares, 1, 1);
      double indirect = 0;
      // Indirect revenue sums these industry account columns over all industries for the
      // government being checked.
      for (int col : (g == 0 ? std::vector<int>{account::kFederalImportDuties, account::kFederalExportTaxes, account::kFederalSalesTaxes, account::kFederalLaborTaxes, account::kFederalCapitalTaxes}
                                  : std::vector<int>{account::kStateSalesTaxes, account::kStateLaborTaxes, account::kStateCapitalTaxes, account::kStatePropertyTaxes, account::kStateOutputTaxes}))
        for (int i = 1; i <= n_; ++i) indirect += m_.IndustryAccounts(i, col);
      double incomeTax = 0;
      for (int hh = 1; hh <= h; ++hh)
        incomeTax += IncomeTax(g, hh, CapitalCost() * m_.CapitalEndowment(hh) + m_.WageRate * m_.LaborSupply(hh));
      Expect("revenue of " + m_.AgentName(a), m_.AchievedRevenue(g), indirect + incomeTax, m_.AchievedRevenue(g));
    }
    // Factor and trade taxes recomputed from their bases.
    for (int i = 1; i <= n_; ++i) {
      const double wage = m_.WageRate * L(i), capital = CapitalCost() * K(i);
      // The scale is 1 plus the base, so an industry with no wage or capital still gets an
      // absolute tolerance of `relative`.
      Expect("Federal labor tax", m_.IndustryAccounts(i, account::kFederalLaborTaxes), wage * m_.FederalTaxRates(i, tax_item::kLabor), 1 + wage);
      Expect("State/Local capital tax", m_.IndustryAccounts(i, account::kStateCapitalTaxes), capital * m_.StateTaxRates(i, tax_item::kCapital), 1 + capital);
      Expect("property tax", m_.IndustryAccounts(i, account::kStatePropertyTaxes), capital * m_.StateTaxRates(i, tax_item::kProperty), 1 + capital);
    }
  }

  /// Foreign currency (at the exchange rate) asked for the imports the goods markets need, foreign transfers and
  /// against foreign saving, and earned by exports at their tax-inclusive price.
  void ForeignExchange() {
    double imports = 0, exports = 0;
    for (int i = 1; i <= n_; ++i) {
      // Imports are valued at the world price at the exchange rate, without the duty.
      imports += importQuantity_[i] * m_.WorldPrice(i) * m_.ExchangeRate;
      // Exports are valued at the basic price times tax factor 5, plus the rates of item 3n+9
      // scaled by the border adjustments.
      exports += m_.IndustryAccounts(i, account::kExports) * P(i) *
                 (TF(i, 5) + (m_.FederalTaxRates(i, 3 * n_ + 9) * m_.BorderAdjustment(0) +
                              m_.StateTaxRates(i, 3 * n_ + 9) * m_.BorderAdjustment(1)));
    }
    // Foreign saving is valued at the investment price and reduces the currency demanded; foreign
    // transfers add to it.
    const double demand = imports - m_.ForeignSaving * PC(m_.FixedInvestmentColumn) + m_.ForeignTransfers;
    exchangeExcess_ = demand - exports;
    Expect("foreign exchange", demand, exports, exports);
  }

  /// Walras' law: when every budget closes, the excess demands of all markets valued at
  /// their prices add up to zero, whatever the prices. A value that flows to nobody (or
  /// from nowhere) shows up here even when each market on its own looks cleared.
  void Walras() {
    // Goods excesses are in units and are valued at P(i); the exchange excess is already a value.
    double value = m_.WageRate * laborExcess_ + CapitalCost() * capitalExcess_ + exchangeExcess_;
    for (int i = 1; i <= n_; ++i) value += P(i) * goodsExcess_[i];
    Expect("value of aggregate excess demand (Walras)", value, 0, m_.BenchmarkGNP);
  }

  void Numeraire() { Expect("expenditure at benchmark GNP", m_.ComputedGNE, m_.BenchmarkGNP, m_.BenchmarkGNP); }

  const ModelStore& m_;
  const double relative_;
  const int n_;
  std::vector<std::string> violations_;
  std::vector<double> goodsExcess_, importQuantity_;
  double laborExcess_ = 0, capitalExcess_ = 0, exchangeExcess_ = 0;
};

}  // namespace

// Column ranges are checked in order: consumer goods n+1..n+nc sum household demand, and
// replacement columns 2n+1..3n multiply the per-capital rate by capital. For example, with n=3 and
// nc=2, columns 4–5 are consumer goods and 7–9 are replacement. The fixed-investment and inventory
// columns are tested next, then the last four (government) columns; any other column yields 0.
double CompositeLevelFromAgents(const ModelStore& m, int c) {
  const int n = m.NumIndustries, nc = m.NumConsumerGoods, h = m.NumHouseholds;
  const double investmentPrice = m.GoodCoefficients(0, m.FixedInvestmentColumn);
  if (c > n && c <= n + nc) {
    double q = 0;
    for (int a = 1; a <= h; ++a) q += m.ConsumerDemand(c - n, a);
    return q;
  }
  if (c > 2 * n && c <= 3 * n)
    return m.IndustryAccounts(c - 2 * n, account::kReplacementPerCapital) * m.IndustryAccounts(c - 2 * n, account::kCapital);
  if (c == m.FixedInvestmentColumn) {
    double q = m.ForeignSaving;
    for (int a = 1; a <= h; ++a) q += m.ConsumerDemand(nc + 1, a);
    return q;
  }
  if (c == m.InventoryChangeColumn) {
    const double price = m.GoodCoefficients(0, c);
    // The inventory level is capital income at index 0 divided by its own price. It is 0 when that
    // price is not positive, which avoids a division by zero.
    return price > 0 ? m.RateOfReturn * investmentPrice * m.CapitalEndowment(0) / price : 0;
  }
  if (c > m.NumGoodColumns - 4) {
    const int k = c - (m.NumGoodColumns - 4);
    return m.GovernmentDemand(k, 1) + m.GovernmentDemand(k, 2);
  }
  return 0;
}

// A fresh `Checker` runs each time; an empty result means every condition held.
std::vector<std::string> EquilibriumViolations(const ModelStore& store, double relative) {
  return Checker(store, relative).Run();
}

void ExpectBenchmarkPrices(const ModelStore& store, double tolerance) {
  for (int i = 1; i <= store.NumIndustries; ++i)
    EXPECT_NEAR(store.IndustryAccounts(i, account::kBasicPrice), 1, tolerance) << store.IndustryName(i);
  EXPECT_NEAR(store.WageRate, 1, tolerance);
  EXPECT_NEAR(store.RateOfReturn, 1, tolerance);
}

void ExpectSameEquilibrium(const ModelStore& a, const ModelStore& b, double slack) {
  // Each slack is relative to the value in `a`, so a zero value in `a` allows no difference at
  // all.
  EXPECT_NEAR(a.WageRate, b.WageRate, slack * a.WageRate);
  EXPECT_NEAR(a.RateOfReturn, b.RateOfReturn, slack * a.RateOfReturn);
  EXPECT_NEAR(a.ExchangeRate, b.ExchangeRate, slack * a.ExchangeRate);
  for (int i = 1; i <= a.NumIndustries; ++i) {
    const double p = a.IndustryAccounts(i, account::kBasicPrice);
    EXPECT_NEAR(b.IndustryAccounts(i, account::kBasicPrice), p, slack * std::fabs(p)) << a.IndustryName(i);
  }
}

/// Quantities of the solution that are negative by more than `slack` of their scale.
std::vector<std::string> NegativeQuantities(const ModelStore& m, double slack) {
  std::vector<std::string> found;
  const auto check = [&](double value, double scale, const std::string& what) {
    // Threshold −slack·(1+|scale|). For example, slack 1e-6 with scale 0 flags any value below
    // −1e-6.
    if (value < -slack * (1 + std::fabs(scale))) found.push_back(what + " = " + std::to_string(value));
  };
  for (int i = 1; i <= m.NumIndustries; ++i) {
    const double output = m.IndustryAccounts(i, account::kGrossOutput);
    // Covers the account columns from labor through other state/local. Imports are stored
    // negative, so they are skipped here and checked with the sign flipped below.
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
  // Composite levels are read from `TotalRow` and scaled by benchmark GNP.
  for (int c = m.NumIndustries + 1; c <= m.NumGoodColumns; ++c)
    check(m.GoodCoefficients(m.TotalRow, c), m.BenchmarkGNP, "level of composite " + std::to_string(c));
  return found;
}

}  // namespace parvane::testing
