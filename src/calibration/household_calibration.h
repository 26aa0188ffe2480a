#pragma once
// Calibration of a household's two outer nests: goods against leisure, and current
// consumption (goods and leisure) against saving. Each needs the nest inside it calibrated.

#include "calibration/calibration_outcome.h"

namespace parvane {

struct Session;

/// Leisure share and benchmark goods-leisure utility of household h under which its
/// benchmark leisure is its demand at the net wage with elasticity `elasticity` (Omega).
/// A household without leisure gets share 0 and a goods-leisure utility equal to its goods
/// utility. Fails with stopPage after "Table 5 is incomplete" when the goods nest is not
/// calibrated; refuses 1 (emptying the row's derived cells) and 0. When the saving and
/// leisure shares are both positive the outcome's elasticity is the labor-supply elasticity
/// for a 1 % rise of the wage, which needs the income-tax page done.
RowOutcome CalibrateLeisureDemand(Session& session, int h, double elasticity, bool incomeTaxDone);

/// Saving share and benchmark total utility of household h under which its benchmark saving
/// is its demand at the net return with elasticity `elasticity` (Beta). Refuses 1 (emptying
/// the row's derived cells) and 0; fails with stopPage after "Table 5 is incomplete" or
/// "Table 6 is incomplete". When the saving and leisure shares are both positive the
/// outcome's elasticity is the saving elasticity for a 1 % rise of the return to capital.
RowOutcome CalibrateSavingDemand(Session& session, int h, double elasticity, bool incomeTaxDone);

}  // namespace parvane
