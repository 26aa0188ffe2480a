#pragma once
// A static run: one equilibrium of the model with the setup's settings, saved as a result
// file when an output name is given.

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

/// The result file a typed output name stands for: the extension becomes VZM (the text
/// after the first "." of the file name is replaced when it is not VZM in any letter case,
/// ".VZM" is appended when there is none), and a name without a folder goes into
/// `dataFolder`.
std::string ResultFileName(const std::string& typed, const std::string& dataFolder);

/// How a static run ended.
enum class StaticRunEnd {
  Solved,          ///< solved (and saved, when an output name was given and the save worked)
  ToleranceRefused,  ///< the tolerance is not a positive number: the setup stays open on it
  OutputRefused,     ///< the output name was refused: the setup stays open on it
  NotSolved,       ///< the solve failed or was aborted (its message has been shown)
};

/// A static run as long work. Start takes the settings (`settings.outputFileName` is
/// rewritten by ResultFileName; an invalid folder shows "Invalid path for file <name>" and
/// an existing file asks before it is replaced, No refusing the name), then the solver's
/// steps follow, asked for `settings.solver`. A solved model records the tolerance reached
/// as its `Tolerance` before it is saved. The model counts as changed until the result is saved; the state's
/// OutputFileName is the name used. The window caption is "Simulation Setup" again at the
/// end. An abort shows "Static model solution was aborted by the user" and saves nothing.
/// Precondition: CheckModel succeeded on the session's model; the session, state and
/// settings outlive the run.
class StaticRun final : public StepWork {
 public:
  StaticRun(Session& session, SimulationState& state, RunSettings& settings);
  ~StaticRun() override;

  void Start() override;
  void Step() override;
  void Abort() override;
  bool Finished() const override { return end_.has_value(); }
  /// The solver's share done of 100, and its count-down stage ("Count down No. 5").
  WorkProgress Progress() const override;

  /// How the run ended; NotSolved before it has.
  StaticRunEnd Outcome() const { return end_.value_or(StaticRunEnd::NotSolved); }
  /// What the solve did (the method that ended it, passes, tolerance reached), also when it
  /// failed; empty when no solve started.
  const SolverSummary& Summary() const { return summary_; }

 private:
  void Finish();

  Session& session_;
  SimulationState& state_;
  RunSettings& settings_;
  std::unique_ptr<EquilibriumSolver> solver_;
  SolverSummary summary_;
  std::optional<StaticRunEnd> end_;
};

/// Runs a StaticRun to its end (RunToEnd). `summary`, when given, receives what the solve
/// did.
StaticRunEnd RunStaticSimulation(Session& session, SimulationState& state, RunSettings& settings,
                                 SolverSummary* summary = nullptr);

}  // namespace parvane
