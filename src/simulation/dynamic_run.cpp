/*
 * Drives a base case or a scenario one solver step at a time. Start clears the folder's stale run
 * files, opens a RunFileSync, applies the settings and starts period 0. Each Step advances one
 * EquilibriumSolver shared by all periods; when a period's solve ends, EndPeriod reports it, saves
 * its file pair, registers both files for syncing and prepares the next period. Finish syncs the
 * registered files and only then writes the run's record, so a record never comes before its files
 * are synced. The run reads and writes the session's model (CurrentPeriod, Tolerance,
 * ModelFileName) and the dynamic settings in the simulation state.
 */
#include "simulation/dynamic_run.h"

#include <algorithm>
#include <cstdio>

#include "engine/model_check.h"
#include "common/numbers.h"
#include "engine/equilibrium_solver.h"
#include "engine/solve_messages.h"
#include "model/model_file.h"
#include "model/session.h"
#include "shell/workflow.h"
#include "simulation/dynamic_run_files.h"
#include "simulation/period_advance.h"

namespace parvane {

namespace {

/// What differs between the two kinds of sequence.
struct SequenceKind {
  // The user-abort line is shown with no title or icon; the other abort line is shown as an error
  // under the simulation title.
  const char* prefix;
  const char* abortedByUser;
  const char* aborted;
  bool namesFailedPeriod;  ///< the base case names the period it could not solve
};

constexpr SequenceKind kBaseCase{kBasePrefix, "Base case simulation was aborted by the user",
                                 "Base case simulation is aborted", true};
constexpr SequenceKind kScenario{kScenarioPrefix, "Alternative scenario simulation was aborted by the user",
                                 "Alternative scenario simulation is aborted", false};

void ShowFile(const DynamicRunObserver& observer, const std::string& path) {
  if (observer.showFile) observer.showFile(path);
}

const SequenceKind& KindOf(DynamicRun::Kind kind) {
  return kind == DynamicRun::Kind::kBaseCase ? kBaseCase : kScenario;
}

}  // namespace

// The period has at least three digits, zero-padded: period 7 gives BASE_007.VZM.
std::string SequenceFileName(const std::string& folder, const std::string& prefix, int period) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%03d", period);
  return folder + prefix + digits + ".VZM";
}

DynamicRun::DynamicRun(Session& session, SimulationState& state, RunSettings& settings, Kind kind,
                       DynamicRunObserver observer)
    : session_(session), state_(state), settings_(settings), kind_(kind), observer_(std::move(observer)) {}

DynamicRun::~DynamicRun() = default;

// Resets the per-run fields, so every Start begins at period 0 with no solver and takes last_ from
// NumPeriods as it stands now. Only the base case resizes the growth and revenue tables, because
// it fills them; a scenario reads the values the base case left there. Each early exit goes
// through Finish, so Step and Abort do nothing afterwards.
void DynamicRun::Start() {
  finished_ = succeeded_ = false;
  period_ = 0;
  solver_.reset();
  DynamicSettings& d = state_.dynamic;
  last_ = d.NumPeriods;
  const std::string& folder = session_.workspace.DynamicFolder;
  const bool base = kind_ == Kind::kBaseCase;
  if (base) {
    d.GrowthRate.assign(static_cast<std::size_t>(last_) + 1, 0.0);
    d.BaseRevenue.Redim(last_, 1);
  }
  // An earlier run's record goes before any of its files is replaced, and with it the files
  // (a scenario's only: the base case it follows stays).
  if (!ClearRunFiles(session_, folder, !base)) return Finish(false);
  // The period files are synced once, as a unit, before the record vouches for them.
  files_ = std::make_unique<RunFileSync>(folder);
  if (base) settings_.description = "Base Case";
  if (!ApplyRunSettings(session_, settings_)) return Finish(false);
  // Taken after the settings are applied; at the end of a base case this name is put back into the
  // model.
  startedFrom_ = session_.model.ModelFileName;
  if (!StartPeriod()) Finish(false);
}

// CurrentPeriod is set before the model check, so both the check and the solve see the period
// being started.
bool DynamicRun::StartPeriod() {
  if (observer_.periodStarted) observer_.periodStarted(period_, last_);
  session_.model.CurrentPeriod = period_;
  if (!CheckModel(session_, kSimulationMessageTitle)) return false;
  // One solver for the whole run: each period starts from the last period's Jacobian.
  if (!solver_) solver_ = std::make_unique<EquilibriumSolver>(session_.model, settings_.solver);
  solver_->Start();
  return true;
}

// solver_ exists whenever finished_ is false, because Start finishes the run if its first period
// cannot start.
void DynamicRun::Step() {
  if (finished_) return;
  solver_->Step();
  if (solver_->Finished()) EndPeriod();
}

// The aborted solve goes through EndPeriod, so an abort is reported there and stops the sequence
// at this period.
void DynamicRun::Abort() {
  if (finished_) return;
  solver_->Abort();
  EndPeriod();
}

WorkProgress DynamicRun::Progress() const {
  if (!solver_ || finished_) return {};
  return {solver_->Progress(), 100, "Count down No." + Str(solver_->CountDown())};
}

void DynamicRun::EndPeriod() {
  const SequenceKind& kind = KindOf(kind_);
  const SolveOutcome& outcome = solver_->Outcome();
  const SolverSummary& summary = solver_->Summary();
  // A false report means the period is not usable. An abort gets its own untitled message; any
  // other failure gets an error, and for the base case that error names the year, e.g. "Could not
  // solve the base case for year 3".
  if (!ReportSolveOutcome(session_, kSimulationMessageTitle, outcome, summary)) {
    if (outcome.status == SolveStatus::kAborted) {
      session_.ui.Show(kind.abortedByUser, "", MessageIcon::None);
    } else {
      const std::string text = kind.namesFailedPeriod ? "Could not solve the base case for year " +
                                                            std::to_string(period_) + kCR + kind.aborted
                                                      : std::string(kind.aborted);
      session_.ui.Show(text, kSimulationMessageTitle, MessageIcon::Error);
    }
    ShowFile(observer_, session_.workspace.DynamicFolder + "NoName.Vzm");
    return Finish(false);
  }
  if (observer_.periodSolved) observer_.periodSolved(period_);
  if (observer_.solveSummary) observer_.solveSummary(summary);
  // The period's file records the tolerance its solution holds at; the next period's
  // schedule starts from it.
  session_.model.Tolerance = summary.toleranceReached;
  const std::string path = SequenceFileName(session_.workspace.DynamicFolder, kind.prefix, period_);
  settings_.outputFileName = path;
  ShowFile(observer_, path);
  // The save leaves syncing to the caller: files_ collects the names the model holds after the
  // save and syncs them all at the end.
  if (!SaveModelFile(session_, path, WriteSync::kByCaller)) {
    ShowSaveFailure(path);
    return Finish(false);
  }
  files_->Saved(session_.model.ModelFileName);
  files_->Saved(session_.model.DataFileName);
  // The last period is saved but not prepared, so nothing is set up beyond period N.
  if (period_ == last_) return Finish(true);
  DynamicSettings& d = state_.dynamic;
  // Preparation works from the period just solved; period_ moves on only after it succeeds.
  const bool prepared = kind_ == Kind::kBaseCase ? PrepareBasePeriod(session_, d, period_)
                                                 : PrepareScenarioPeriod(session_, d, period_);
  if (!prepared) return Finish(false);
  ++period_;
  if (!StartPeriod()) Finish(false);
}

void DynamicRun::ShowSaveFailure(const std::string& what) {
  session_.ui.Show("Could not save " + what + kCR + KindOf(kind_).aborted, kSimulationMessageTitle,
                   MessageIcon::Error);
}

// Every ending resets CurrentPeriod to 0. On success the files are synced first, and a sync
// failure is reported and turns the run into a failure, so no record is written over files that
// might not be on disk.
void DynamicRun::Finish(bool succeeded) {
  finished_ = true;
  session_.model.CurrentPeriod = 0;
  if (succeeded && files_) {
    try {
      files_->Sync();
    } catch (const FileError& e) {
      ShowSaveFailure(e.what());
      succeeded = false;
    }
  }
  files_.reset();  // a run that ends early still leaves its files synced
  if (!succeeded) return;
  const std::string& folder = session_.workspace.DynamicFolder;
  if (kind_ == Kind::kBaseCase) {
    if (!SaveBaseCaseRecord(session_, state_.dynamic, folder)) return;
    session_.ui.Show(std::string("Base case results are saved in ") + folder + kCR +
                         "Now wait for PARVANE to reload your " + startedFrom_ + " file," + kCR +
                         "then use spreadsheets in the Simulation dialog box to make policy changes and again "
                         "select a dynamic solution.",
                     "Dynamic simulation", MessageIcon::Information);
    session_.model.ModelFileName = startedFrom_;
  } else {
    if (!SaveScenarioRecord(session_, folder, last_)) return;
    session_.ui.Show(std::string("Alternative scenario results are saved in ") + folder + kCR +
                         "and in files ending with " + SequenceFileName("", kScenarioPrefix, last_),
                     "Dynamic Simulation", MessageIcon::Information);
  }
  // Set only after the record and the closing message, so a record that cannot be written leaves
  // Succeeded false.
  succeeded_ = true;
}

bool RunDynamicBaseCase(Session& session, SimulationState& state, RunSettings& settings,
                        const DynamicRunObserver& observer) {
  DynamicRun run(session, state, settings, DynamicRun::Kind::kBaseCase, observer);
  RunToEnd(run, session.ui);
  return run.Succeeded();
}

bool RunDynamicScenario(Session& session, SimulationState& state, RunSettings& settings,
                        const DynamicRunObserver& observer) {
  DynamicRun run(session, state, settings, DynamicRun::Kind::kScenario, observer);
  RunToEnd(run, session.ui);
  return run.Succeeded();
}

// Average seconds per finished period times the periods left. For example, 30 s for 3 of 10
// periods gives 10 × 7 = 70 s; the periods left never drop below 0.
std::optional<double> SecondsLeft(double elapsedSeconds, int periodsDone, int periods) {
  if (periodsDone <= 0) return std::nullopt;
  return elapsedSeconds / periodsDone * std::max(0, periods - periodsDone);
}

}  // namespace parvane
