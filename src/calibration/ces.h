#pragma once
// The constant-elasticity functions the calibration builds and the welfare measures reuse.
// Every power goes through GuardedPower: on an illegal or overflowing power its message is
// shown, `MathError` is left set for the caller to test and clear, and the function
// returns 0.

#include "common/matrix.h"

namespace parvane {

struct Session;

/// scale * (weight a^exponent + (1 - weight) b^exponent)^(1 / exponent); for exponent 0
/// the Cobb-Douglas limit scale * b * (a / b)^weight.
double CesValue(Session& session, double scale, double weight, double exponent, double a,
                double b);

/// Two-input CES quantity index with weight `share` on v and elasticity e:
/// ((1 - share)^(1/e) u^(1 - 1/e) + share^(1/e) v^(1 - 1/e))^(1 / (1 - 1/e)).
double CesNestUtility(Session& session, double share, double elasticity, double u, double v);

/// CES quantity index of goods 1..count for `agent` with weights shares(k, agent) and
/// quantities quantities(k, agent - firstAgent + 1); goods with a weight of 0 or less do
/// not count. On a failed power it also shows "Suspect elasticity of goods substitution in "
/// followed by the agent's name.
double CesGoodsUtility(Session& session, int count, int firstAgent, int agent,
                       double elasticity, const Matrix& shares, const Matrix& quantities);

}  // namespace parvane
