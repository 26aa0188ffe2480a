/*
 * Scales each government's endogenous tax instruments and recomputes the tax accounts that depend
 * on them: callers scale first, then RefreshTaxes.
 */
#include "engine/instruments.h"

#include "engine/accounts.h"

namespace parvane {

int LargestInstrument(const ModelStore& m, int g) {
  // Column T + 1, the income tax, is tested first, so it is returned when endogenous.
  for (int k = m.NumTaxItems + 1; k >= 1; --k)
    if (m.EndogenousTaxFlags(g, k) == 1) return k;
  return 0;
}

void ScaleInstruments(ModelStore& m, int g, int lastItem, double f) {
  Matrix& rates = g == government::kFederal ? m.FederalTaxRates : m.StateTaxRates;
  for (int k = 1; k <= lastItem; ++k) {
    if (m.EndogenousTaxFlags(g, k) != 1) continue;
    for (int i = 1; i <= m.NumIndustries; ++i) {
      double& rate = rates(i, k);
      // A zero rate stays zero; with f = 0, positive rates become zero and subsidies stay.
      if (rate > 0) rate *= f;
      else if (f != 0) rate /= f;
    }
  }
  if (m.EndogenousTaxFlags(g, m.NumTaxItems + 1) != 1) return;
  if (m.PolynomialIncomeTax) {
    for (int k = 0; k <= m.IncomeTaxDegree; ++k) m.IncomeTaxFunction(g, k) *= f;
  } else {
    for (int h = 1; h <= m.NumHouseholds; ++h) m.MarginalTaxRate(g, h) *= f;
  }
}

void RefreshTaxes(ModelStore& m) {
  BuildTaxFactors(m);
  ComputeTaxRevenues(m);
  SumIndirectRevenue(m);
}

}  // namespace parvane
