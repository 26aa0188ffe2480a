// Solving a run of nearby linear systems with earlier factors: every solution must be that of
// its own matrix (to rounding), factored afresh only when the factors in hand are too far off.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/kernels.h"
#include "engine/nearby_factors.h"

namespace parvane {
namespace {

constexpr int kSize = 30;

/// A diagonally dominant matrix, as I - A of a productive input-output table is, scaled by
/// `1 + drift` off the diagonal.
Matrix SystemMatrix(double drift, std::mt19937& random) {
  std::uniform_real_distribution<double> entry(0.0, 0.9 / kSize);
  Matrix a(kSize, kSize);
  for (int i = 1; i <= kSize; ++i)
    for (int j = 1; j <= kSize; ++j) a(i, j) = i == j ? 1.0 : -entry(random) * (1 + drift);
  return a;
}

/// max |A x - b| over max |b|.
double RelativeResidual(const Matrix& a, const Matrix& x, const Matrix& b) {
  double worst = 0, scale = 0;
  for (int i = 1; i <= kSize; ++i) {
    double r = -b(i, 1);
    for (int j = 1; j <= kSize; ++j) r += a(i, j) * x(j, 1);
    worst = std::max(worst, std::fabs(r));
    scale = std::max(scale, std::fabs(b(i, 1)));
  }
  return worst / scale;
}

TEST(NearbyFactors, EachSystemIsSolvedAndOnlyDistantMatricesAreFactored) {
  std::mt19937 random(7);
  const Matrix first = SystemMatrix(0, random);
  NearbyFactors solver;
  const struct {
    const char* name;
    double change;         ///< relative change of every entry from the first matrix
    int factorizations;    ///< the count after this solve
  } cases[] = {{"the first matrix", 0, 1}, {"a change of 1e-6", 1e-6, 1}, {"a change of 1e-3", 1e-3, 1},
               {"the first matrix again", 0, 1}, {"the matrix doubled", 1.0, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Matrix a = first;
    for (int i = 1; i <= kSize; ++i)
      for (int j = 1; j <= kSize; ++j) a(i, j) *= i == j ? (1 + c.change) : 1 - c.change;
    Matrix b(kSize, 1);
    for (int i = 1; i <= kSize; ++i) b(i, 1) = std::sin(i) + 2;
    Matrix x = b;
    ASSERT_EQ(solver.Solve(kSize, a, x), LinearSolveStatus::kSolved);
    EXPECT_LT(RelativeResidual(a, x, b), 1e-13);
    EXPECT_EQ(solver.Factorizations(), c.factorizations);
  }
  solver.Forget();
  EXPECT_EQ(solver.Factorizations(), 0);
}

TEST(NearbyFactors, AnUnchangedMatrixIsSolvedForItselfWithoutFactoringAgain) {
  std::mt19937 random(5);
  const Matrix factored = SystemMatrix(0, random);
  Matrix nearby = factored;  // solved by refinement against the factors above
  for (int i = 1; i <= kSize; ++i) nearby(i, i) *= 1 + 1e-6;
  NearbyFactors solver;
  const struct {
    const char* name;
    const Matrix& matrix;
    bool unchanged;  ///< solved with SolveUnchanged (the matrix of the solve before)
  } cases[] = {{"a first matrix", factored, false},
               {"the factored matrix again", factored, true},
               {"a nearby matrix", nearby, false},
               {"the nearby matrix again, not the factored one", nearby, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Matrix b(kSize, 1);
    for (int i = 1; i <= kSize; ++i) b(i, 1) = std::cos(3.0 * i) + (c.unchanged ? 3 : 2);
    Matrix x = b;
    const LinearSolveStatus status =
        c.unchanged ? solver.SolveUnchanged(kSize, c.matrix, x) : solver.Solve(kSize, c.matrix, x);
    ASSERT_EQ(status, LinearSolveStatus::kSolved);
    EXPECT_LT(RelativeResidual(c.matrix, x, b), 1e-13);
    EXPECT_EQ(solver.Factorizations(), 1);
  }
}

TEST(NearbyFactors, ASingularMatrixIsRefusedAndLeavesTheRightHandSide) {
  std::mt19937 random(11);
  const Matrix regular = SystemMatrix(0, random);
  Matrix singular = regular;  // two equal rows
  for (int j = 1; j <= kSize; ++j) singular(2, j) = singular(1, j);
  Matrix b(kSize, 1);
  for (int i = 1; i <= kSize; ++i) b(i, 1) = i;  // not consistent with the equal rows
  const Matrix original = b;
  NearbyFactors solver;
  EXPECT_NE(solver.Solve(kSize, singular, b), LinearSolveStatus::kSolved) << "with no factors held";
  EXPECT_EQ(b, original);
  Matrix x = b;
  ASSERT_EQ(solver.Solve(kSize, regular, x), LinearSolveStatus::kSolved);
  EXPECT_NE(solver.Solve(kSize, singular, b), LinearSolveStatus::kSolved) << "with a regular matrix's factors held";
  EXPECT_EQ(b, original);
}

}  // namespace
}  // namespace parvane
