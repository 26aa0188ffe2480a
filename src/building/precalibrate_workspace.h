#pragma once
// Pre-calibration of a whole workspace, as the aggregation window's "pre-calibrate" and the
// batch tool run it: the three schemes of the data folder (checked, the names files
// written), the symmetric tables in the scratch folder, and the benchmark in the model.

#include "building/aggregation_schemes.h"
#include "model/session.h"

namespace parvane {

/// The aggregates' names the names files give, looked for in the scratch folder (where the
/// aggregation window leaves them) and then in the data folder; nothing for a list without
/// a readable file. Whether they fit the schemes is decided when the schemes are applied.
RenamedAggregates NamesFromWorkspace(Session& session);

/// Builds the benchmark of the session's data folder into its model, using its scratch
/// folder. False after the messages of the step that failed; the model is then as it was.
bool PreCalibrateWorkspace(Session& session, bool killScratchFiles, const SchemePreparationOptions& options = {});

}  // namespace parvane
