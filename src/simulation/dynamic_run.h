#pragma once
// Dynamic runs: a sequence of static equilibria, one per period 0..N, linked by capital
// accumulation and growth. The base case records its growth and revenues; the alternative
// scenario, solved after the analyst changed policies, raises in every period what the base
// case raised and grows as it grew. Every period is saved as an ordinary result file pair,
// BASE_nnn.VZM or SCEN_nnn.VZM in the dynamic folder.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/step_work.h"
#include "engine/solve_status.h"

#include "simulation/run_settings.h"
#include "simulation/simulation_state.h"

namespace parvane {

struct Session;
class EquilibriumSolver;
class RunFileSync;

/// `folder` + `prefix` + the period in three digits + ".VZM" (BASE_012.VZM).
std::string SequenceFileName(const std::string& folder, const std::string& prefix, int period);

inline constexpr char kBasePrefix[] = "BASE_";
inline constexpr char kScenarioPrefix[] = "SCEN_";

/// What a window shows while a sequence runs.
struct DynamicRunObserver {
  /// A period starts solving (0..N).
  std::function<void(int period, int last)> periodStarted;
  /// A period's model check and solve succeeded (before its file is saved).
  std::function<void(int period)> periodSolved;
  /// The summary of that period's solve, right after periodSolved.
  std::function<void(const SolverSummary& summary)> solveSummary;
  /// The file of the period just saved, or the folder + "NoName.Vzm" after a failure.
  std::function<void(const std::string& path)> showFile;
};

/// A base case or an alternative scenario as long work: Start clears the folder of the
/// run's stale files and takes the settings; every step then advances the solve of the
/// current period, and a period whose solve has ended is reported, saved and prepared for
/// the next within the same step, so an Abort (between steps) never falls inside a save.
/// An abort or failure stops the sequence at its period: earlier period files stay, the
/// run's record is not written, so the readers never take the sequence for a whole one.
/// CurrentPeriod is 0 once it has finished.
///
/// Base case: periods 0..NumPeriods from the model in memory, each period's growth rate and
/// revenues recorded in `state.dynamic` and, beside the files, in the base case record (so a
/// scenario can follow in another session); the description becomes "Base Case"; at the
/// end the closing message names the model file the run started from, which the caller
/// reads again. Scenario: precondition, the base case's growth and revenues are in
/// `state.dynamic`.
/// The session, state, settings and observer outlive the run.
class DynamicRun final : public StepWork {
 public:
  enum class Kind { kBaseCase, kScenario };

  DynamicRun(Session& session, SimulationState& state, RunSettings& settings, Kind kind,
             DynamicRunObserver observer = {});
  ~DynamicRun() override;

  void Start() override;
  void Step() override;
  void Abort() override;
  bool Finished() const override { return finished_; }
  /// The solve of the current period: its share done of 100 and its count-down stage.
  WorkProgress Progress() const override;

  /// The period being solved, and the last period.
  int Period() const { return period_; }
  int LastPeriod() const { return last_; }
  /// Every period was saved (and the run's record written).
  bool Succeeded() const { return succeeded_; }
  /// The model file the run started from (empty before Start took the settings).
  const std::string& StartedFrom() const { return startedFrom_; }

 private:
  bool StartPeriod();
  void EndPeriod();
  /// "Could not save " + `what` and the kind's aborted line.
  void ShowSaveFailure(const std::string& what);
  void Finish(bool succeeded);

  Session& session_;
  SimulationState& state_;
  RunSettings& settings_;
  Kind kind_;
  DynamicRunObserver observer_;
  std::unique_ptr<EquilibriumSolver> solver_;
  std::unique_ptr<RunFileSync> files_;
  std::string startedFrom_;
  int period_ = 0;
  int last_ = 0;
  bool finished_ = false;
  bool succeeded_ = false;
};

/// Runs a base case to its end (RunToEnd); true when every period was saved.
bool RunDynamicBaseCase(Session& session, SimulationState& state, RunSettings& settings,
                        const DynamicRunObserver& observer = {});

/// Runs an alternative scenario to its end (RunToEnd).
bool RunDynamicScenario(Session& session, SimulationState& state, RunSettings& settings,
                        const DynamicRunObserver& observer = {});

/// Seconds a sequence of `periods` periods still needs when `periodsDone` of them took
/// `elapsedSeconds`; nothing before the first period is done.
std::optional<double> SecondsLeft(double elapsedSeconds, int periodsDone, int periods);

/// Name of the base case record in the dynamic folder.
inline constexpr char kBaseCaseRecordName[] = "BASE_RUN.TXT";

/// Writes the settings and the recorded growth and revenues of a finished base case. False
/// after a message.
bool SaveBaseCaseRecord(Session& session, const DynamicSettings& settings, const std::string& folder);

/// Reads the record of the base case in `folder` into `settings`. False after a message
/// ("No base case in <folder>" when there is none).
bool LoadBaseCaseRecord(Session& session, DynamicSettings& settings, const std::string& folder);

}  // namespace parvane
