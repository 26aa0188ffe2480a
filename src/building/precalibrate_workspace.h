#pragma once
// Pre-calibration of a whole workspace, as the aggregation window's "Co&ntinue" and the
// batch tool run it: the three schemes of the data folder (checked, the names files
// written), the symmetric tables in the scratch folder, the benchmark in the model, and the
// save of the aggregated data file.

#include <optional>
#include <string>

#include "building/aggregation_schemes.h"
#include "model/session.h"

namespace parvane {

/// The aggregates' names the names files give, looked for in the scratch folder (where the
/// aggregation window leaves them) and then in the data folder; nothing for a list without
/// a readable file. Whether they fit the schemes is decided when the schemes are applied.
RenamedAggregates NamesFromWorkspace(Session& session);

/// What became of a pre-calibration.
struct PreCalibrationOutcome {
  /// The benchmark is in the model.
  bool built = false;
  /// The list the user must aggregate (again) first; set only when a scheme or its names
  /// file sent the user back (the notice has been shown).
  std::optional<AggregationList> aggregateList;
};

/// Builds the benchmark of the session's data folder into its model, using its scratch
/// folder. Not built after the messages of the step that failed; the model is then as it was.
PreCalibrationOutcome PreCalibrateWorkspace(Session& session, bool killScratchFiles,
                                            const SchemePreparationOptions& options = {});

/// Title, filter and proposed name of the save dialog of the aggregated data file.
inline constexpr char kDataFileSaveTitle[] = "Save File As ...";
inline constexpr char kDataFileSaveFilter[] = "(*.cff)|*.cff";
inline constexpr char kDataFileExtension[] = "cff";
std::string ProposedDataFilePath(const Workspace& workspace);

/// Saves the pre-calibrated model as the data file `chosenPath` (the save dialog's answer;
/// nothing when it was cancelled, which writes nothing silently). An empty name is reported
/// as the dialog error; a name without an extension gets ".cff". On success `DataFileName`
/// is the path written; on failure the message has been shown and `DataFileName` is as it
/// was.
bool SavePreCalibratedData(Session& session, const std::optional<std::string>& chosenPath);

}  // namespace parvane
