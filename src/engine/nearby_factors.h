#pragma once
// Solving a run of linear systems whose matrices change little from one to the next, as the
// price model and the Leontief matrix do over the passes of a market evaluation, without
// factoring each matrix: the LU factors of an earlier matrix of the run, with iterative
// refinement against the current matrix, give the current solution to within a few units
// of rounding. Refinement converges at the rate at which the factors' matrix approximates
// the current one; when it does not settle within a few cheap steps, the current matrix is
// factored afresh and solved directly, so a solve is never less exact than a direct one by
// more than the settling bound.
//
// A refinement step costs two triangular solves and one product, about 3 n^2 operations,
// against n^3 / 3 for a factorization: at 126 industries a factorization buys 14 steps.
// Systems of fewer than 24 equations are factored every time, where that is as cheap.

#include "common/matrix.h"
#include "engine/kernels.h"

namespace parvane {

class NearbyFactors {
 public:
  /// Solves A x = b, for A(1..n, 1..n) and b in B(1..n, 1), x overwriting b. A is not
  /// changed. Anything but kSolved leaves B as it was; kSingular also when A cannot be
  /// factored (a zero pivot).
  LinearSolveStatus Solve(int n, const Matrix& A, Matrix& B);
  /// Solve for the matrix of the last Solve, unchanged since: when that Solve factored it,
  /// its factors solve directly (exactly as a direct solve would); otherwise as Solve.
  LinearSolveStatus SolveUnchanged(int n, const Matrix& A, Matrix& B);

  /// The next Solve factors its matrix afresh (a new run of systems, counted from 0).
  void Forget() {
    held_ = false;
    factorizations_ = 0;
  }

  /// Factorizations done since the last Forget.
  int Factorizations() const { return factorizations_; }

 private:
  /// Factors A into factors_; false when a pivot is zero.
  bool Factor(int n, const Matrix& A);
  /// Refines x (column 1 of x_) towards A x = b; true when a correction settled.
  bool Refine(int n, const Matrix& A, const Matrix& B);

  Matrix factors_;   ///< LU factors (DecomposeMatrix's layout) of the matrix they were made of
  Matrix x_, step_;  ///< the solution being refined and its correction, column 1
  int n_ = 0;
  bool held_ = false;  ///< factors_ holds the factors of an n_ x n_ matrix of this run
  bool ofLastMatrix_ = false;  ///< ...and that matrix is the last Solve's
  int factorizations_ = 0;
};

}  // namespace parvane
