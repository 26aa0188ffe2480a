#pragma once
// The constant-elasticity functions the calibration builds and the welfare measures reuse.
// Every power is taken through the caller's PowerChain: after an illegal or overflowing power
// the function returns 0 and the chain holds the error, for the caller to show with what it
// was computing.

#include <string>

#include "common/matrix.h"
#include "engine/power_chain.h"

namespace parvane {

/// scale * (weight a^exponent + (1 - weight) b^exponent)^(1 / exponent); for exponent 0
/// the Cobb-Douglas limit scale * b * (a / b)^weight.
double CesValue(PowerChain& power, double scale, double weight, double exponent, double a, double b);

/// Two-input CES quantity index with weight `share` on v and elasticity e:
/// ((1 - share)^(1/e) u^(1 - 1/e) + share^(1/e) v^(1 - 1/e))^(1 / (1 - 1/e)).
double CesNestUtility(PowerChain& power, double share, double elasticity, double u, double v);

/// CES quantity index of goods 1..count for `agent` with weights shares(k, agent) and
/// quantities quantities(k, agent - firstAgent + 1); goods with a weight of 0 or less do
/// not count.
double CesGoodsUtility(PowerChain& power, int count, int firstAgent, int agent, double elasticity,
                       const Matrix& shares, const Matrix& quantities);

/// The message that follows a failed power of CesGoodsUtility: "Suspect elasticity of goods
/// substitution in " and the agent's name.
std::string SuspectGoodsElasticityText(const std::string& agentName);

}  // namespace parvane
