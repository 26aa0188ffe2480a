// Tax revenues by industry and government, and the sales-tax bases.
#include "engine/accounts.h"

#include <initializer_list>

namespace parvane {

namespace {

// Visits every taxable sale of good i at the prices a government with border adjustment
// `border` taxes (1 = origin principle: imports carry none of its sales taxes and exports
// all of them; 0 = destination: the reverse), as (tax item, value) pairs.
template <typename Visit>
void ForEachTaxableSale(const ModelStore& s, int i, double border, Visit&& visit) {
  const int n = s.NumIndustries;
  const double price = s.IndustryAccounts(i, account::kBasicPrice);
  const double share = s.ImportShare(i);
  const double importPrice = (1 - border) * s.ImportPrice(i);
  const double usePrice = (1 - share) * price + share * importPrice;
  const auto composite = [&](int c) {
    visit(c + 6, s.GoodCoefficients(s.TotalRow, c) * s.GoodCoefficients(i, c) * usePrice);
  };
  // Consumer, replacement, investment and inventory goods, then the public goods; the
  // export and import compositions between them have no level.
  for (int c = n + 1; c <= s.InventoryChangeColumn; ++c) composite(c);
  for (int c = s.NumGoodColumns - 3; c <= s.NumGoodColumns; ++c) composite(c);
  visit(s.ExportTaxColumn, s.IndustryAccounts(i, account::kExports) * price * border);
  for (int j = 1; j <= n; ++j) {
    const double input =
        s.DomesticInputCoef(i, j) * price + s.ImportedInputCoef(i, j) * importPrice;
    visit(s.IntermediateTaxBase + j, input * s.IndustryAccounts(j, account::kGrossOutput));
  }
}

const Matrix& RateTable(const ModelStore& s, int g) {
  return g == 0 ? s.FederalTaxRates : s.StateTaxRates;
}

double SalesTaxRevenue(ModelStore& s, int i, int g) {
  const Matrix& rates = RateTable(s, g);
  double total = 0;
  ForEachTaxableSale(s, i, s.BorderAdjustment(g), [&](int item, double value) {
    const double tax = value * rates(i, item);
    total += tax;
    if (s.EndogenousTaxFlags(g, item) == 1) s.InstrumentRevenue(g) += tax;
  });
  return total;
}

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

void ComputeTaxRevenues(ModelStore& s) {
  s.InstrumentRevenue(0) = s.InstrumentRevenue(1) = 0;
  for (int i = 1; i <= s.NumIndustries; ++i) {
    FactorAndTradeTaxes(s, i);
    s.IndustryAccounts(i, account::kFederalSalesTaxes) = SalesTaxRevenue(s, i, 0);
    s.IndustryAccounts(i, account::kStateSalesTaxes) = SalesTaxRevenue(s, i, 1);
  }
  for (int column = account::kFederalImportDuties; column <= account::kStateOutputTaxes;
       ++column) {
    double sum = 0;
    for (int i = 1; i <= s.NumIndustries; ++i) sum += s.IndustryAccounts(i, column);
    s.IndustryAccounts(0, column) = sum;
  }
}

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
