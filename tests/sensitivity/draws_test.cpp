/*
 * Checks the sampling side of a sensitivity sweep: distributions built from a name and numbers,
 * their quantile functions and symmetric moments, stateless uniform numbers, Stroud quadrature
 * points and the values each draw design gives. Make builds every distribution; when
 * MakeDistribution refuses, it fails the test but still returns a default Distribution, so the
 * later checks run. Draw tests build Dimension vectors by hand, ask DrawCount how many draws there
 * are, then call DrawValues with draws numbered from 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "sensitivity/distributions.h"
#include "sensitivity/draws.h"

namespace parvane::sensitivity {
namespace {

Distribution Make(const std::string& name, const std::vector<double>& numbers) {
  std::string error;
  const std::optional<Distribution> d = MakeDistribution(name, numbers, error);
  EXPECT_TRUE(d) << error;
  return d.value_or(Distribution{});
}

TEST(Distributions, InverseNormalIsTheInverseOfTheDistributionFunction) {
  EXPECT_NEAR(InverseNormalCdf(0.975), 1.959963984540054, 1e-14);
  EXPECT_EQ(InverseNormalCdf(0.5), 0);
  // The tolerance grows with the odds p/(1-p), loosening only near 1. At p = 1 - 1e-10 it is 1e-14
  // × about 1e10, roughly 1e-4. Below p = 0.5 it stays 1e-14.
  for (double p : {1e-12, 1e-6, 0.01, 0.02425, 0.3, 0.7, 0.97575, 0.999, 1 - 1e-10})
    EXPECT_NEAR(NormalCdf(InverseNormalCdf(p)), p, 1e-14 * std::max(1.0, p / (1 - p))) << p;
}

TEST(Distributions, QuantilesStayWithinTheBoundsAndFollowTheDistribution) {
  struct Case {
    const char* name;
    std::vector<double> numbers;
    double median;  ///< the value at u = 0.5
  };
  // For the triangular 0, 0, 2 the upper side gives 1 - (2 - x)²/4 = 0.5, so x = 2 - √2. The
  // normal cut at its mean (upper bound 20 deviations away) keeps only its upper half, so u = 0.5
  // maps to 0.75 of the full curve. The lognormal's bounds 0.5 and 2 lie at equal log distances
  // around 1.
  const Case cases[] = {
      {"uniform", {0.5, 1.5}, 1},
      {"triangular", {0, 1, 2}, 1},
      {"triangular", {0, 0, 2}, 2 - std::sqrt(2.0)},
      {"normal", {1, 0.2, 0.8, 1.2}, 1},
      {"normal", {1, 0.2, 1, 5}, 1 + 0.2 * InverseNormalCdf(0.75)},  // the upper half alone
      {"lognormal", {0, 0.3, 0.5, 2}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Distribution d = Make(c.name, c.numbers);
    EXPECT_NEAR(Quantile(d, 0.5), c.median, 1e-12);
    double previous = -INFINITY;
    // About 100 points from 1e-9 to just below 1.
    for (double u = 1e-9; u < 1; u += 0.01) {
      const double x = Quantile(d, u);
      EXPECT_GE(x, d.lower);
      EXPECT_LE(x, d.upper);
      EXPECT_GE(x, previous);  // a quantile function never falls
      previous = x;
    }
  }
}

TEST(Distributions, BrokenDistributionsAreRefusedWithTheReason) {
  struct Case {
    const char* name;
    std::vector<double> numbers;
    const char* error;
  };
  const Case cases[] = {
      {"uniform", {1}, "uniform takes LOWER UPPER"},
      {"uniform", {2, 1}, "the lower bound must be below the upper bound"},
      {"triangular", {0, 3, 2}, "the mode must lie between the bounds"},
      {"normal", {1, 0, 0, 2}, "the standard deviation must be positive"},
      {"lognormal", {0, 1, 0, 2}, "a lognormal's lower bound must be positive"},
      {"gamma", {1, 2}, "unknown distribution \"gamma\" (uniform, triangular, normal, lognormal or grid)"},
      {"grid", {}, "grid takes one value or more"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(MakeDistribution(c.name, c.numbers, error));
    EXPECT_EQ(error, c.error);
  }
}

TEST(Distributions, SymmetricMomentsMatchTheDistributions) {
  const Moments u = SymmetricMoments(Make("uniform", {1, 3})).value();
  EXPECT_DOUBLE_EQ(u.mean, 2);
  EXPECT_NEAR(u.sd, 2 / std::sqrt(12.0), 1e-15);
  // A normal truncated at +-1.96 sd keeps 95 % of its mass and 0.76 of its variance.
  const Moments n = SymmetricMoments(Make("normal", {0, 1, -1.959963984540054, 1.959963984540054})).value();
  EXPECT_NEAR(n.sd * n.sd, 1 - 2 * 1.959963984540054 * 0.05844506980503538 / 0.95, 1e-9);
  // Only symmetric distributions give moments: a triangular whose mode is off the midpoint and a
  // lognormal both yield empty optionals.
  EXPECT_FALSE(SymmetricMoments(Make("triangular", {0, 0.5, 2})));
  EXPECT_FALSE(SymmetricMoments(Make("lognormal", {0, 1, 0.5, 2})));
}

// The arguments are seed, draw and dimension. The same triple must give the same number whatever
// was drawn before, and changing any one of them must change it.
TEST(Draws, UniformNumbersDependOnlyOnSeedDrawAndDimension) {
  const double a = UniformNumber(7, 12, 3);
  for (int draw = 1; draw <= 20; ++draw) UniformNumber(7, draw, 3);  // nothing carried between calls
  EXPECT_EQ(UniformNumber(7, 12, 3), a);
  EXPECT_NE(UniformNumber(8, 12, 3), a);
  EXPECT_NE(UniformNumber(7, 13, 3), a);
  EXPECT_NE(UniformNumber(7, 12, 4), a);
  // 10,000 numbers: every tenth of (0, 1) gets its share within five standard errors.
  int counts[10] = {};
  for (int draw = 1; draw <= 10000; ++draw) {
    const double u = UniformNumber(1, draw, 0);
    ASSERT_GT(u, 0);
    ASSERT_LT(u, 1);
    // The ASSERTs above keep u inside (0, 1), so u * 10 truncates to an index from 0 to 9.
    ++counts[static_cast<int>(u * 10)];
  }
  // Each tenth expects 1000 of the 10,000. The binomial deviation is √(10000 × 0.1 × 0.9) = 30, so
  // a count may stray by 150.
  for (int c : counts) EXPECT_NEAR(c, 1000, 5 * 30);
}

// For each n from 1 to 7, the 2n points StroudPoint(n, 1..2n), averaged with equal weights, must
// give the standard moments up to the third order.
TEST(Draws, StroudPointsIntegrateEveryCubicExactly) {
  for (int n = 1; n <= 7; ++n) {
    SCOPED_TRACE(n);
    // E[x_i] = 0, E[x_i x_j] = delta_ij, E[x_i x_j x_k] = 0 for independent standard variables.
    const auto moment = [&](const std::function<double(const std::vector<double>&)>& f) {
      double sum = 0;
      for (int k = 1; k <= 2 * n; ++k) sum += f(StroudPoint(n, k));
      return sum / (2 * n);
    };
    for (int i = 0; i < n; ++i) {
      EXPECT_NEAR(moment([&](const auto& x) { return x[i]; }), 0, 1e-14);
      EXPECT_NEAR(moment([&](const auto& x) { return x[i] * x[i] * x[i]; }), 0, 1e-14);
      for (int j = 0; j < n; ++j) {
        EXPECT_NEAR(moment([&](const auto& x) { return x[i] * x[j]; }), i == j ? 1 : 0, 1e-14);
        EXPECT_NEAR(moment([&](const auto& x) { return x[i] * x[i] * x[j]; }), 0, 1e-14);
      }
    }
    for (int k = 1; k <= 2 * n; ++k)
      for (double x : StroudPoint(n, k)) EXPECT_LE(std::fabs(x), std::sqrt(2.0) + 1e-15);
  }
}

// Three grid values by two make 6 draws. Six distinct vectors show each combination comes once;
// draw 1 pairs the first values and draw 6 the last.
TEST(Draws, GridDesignEnumeratesEveryCombinationOnce) {
  SweepPlan plan;
  plan.design = DrawDesign::Grid;
  std::vector<Dimension> dimensions(2);
  dimensions[0].distribution = Make("grid", {1, 2, 3});
  dimensions[1].distribution = Make("grid", {10, 20});
  ASSERT_EQ(DrawCount(plan, dimensions), 6);
  std::set<std::vector<double>> seen;
  for (int draw = 1; draw <= 6; ++draw) seen.insert(DrawValues(plan, dimensions, draw));
  EXPECT_EQ(seen.size(), 6u);
  EXPECT_EQ(DrawValues(plan, dimensions, 1), (std::vector<double>{1, 10}));
  EXPECT_EQ(DrawValues(plan, dimensions, 6), (std::vector<double>{3, 20}));
}

// Three symmetric dimensions give 2n = 6 quadrature draws. Each dimension's values must stay
// within its bounds, and their mean and variance must match SymmetricMoments.
TEST(Draws, QuadratureValuesHaveTheDistributionsMeansAndDeviations) {
  SweepPlan plan;
  plan.design = DrawDesign::Quadrature;
  std::vector<Dimension> dimensions(3);
  dimensions[0].distribution = Make("uniform", {0.5, 1.5});
  dimensions[1].distribution = Make("triangular", {1, 2, 3});
  dimensions[2].distribution = Make("normal", {1, 0.1, 0.8, 1.2});
  const int count = DrawCount(plan, dimensions);
  ASSERT_EQ(count, 6);
  for (std::size_t k = 0; k < 3; ++k) {
    const Moments m = SymmetricMoments(dimensions[k].distribution).value();
    double sum = 0, squares = 0;
    for (int draw = 1; draw <= count; ++draw) {
      const double v = DrawValues(plan, dimensions, draw)[k];
      EXPECT_GE(v, dimensions[k].distribution.lower);
      EXPECT_LE(v, dimensions[k].distribution.upper);
      sum += v;
      squares += v * v;
    }
    EXPECT_NEAR(sum / count, m.mean, 1e-14);
    // The variance divides by count, not count - 1, because equal-weight points give population
    // moments.
    EXPECT_NEAR(squares / count - m.mean * m.mean, m.sd * m.sd, 1e-13);
  }
}

}  // namespace
}  // namespace parvane::sensitivity
