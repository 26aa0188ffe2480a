#pragma once
// The income-tax polynomial of a government, shared by the equilibrium accounts and the
// calibration of the income-tax functions.

#include "model/model_store.h"

namespace parvane {

struct TaxAndRate {
  double tax = 0;
  double marginalRate = 0;
};

/// Highest degree the coefficient table can hold: the columns after it are the exclusion
/// shares, not coefficients.
inline constexpr int kMaxIncomeTaxDegree = income_tax::kSavingExclusion - 1;

/// Government g's income tax at taxable income `income` (g = 0 Federal, 1 State/Local):
/// tax = sum over k = 0..degree of IncomeTaxFunction(g, k) income^k and its derivative,
/// both by Horner's scheme from the highest term. A degree above 9 is taken as 9 and a
/// negative degree gives no tax.
TaxAndRate EvaluateTaxPolynomial(const ModelStore& store, int g, double income, int degree);

/// The divisor of taxable income before a tax function applies (its tax is multiplied by
/// it): IncomeScale, taken as 1 when not positive (a model saved without one).
inline double IncomeTaxScale(const ModelStore& store) { return store.IncomeScale > 0 ? store.IncomeScale : 1.0; }

/// The wage a household keeps of one more unit of labor income: `wage` less the marginal
/// income-tax rates of both governments.
inline double NetWage(double wage, double federalRate, double stateRate) {
  return wage * (1 - federalRate - stateRate);
}

/// The return a household keeps of one more unit of capital: `rateOfReturn` less each
/// government's marginal rate on the capital income it does not exclude.
inline double NetReturn(const ModelStore& m, double rateOfReturn, double federalRate, double stateRate) {
  using income_tax::kCapitalExclusion;
  return rateOfReturn * (1 - (1 - m.IncomeTaxFunction(government::kFederal, kCapitalExclusion)) * federalRate -
                         (1 - m.IncomeTaxFunction(government::kStateLocal, kCapitalExclusion)) * stateRate);
}

/// NetWage and NetReturn of household h at the store's prices and marginal rates.
inline double NetWage(const ModelStore& m, int h) {
  return NetWage(m.WageRate, m.MarginalTaxRate(government::kFederal, h), m.MarginalTaxRate(government::kStateLocal, h));
}
inline double NetReturn(const ModelStore& m, int h) {
  return NetReturn(m, m.RateOfReturn, m.MarginalTaxRate(government::kFederal, h),
                   m.MarginalTaxRate(government::kStateLocal, h));
}

}  // namespace parvane
