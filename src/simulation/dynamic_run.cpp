#include "simulation/dynamic_run.h"

#include <cstdio>

#include "engine/model_check.h"
#include "engine/solver.h"
#include "model/model_file.h"
#include "model/session.h"
#include "simulation/dynamic_run_files.h"
#include "simulation/period_advance.h"

namespace parvane {

namespace {

/// What differs between the two kinds of sequence.
struct SequenceKind {
  const char* prefix;
  const char* abortedByUser;
  const char* aborted;
  bool namesFailedPeriod;  ///< the base case names the period it could not solve
};

constexpr SequenceKind kBaseCase{kBasePrefix, "Base case simulation was aborted by the user",
                                 "Base case simulation is aborted", true};
constexpr SequenceKind kScenario{kScenarioPrefix, "Alternative scenario simulation was aborted by the user",
                                 "Alternative scenario simulation is aborted", false};

/// Puts CurrentPeriod back to 0 and the pointer to normal however the run ends.
class RunScope {
 public:
  explicit RunScope(Session& session) : session_(session) { session_.ui.SetBusy(true); }
  ~RunScope() {
    session_.model.CurrentPeriod = 0;
    session_.ui.SetBusy(false);
  }
  RunScope(const RunScope&) = delete;
  RunScope& operator=(const RunScope&) = delete;

 private:
  Session& session_;
};

void ShowFile(const DynamicRunObserver& observer, const std::string& path) {
  if (observer.showFile) observer.showFile(path);
}

bool SolvePeriod(Session& session, const SequenceKind& kind, int p, const DynamicRunObserver& observer) {
  session.model.CurrentPeriod = p;
  if (!CheckModel(session)) return false;
  if (SolveEquilibrium(session)) return true;
  if (session.model.AbortRequested) {
    session.ui.Show(kind.abortedByUser, "", MessageIcon::None);
  } else {
    const std::string text = kind.namesFailedPeriod
                                 ? "Could not solve the base case for year " + std::to_string(p) + kCR + kind.aborted
                                 : std::string(kind.aborted);
    session.ui.Show(text, session.workspace.MessageTitle, MessageIcon::Error);
  }
  ShowFile(observer, session.workspace.DynamicFolder + "NoName.Vzm");
  return false;
}

void ShowSaveFailure(Session& session, const SequenceKind& kind, const std::string& what) {
  session.ui.Show("Could not save " + what + kCR + kind.aborted, session.workspace.MessageTitle, MessageIcon::Error);
}

bool SavePeriod(Session& session, const SequenceKind& kind, int p, RunSettings& settings,
                const DynamicRunObserver& observer, RunFileSync& files) {
  const std::string path = SequenceFileName(session.workspace.DynamicFolder, kind.prefix, p);
  settings.outputFileName = path;
  ShowFile(observer, path);
  if (SaveModelFile(session, path, WriteSync::kByCaller)) {
    files.Saved(session.model.ModelFileName);
    files.Saved(session.model.DataFileName);
    return true;
  }
  ShowSaveFailure(session, kind, path);
  return false;
}

using PreparePeriod = std::function<bool(int p)>;

/// Solves and saves every period; true when all are saved and on disk.
bool RunSequence(Session& session, const SequenceKind& kind, int last, RunSettings& settings,
                 const DynamicRunObserver& observer, const PreparePeriod& prepare) {
  RunFileSync files(session.workspace.DynamicFolder);
  for (int p = 0; p <= last; ++p) {
    if (observer.periodStarted) observer.periodStarted(p, last);
    if (!SolvePeriod(session, kind, p, observer)) return false;
    if (observer.periodSolved) observer.periodSolved(p);
    if (!SavePeriod(session, kind, p, settings, observer, files)) return false;
    if (p < last && !prepare(p)) return false;
  }
  try {
    files.Sync();
  } catch (const FileError& e) {
    ShowSaveFailure(session, kind, e.what());
    return false;
  }
  return true;
}

}  // namespace

std::string SequenceFileName(const std::string& folder, const std::string& prefix, int period) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%03d", period);
  return folder + prefix + digits + ".VZM";
}

bool RunDynamicBaseCase(Session& session, SimulationState& state, RunSettings& settings,
                        const DynamicRunObserver& observer) {
  const RunScope scope(session);
  DynamicSettings& d = state.dynamic;
  const int last = d.NumPeriods;
  d.GrowthRate.assign(static_cast<std::size_t>(last) + 1, 0.0);
  d.BaseRevenue.Redim(last, 1);
  const std::string folder = session.workspace.DynamicFolder;
  // An earlier run's record goes before any of its files is replaced, and with it the files.
  if (!ClearRunFiles(session, folder, false)) return false;
  settings.description = "Base Case";
  if (!ApplyRunSettings(session, settings)) return false;
  const std::string startedFrom = session.model.ModelFileName;
  if (!RunSequence(session, kBaseCase, last, settings, observer,
                   [&](int p) { return PrepareBasePeriod(session, d, p); }))
    return false;
  if (!SaveBaseCaseRecord(session, d, folder)) return false;
  session.ui.Show(std::string("Base case results are saved in ") + folder + kCR + "Now wait for PARVANE to reload your " +
                      startedFrom + " file," + kCR +
                      "then use spreadsheets in the Simulation dialog box to make policy changes and again select a "
                      "dynamic solution.",
                  "Dynamic simulation", MessageIcon::Information);
  session.model.ModelFileName = startedFrom;
  return true;
}

bool RunDynamicScenario(Session& session, SimulationState& state, RunSettings& settings,
                        const DynamicRunObserver& observer) {
  const RunScope scope(session);
  const DynamicSettings& d = state.dynamic;
  // An earlier scenario's record and files go first, so no later period of it outlives this run.
  if (!ClearRunFiles(session, session.workspace.DynamicFolder, true)) return false;
  if (!ApplyRunSettings(session, settings)) return false;
  if (!RunSequence(session, kScenario, d.NumPeriods, settings, observer,
                   [&](int p) { return PrepareScenarioPeriod(session, d, p); }))
    return false;
  if (!SaveScenarioRecord(session, session.workspace.DynamicFolder, d.NumPeriods)) return false;
  session.ui.Show(std::string("Alternative scenario results are saved in ") + session.workspace.DynamicFolder + kCR +
                      "and in files ending with " + SequenceFileName("", kScenarioPrefix, d.NumPeriods),
                  "Dynamic Simulation", MessageIcon::Information);
  return true;
}

}  // namespace parvane
