/*
 * Checks the engine's dense numeric routines against references built independently in the test:
 * LU decomposition with partial pivoting and its solve, the checked power function and its error
 * chain, element-wise matrix routines, column normalization, the matrix product and two small
 * integer helpers. Matrices are indexed from 0, and rows 1..n, columns 1..m hold the data, so
 * FromRows fills row 0, column 0 and any spare cells with kBorder and each test can prove that a
 * routine wrote only its own cells. DecomposeMatrix must run before SolveDecomposed on the same
 * matrix: it leaves the pivot row of each step k < n in M(k, 0) and the sign of the row
 * permutation in M(n, 0), and the solve reads both back. Power errors reach the user only through
 * ShowPowerError, which a Session over a FakeUi records.
 */
#include "engine/power_chain.h"
#include "engine/kernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <limits>
#include <numeric>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "model/session.h"
#include "support/fake_ui.h"

namespace parvane {
namespace {

// Compared exactly after each call: any cell that still holds this value was not written.
constexpr double kBorder = -777.0;  // marks row 0, column 0 and unused cells

// (0..n, 0..m) matrix holding `rows` in 1..n, 1..m and kBorder everywhere else.
Matrix FromRows(std::initializer_list<std::initializer_list<double>> rows, int extra = 0) {
  const int n = static_cast<int>(rows.size());
  // The column count comes from the first row, so the list must be non-empty and every row as long
  // as the first.
  const int m = static_cast<int>(rows.begin()->size());
  // The constructor takes upper bounds, so the array spans 0..n+extra by 0..m+extra; extra adds
  // spare rows and columns beyond the data that keep kBorder.
  Matrix M(n + extra, m + extra);
  // Filling first leaves kBorder in row 0, column 0 and the extra cells, since the loop below
  // writes only 1..n, 1..m.
  M.Fill(kBorder);
  int i = 1;
  for (const auto& row : rows) {
    int j = 1;
    for (double value : row) M(i, j++) = value;
    ++i;
  }
  return M;
}

// Largest |A x - b| over the rows, relative to |A| |x| + |b| (infinity norms), for the
// solution stored in column k of X and the right-hand side in column k of B.
double RelativeResidual(int n, const Matrix& A, const Matrix& X, const Matrix& B, int k) {
  // A normwise backward error: with a residual of 1e-15, |A| = 5, |x| = 3 and |b| = 2 it gives
  // 1e-15 / 17, about 6e-17.
  double residual = 0, normA = 0, normX = 0, normB = 0;
  for (int i = 1; i <= n; ++i) {
    double ax = 0, rowSum = 0;
    for (int j = 1; j <= n; ++j) {
      ax += A(i, j) * X(j, k);
      rowSum += std::fabs(A(i, j));
    }
    residual = std::max(residual, std::fabs(ax - B(i, k)));
    normA = std::max(normA, rowSum);
    normX = std::max(normX, std::fabs(X(i, k)));
    normB = std::max(normB, std::fabs(B(i, k)));
  }
  return residual / (normA * normX + normB);
}

// Determinant by the Leibniz formula: independent of any elimination, fine for n <= 7.
double LeibnizDeterminant(int n, const Matrix& A) {
  std::vector<int> perm(static_cast<std::size_t>(n));
  // Columns are numbered from 1, so the identity permutation is 1..n; starting sorted lets
  // next_permutation visit all n! orders exactly once.
  std::iota(perm.begin(), perm.end(), 1);
  double det = 0;
  do {
    int inversions = 0;
    for (int a = 0; a < n; ++a) {
      for (int b = a + 1; b < n; ++b) inversions += perm[a] > perm[b];
    }
    // The sign is the parity of the inversions: (2, 1, 3) has one inversion and adds -A(1,2)
    // A(2,1) A(3,3).
    double term = inversions % 2 == 0 ? 1.0 : -1.0;
    for (int i = 1; i <= n; ++i) term *= A(i, perm[static_cast<std::size_t>(i - 1)]);
    det += term;
  } while (std::next_permutation(perm.begin(), perm.end()));
  return det;
}

// A fixed seed gives the same matrix on every run; only 1..n, 1..cols are written.
Matrix RandomMatrix(int n, int cols, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> value(-1.0, 1.0);
  Matrix M(n, cols);
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= cols; ++j) M(i, j) = value(gen);
  }
  return M;
}

// ---- LU decomposition and solve ----

// A = S L U with |L(i, j)| < 1 below the diagonal and S the cyclic shift that puts row k of
// L U in row k - 1 (row 1 of L U last): partial pivoting must find row k of L U at the
// bottom at every step k, so every step exchanges rows.
Matrix ShiftedProduct(int n) {
  // L is unit lower triangular and U upper triangular with diagonal 2 + i, never zero, so A is
  // nonsingular.
  Matrix L(n, n), U(n, n), A(n, n);
  for (int i = 1; i <= n; ++i) {
    L(i, i) = 1;
    // Entries are -0.5, 0 or 0.5, e.g. L(2,1) = (3 % 3 - 1) * 0.5 = -0.5; every |L(i, j)| < 1
    // keeps the intended row the unique largest candidate at each step.
    for (int j = 1; j < i; ++j) L(i, j) = ((i + j) % 3 - 1) * 0.5;
    U(i, i) = 2 + i;
    for (int j = i + 1; j <= n; ++j) U(i, j) = (i * j) % 5 - 2;
  }
  for (int i = 1; i <= n; ++i) {
    // Row i of A takes row i + 1 of L U, and row n wraps round to row 1: for n = 6, i = 6 gives
    // source 1.
    const int source = i % n + 1;
    for (int j = 1; j <= n; ++j) {
      for (int m = 1; m <= n; ++m) A(i, j) += L(source, m) * U(m, j);
    }
  }
  return A;
}

TEST(DecomposeMatrix, ExchangesRowsAtEveryStepAndSolvesAccurately) {
  const int n = 6;
  const Matrix A = ShiftedProduct(n);
  Matrix M = A;
  ASSERT_TRUE(DecomposeMatrix(n, M));
  // Every step before the last records row n as its pivot: the shift keeps the row that partial
  // pivoting wants at the bottom.
  for (int k = 1; k < n; ++k) EXPECT_EQ(M(k, 0), n) << "step " << k;

  // Sign record times U's diagonal is the determinant; the cyclic shift of six rows is odd.
  EXPECT_EQ(M(n, 0), -1.0);
  // The determinant is the sign kept in M(n, 0) times the product of U's diagonal, compared with
  // the Leibniz sum to a relative 1e-12.
  double det = M(n, 0);
  for (int k = 1; k <= n; ++k) det *= M(k, k);
  const double expected = LeibnizDeterminant(n, A);
  EXPECT_NEAR(det, expected, 1e-12 * std::fabs(expected));

  Matrix X(n, 1), B(n, 1);
  // A known solution with mixed signs and sizes: -1.5, 2, -4.5, 4, -7.5, 6.
  for (int i = 1; i <= n; ++i) X(i, 1) = i * (i % 2 == 0 ? 1.0 : -1.5);
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) B(i, 1) += A(i, j) * X(j, 1);
  }
  // The solve overwrites its right-hand side, so B stays intact for the residual.
  Matrix solution = B;
  ASSERT_EQ(SolveDecomposed(n, 1, solution, M), LinearSolveStatus::kSolved);
  EXPECT_LT(RelativeResidual(n, A, solution, B, 1), 1e-14);
  for (int i = 1; i <= n; ++i) EXPECT_NEAR(solution(i, 1), X(i, 1), 1e-12) << "row " << i;
}

TEST(DecomposeMatrix, StoresUMultipliersAndRecordsInTheirPlaces) {
  // Worked by hand: rows exchanged, multiplier -1/3, U = [3 4; 0 2/3], det = -2.
  Matrix M = FromRows({{1, 2}, {3, 4}});
  ASSERT_TRUE(DecomposeMatrix(2, M));
  // Step 1 chose row 2, whose 3 beats 1 in column 1; one exchange leaves -1 as the sign in M(2,
  // 0).
  EXPECT_EQ(M(1, 0), 2.0);
  EXPECT_EQ(M(2, 0), -1.0);
  EXPECT_EQ(M(1, 1), 3.0);
  EXPECT_EQ(M(1, 2), 4.0);
  // The stored value is minus the ratio to the pivot, -1/3 here; U(2,2) = 2 - (1/3) * 4 = 2/3.
  EXPECT_NEAR(M(2, 1), -1.0 / 3.0, 1e-16);
  EXPECT_NEAR(M(2, 2), 2.0 / 3.0, 1e-15);
  // Row 0 is not written by the decomposition.
  EXPECT_EQ(M(0, 0), kBorder);
  EXPECT_EQ(M(0, 1), kBorder);
  EXPECT_EQ(M(0, 2), kBorder);

  // A zero in the pivot row skips its column: -0 + 1 * 0 would have made +0.
  Matrix Z = FromRows({{1, 0}, {-1, -0.0}});
  ASSERT_TRUE(DecomposeMatrix(2, Z));
  // By the same rule as above, -(-1)/1 = 1; the tie between |1| and |-1| kept row 1 as pivot.
  EXPECT_EQ(Z(2, 1), 1.0);
  EXPECT_TRUE(std::signbit(Z(2, 2)));
}

TEST(DecomposeMatrix, EqualCandidatesKeepTheEarlierRow) {
  struct Case {
    const char* what;
    Matrix matrix;
    int step;
    double pivot;
  };
  const Case cases[] = {
      {"tie below the diagonal", FromRows({{1, 0, 0}, {3, 1, 0}, {-3, 0, 1}}), 1, 2},
      {"tie with the diagonal", FromRows({{-2, 1, 0}, {2, 0, 1}, {1, 0, 0}}), 1, 1},
      {"tie at a later step",
       FromRows({{5, 0, 0, 0}, {0, 1, 0, 0}, {0, 3, 1, 0}, {0, -3, 0, 1}}), 2, 3},
  };
  for (const Case& c : cases) {
    Matrix M = c.matrix;
    // FromRows without extra makes the upper row bound equal to the number of equations.
    const int n = M.UpperRow();
    ASSERT_TRUE(DecomposeMatrix(n, M)) << c.what;
    EXPECT_EQ(M(c.step, 0), c.pivot) << c.what;
  }
  // No exchange at all keeps the sign positive.
  Matrix M = FromRows({{-2, 1, 0}, {2, 0, 1}, {1, 0, 0}});
  ASSERT_TRUE(DecomposeMatrix(3, M));
  // After step 1 the candidates in column 2 are 1 in row 2 and 0.5 in row 3, so row 2 stays and no
  // exchange happens; M(3, 0) = 1 is the positive sign.
  EXPECT_EQ(M(2, 0), 2.0);
  EXPECT_EQ(M(3, 0), 1.0);
}

TEST(DecomposeMatrix, FailsOnAZeroPivotBeforeTheLastStep) {
  struct Case {
    const char* what;
    Matrix matrix;
  };
  const Case cases[] = {
      {"zero first column", FromRows({{0, 1, 2}, {0, 3, 4}, {0, 5, 7}})},
      // Column 2 is twice column 1: after step 1 the rest of column 2 is exactly zero.
      {"zero column at step 2", FromRows({{1, 2, 0}, {2, 4, 1}, {4, 8, 3}})},
  };
  for (const Case& c : cases) {
    Matrix M = c.matrix;
    // Failure is reported only for steps before the last; a zero last pivot passes the
    // decomposition and is refused by SolveDecomposed in the next test.
    EXPECT_FALSE(DecomposeMatrix(3, M)) << c.what;
  }
}

TEST(SolveDecomposed, RefusesAMatrixWhoseOnlyZeroPivotIsTheLast) {
  struct Case {
    const char* what;
    Matrix matrix;
  };
  const Case cases[] = {
      // L U with U(3, 3) = 0, all arithmetic exact.
      {"n = 3", FromRows({{4, 1, 2}, {2, 2.5, 2}, {1, 1.25, 1}})},
      {"n = 1", FromRows({{0}})},
  };
  for (const Case& c : cases) {
    Matrix M = c.matrix;
    const int n = M.UpperRow();
    ASSERT_TRUE(DecomposeMatrix(n, M)) << c.what;
    ASSERT_EQ(M(n, n), 0.0) << c.what;

    Matrix B(n, 2);
    B.Fill(1.5);
    const Matrix before = B;
    const LinearSolveStatus status = SolveDecomposed(n, 2, B, M);
    EXPECT_EQ(status, LinearSolveStatus::kSingular) << c.what;
    EXPECT_EQ(LinearSolveMessage(status), "Error in the Solve function.\rThe matrix is singular.");
    // The singular pivot is detected before any right-hand side column is changed, so both columns
    // keep 1.5.
    EXPECT_EQ(B, before) << c.what;
  }
}

TEST(SolveDecomposed, SolvesSeveralRightHandSidesWithOneDecomposition) {
  const int n = 30, count = 3;
  const Matrix A = RandomMatrix(n, n, 11);
  Matrix M = A;
  ASSERT_TRUE(DecomposeMatrix(n, M));
  // Kept to prove that solving leaves the decomposition unchanged.
  const Matrix decomposed = M;

  // One spare column past `count` and column 0 must come back untouched.
  Matrix B = RandomMatrix(n, count + 1, 12);
  for (int i = 0; i <= n; ++i) B(i, 0) = kBorder;
  const Matrix rhs = B;
  ASSERT_EQ(SolveDecomposed(n, count, B, M), LinearSolveStatus::kSolved);
  for (int k = 1; k <= count; ++k) {
    EXPECT_LT(RelativeResidual(n, A, B, rhs, k), 1e-13) << "right-hand side " << k;
  }
  for (int i = 0; i <= n; ++i) {
    EXPECT_EQ(B(i, 0), kBorder);
    EXPECT_EQ(B(i, count + 1), rhs(i, count + 1));
  }
  EXPECT_EQ(M, decomposed);

  // The same decomposition solves again, one column at a time, to the same numbers.
  Matrix single(n, 1);
  for (int i = 1; i <= n; ++i) single(i, 1) = rhs(i, 2);
  ASSERT_EQ(SolveDecomposed(n, 1, single, M), LinearSolveStatus::kSolved);
  // Exact equality: solving a column gives the same bits whether it is solved alone or together
  // with others.
  for (int i = 1; i <= n; ++i) EXPECT_EQ(single(i, 1), B(i, 2));
}

TEST(SolveDecomposed, OneEquation) {
  Matrix M = FromRows({{4}});
  ASSERT_TRUE(DecomposeMatrix(1, M));
  // With n = 1 the only record is the sign in M(1, 0), positive since nothing was exchanged.
  EXPECT_EQ(M(1, 0), 1.0);
  Matrix B(1, 1);
  B(1, 1) = 10;
  ASSERT_EQ(SolveDecomposed(1, 1, B, M), LinearSolveStatus::kSolved);
  EXPECT_EQ(B(1, 1), 2.5);
}

TEST(SolveDecomposed, RefusesUnusableInputWithoutTouchingB) {
  const int n = 3;
  Matrix good = FromRows({{2, 1, 0}, {4, 1, 1}, {1, 3, 5}});
  // Column 1 holds 2, 4, 1, so step 1 records row 2.
  ASSERT_TRUE(DecomposeMatrix(n, good));

  struct Case {
    const char* what;
    int rhsRows;
    int step;           // pivot record to spoil, 0 for none
    double record;
    const char* reason;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {"too few rows", n - 1, 0, 0, "Fewer coefficient rows than equations."},
      {"empty right-hand side", -1, 0, 0, "Fewer coefficient rows than equations."},
      {"record past the last row", n, 1, n + 1, "The matrix is not decomposed."},
      {"record above the step", n, 2, 1, "The matrix is not decomposed."},
      {"record zero", n, 1, 0, "The matrix is not decomposed."},
      {"record not a number", n, 2, nan, "The matrix is not decomposed."},
  };
  for (const Case& c : cases) {
    Matrix M = good;
    // Step 0 means the decomposition is left intact and only B is wrong.
    if (c.step > 0) M(c.step, 0) = c.record;
    Matrix B;
    if (c.rhsRows >= 0) {
      B.Redim(c.rhsRows, 1);
      B.Fill(3.25);
    }
    const Matrix before = B;
    const LinearSolveStatus status = SolveDecomposed(n, 1, B, M);
    EXPECT_NE(status, LinearSolveStatus::kSolved) << c.what;
    EXPECT_EQ(LinearSolveMessage(status), std::string("Error in the Solve function.\r") + c.reason) << c.what;
    EXPECT_EQ(B, before) << c.what;
  }
}

// ---- Power chains ----

struct PowerCase {
  double a, b;
  const char* error;  // nullptr: no error
  double value;       // expected result when there is no error
};

// The overflow cases bracket the limit on |b ln |a||: 699.99 and 699.39 pass while 700.08 and
// 702.3 fail, for results too large or too small alike; negative bases with fractional exponents
// and zero to a negative power are illegal.
TEST(PowerChain, ReportsIllegalAndOverflowingPowers) {
  const double third = 1.0 / 3.0;
  const PowerCase cases[] = {
      {-8, third, "Illegal exponentiation.", 0},
      {-0.5, 2.5, "Illegal exponentiation.", 0},
      {0, -1, "Illegal exponentiation.", 0},
      {0, -0.5, "Illegal exponentiation.", 0},
      {10, 400, "Overflow in exponentiation.", 0},        // 400 ln 10 = 921
      {2, 1010, "Overflow in exponentiation.", 0},        // 700.08
      {-10, 305, "Overflow in exponentiation.", 0},       // whole exponent, 702.3
      {0.1, 305, "Overflow in exponentiation.", 0},       // a result below 1e-304 too
      {1e300, 3, "Overflow in exponentiation.", 0},
      {0, 0, nullptr, 1},
      {0, 2.5, nullptr, 0},
      {-2, 3, nullptr, -8},
      {-2, -2, nullptr, 0.25},
      {1, 1e9, nullptr, 1},
      {10, 304, nullptr, std::pow(10.0, 304.0)},          // 699.99
      {2, 1009, nullptr, std::pow(2.0, 1009.0)},          // 699.39
      {0.1, -304, nullptr, std::pow(0.1, -304.0)},
      {2.5, 1.7, nullptr, std::pow(2.5, 1.7)},
      {0.93, -0.75, nullptr, std::pow(0.93, -0.75)},
      {1.0 + 1e-12, 3e11, nullptr, std::pow(1.0 + 1e-12, 3e11)},
  };
  for (const PowerCase& c : cases) {
    testing::FakeUi ui;
    Session session(ui);
    // Set before the call so the test can see that showing an error clears it.
    ui.busy = true;
    PowerChain power;
    // On error the chain returns 0, as checked below.
    const double result = power(c.a, c.b);
    const std::string what = std::to_string(c.a) + " ^ " + std::to_string(c.b);
    const bool shown = ShowPowerError(session, "Simulation", power);
    if (c.error == nullptr) {
      // Exact equality: legal powers give the same bits as std::pow.
      EXPECT_EQ(result, c.value) << what;
      EXPECT_FALSE(shown) << what;
      EXPECT_TRUE(ui.messages.empty()) << what;
      EXPECT_TRUE(ui.busy) << what;
      continue;
    }
    EXPECT_EQ(result, 0.0) << what;
    EXPECT_TRUE(shown) << what;
    EXPECT_FALSE(ui.busy) << what << ": the busy pointer stays over the message";
    ASSERT_EQ(ui.messages.size(), 1u) << what;
    EXPECT_EQ(ui.messages[0].text, c.error) << what;
    EXPECT_EQ(ui.messages[0].title, "Simulation");
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(ui.messages[0].buttons, MessageButtons::Ok);
  }
}

TEST(PowerChain, KeepsTheFirstErrorAndTakesNoPowerAfterIt) {
  PowerChain power;
  EXPECT_EQ(power(4, 0.5), 2.0);
  EXPECT_EQ(power(-1, 0.5), 0.0);
  // Once an error is held, every later call returns 0 without computing.
  EXPECT_EQ(power(4, 0.5), 0.0) << "a power after the failure is not taken";
  // A second, different error does not replace the first.
  EXPECT_EQ(power(10, 400), 0.0);
  EXPECT_EQ(power.Error(), PowerError::kIllegal) << "the first error stays";
  testing::FakeUi ui;
  Session session(ui);
  EXPECT_TRUE(ShowPowerError(session, "Simulation", power));
  EXPECT_EQ(ui.OnlyMessage(), "Illegal exponentiation.");
}

// The inline shortcut must give the full test's answer everywhere, above all next to the
// overflow limit and for the bases it hands on (subnormal, infinite, negative, zero, NaN).
TEST(PowerChain, ShortcutAgreesWithTheFullTest) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<std::pair<double, double>> pairs;
  // The bases include zero of both signs, subnormals, values next to the largest double, infinity,
  // a negative and NaN, paired with exponents on both sides of each overflow edge.
  for (double a : {0.0, -0.0, 5e-324, 1e-310, 1e-300, 1e-10, 0.5, 0.5000001, 1.0, 1.9999999,
                   2.0, 10.0, 1e10, 1e300, 1.7e308, inf, -2.0, -0.5, nan}) {
    for (double b : {-1010.0, -1009.0, -400.0, -305.0, -304.0, -3.0, -1.0 / 3, 0.0, 0.5, 1.0,
                     3.0, 304.0, 305.0, 500.0, 1000.0, 1001.0, 1009.0, 1010.0, 1e6, inf, nan}) {
      pairs.emplace_back(a, b);
    }
  }
  std::mt19937 gen(5);
  std::uniform_real_distribution<double> logBase(-720, 720), exponent(-4, 4);
  for (int i = 0; i < 2000; ++i) {
    // exp of -720..720 reaches subnormals and, past about 709.8, infinity; every other exponent is
    // scaled to -800..800 so b ln a lands far on both sides of the limit.
    pairs.emplace_back(std::exp(logBase(gen)), exponent(gen) * (i % 2 == 0 ? 1 : 200));
  }
  for (const auto& [a, b] : pairs) {
    const PowerResult fast = Power(a, b), full = detail::PowerChecked(a, b);
    // NaN never equals itself, so two NaN results count as agreeing.
    EXPECT_TRUE(fast.value == full.value || (std::isnan(fast.value) && std::isnan(full.value))) << a << " ^ " << b;
    EXPECT_EQ(fast.error, full.error) << a << " ^ " << b;
  }
}

// ---- Element-wise routines ----

// Checks that `after` equals `before` outside the cells `changed` selects.
void ExpectUntouchedOutside(const Matrix& before, const Matrix& after,
                            const std::function<bool(int, int)>& changed, const char* what) {
  // Bounds are asserted first so the loop can index both matrices over the same range.
  ASSERT_EQ(after.UpperRow(), before.UpperRow()) << what;
  ASSERT_EQ(after.UpperCol(), before.UpperCol()) << what;
  for (int i = 0; i <= before.UpperRow(); ++i) {
    for (int j = 0; j <= before.UpperCol(); ++j) {
      if (changed(i, j)) continue;
      EXPECT_EQ(after(i, j), before(i, j)) << what << " at " << i << "," << j;
    }
  }
}

TEST(ElementWise, ComputeTheirRangeAndLeaveTheRestAlone) {
  // 2 x 3 operands inside 4 x 5 arrays whose other cells hold kBorder.
  const Matrix P = FromRows({{1, 2, 3, 90, 91}, {4, 5, 6, 92, 93}, {7, 8, 9, 94, 95}});
  const Matrix Q = FromRows({{10, 20, 30, 0, 0}, {40, 50, 60, 0, 0}, {1, 1, 1, 1, 1}});
  // Each routine below works on the 2 x 3 block at rows 1..2, columns 1..3.
  const auto inside = [](int i, int j) { return i >= 1 && i <= 2 && j >= 1 && j <= 3; };

  Matrix R(3, 5);
  R.Fill(kBorder);
  const Matrix blank = R;
  // R(1,1) = 1 + 10 and R(2,3) = 6 + 60; the columns 90.. in P beyond column 3 are not read into
  // R.
  MatrixAdd(2, 3, P, Q, R);
  EXPECT_EQ(R(1, 1), 11);
  EXPECT_EQ(R(2, 3), 66);
  ExpectUntouchedOutside(blank, R, inside, "MatrixAdd");

  R = blank;
  MatrixSubtract(2, 3, P, Q, R);
  // 2 - 20 = -18 and 4 - 40 = -36.
  EXPECT_EQ(R(1, 2), -18);
  EXPECT_EQ(R(2, 1), -36);
  ExpectUntouchedOutside(blank, R, inside, "MatrixSubtract");

  Matrix S = P;
  // The result may be an operand: 5 + 50 = 55.
  MatrixAdd(2, 3, S, Q, S);  // in place
  EXPECT_EQ(S(2, 2), 55);

  Vector v(3);
  // v(0) and v(3) lie outside the scaled rows; the value 100 there would show if they were used.
  v(0) = 100;
  v(1) = 2;
  v(2) = -1;
  v(3) = 100;
  Matrix M = P;
  ScaleRows(3, 2, 3, v, M);  // rows 1..min(3, 2)
  // Row 1 scaled by 2 gives 3 * 2 = 6; row 2 by -1 gives -4; row 3 is untouched.
  EXPECT_EQ(M(1, 3), 6);
  EXPECT_EQ(M(2, 1), -4);
  ExpectUntouchedOutside(P, M, inside, "ScaleRows");

  M = P;
  SumRowsIntoColumn(1, 2, 1, 3, 0, M);
  // Row 1 sums 1 + 2 + 3 = 6 and row 2 sums 4 + 5 + 6 = 15 into column 0.
  EXPECT_EQ(M(1, 0), 6);
  EXPECT_EQ(M(2, 0), 15);
  ExpectUntouchedOutside(P, M, [](int i, int j) { return j == 0 && (i == 1 || i == 2); },
                         "SumRowsIntoColumn");

  M = P;
  SumColumnsIntoRow(1, 2, 1, 3, 0, M);
  // Column 1 sums 1 + 4 = 5 and column 3 sums 3 + 6 = 9 into row 0.
  EXPECT_EQ(M(0, 1), 5);
  EXPECT_EQ(M(0, 3), 9);
  ExpectUntouchedOutside(P, M, [](int i, int j) { return i == 0 && j >= 1 && j <= 3; },
                         "SumColumnsIntoRow");

  // Sums into a column inside the matrix: each row's sum is formed before it is stored.
  M = P;
  SumRowsIntoColumn(1, 3, 1, 3, 3, M);
  // Row 3 gives 7 + 8 + 9 = 24 even though column 3 is both summed and written.
  EXPECT_EQ(M(3, 3), 24);
}

TEST(NormalizeColumns, ScalesColumnsToUnitSumAndLeavesZeroSumsAlone) {
  // The extra 1 adds a spare row and column holding kBorder; column 1 sums to 8, columns 2 and 3
  // sum to 0.
  const Matrix before = FromRows({{1, 0, 1}, {2, 0, -1}, {5, 0, 0}}, 1);
  Matrix M = before;
  NormalizeColumns(3, 3, M);
  EXPECT_NEAR(M(1, 1) + M(2, 1) + M(3, 1), 1.0, 1e-15);
  // 1 / 8 = 0.125 and 5 / 8 = 0.625; the zero-sum columns stay as they were.
  EXPECT_NEAR(M(1, 1), 0.125, 1e-16);
  EXPECT_NEAR(M(3, 1), 0.625, 1e-16);
  ExpectUntouchedOutside(before, M, [](int i, int j) { return j == 1 && i >= 1 && i <= 3; },
                         "NormalizeColumns");
}

// ---- Matrix product ----

TEST(MatrixMultiply, RedimensionsOnlyATooSmallResult) {
  const Matrix P = FromRows({{1, 2, 3}, {4, 5, 6}});
  const Matrix Q = FromRows({{7, 8}, {9, 10}, {11, 12}});
  struct Case {
    const char* what;
    int rows, cols;  // R's upper bounds before the call, -1 for an empty R
    bool redimensioned;
  };
  const Case cases[] = {
      {"empty", -1, -1, true},
      {"exact", 2, 2, false},
      {"larger", 4, 5, false},
      {"too few columns", 4, 1, true},
      {"too few rows", 1, 5, true},
  };
  for (const Case& c : cases) {
    Matrix R;
    if (c.rows >= 0) {
      R.Redim(c.rows, c.cols);
      R.Fill(kBorder);
    }
    const Matrix before = R;
    MatrixMultiply(2, 3, 2, P, Q, R);
    // 1*7 + 2*9 + 3*11 = 58; likewise 64, 139 and 154.
    EXPECT_EQ(R(1, 1), 58) << c.what;
    EXPECT_EQ(R(1, 2), 64) << c.what;
    EXPECT_EQ(R(2, 1), 139) << c.what;
    EXPECT_EQ(R(2, 2), 154) << c.what;
    // R is redimensioned to 2 x 2 only when a row or column bound is below the product's; a larger
    // R keeps its shape and its other cells.
    if (c.redimensioned) {
      EXPECT_EQ(R.UpperRow(), 2) << c.what;
      EXPECT_EQ(R.UpperCol(), 2) << c.what;
      // After redimensioning the border reads 0, not kBorder.
      EXPECT_EQ(R(0, 0), 0.0) << c.what << ": old contents discarded";
      EXPECT_EQ(R(2, 0), 0.0) << c.what;
    } else {
      const auto product = [](int i, int j) { return i >= 1 && i <= 2 && j >= 1 && j <= 2; };
      ExpectUntouchedOutside(before, R, product, c.what);
    }
  }
}

TEST(MatrixMultiply, ResultMayBeAFactor) {
  Matrix P = FromRows({{1, 2}, {3, 4}});
  // P squared into P: [1 2; 3 4]^2 = [7 10; 15 22], so every product is formed before P is
  // overwritten.
  MatrixMultiply(2, 2, 2, P, P, P);
  EXPECT_EQ(P(1, 1), 7);
  EXPECT_EQ(P(1, 2), 10);
  EXPECT_EQ(P(2, 1), 15);
  EXPECT_EQ(P(2, 2), 22);
  EXPECT_EQ(P(0, 0), kBorder);

  const Matrix A = FromRows({{0, 1}, {1, 0}});  // exchanges the rows of Q
  Matrix Q = FromRows({{1, 2}, {3, 4}});
  // Writing into the right factor still gives the row exchange: Q(1,1) = 3, Q(2,2) = 2.
  MatrixMultiply(2, 2, 2, A, Q, Q);
  EXPECT_EQ(Q(1, 1), 3);
  EXPECT_EQ(Q(2, 2), 2);
}

TEST(SmallHelpers, SwapMinMax) {
  double x = 1.5, y = -2;
  SwapValues(x, y);
  EXPECT_EQ(x, -2);
  EXPECT_EQ(y, 1.5);
  // static_assert shows both helpers are usable at compile time; the operands are the 16-bit
  // integer limits.
  static_assert(MinInteger(-32768, 32767) == -32768 && MaxInteger(-32768, 32767) == 32767);
  static_assert(MinInteger(4, 4) == 4 && MaxInteger(-1, -3) == -1);
}

}  // namespace
}  // namespace parvane
