/*
 * Runs pre-calibration as a stepped job. `PreCalibrationRun` first prepares the three aggregation
 * schemes, then runs each table step of a `BenchmarkPreparation` built from them, then
 * pre-calibrates the benchmark. `Start` must come before `Step`. A failure or `Abort` puts back
 * the trade and rest-of-world positions that `Start` saved. `PreCalibrateWorkspace` drives a run
 * to its end through the UI, and `SavePreCalibratedData` writes the model's data file under a
 * chosen path.
 */
#include "building/precalibrate_workspace.h"

#include <filesystem>

#include "building/precalibration.h"
#include "building/prepare_benchmark.h"
#include "model/model_file.h"
#include "shell/dialog_errors.h"

namespace parvane {

// Each list gets whatever `WorkspaceAggregateNames` proposes, so a list with no names file in
// either folder stays empty.
RenamedAggregates NamesFromWorkspace(Session& session) {
  RenamedAggregates renamed;
  for (const AggregationList list : kAggregationLists)
    renamed[static_cast<std::size_t>(list)] = WorkspaceAggregateNames(session, list);
  return renamed;
}

namespace {

constexpr char kSchemesCaption[] = "Checking the aggregation schemes";
constexpr char kBenchmarkCaption[] = "Pre-calibrating the benchmark";

}  // namespace

PreCalibrationRun::PreCalibrationRun(Session& session, std::string_view title, bool killScratchFiles,
                                     const SchemePreparationOptions& options)
    : session_(session), title_(title), killScratchFiles_(killScratchFiles), options_(options) {}

PreCalibrationRun::~PreCalibrationRun() = default;

void PreCalibrationRun::Start() {
  // Resets every field so that a run can be started again. The saved sector positions are what
  // `Finish` restores when nothing is built.
  outcome_ = {};
  tables_.reset();
  next_ = 0;
  finished_ = aborted_ = false;
  tradeIndustry_ = session_.model.TradeIndustry;
  restOfWorldIndustry_ = session_.model.RestOfWorldIndustry;
}

// The first step makes the schemes, the next n the tables, the last the benchmark.
void PreCalibrationRun::Step() {
  if (finished_) return;
  // With 4 tables, step 0 makes the schemes, steps 1..4 run tables 0..3, and step 5 builds the
  // benchmark. Calls after `Finish` do nothing.
  const int step = next_++;
  if (step == 0) {
    if (!PrepareSchemes()) Finish(false);
  } else if (step <= tables_->Steps()) {
    if (!tables_->RunStep(step - 1)) Finish(false);
  } else {
    Finish(PreCalibrate(session_, killScratchFiles_));
  }
}

void PreCalibrationRun::Abort() {
  if (finished_) return;
  aborted_ = true;
  Finish(false);
}

WorkProgress PreCalibrationRun::Progress() const {
  const int tables = tables_ ? tables_->Steps() : 0;
  // Before the schemes are read the number of tables is not known yet.
  const int total = tables_ ? tables + 2 : 0;
  if (next_ == 0) return {0, total, kSchemesCaption};
  // `next_` counts the steps already taken, so the caption names the table the next `Step` runs.
  if (next_ <= tables) return {next_, total, tables_->Caption(next_ - 1)};
  return {next_, total, kBenchmarkCaption};
}

bool PreCalibrationRun::PrepareSchemes() {
  const PreparedSchemes prepared = PrepareSchemesForPreCalibration(session_, options_);
  // The list that needs a new scheme is kept for the caller even though the run then fails.
  if (prepared.outcome == PreparedSchemes::Outcome::AggregateList) outcome_.aggregateList = prepared.list;
  if (prepared.outcome != PreparedSchemes::Outcome::Ready) return false;
  const auto& entries = [&](AggregationList list) -> const IntVector& {
    return prepared.schemes[static_cast<std::size_t>(list)].entries;
  };
  tables_ = std::make_unique<BenchmarkPreparation>(
      session_, title_,
      AggregationSchemes{entries(AggregationList::Industries), entries(AggregationList::Goods),
                         entries(AggregationList::Households)},
      killScratchFiles_);
  return true;
}

void PreCalibrationRun::Finish(bool built) {
  finished_ = true;
  outcome_.built = built;
  if (built) return;
  // The schemes step set the sector positions; a benchmark not built must not keep them.
  session_.model.TradeIndustry = tradeIndustry_;
  session_.model.RestOfWorldIndustry = restOfWorldIndustry_;
}

PreCalibrationOutcome PreCalibrateWorkspace(Session& session, std::string_view title, bool killScratchFiles,
                                            const SchemePreparationOptions& options) {
  PreCalibrationRun run(session, title, killScratchFiles, options);
  RunToEnd(run, session.ui);
  return run.Outcome();
}

std::string ProposedDataFilePath(const Workspace& workspace) { return workspace.DataFolder + "PRECALIB.CFF"; }

bool SavePreCalibratedData(Session& session, const std::optional<std::string>& chosenPath) {
  // Without a path nothing is written. An empty path is reported as a save-dialog error.
  if (!chosenPath) return false;
  if (chosenPath->empty()) {
    ReportDialogError(session.ui, kSaveFileDialog, 0, *chosenPath);
    return false;
  }
  std::string path = *chosenPath;
  // A path without an extension gets `kDataFileExtension` appended, e.g. "BASE" becomes "BASE."
  // plus that extension.
  if (!std::filesystem::path(path).has_extension()) path += std::string(".") + kDataFileExtension;
  // The model's file name is switched to the new path for the write and restored if the write
  // fails, so a failed save leaves it unchanged.
  const std::string previous = session.model.DataFileName;
  session.model.DataFileName = path;
  if (WriteDataFile(session)) return true;
  session.model.DataFileName = previous;
  return false;
}

}  // namespace parvane
