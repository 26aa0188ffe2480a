#include "calibration/ces.h"

#include <string>

#include "calibration/calibration_support.h"
#include "engine/guarded_power.h"
#include "model/session.h"

namespace parvane {

// Each routine stops at the first failed power so that one bad elasticity shows one
// message, not one per term.

double CesValue(Session& session, double scale, double weight, double exponent, double a,
                double b) {
  ModelStore& store = session.model;
  if (exponent == 0) {
    const double ratio = GuardedPower(session, a / b, weight);
    return store.MathError ? 0.0 : scale * b * ratio;
  }
  const double termA = GuardedPower(session, a, exponent);
  if (store.MathError) return 0.0;
  const double termB = GuardedPower(session, b, exponent);
  if (store.MathError) return 0.0;
  const double value = GuardedPower(session, weight * termA + (1 - weight) * termB, 1 / exponent);
  return store.MathError ? 0.0 : scale * value;
}

double CesNestUtility(Session& session, double share, double elasticity, double u, double v) {
  ModelStore& store = session.model;
  const double inverse = 1 / elasticity;
  const double termU = GuardedPower(session, (1 - share) / u, inverse) * u;
  if (store.MathError) return 0.0;
  const double termV = GuardedPower(session, share / v, inverse) * v;
  if (store.MathError) return 0.0;
  const double value = GuardedPower(session, termU + termV, 1 / (1 - inverse));
  return store.MathError ? 0.0 : value;
}

double CesGoodsUtility(Session& session, int count, int firstAgent, int agent,
                       double elasticity, const Matrix& shares, const Matrix& quantities) {
  ModelStore& store = session.model;
  const double inverse = 1 / elasticity;
  const int column = agent - firstAgent + 1;
  double sum = 0;
  for (int k = 1; k <= count && !store.MathError; ++k) {
    const double share = shares(k, agent);
    if (share <= 0) continue;
    const double quantity = quantities(k, column);
    sum += GuardedPower(session, share / quantity, inverse) * quantity;
  }
  double value = 0;
  if (!store.MathError) value = GuardedPower(session, sum, 1 / (1 - inverse));
  if (!store.MathError) return value;
  calibration_detail::ShowPlain(
      session, "Suspect elasticity of goods substitution in " + store.AgentName(agent));
  return 0.0;
}

}  // namespace parvane
