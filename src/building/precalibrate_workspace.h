#pragma once
// Pre-calibration of a whole workspace, as the aggregation window's "Co&ntinue" and the
// batch tool run it: the three schemes of the data folder (checked, the names files
// written), the symmetric tables in the scratch folder, the benchmark in the model, and the
// save of the aggregated data file.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "building/aggregation_schemes.h"
#include "common/step_work.h"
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

class BenchmarkPreparation;

/// Pre-calibration as long work: the schemes checked (and the names files written) in the
/// first step, the benchmark tables of the scratch folder one per step, then the benchmark
/// built into the model in the last. A failure (after its messages) or an abort leaves the
/// model as it was; files of the scratch folder are intermediate and made again by the next
/// run. The failures of the benchmark tables carry `title` (the schemes' and the
/// pre-calibration's have their own). The session and the options must outlive the run.
class PreCalibrationRun final : public StepWork {
 public:
  PreCalibrationRun(Session& session, std::string_view title, bool killScratchFiles,
                    const SchemePreparationOptions& options);
  ~PreCalibrationRun() override;

  void Start() override;
  void Step() override;
  void Abort() override;
  bool Finished() const override { return finished_; }
  WorkProgress Progress() const override;

  const PreCalibrationOutcome& Outcome() const { return outcome_; }
  bool Aborted() const { return aborted_; }

 private:
  bool PrepareSchemes();
  void Finish(bool built);

  Session& session_;
  const std::string title_;  ///< of the benchmark tables' failures
  const bool killScratchFiles_;
  const SchemePreparationOptions& options_;
  std::unique_ptr<BenchmarkPreparation> tables_;
  PreCalibrationOutcome outcome_;
  int next_ = 0;  ///< the step to run next
  int tradeIndustry_ = 0, restOfWorldIndustry_ = 0;  ///< the model's, put back unless built
  bool finished_ = false;
  bool aborted_ = false;
};

/// Builds the benchmark of the session's data folder into its model, using its scratch
/// folder (a PreCalibrationRun to its end). Not built after the messages of the step that
/// failed (the benchmark tables' under `title`); the model is then as it was.
PreCalibrationOutcome PreCalibrateWorkspace(Session& session, std::string_view title, bool killScratchFiles,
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
