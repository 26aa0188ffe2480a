#include "engine/kernels.h"

#include <algorithm>
#include <string>
#include <utility>

#include "common/ui.h"  // kCR, for the solve messages

namespace parvane {

namespace {

constexpr char kSolveError[] = "Error in the Solve function.";
constexpr char kIllegalPower[] = "Illegal exponentiation.";
constexpr char kPowerOverflow[] = "Overflow in exponentiation.";
// exp(700) is about 1e304, just inside the double range.
constexpr double kMaxPowerLog = 700.0;

// Arrays are stored row by row, so a row is a contiguous run starting at column 0. The inner
// loops walk rows through plain pointers; the bounds are asserted once per routine instead.
double* Row(Matrix& M, int i) { return &M(i, 0); }
const double* Row(const Matrix& M, int i) { return &M(i, 0); }

void MultiplyInto(int r, int k, int c, const Matrix& P, const Matrix& Q, Matrix& R) {
  if (c < 1) return;
  PARVANE_BOUNDS_ASSERT(k < 1 || (P.UpperRow() >= r && P.UpperCol() >= k &&
                                  Q.UpperRow() >= k && Q.UpperCol() >= c));
  for (int i = 1; i <= r; ++i) {
    double* rowR = Row(R, i);
    std::fill(rowR + 1, rowR + c + 1, 0.0);
    // i, m, j order keeps the inner loop on contiguous rows; each R(i, j) still receives its
    // terms in increasing m.
    for (int m = 1; m <= k; ++m) {
      const double pim = P(i, m);
      const double* rowQ = Row(Q, m);
      for (int j = 1; j <= c; ++j) rowR[j] += pim * rowQ[j];
    }
  }
}

}  // namespace

void MatrixAdd(int r, int c, const Matrix& P, const Matrix& Q, Matrix& R) {
  for (int i = 1; i <= r; ++i) {
    for (int j = 1; j <= c; ++j) R(i, j) = P(i, j) + Q(i, j);
  }
}

void MatrixSubtract(int r, int c, const Matrix& P, const Matrix& Q, Matrix& R) {
  for (int i = 1; i <= r; ++i) {
    for (int j = 1; j <= c; ++j) R(i, j) = P(i, j) - Q(i, j);
  }
}

void SumRowsIntoColumn(int firstRow, int lastRow, int firstCol, int lastCol, int targetCol,
                       Matrix& M) {
  for (int i = firstRow; i <= lastRow; ++i) {
    double sum = 0.0;
    for (int j = firstCol; j <= lastCol; ++j) sum += M(i, j);
    M(i, targetCol) = sum;
  }
}

void SumColumnsIntoRow(int firstRow, int lastRow, int firstCol, int lastCol, int targetRow,
                       Matrix& M) {
  for (int j = firstCol; j <= lastCol; ++j) {
    double sum = 0.0;
    for (int i = firstRow; i <= lastRow; ++i) sum += M(i, j);
    M(targetRow, j) = sum;
  }
}

void ScaleRows(int a, int b, int c, const Vector& v, Matrix& M) {
  const int rows = MinInteger(a, b);
  for (int i = 1; i <= rows; ++i) {
    const double factor = v(i);
    for (int j = 1; j <= c; ++j) M(i, j) *= factor;
  }
}

void NormalizeColumns(int r, int c, Matrix& M) {
  for (int j = 1; j <= c; ++j) {
    double sum = 0.0;
    for (int i = 1; i <= r; ++i) sum += M(i, j);
    if (sum == 0.0) continue;
    const double reciprocal = 1.0 / sum;
    for (int i = 1; i <= r; ++i) M(i, j) *= reciprocal;
  }
}

void MatrixMultiply(int r, int k, int c, const Matrix& P, const Matrix& Q, Matrix& R) {
  const bool tooSmall = R.UpperRow() < r || R.UpperCol() < c;
  if (&R == &P || &R == &Q) {
    // Writing R would overwrite factors still to be read (or Redim would discard them).
    Matrix product(r, c);
    MultiplyInto(r, k, c, P, Q, product);
    if (tooSmall) {
      R = std::move(product);
      return;
    }
    for (int i = 1; i <= r; ++i) {
      std::copy(Row(product, i) + 1, Row(product, i) + c + 1, Row(R, i) + 1);
    }
    return;
  }
  if (tooSmall) R.Redim(r, c);
  MultiplyInto(r, k, c, P, Q, R);
}

bool DecomposeMatrix(int n, Matrix& M) {
  if (n < 1) return true;
  PARVANE_BOUNDS_ASSERT(M.UpperRow() >= n && M.UpperCol() >= n);
  double sign = 1.0;
  for (int k = 1; k <= n - 1; ++k) {
    // Strictly greater: of equal candidates the earlier row stays the pivot.
    int p = k;
    double largest = std::fabs(M(k, k));
    for (int i = k + 1; i <= n; ++i) {
      const double candidate = std::fabs(M(i, k));
      if (candidate > largest) {
        largest = candidate;
        p = i;
      }
    }
    M(k, 0) = p;

    double* const rowK = Row(M, k);
    double* const rowP = Row(M, p);
    const double pivot = rowP[k];
    if (p != k) {
      SwapValues(rowP[k], rowK[k]);
      sign = -sign;
    }
    if (pivot == 0.0) return false;

    const double reciprocal = 1.0 / pivot;
    for (int i = k + 1; i <= n; ++i) M(i, k) = -M(i, k) * reciprocal;

    // Only the columns right of k change rows; earlier columns hold multipliers that stay
    // where they were computed, and the solve replays the exchanges step by step.
    if (p != k) std::swap_ranges(rowK + k + 1, rowK + n + 1, rowP + k + 1);
    // A zero in the pivot row leaves its column exactly as it was (no -0 turned into +0, no
    // infinity times zero). Testing that once per step keeps the test out of the inner loop
    // when the pivot row has no zero, which saves about a quarter of the time.
    const double* const pivotRow = rowK;
    const double* const pivotRowEnd = pivotRow + n + 1;
    const bool pivotRowHasZero = std::find(pivotRow + k + 1, pivotRowEnd, 0.0) != pivotRowEnd;
    for (int i = k + 1; i <= n; ++i) {
      double* __restrict const rowI = Row(M, i);
      const double multiplier = rowI[k];
      if (pivotRowHasZero) {
        for (int j = k + 1; j <= n; ++j) {
          const double pivotRowValue = pivotRow[j];
          if (pivotRowValue != 0.0) rowI[j] += multiplier * pivotRowValue;
        }
      } else {
        for (int j = k + 1; j <= n; ++j) rowI[j] += multiplier * pivotRow[j];
      }
    }
  }
  M(n, 0) = sign;
  return true;
}

LinearSolveStatus SolveDecomposed(int n, int count, Matrix& B, const Matrix& M) {
  if (B.UpperRow() < n) return LinearSolveStatus::kTooFewRows;
  if (n < 1) return LinearSolveStatus::kSolved;
  PARVANE_BOUNDS_ASSERT(M.UpperRow() >= n && M.UpperCol() >= n);
  PARVANE_BOUNDS_ASSERT(count < 1 || B.UpperCol() >= count);

  // Everything is checked before B is touched, so a refusal leaves every right-hand side as
  // it was. A pivot record outside j..n would address a row that does not exist (column 0 is
  // the caller's scratch and may have been overwritten since the decomposition); a zero on
  // U's diagonal would turn the solution into infinities and NaNs.
  for (int j = 1; j < n; ++j) {
    const double record = std::round(M(j, 0));
    if (!(record >= j && record <= n)) return LinearSolveStatus::kNotDecomposed;
  }
  for (int j = 1; j <= n; ++j)
    if (M(j, j) == 0.0) return LinearSolveStatus::kSingular;

  for (int k = 1; k <= count; ++k) {
    // Forward: replay the row exchanges and apply the (negated) multipliers.
    for (int j = 1; j <= n - 1; ++j) {
      const int p = static_cast<int>(std::round(M(j, 0)));
      const double t = B(p, k);
      if (j != p) SwapValues(B(j, k), B(p, k));
      if (t != 0.0) {
        for (int i = j + 1; i <= n; ++i) B(i, k) += M(i, j) * t;
      }
    }
    // Backward substitution with U.
    for (int L = n; L >= 2; --L) {
      const double q = B(L, k) / M(L, L);
      B(L, k) = q;
      if (q != 0.0) {
        for (int i = 1; i <= L - 1; ++i) B(i, k) -= M(i, L) * q;
      }
    }
    B(1, k) /= M(1, 1);
  }
  return LinearSolveStatus::kSolved;
}

std::string LinearSolveMessage(LinearSolveStatus status) {
  const char* reason = "";
  switch (status) {
    case LinearSolveStatus::kSolved: return "";
    case LinearSolveStatus::kTooFewRows: reason = "Fewer coefficient rows than equations."; break;
    case LinearSolveStatus::kNotDecomposed: reason = "The matrix is not decomposed."; break;
    case LinearSolveStatus::kSingular: reason = "The matrix is singular."; break;
  }
  return std::string(kSolveError) + kCR + reason;
}

const char* PowerErrorText(PowerError error) {
  switch (error) {
    case PowerError::kNone: return "";
    case PowerError::kIllegal: return kIllegalPower;
    case PowerError::kOverflow: return kPowerOverflow;
  }
  return "";
}

namespace detail {

PowerResult PowerChecked(double a, double b) {
  if (a < 0.0 && b != std::trunc(b)) return {0.0, PowerError::kIllegal};
  if (a == 0.0 && b < 0.0) return {0.0, PowerError::kIllegal};
  if (a != 0.0 && std::fabs(b * std::log(std::fabs(a))) > kMaxPowerLog) return {0.0, PowerError::kOverflow};
  return {std::pow(a, b), PowerError::kNone};
}

}  // namespace detail

}  // namespace parvane
