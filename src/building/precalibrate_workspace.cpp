#include "building/precalibrate_workspace.h"

#include <filesystem>

#include "building/precalibration.h"
#include "building/prepare_benchmark.h"
#include "model/model_file.h"
#include "shell/dialog_errors.h"

namespace parvane {

RenamedAggregates NamesFromWorkspace(Session& session) {
  RenamedAggregates renamed;
  for (const AggregationList list : kAggregationLists)
    renamed[static_cast<std::size_t>(list)] = WorkspaceAggregateNames(session, list);
  return renamed;
}

PreCalibrationOutcome PreCalibrateWorkspace(Session& session, bool killScratchFiles,
                                            const SchemePreparationOptions& options) {
  PreCalibrationOutcome outcome;
  ProgressSteps progress(session.ui, 3);  // schemes, symmetric tables, benchmark
  const PreparedSchemes prepared = PrepareSchemesForPreCalibration(session, options);
  if (prepared.outcome == PreparedSchemes::Outcome::AggregateList) outcome.aggregateList = prepared.list;
  if (prepared.outcome != PreparedSchemes::Outcome::Ready) return outcome;
  const auto& entries = [&](AggregationList list) -> const IntVector& {
    return prepared.schemes[static_cast<std::size_t>(list)].entries;
  };
  const AggregationSchemes schemes{entries(AggregationList::Industries), entries(AggregationList::Goods),
                                   entries(AggregationList::Households)};
  progress.Step();
  if (!PrepareBenchmark(session, schemes, killScratchFiles)) return outcome;
  progress.Step();
  outcome.built = PreCalibrate(session, killScratchFiles);
  progress.Step();
  return outcome;
}

std::string ProposedDataFilePath(const Workspace& workspace) { return workspace.DataFolder + "PRECALIB.CFF"; }

bool SavePreCalibratedData(Session& session, const std::optional<std::string>& chosenPath) {
  if (!chosenPath) return false;
  if (chosenPath->empty()) {
    ReportDialogError(session.ui, kSaveFileDialog, 0, *chosenPath);
    return false;
  }
  std::string path = *chosenPath;
  if (!std::filesystem::path(path).has_extension()) path += std::string(".") + kDataFileExtension;
  const std::string previous = session.model.DataFileName;
  session.model.DataFileName = path;
  if (WriteDataFile(session)) return true;
  session.model.DataFileName = previous;
  return false;
}

}  // namespace parvane
