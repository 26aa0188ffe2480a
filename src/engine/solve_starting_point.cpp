/*
 * Takes, before a solve, the store values the solve writes, and puts them back on request. The
 * constructor reads the two written rows of GoodCoefficients through RowOf and reads every other
 * written field by assignment. Restore writes the same fields the same way, and PutRow fills only
 * those two rows, so the coefficient rows between them stay as they are. The tax rates, tax
 * factors, income-tax function and world import cost are kept only when either government has an
 * instrument above 0. That choice is made once, at construction, and Restore reuses it.
 */
#include "engine/solve_starting_point.h"

#include "engine/instruments.h"

namespace parvane {

namespace {

// Row `row` of m, across columns 0..UpperCol, as a Vector.
Vector RowOf(const Matrix& m, int row) {
  Vector v(m.UpperCol());
  for (int c = 0; c <= m.UpperCol(); ++c) v(c) = m(row, c);
  return v;
}

// Writes v into row `row` of m over columns 0..v.Upper(); other rows, and any columns past v's
// upper bound, are left as they are.
void PutRow(const Vector& v, int row, Matrix& m) {
  for (int c = 0; c <= v.Upper(); ++c) m(row, c) = v(c);
}

}  // namespace

SolveStartingPoint::SolveStartingPoint(const ModelStore& s)
    : compositePrices_(RowOf(s.GoodCoefficients, 0)),
      compositeLevels_(RowOf(s.GoodCoefficients, s.TotalRow)),
      industryAccounts_(s.IndustryAccounts),
      domesticInputCoef_(s.DomesticInputCoef),
      importedInputCoef_(s.ImportedInputCoef),
      agentUtilityShares_(s.AgentUtilityShares),
      consumerDemand_(s.ConsumerDemand),
      governmentDemand_(s.GovernmentDemand),
      taxableIncome_(s.TaxableIncome),
      incomeTaxPaid_(s.IncomeTaxPaid),
      marginalTaxRate_(s.MarginalTaxRate),
      grossIncome_(s.GrossIncome),
      disposableIncome_(s.DisposableIncome),
      leisure_(s.Leisure),
      laborSupply_(s.LaborSupply),
      achievedRevenue_(s.AchievedRevenue),
      indirectRevenue_(s.IndirectRevenue),
      incomeTaxRevenue_(s.IncomeTaxRevenue),
      instrumentRevenue_(s.InstrumentRevenue),
      importShare_(s.ImportShare),
      importPrice_(s.ImportPrice),
      instruments_(LargestInstrument(s, 0) > 0 || LargestInstrument(s, 1) > 0),
      exchangeRate_(s.ExchangeRate),
      foreignSaving_(s.ForeignSaving),
      wageRate_(s.WageRate),
      rateOfReturn_(s.RateOfReturn),
      capitalCost_(s.CapitalCost),
      savingGoodPrice_(s.SavingGoodPrice),
      computedGNE_(s.ComputedGNE),
      currentTolerance_(s.CurrentTolerance),
      totalLaborSupply_(s.TotalLaborSupply),
      countDown_(s.CountDown) {
  // Without instruments the five tax members stay default-constructed, and Restore checks the same
  // flag, so they are never written back.
  if (!instruments_) return;
  federalTaxRates_ = s.FederalTaxRates;
  stateTaxRates_ = s.StateTaxRates;
  taxFactors_ = s.TaxFactors;
  incomeTaxFunction_ = s.IncomeTaxFunction;
  worldImportCost_ = s.WorldImportCost;
}

void SolveStartingPoint::Restore(ModelStore& s) const {
  // Only rows 0 and TotalRow go back; the store's other GoodCoefficients rows keep what they hold
  // now.
  PutRow(compositePrices_, 0, s.GoodCoefficients);
  PutRow(compositeLevels_, s.TotalRow, s.GoodCoefficients);
  s.IndustryAccounts = industryAccounts_;
  s.DomesticInputCoef = domesticInputCoef_;
  s.ImportedInputCoef = importedInputCoef_;
  s.AgentUtilityShares = agentUtilityShares_;
  s.ConsumerDemand = consumerDemand_;
  s.GovernmentDemand = governmentDemand_;
  s.TaxableIncome = taxableIncome_;
  s.IncomeTaxPaid = incomeTaxPaid_;
  s.MarginalTaxRate = marginalTaxRate_;
  s.GrossIncome = grossIncome_;
  s.DisposableIncome = disposableIncome_;
  s.Leisure = leisure_;
  s.LaborSupply = laborSupply_;
  s.AchievedRevenue = achievedRevenue_;
  s.IndirectRevenue = indirectRevenue_;
  s.IncomeTaxRevenue = incomeTaxRevenue_;
  s.InstrumentRevenue = instrumentRevenue_;
  s.ImportShare = importShare_;
  s.ImportPrice = importPrice_;
  // instruments_ was fixed when the values were taken, so this writes back exactly what the
  // constructor took, even if the store's instruments have changed since.
  if (instruments_) {
    s.FederalTaxRates = federalTaxRates_;
    s.StateTaxRates = stateTaxRates_;
    s.TaxFactors = taxFactors_;
    s.IncomeTaxFunction = incomeTaxFunction_;
    s.WorldImportCost = worldImportCost_;
  }
  s.ExchangeRate = exchangeRate_;
  s.ForeignSaving = foreignSaving_;
  s.WageRate = wageRate_;
  s.RateOfReturn = rateOfReturn_;
  s.CapitalCost = capitalCost_;
  s.SavingGoodPrice = savingGoodPrice_;
  s.ComputedGNE = computedGNE_;
  s.CurrentTolerance = currentTolerance_;
  s.TotalLaborSupply = totalLaborSupply_;
  s.CountDown = countDown_;
}

}  // namespace parvane
