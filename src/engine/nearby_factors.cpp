#include "engine/nearby_factors.h"

#include <algorithm>
#include <cmath>

namespace parvane {

namespace {

/// A correction this small, relative to the largest entry of the solution, is rounding:
/// refinement has settled. Far below any tolerance the solver works to.
constexpr double kSettled = 1e-13;
/// Refinement steps before the factors count as too far from the matrix.
constexpr int kMostSteps = 8;
/// A correction that did not shrink at least this much over the one before it converges too
/// slowly to beat a factorization.
constexpr double kSlowest = 0.25;
/// Below this order a factorization (n^3 / 3) costs no more than the solves and products of
/// a refinement (5 n^2 and up): small systems are factored every time.
constexpr int kSmallestRefined = 24;

double LargestMagnitude(int n, const Matrix& column) {
  double largest = 0;
  for (int i = 1; i <= n; ++i) largest = std::max(largest, std::fabs(column(i, 1)));
  return largest;
}

}  // namespace

bool NearbyFactors::Factor(int n, const Matrix& A) {
  if (factors_.UpperRow() < n || factors_.UpperCol() < n) factors_.Redim(n, n);
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) factors_(i, j) = A(i, j);
  ++factorizations_;
  n_ = n;
  held_ = DecomposeMatrix(n, factors_);
  return held_;
}

bool NearbyFactors::Refine(int n, const Matrix& A, const Matrix& B) {
  double previous = 0;
  for (int k = 1; k <= kMostSteps; ++k) {
    for (int i = 1; i <= n; ++i) {
      double residual = B(i, 1);
      for (int j = 1; j <= n; ++j) residual -= A(i, j) * x_(j, 1);
      step_(i, 1) = residual;
    }
    if (SolveDecomposed(n, 1, step_, factors_) != LinearSolveStatus::kSolved) return false;
    for (int i = 1; i <= n; ++i) x_(i, 1) += step_(i, 1);
    const double correction = LargestMagnitude(n, step_);
    if (!std::isfinite(correction)) return false;
    if (correction <= kSettled * LargestMagnitude(n, x_)) return true;
    if (k > 1 && correction > kSlowest * previous) return false;
    previous = correction;
  }
  return false;
}

LinearSolveStatus NearbyFactors::Solve(int n, const Matrix& A, Matrix& B) {
  if (B.UpperRow() < n) return LinearSolveStatus::kTooFewRows;
  if (x_.UpperRow() < n) {
    x_.Redim(n, 1);
    step_.Redim(n, 1);
  }
  if (held_ && n_ == n && n >= kSmallestRefined) {
    for (int i = 1; i <= n; ++i) x_(i, 1) = B(i, 1);
    if (SolveDecomposed(n, 1, x_, factors_) == LinearSolveStatus::kSolved && Refine(n, A, B)) {
      for (int i = 1; i <= n; ++i) B(i, 1) = x_(i, 1);
      ofLastMatrix_ = false;
      return LinearSolveStatus::kSolved;
    }
  }
  if (!Factor(n, A)) return LinearSolveStatus::kSingular;
  ofLastMatrix_ = true;
  return SolveDecomposed(n, 1, B, factors_);
}

LinearSolveStatus NearbyFactors::SolveUnchanged(int n, const Matrix& A, Matrix& B) {
  if (held_ && ofLastMatrix_ && n_ == n) return SolveDecomposed(n, 1, B, factors_);
  return Solve(n, A, B);
}

}  // namespace parvane
