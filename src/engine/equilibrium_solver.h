#pragma once
// The static equilibrium solver as an object that can be driven step by step, so that a
// window can show progress and take an Abort between steps and the batch tool and the
// dynamic runs drive the same iteration.
//
// Two methods solve the same equations (`SolverOptions::method`): the standard one below, and a
// Newton-type method on the outer unknowns (newton_solve.h) that hands its result to the
// standard iteration's closing stage; `kAuto` tries the Newton-type method first and, when it
// fails, starts the standard iteration from the model as the solve found it.
// Summary().method says which method ended the solve.
//
// The standard method is a nested fixed-point iteration driven by market excess demands. Prices follow
// from unit costs (the price model), quantities from the Leontief system of final demands;
// the rate of return clears the capital market, the exchange rate the foreign-exchange
// market, and chosen tax rates are scaled until each government meets its revenue target.
// The tolerance starts at 2^CountDown times the requested one and is halved stage by stage
// until it reaches it; one closing pass follows, and the labor market and Walras' law are
// verified before a solution is called one.
//
// Usage:
//   EquilibriumSolver solver(store, options);   // after CheckModel succeeded on `store`
//   solver.Start();
//   while (!solver.Finished()) {
//     solver.Step();                   // runs to the next checkpoint
//     ... show solver.CountDown() / solver.Progress(); on Abort: solver.Abort();
//   }
//   solver.Outcome();                  // kConverged, or why it stopped
//   solver.Summary();                  // method used, tolerance reached, passes, rounds
//
// Start may be called again for the next solve of the same store once it is checked again:
// a sequence of nearby solves (the periods of a dynamic run) then starts the Newton-type
// method from the Jacobian its last one ended with, instead of taking differences again.
//
// The solver reads its tolerance, method and limits from the options it is given, never from
// the store, and reports back through its summary; the store's own `Tolerance` (the model
// file's error tolerance) is left alone. The store always holds the latest iterate. On
// kConverged the sales-tax bases are current and a run may save the model as a result after
// recording the tolerance reached; on any other outcome it must not be saved as one.
// Nothing is shown: the caller turns the outcome into the program's message
// (solve_messages.h).

#include <memory>
#include <optional>

#include "engine/newton_solve.h"
#include "engine/solve_starting_point.h"
#include "engine/solve_status.h"
#include "model/model_store.h"

namespace parvane {

class EquilibriumSolver {
 public:
  /// Preconditions: `CheckModel` succeeded on `store` (derived constants, levels, tax
  /// factors, import shares and revenues are current; `CountDown` and `CurrentTolerance` are
  /// preset). The store must outlive the solver and nothing else may change it meanwhile.
  /// The options are copied: the solve asks for `options.tolerance` by `options.method`.
  EquilibriumSolver(ModelStore& store, const SolverOptions& options);
  ~EquilibriumSolver();
  EquilibriumSolver(const EquilibriumSolver&) = delete;
  EquilibriumSolver& operator=(const EquilibriumSolver&) = delete;

  /// Clears the flags, sets up the tolerance schedule and the work arrays.
  void Start();

  /// Runs the iteration up to its next checkpoint (at most one pass), where the user
  /// interface may run, or to its end. Does nothing once finished.
  void Step();

  /// Ends the solve with kAborted (between steps).
  void Abort();

  bool Finished() const;
  const SolveOutcome& Outcome() const;
  /// What the solve did so far; complete once finished, whatever the outcome.
  const SolverSummary& Summary() const;

  /// The count-down stage the iteration is in (for the caption "Count down No.").
  int CountDown() const;

  /// Progress 0..100 over the count-down stages (updated at the end of every stage), or
  /// of the Newton-type method's residuals towards the tolerance.
  int Progress() const;

 private:
  class Iteration;
  /// Ends the Newton-type phase: on to the closing stage, back to the standard iteration,
  /// or the end of the solve.
  void AfterNewton();

  ModelStore& store_;
  const SolverOptions options_;
  std::unique_ptr<Iteration> iteration_;
  std::unique_ptr<NewtonSolve> newton_;
  std::unique_ptr<SolveStartingPoint> startingPoint_;  ///< kAuto: the model as the solve found it
  /// Where the last Newton-type phase of this solver converged: a solver used again for the
  /// next solve of a sequence (the periods of a dynamic run) starts from its Jacobian.
  std::optional<NewtonJacobian> lastJacobian_;
  SolveOutcome outcome_;          ///< kNewton: how the Newton-type method failed
  SolveMethod methodUsed_ = SolveMethod::kStandard;
  int newtonEvaluations_ = 0;
  double newtonResidual_ = 0;
  mutable SolverSummary summary_;  ///< the iteration's, with the method's figures
};

/// Re-splits every input coefficient between domestic and imported supply by the current
/// import share of the supplying good.
void SplitInputCoefficients(ModelStore& store);

/// Fills `PriceModelMatrix` (1..n, 1..n) from the current input coefficients and taxes.
void FillPriceModel(ModelStore& store);

/// Fills and decomposes `PriceModelMatrix`; false when it is singular.
bool BuildPriceModel(ModelStore& store);

}  // namespace parvane
