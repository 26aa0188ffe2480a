#pragma once
// The Newton-type phase of a solve: the outer unknowns of the equilibrium (the wage and the
// rate of return, the exchange rate under a flexible regime, and the scale of each
// government's revenue instruments), in logarithms, are moved by NewtonMethod until every
// market they clear is within a quarter of the tolerance. Each evaluation is the iteration's
// own computation of prices, household demands and revenues at those unknowns, its inner
// loops started from their state extrapolated along the step (InnerStatePredictor). The closing
// stage of the standard iteration then verifies the result with its own tests.
//
// Equations: gross national expenditure equals benchmark GNP (the numeraire), the capital
// market clears, the foreign-exchange market clears, each government with instruments meets
// its target. Under a fixed exchange rate, or without capital, the exchange rate or the rate
// of return moves with the wage, as the standard iteration's numeraire moves them.

#include <memory>
#include <optional>
#include <vector>

#include "engine/market_evaluation.h"
#include "engine/newton_method.h"
#include "engine/solve_status.h"
#include "model/model_store.h"

namespace parvane {

/// The Jacobian a Newton-type phase ended with and the markets it is of: the start of the
/// next solve of a sequence whose models differ little (the periods of a dynamic run).
struct NewtonJacobian {
  std::vector<int> markets;
  Matrix jacobian;
  /// Largest excess at that phase's start: the next solve of the sequence is likely to
  /// start about as far from its equilibrium.
  double startResidual = 0;
};

class NewtonSolve {
 public:
  /// Preconditions: the evaluator's work arrays are set up (the iteration was started) and
  /// the store is checked. Both outlive this object. The markets are brought within a
  /// quarter of `options.tolerance` in at most `options.newtonEvaluationLimit` evaluations.
  /// With `previous` of the same markets the first step follows its Jacobian, and the first
  /// evaluation settles its inner loops as tightly as a start that far out needs.
  NewtonSolve(ModelStore& store, MarketEvaluator& evaluator, const SolverOptions& options,
              const NewtonJacobian* previous = nullptr);
  ~NewtonSolve();
  NewtonSolve(const NewtonSolve&) = delete;
  NewtonSolve& operator=(const NewtonSolve&) = delete;

  /// One evaluation of the markets.
  void Step();
  bool Finished() const;
  /// True when the outer markets are within a quarter of the tolerance; the store then holds
  /// the prices and quantities there.
  bool Converged() const;
  /// Why the method ended without an equilibrium: kNewtonStalled naming the market with the
  /// largest excess.
  SolveOutcome Failure() const;
  int Evaluations() const;
  /// The Jacobian as it stands, with its markets; none when the start needed no step.
  std::optional<NewtonJacobian> Jacobian() const;
  /// Largest relative excess of the markets at the best point.
  double LargestResidual() const;
  /// Progress 0..100: how far the largest excess has come down towards the tolerance (the
  /// furthest it has been).
  int Progress() const;

 private:
  class Equations;
  std::unique_ptr<Equations> equations_;
  std::unique_ptr<NewtonMethod> method_;
  double startResidual_ = 0;
  mutable int progress_ = 0;  ///< never goes back, though the largest excess may rise a little
  double tolerance_ = 0;
};

}  // namespace parvane
