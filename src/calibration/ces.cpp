/*
 * Evaluates the CES value and quantity indexes, taking each power through the caller's PowerChain
 * and returning 0 once that chain has failed. CesGoodsUtility skips goods with a weight of 0 or
 * less and stops adding terms as soon as a power fails.
 */
#include "calibration/ces.h"

#include <string>

namespace parvane {

// A failed power makes the chain give 0 for every later term, and the result is then 0.

double CesValue(PowerChain& power, double scale, double weight, double exponent, double a, double b) {
  // Exponent 0 would divide by zero in 1 / exponent, so the Cobb-Douglas limit is used. For
  // example, scale 2, weight 0.5, a 4 and b 1 give 2 * 1 * 4^0.5 = 4.
  if (exponent == 0) {
    const double ratio = power(a / b, weight);
    return power.Failed() ? 0.0 : scale * b * ratio;
  }
  const double termA = power(a, exponent);
  const double termB = power(b, exponent);
  const double value = power(weight * termA + (1 - weight) * termB, 1 / exponent);
  return power.Failed() ? 0.0 : scale * value;
}

double CesNestUtility(PowerChain& power, double share, double elasticity, double u, double v) {
  // The outer power 1 / (1 - 1/e) divides by zero at e = 1, which the calibrations here refuse
  // before calling.
  const double inverse = 1 / elasticity;
  const double termU = power((1 - share) / u, inverse) * u;
  const double termV = power(share / v, inverse) * v;
  const double value = power(termU + termV, 1 / (1 - inverse));
  return power.Failed() ? 0.0 : value;
}

double CesGoodsUtility(PowerChain& power, int count, int firstAgent, int agent, double elasticity,
                       const Matrix& shares, const Matrix& quantities) {
  const double inverse = 1 / elasticity;
  // Quantities are stored per agent from firstAgent on. For example, firstAgent 4 and agent 5 read
  // column 2.
  const int column = agent - firstAgent + 1;
  double sum = 0;
  for (int k = 1; k <= count && !power.Failed(); ++k) {
    const double share = shares(k, agent);
    if (share <= 0) continue;
    const double quantity = quantities(k, column);
    sum += power(share / quantity, inverse) * quantity;
  }
  const double value = power(sum, 1 / (1 - inverse));
  return power.Failed() ? 0.0 : value;
}

std::string SuspectGoodsElasticityText(const std::string& agentName) {
  return "Suspect elasticity of goods substitution in " + agentName;
}

}  // namespace parvane
