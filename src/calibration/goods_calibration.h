#pragma once
// Calibration of an agent's sub-utility of goods: the consumer goods of a household, the
// four public goods of a government.

#include "calibration/calibration_outcome.h"

namespace parvane {

struct Session;

/// Share parameters AgentUtilityShares(k, a), adding up to 1, under which the agent's
/// benchmark goods are its demand at benchmark prices with elasticity of substitution
/// `elasticity`, and the benchmark sub-utility GoodsUtility(a); a government's goods nest is
/// its whole utility, so its base utility and incomes are set as well. Elasticities 1 and 0
/// are refused (for 1 GoodsUtility(a) becomes 0 and the sub-utility cell is emptied), as is
/// an agent that buys none of the good its shares are measured against.
RowOutcome CalibrateGoodsDemand(Session& session, int a, double elasticity);

}  // namespace parvane
