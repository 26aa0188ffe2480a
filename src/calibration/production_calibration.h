#pragma once
// Calibration of the labor-capital CES production function of one industry.

#include "calibration/calibration_outcome.h"

namespace parvane {

struct Session;

/// Chooses Delta(i) and Phi(i) so that, with elasticity of substitution `sigma`, the
/// industry's benchmark labor and capital are cost-minimising at the gross factor prices and
/// produce its gross output; an industry with neither factor gets NoValueAdded(i) = i.
/// A sigma of 0 is refused and changes nothing; any other failure leaves Sigma(i) at 0.
RowOutcome CalibrateProduction(Session& session, int i, double sigma);

}  // namespace parvane
