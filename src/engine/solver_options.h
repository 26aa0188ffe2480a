#pragma once
// What a solve is asked to do and what it reports back, as values of their own: the caller
// (a run, the batch tool, a test) hands `SolverOptions` to the solver and gets a
// `SolverSummary` out, so nothing goes in or comes back through the model store.

namespace parvane {

/// How an equilibrium is solved: the standard fixed-point iteration, a Newton-type method on
/// its outer unknowns, or the Newton-type method with the standard iteration to fall back on.
enum class SolveMethod { kStandard, kNewton, kAuto };

/// What the solver is asked for. Invariant the runs check before a solve: `tolerance` is a
/// finite positive number (the solver itself does not round or reformat it); the limits
/// are positive.
struct SolverOptions {
  double tolerance = 0.001;                 ///< the error tolerance requested
  SolveMethod method = SolveMethod::kAuto;  ///< the method asked for
  /// Each kind of round of the standard iteration (prices, exchange rate, revenues,
  /// households, capital, targets) may be taken this many times per industry and per
  /// tolerance stage still ahead before the solve gives up.
  int roundsPerIndustryAndStage = 16;
  /// Inner rounds one market evaluation of the Newton-type method may take before it counts
  /// as not settling.
  int innerRoundLimit = 400;
  /// Market evaluations the Newton-type method may take.
  int newtonEvaluationLimit = 400;
};

/// What a solve did, filled whether it converged or not (for the setup's display, the batch
/// tool's report, benchmarks and the failure message).
struct SolverSummary {
  SolveMethod method = SolveMethod::kStandard;  ///< the method that ended the solve
  /// On convergence the tolerance every market clears at (the requested one at the end of
  /// the count-down); otherwise the tolerance of the last count-down stage the standard
  /// iteration completed, 0 when none was.
  double toleranceReached = 0;
  int newtonEvaluations = 0;  ///< market evaluations of the Newton-type method
  double newtonResidual = 0;  ///< its largest relative excess at the end
  int passes = 0;
  int priceRounds = 0, exchangeRounds = 0, revenueRounds = 0, targetRounds = 0;
  int householdRounds = 0, capitalRounds = 0;
  /// LU factorizations of the price model and of the Leontief matrix the solve did.
  int priceFactorizations = 0, leontiefFactorizations = 0;
  double laborExcess = 0;  ///< labor demanded less supplied at the end (0 before)
  double walrasValue = 0;  ///< value of aggregate excess demand at the end (0 before)
};

}  // namespace parvane
