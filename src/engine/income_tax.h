#pragma once
// The income-tax polynomial of a government, shared by the equilibrium accounts and the
// calibration of the income-tax functions.

#include "model/model_store.h"

namespace parvane {

struct TaxAndRate {
  double tax = 0;
  double marginalRate = 0;
};

/// Highest degree the coefficient table can hold: columns 10 and 11 of `IncomeTaxFunction`
/// are the exclusion shares, not coefficients.
inline constexpr int kMaxIncomeTaxDegree = 9;

/// Government g's income tax at taxable income `income` (g = 0 Federal, 1 State/Local):
/// tax = sum over k = 0..degree of IncomeTaxFunction(g, k) income^k and its derivative,
/// both by Horner's scheme from the highest term. A degree above 9 is taken as 9 and a
/// negative degree gives no tax.
TaxAndRate EvaluateTaxPolynomial(const ModelStore& store, int g, double income, int degree);

}  // namespace parvane
