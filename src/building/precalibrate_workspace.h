#pragma once
// Pre-calibration of a whole workspace, as the aggregation window's "pre-calibrate" and the
// batch tool run it: the three schemes of the data folder (checked, the names files
// written), the symmetric tables in the scratch folder, and the benchmark in the model.

#include "building/aggregation_schemes.h"
#include "model/session.h"

namespace parvane {

/// Builds the benchmark of the session's data folder into its model, using its scratch
/// folder. False after the messages of the step that failed; the model is then as it was.
bool PreCalibrateWorkspace(Session& session, bool killScratchFiles, const SchemePreparationOptions& options = {});

}  // namespace parvane
