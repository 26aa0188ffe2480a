#pragma once
// Calibration of the foreign demand for exports and of the Armington split of each good's
// use between domestic output and imports.

#include "calibration/calibration_outcome.h"

namespace parvane {

struct Session;

/// Stores -|elasticity| as ExportElasticity(i), the world price, the tax-inclusive export
/// price factor and the ExportScale that reproduces the benchmark exports.
RowOutcome CalibrateExportDemand(Session& session, int i, double elasticity);

/// Stores the Armington elasticity and the import share parameter ArmingtonParams(i, 1) that
/// reproduce the benchmark import share (for the rest-of-world industry: its import level).
/// NotComputed, with nothing stored, when the sign of the elasticity differs from that of the
/// gross output. The outcome's elasticity is the import demand elasticity to show (set only
/// when the share parameter is positive); clearTypedCell is set for an industry supplied
/// wholly by imports, whose share parameter becomes 1.
RowOutcome CalibrateImportDemand(Session& session, int i, double elasticity);

}  // namespace parvane
