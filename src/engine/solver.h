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
  SolverWork(ModelStore& store, const SolverOptions& options) : solver_(store, options) {}
  void Start() override { solver_.Start(); }
  void Step() override { solver_.Step(); }
  void Abort() override { solver_.Abort(); }
  bool Finished() const override { return solver_.Finished(); }
  WorkProgress Progress() const override;
  const EquilibriumSolver& Solver() const { return solver_; }

 private:
  EquilibriumSolver solver_;
};

/// Solves the model in the session's store as `options` ask. True: converged at
/// `options.tolerance`, the store holds the solution with current sales-tax bases. False: a
/// message has been shown under `title`; the store holds the last iterate and the model must not be saved
/// as a result. Either way `summary` and `outcome`, when given, receive what the solve did
/// and how it ended. The store's `Tolerance` is left as it was.
bool SolveEquilibrium(Session& session, std::string_view title, const SolverOptions& options,
                      SolverSummary* summary = nullptr, SolveOutcome* outcome = nullptr);

/// Options that ask for the model's own error tolerance (`Tolerance`, as its file or
/// calibration set it) by the automatic method.
SolverOptions AtModelTolerance(const ModelStore& store);

/// SolveEquilibrium at the model's own error tolerance by the automatic method.
bool SolveEquilibrium(Session& session, std::string_view title);

}  // namespace parvane
