/*
 * Calibrates a whole benchmark in one pass, block by block, and stops at the first block with a
 * failed row. CalibrateModel resets factor prices, installs the chosen tax exclusions and form,
 * and recomputes benchmark incomes. It then calibrates production, exports, imports, the income
 * tax, goods demand for every agent, and leisure and saving for households, in that order, because
 * later blocks read what earlier ones stored. FinishCalibratedModel then sets the non-parameter
 * values a saved model carries; Calibration also calls it before writing a model file.
 */
#include "calibration/calibrate_model.h"

#include <functional>

#include "calibration/benchmark_incomes.h"
#include "calibration/goods_calibration.h"
#include "calibration/household_calibration.h"
#include "calibration/income_tax_calibration.h"
#include "calibration/production_calibration.h"
#include "calibration/trade_calibration.h"

namespace parvane {

namespace {

// Stops at the first Failed row, so later rows of that block are not attempted; every other status
// counts as done.
bool AllRows(int first, int last, const std::function<RowOutcome(int)>& row) {
  for (int r = first; r <= last; ++r)
    if (row(r).status == RowStatus::Failed) return false;
  return true;
}

/// Linear marginal rates relative to each household's benchmark average rate.
void SetLinearMarginalRates(ModelStore& m, double marginalOverAverage) {
  const int c = m.NumConsumerGoods;
  for (int g = 0; g <= 1; ++g)
    for (int h = 1; h <= m.NumHouseholds; ++h) {
      // ConsumerDemand(c+2+g, h) divided by this base is the average rate: with a ratio of 1.4,
      // demand 10 and base 100, the marginal rate is 0.14. A non-positive base gives 0.
      const double base = ComputeTaxableIncome(m, h, g + 1);
      m.MarginalTaxRate(g, h) = base > 0 ? marginalOverAverage * m.ConsumerDemand(c + 2 + g, h) / base : 0;
    }
}

}  // namespace

bool CalibrateModel(Session& s, const ElasticityChoice& choice) {
  ModelStore& m = s.model;
  const int n = m.NumIndustries, h = m.NumHouseholds;
  // Unit factor prices are set before ComputeBenchmarkIncomes and the blocks read them.
  m.WageRate = 1;
  m.RateOfReturn = 1;
  for (int g = 0; g <= 1; ++g) {
    m.IncomeTaxFunction(g, income_tax::kSavingExclusion) = choice.savingExcluded[g];
    m.IncomeTaxFunction(g, income_tax::kCapitalExclusion) = choice.capitalExcluded[g];
  }
  m.PolynomialIncomeTax = choice.polynomialIncomeTax;
  // The linear form forces degree 1 whatever incomeTaxDegree holds.
  m.IncomeTaxDegree = choice.polynomialIncomeTax ? choice.incomeTaxDegree : 1;
  ComputeBenchmarkIncomes(m);

  // With 2 override entries, industries 1 and 2 use them and industries 3 onward use
  // productionSigma.
  const auto sigma = [&](int i) {
    return static_cast<int>(choice.sigmaByIndustry.size()) >= i ? choice.sigmaByIndustry[i - 1]
                                                                 : choice.productionSigma;
  };
  if (!AllRows(1, n, [&](int i) { return CalibrateProduction(s, i, sigma(i)); })) return false;
  if (!AllRows(1, n, [&](int i) { return CalibrateExportDemand(s, i, choice.exportElasticity); })) return false;
  if (!AllRows(1, n, [&](int i) { return CalibrateImportDemand(s, i, choice.armington); })) return false;

  // Linear marginal rates are written before CalibrateIncomeTax runs; the polynomial form sets
  // none here.
  if (!choice.polynomialIncomeTax) SetLinearMarginalRates(m, choice.marginalOverAverage);
  int degree = m.IncomeTaxDegree;
  // Any outcome other than Calibrated ends the run before goods, leisure and saving are
  // calibrated.
  if (CalibrateIncomeTax(s, std::nullopt, degree) != IncomeTaxOutcome::Calibrated) return false;

  // Agents above h are the two governments, which take governmentGoods.
  if (!AllRows(1, h + 2, [&](int a) {
        return CalibrateGoodsDemand(s, a, a <= h ? choice.householdGoods : choice.governmentGoods);
      }))
    return false;
  if (!AllRows(1, h, [&](int hh) { return CalibrateLeisureDemand(s, hh, choice.leisure, true); })) return false;
  if (!AllRows(1, h, [&](int hh) { return CalibrateSavingDemand(s, hh, choice.saving, true); })) return false;
  FinishCalibratedModel(m);
  return true;
}

// Also called before saving a model, so everything here must match what a calibrated model file
// holds.
void FinishCalibratedModel(ModelStore& m) {
  m.RateOfReturn = 1;
  m.WageRate = 1;
  m.ExchangeRate = 1;
  // Armington parameter 0 of each industry takes its world price.
  for (int i = 1; i <= m.NumIndustries; ++i) m.ArmingtonParams(i, 0) = m.WorldPrice(i);
  m.BaseFullIncome(0) = m.CapitalEndowment(0) * m.SavingGoodPrice;
  const double inventoryPrice = m.GoodCoefficients(0, m.InventoryChangeColumn);
  // A zero inventory price gives a utility of 0 instead of a division by zero.
  m.BaseUtility(0) = inventoryPrice != 0 ? m.BaseFullIncome(0) / inventoryPrice : 0;
  m.BaseSavingGoodPrice = m.SavingGoodPrice;
  m.Tolerance = 0.001;
  // Row 0 of TransferShares feeds the Federal rate and row 1 the State/Local rate.
  m.FederalTaxRates(0, 0) = m.TransferShares(0, 0);
  m.StateTaxRates(0, 0) = m.TransferShares(1, 0);
  m.IncomeScale = 1;
  m.EndogenousTaxFlags.Fill(0);
  m.PolynomialIncomeTax = m.IncomeTaxDegree > 1;
  // The price is synced last so that it agrees with the store after the resets above.
  SyncSavingGoodPrice(m);
}

}  // namespace parvane
