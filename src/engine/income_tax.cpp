/*
 * Evaluates a government's income-tax polynomial and its derivative in one pass.
 */
#include "engine/income_tax.h"

#include <algorithm>

namespace parvane {

TaxAndRate EvaluateTaxPolynomial(const ModelStore& store, int g, double income, int degree) {
  TaxAndRate result;
  const int top = std::min(degree, kMaxIncomeTaxDegree);
  for (int k = top; k >= 0; --k) {
    const double coefficient = store.IncomeTaxFunction(g, k);
    // Degree 2, coefficients 1, 0.1, 0.01, income 10: tax 3, marginal rate 0.3.
    if (k >= 1) result.marginalRate = result.marginalRate * income + k * coefficient;
    result.tax = result.tax * income + coefficient;
  }
  return result;
}

}  // namespace parvane
