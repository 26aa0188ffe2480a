#pragma once
// The calibration window's tables are the program's ordinary grids.

#include "common/grid.h"

namespace parvane {

using CalibrationGrid = Grid;

}  // namespace parvane
