#pragma once
// The one-call form of the static equilibrium solver for operations without a window (the
// batch tool, tests, benchmarks): it runs `EquilibriumSolver` as long work to its end, shows
// the count-down in the window caption and the progress, and shows the message of a
// failure. A window drives the solver's steps itself (SolverWork) and takes an Abort between
// them.
//
// Preconditions: `CheckModel` succeeded on the session's model.

#include "common/step_work.h"
#include "engine/equilibrium_solver.h"
#include "model/session.h"

namespace parvane {

/// The solver in the long-work shape: its share done of 100 and its count-down stage
/// ("Count down No. 5"); Abort ends the solve with kAborted.
class SolverWork final : public StepWork {
 public:
  explicit SolverWork(ModelStore& store) : solver_(store) {}
  void Start() override { solver_.Start(); }
  void Step() override { solver_.Step(); }
  void Abort() override { solver_.Abort(); }
  bool Finished() const override { return solver_.Finished(); }
  WorkProgress Progress() const override;
  const EquilibriumSolver& Solver() const { return solver_; }

 private:
  EquilibriumSolver solver_;
};

/// Solves the model in the session's store. True: converged at `Tolerance` (which then
/// holds the tolerance reached), the store holds the solution with current sales-tax bases.
/// False: a message has been shown; the store holds the last iterate, `Tolerance` is
/// unchanged, and the model must not be saved as a result.
bool SolveEquilibrium(Session& session);

/// SolveEquilibrium that also reports what the solve did and how it ended.
bool SolveEquilibrium(Session& session, SolveStatistics& statistics, SolveOutcome* outcome = nullptr);

}  // namespace parvane
