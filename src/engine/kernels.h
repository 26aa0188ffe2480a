#pragma once
// Dense-matrix and scalar kernels shared by the solver, the accounts, the aggregation and the
// calibration. They follow the store's index convention: only rows and columns 1..n are used,
// row 0 and column 0 belong to the caller (totals, scratch) unless a routine says it writes
// there. Everything works in place and, except MatrixMultiply's re-dimensioning, allocates
// nothing, because the solver runs these in its inner loops.
//
// Size preconditions (every matrix reaches the rows and columns named) are checked by the
// array's bounds assertions in debug and sanitizer builds only.

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#include "common/matrix.h"

namespace parvane {

// R(i, j) = P(i, j) + Q(i, j) for i = 1..r, j = 1..c. R may be P or Q.
void MatrixAdd(int r, int c, const Matrix& P, const Matrix& Q, Matrix& R);

// R(i, j) = P(i, j) - Q(i, j) for i = 1..r, j = 1..c. R may be P or Q.
void MatrixSubtract(int r, int c, const Matrix& P, const Matrix& Q, Matrix& R);

// For each row i = firstRow..lastRow, stores the sum of M(i, firstCol..lastCol) in
// M(i, targetCol). Typical use: row totals into column 0.
void SumRowsIntoColumn(int firstRow, int lastRow, int firstCol, int lastCol, int targetCol,
                       Matrix& M);

// For each column j = firstCol..lastCol, stores the sum of M(firstRow..lastRow, j) in
// M(targetRow, j). Typical use: column totals into row 0.
void SumColumnsIntoRow(int firstRow, int lastRow, int firstCol, int lastCol, int targetRow,
                       Matrix& M);

// M(i, j) *= v(i) for i = 1..min(a, b), j = 1..c. v must reach index min(a, b).
void ScaleRows(int a, int b, int c, const Vector& v, Matrix& M);

// Scales each column j = 1..c so that rows 1..r of it sum to one (multiplying by the
// reciprocal of the sum). A column whose sum is zero is left unchanged.
void NormalizeColumns(int r, int c, Matrix& M);

// R(i, j) = sum over m = 1..k of P(i, m) * Q(m, j), for i = 1..r, j = 1..c, summed in
// increasing m. When R has fewer than r rows or c columns it is first re-dimensioned to
// (0..r, 0..c), which discards all of its contents; otherwise only R(1..r, 1..c) is written.
// R may be P or Q (the product is then formed in a temporary).
void MatrixMultiply(int r, int k, int c, const Matrix& P, const Matrix& Q, Matrix& R);

// LU decomposition of M(1..n, 1..n) with partial pivoting, in place, allocation-free.
//
// On return M holds the upper triangle U (diagonal included), the negated elimination
// multipliers below the diagonal, in M(k, 0) (k = 1..n-1) the row chosen as pivot at step k
// and in M(n, 0) the sign of the row permutation (+1 or -1), so that
// det = M(n, 0) * M(1, 1) * ... * M(n, n). The pivot is the first row holding the largest
// absolute value in the column. Returns false, leaving M partly reduced, when a pivot
// M(k, k), k < n, is zero. M(n, n) is not tested: a true result does not promise a
// non-singular matrix (SolveDecomposed checks that). Requires M to reach (n, n).
bool DecomposeMatrix(int n, Matrix& M);

/// Why SolveDecomposed refused to solve.
enum class LinearSolveStatus : std::uint8_t {
  kSolved,
  kTooFewRows,     ///< B has fewer coefficient rows than equations
  kNotDecomposed,  ///< M's pivot records are not those of a decomposition of order n
  kSingular,       ///< U has a zero on its diagonal
};

// Solves M x = B(1..n, k) for k = 1..count, where M is the output of DecomposeMatrix for the
// same n; each solution overwrites its right-hand side. M is not changed and may be reused.
// Any status other than kSolved leaves B unchanged.
// Requires M to reach (n, n) and B to reach column count.
LinearSolveStatus SolveDecomposed(int n, int count, Matrix& B, const Matrix& M);

// The message of a refused solve: "Error in the Solve function." and the reason on a new line.
std::string LinearSolveMessage(LinearSolveStatus status);

// Exchanges x and y.
inline void SwapValues(double& x, double& y) {
  const double t = x;
  x = y;
  y = t;
}

// The smaller of x and y.
constexpr int MinInteger(int x, int y) { return y < x ? y : x; }

// The larger of x and y.
constexpr int MaxInteger(int x, int y) { return y > x ? y : x; }

/// Why an exponentiation failed.
enum class PowerError : std::uint8_t {
  kNone,
  kIllegal,   ///< a < 0 with b not a whole number, or a = 0 with b < 0
  kOverflow,  ///< |b * ln|a|| > 700: the result is beyond about 1e304 or below about 1e-304
};

/// a^b, or 0 with the reason it cannot be taken.
struct PowerResult {
  double value = 0;
  PowerError error = PowerError::kNone;
};

/// "Illegal exponentiation." or "Overflow in exponentiation." ("" for kNone).
const char* PowerErrorText(PowerError error);

namespace detail {
// Power with every test made in full; Power's shortcut only skips tests whose outcome is
// already known.
PowerResult PowerChecked(double a, double b);
}  // namespace detail

// a raised to the power b, with the errors of exponentiation reported in the result. 0^0 is 1
// and a negative base with a whole exponent keeps its sign rule ((-2)^3 = -8). Callers that
// know what the power was for (an industry, an agent) turn an error into their message.
//
// Inline so that the usual case (a > 0, |b * ln a| well inside the limit) costs a look at a's
// binary exponent plus std::pow: |ln a| < (|e| + 1) ln 2 when a = f * 2^e, 1 <= f < 2, so
// |b| * (|e| + 1) <= 1000 guarantees |b ln a| < 694. Everything else takes the full path.
inline PowerResult Power(double a, double b) {
  if (a > 0.0) {
    const int biasedExponent = static_cast<int>(std::bit_cast<std::uint64_t>(a) >> 52);
    if (biasedExponent != 0 && biasedExponent != 0x7ff) {  // neither subnormal nor infinite
      const int e = biasedExponent - 1023;
      if (std::fabs(b) * static_cast<double>((e < 0 ? -e : e) + 1) <= 1000.0) {
        return {std::pow(a, b), PowerError::kNone};
      }
    }
  }
  return detail::PowerChecked(a, b);
}

}  // namespace parvane
