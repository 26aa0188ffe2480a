// Tax revenues by industry and government, and the sales-tax bases.
#include "engine/accounts.h"
#include "engine/sales_tax_terms.h"

#include <initializer_list>

namespace parvane {

namespace {

// Visits every taxable sale of good i at the prices a government with border adjustment
// `border` taxes (1 = origin principle: imports carry none of its sales taxes and exports
// all of them; 0 = destination: the reverse), as (tax item, value) pairs.
template <typename Visit>
void ForEachTaxableSale(const ModelStore& s, int i, double border, Visit&& visit) {
  // Each value below is a quantity times a price, so a zero quantity, coefficient or price gives a
  // zero value without being skipped.
  const int n = s.NumIndustries;
  const double price = s.IndustryAccounts(i, account::kBasicPrice);
  const double share = s.ImportShare(i);
  // With border 1 imports enter at price zero, so only domestic supply is taxed. With border 0
  // they enter at their full import price.
  const double importPrice = (1 - border) * s.ImportPrice(i);
  // Use price is the blend of domestic and import prices, weighted by import share. For example,
  // share 0.25, price 1.0, import price 0.8 and border 0 give 0.75 + 0.2 = 0.95. With border 1 the
  // same inputs give 0.75.
  const double usePrice = (1 - share) * price + share * importPrice;
  const auto composite = [&](int c) {
    // Composite column c maps to tax item c + 6. Its value is the column's total-row level, times
    // good i's coefficient in that column, times the use price.
    visit(c + 6, s.GoodCoefficients(s.TotalRow, c) * s.GoodCoefficients(i, c) * usePrice);
  };
  // Consumer, replacement, investment and inventory goods, then the public goods; the
  // export and import compositions between them have no level.
  for (int c = n + 1; c <= s.InventoryChangeColumn; ++c) composite(c);
  // These are the last four good columns, NumGoodColumns - 3 through NumGoodColumns.
  for (int c = s.NumGoodColumns - 3; c <= s.NumGoodColumns; ++c) composite(c);
  // Exports are valued at the domestic basic price and scaled by border, so the destination
  // principle (0) taxes no exports.
  visit(s.ExportTaxColumn, s.IndustryAccounts(i, account::kExports) * price * border);
  for (int j = 1; j <= n; ++j) {
    const double input =
        s.DomesticInputCoef(i, j) * price + s.ImportedInputCoef(i, j) * importPrice;
    // The input coefficient is per unit of buyer j's output, so it is scaled by j's gross output.
    // The item number is offset from IntermediateTaxBase.
    visit(s.IntermediateTaxBase + j, input * s.IndustryAccounts(j, account::kGrossOutput));
  }
}

// Government 0 reads the federal rate table, and any other index reads the state one.
const Matrix& RateTable(const ModelStore& s, int g) {
  return g == 0 ? s.FederalTaxRates : s.StateTaxRates;
}

// Overwrites industry i's factor and trade tax columns. Capital income is capital times the rate
// of return times the saving-good price. Property and output taxes are levied only by the state,
// and export taxes and import duties only by the federal government.
void FactorAndTradeTaxes(ModelStore& s, int i) {
  const Matrix& federal = s.FederalTaxRates;
  const Matrix& state = s.StateTaxRates;
  const double price = s.IndustryAccounts(i, account::kBasicPrice);
  const double wages = s.IndustryAccounts(i, account::kLabor) * s.WageRate;
  const double capitalIncome =
      s.IndustryAccounts(i, account::kCapital) * s.RateOfReturn * s.SavingGoodPrice;
  auto& row = s.IndustryAccounts;
  row(i, account::kStatePropertyTaxes) = capitalIncome * state(i, tax_item::kProperty);
  row(i, account::kStateOutputTaxes) =
      s.IndustryAccounts(i, account::kGrossOutput) * price * state(i, tax_item::kOutput);
  row(i, account::kFederalExportTaxes) =
      s.IndustryAccounts(i, account::kExports) * price * federal(i, tax_item::kExport);
  row(i, account::kFederalImportDuties) = ImportValue(s, i) * federal(i, tax_item::kImport);
  row(i, account::kFederalLaborTaxes) = wages * federal(i, tax_item::kLabor);
  row(i, account::kFederalCapitalTaxes) = capitalIncome * federal(i, tax_item::kCapital);
  row(i, account::kStateLaborTaxes) = wages * state(i, tax_item::kLabor);
  row(i, account::kStateCapitalTaxes) = capitalIncome * state(i, tax_item::kCapital);
}

}  // namespace

// Prepare must run before Collect, since Revenue indexes goods_ and terms_, which only Prepare
// fills.
void ComputeTaxRevenues(ModelStore& s) {
  SalesTaxTerms terms;
  terms.Prepare(s);
  terms.Collect(s);
}

// Prices are captured here, and quantities are read later in Revenue. Prepare must be rerun after
// prices change, or revenue will use the stale prices.
void SalesTaxTerms::Prepare(const ModelStore& s) {
  const int n = s.NumIndustries;
  terms_.clear();
  // goods_ holds 2n entries, indexed g * n + i - 1. For example, with n = 5, government 1 and good
  // 2 land at slot 6.
  goods_.resize(static_cast<std::size_t>(2 * n));
  for (int g = 0; g <= 1; ++g) {
    const Matrix& rates = RateTable(s, g);
    const auto instrument = [&](int item) { return s.EndogenousTaxFlags(g, item) == 1; };
    const double border = s.BorderAdjustment(g);
    for (int i = 1; i <= n; ++i) {
      // As ForEachTaxableSale values the sales of good i.
      const double price = s.IndustryAccounts(i, account::kBasicPrice);
      const double share = s.ImportShare(i);
      const double importPrice = (1 - border) * s.ImportPrice(i);
      const double usePrice = (1 - share) * price + share * importPrice;
      Good& good = goods_[static_cast<std::size_t>(g * n + i - 1)];
      // firstComposite, firstInput and end bound this good's contiguous run in terms_.
      good.firstComposite = static_cast<int>(terms_.size());
      const auto composite = [&](int c) {
        // Zero-rate items get no term, so they add nothing to revenue.
        if (rates(i, c + 6) != 0) terms_.push_back({c, instrument(c + 6), usePrice, rates(i, c + 6)});
      };
      for (int c = n + 1; c <= s.InventoryChangeColumn; ++c) composite(c);
      for (int c = s.NumGoodColumns - 3; c <= s.NumGoodColumns; ++c) composite(c);
      good.firstInput = static_cast<int>(terms_.size());
      for (int j = 1; j <= n; ++j) {
        const int item = s.IntermediateTaxBase + j;
        if (rates(i, item) == 0) continue;
        const double input = s.DomesticInputCoef(i, j) * price + s.ImportedInputCoef(i, j) * importPrice;
        terms_.push_back({j, instrument(item), input, rates(i, item)});
      }
      good.end = static_cast<int>(terms_.size());
      // Exports are not kept in terms_. Their rate and instrument flag sit on the good, and
      // Revenue handles them between the composite and input runs.
      good.exportRate = rates(i, s.ExportTaxColumn);
      good.exportInstrument = instrument(s.ExportTaxColumn);
      good.border = border;
    }
  }
}

// Returns the tax from every term of government g on good i. It also adds each instrument-flagged
// tax into InstrumentRevenue(g), so a second call without a reset counts that tax twice.
double SalesTaxTerms::Revenue(ModelStore& s, int g, int i) const {
  const Good& good = goods_[static_cast<std::size_t>(g * s.NumIndustries + i - 1)];
  double total = 0;
  double& instruments = s.InstrumentRevenue(g);
  const auto add = [&](double tax, bool instrument) {
    total += tax;
    if (instrument) instruments += tax;
  };
  // Each product in the order ForEachTaxableSale forms the value, then times the rate.
  for (int k = good.firstComposite; k < good.firstInput; ++k) {
    const Term& t = terms_[static_cast<std::size_t>(k)];
    add(s.GoodCoefficients(s.TotalRow, t.index) * s.GoodCoefficients(i, t.index) * t.price * t.rate, t.instrument);
  }
  if (good.exportRate != 0) {
    const double price = s.IndustryAccounts(i, account::kBasicPrice);
    add(s.IndustryAccounts(i, account::kExports) * price * good.border * good.exportRate, good.exportInstrument);
  }
  for (int k = good.firstInput; k < good.end; ++k) {
    const Term& t = terms_[static_cast<std::size_t>(k)];
    add(t.price * s.IndustryAccounts(t.index, account::kGrossOutput) * t.rate, t.instrument);
  }
  return total;
}

void SalesTaxTerms::Collect(ModelStore& s) const {
  // Both accumulators are cleared first, because Revenue only adds to them.
  s.InstrumentRevenue(0) = s.InstrumentRevenue(1) = 0;
  for (int i = 1; i <= s.NumIndustries; ++i) {
    FactorAndTradeTaxes(s, i);
    s.IndustryAccounts(i, account::kFederalSalesTaxes) = Revenue(s, 0, i);
    s.IndustryAccounts(i, account::kStateSalesTaxes) = Revenue(s, 1, i);
  }
  // Row 0 receives the sum over industries of each column numbered kFederalImportDuties through
  // kStateOutputTaxes.
  for (int column = account::kFederalImportDuties; column <= account::kStateOutputTaxes;
       ++column) {
    double sum = 0;
    for (int i = 1; i <= s.NumIndustries; ++i) sum += s.IndustryAccounts(i, column);
    s.IndustryAccounts(0, column) = sum;
  }
}

// Reads the row-0 totals, so it needs Collect to have run.
void SumIndirectRevenue(ModelStore& s) {
  const auto total = [&s](std::initializer_list<int> columns) {
    double sum = 0;
    for (int column : columns) sum += s.IndustryAccounts(0, column);
    return sum;
  };
  s.IndirectRevenue(0) =
      total({account::kFederalImportDuties, account::kFederalExportTaxes,
             account::kFederalSalesTaxes, account::kFederalLaborTaxes,
             account::kFederalCapitalTaxes});
  s.IndirectRevenue(1) =
      total({account::kStatePropertyTaxes, account::kStateOutputTaxes, account::kStateSalesTaxes,
             account::kStateLaborTaxes, account::kStateCapitalTaxes});
}

// Stores each good's unweighted taxable value in column 0 of each rate table. Unlike Prepare, it
// includes items whose rate is zero.
void ComputeSalesTaxBases(ModelStore& s) {
  for (int g = 0; g <= 1; ++g) {
    Matrix& rates = g == 0 ? s.FederalTaxRates : s.StateTaxRates;
    for (int i = 1; i <= s.NumIndustries; ++i) {
      double base = 0;
      ForEachTaxableSale(s, i, s.BorderAdjustment(g), [&base](int, double value) {
        base += value;
      });
      rates(i, 0) = base;
    }
  }
}

}  // namespace parvane
