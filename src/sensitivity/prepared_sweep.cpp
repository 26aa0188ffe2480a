#include "sensitivity/prepared_sweep.h"

#include <filesystem>

#include "calibration/assumptions_file.h"
#include "calibration/calibration.h"
#include "common/text_file.h"
#include "common/texts.h"
#include "model/model_file.h"
#include "model/session.h"
#include "sensitivity/sweep_rows.h"

namespace parvane::sensitivity {

namespace {

std::string Absolute(const std::string& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute.lexically_normal().string();
}

bool ReadAssumptions(Session& session, PreparedSweep& p) {
  try {
    AssumptionsRead read = ReadAssumptionsFile(p.plan.assumptionsPath, session.model);
    if (!read.differingCounts.empty()) {
      session.ui.Show(WrongAssumptionsFileMessage(p.plan.assumptionsPath, p.model.dataPath, read.differingCounts),
                      kFileErrorTitle, MessageIcon::Warning);
      return false;
    }
    p.model.assumptions = std::move(read.assumptions);
    return true;
  } catch (const FileError& e) {
    session.ui.Show(p.plan.assumptionsPath + kCR + e.what(), kFileErrorTitle, MessageIcon::Warning);
    return false;
  }
}

}  // namespace

bool PrepareSweep(Session& session, const std::string& path, PreparedSweep& p) {
  if (!ReadSweepFile(session, path, p.plan)) return false;
  SimulationControls scenario;
  if (!p.plan.scenarioPath.empty() && !ReadScenarioFile(session, p.plan.scenarioPath, scenario)) return false;
  const SimulationControls policy = FollowedBy(scenario, p.plan.inlinePolicy);
  p.model.base = p.plan.base;
  if (!p.model.base.tolerance) p.model.base.tolerance = policy.tolerance;
  if (!p.model.base.method) p.model.base.method = policy.method;
  p.model.policy = FollowedBy(p.model.base, policy);
  std::string dataPath = p.plan.dataPath;
  if (!p.plan.modelPath.empty()) {
    // A calibrated model's benchmark is the data file its first line names (found beside
    // the model when it was moved with it); every draw calibrates that data afresh.
    if (!ReadModelFile(session, p.plan.modelPath)) return false;
    dataPath = session.model.DataFileName;
  }
  // The calibrated model names its data file; an absolute name finds it from anywhere.
  p.model.dataPath = Absolute(dataPath);
  Calibration workbench(session);
  if (!workbench.OpenAggregatedData(p.model.dataPath) || !ReadAssumptions(session, p)) return false;
  ApplyAssumptions(p.model.assumptions, session.model);  // the agents' names title the figures
  std::string error;
  if (!ExpandDimensions(p.plan, session.model.NumIndustries, session.model.NumHouseholds, p.dimensions, error)) {
    session.ui.Show(path + kCR + error, kFileErrorTitle, MessageIcon::Warning);
    return false;
  }
  p.model.figures = FigureColumns(p.plan.reports, session.model, p.plan.periods.has_value());
  p.model.periods = p.plan.periods;
  if (p.plan.periods) {
    // The system's temporary folder (TMPDIR): on a cluster, the node's own disk.
    std::error_code error;
    p.model.scratchRoot = std::filesystem::temp_directory_path(error).string();
    if (error) {
      session.ui.Show("No temporary folder for the dynamic runs: " + error.message(), kFileErrorTitle, MessageIcon::Warning);
      return false;
    }
  }
  p.header = RowHeader(p.dimensions, p.model.figures);
  p.count = DrawCount(p.plan, p.dimensions);
  return true;
}

}  // namespace parvane::sensitivity
