/*
 * Turns a sweep plan into dimensions, counts the draws each design makes and gives each draw's
 * values from its number alone. A grid design reads the draw number as a mixed-radix index into
 * the dimensions' grids, quadrature scales Stroud's points by each distribution's symmetric mean
 * and standard deviation, and Monte Carlo feeds a counter-based uniform number per draw and
 * dimension through Quantile. No state is kept between calls, so draws may be computed in any
 * order or split.
 */
#include "sensitivity/draws.h"

#include <algorithm>
#include <cmath>

namespace parvane::sensitivity {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The SplitMix64 finaliser: an add, two xor-shift-multiply rounds and a final xor-shift, so nearby
// inputs give unrelated outputs.
std::uint64_t Mix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ULL;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
  return x ^ (x >> 31);
}

int MemberCount(ElasticityGroup group, int industries, int households) {
  return PerIndustry(group) ? industries : households;
}

/// The grid values of draw `draw`: the first dimension changes slowest.
std::vector<double> GridValues(const std::vector<Dimension>& dimensions, int draw) {
  std::vector<double> values(dimensions.size());
  // Draw numbers start at 1 and the last dimension is the lowest digit: with grid sizes 2 and 3,
  // draw 5 leaves rest 4, picks index 1 of the second grid, then rest 1 picks index 1 of the
  // first. Every grid must be non-empty, as the modulus divides by its size.
  int rest = draw - 1;
  for (std::size_t k = dimensions.size(); k-- > 0;) {
    const std::vector<double>& grid = dimensions[k].distribution.grid;
    const int size = static_cast<int>(grid.size());
    values[k] = grid[static_cast<std::size_t>(rest % size)];
    rest /= size;
  }
  return values;
}

}  // namespace

bool ExpandDimensions(const SweepPlan& plan, int industries, int households, std::vector<Dimension>& dimensions,
                      std::string& error) {
  // Cleared first so the vector holds only this plan's dimensions; on failure it keeps those added
  // before the refused line.
  dimensions.clear();
  for (const VariedGroup& v : plan.varied) {
    const int members = MemberCount(v.group, industries, households);
    const std::string group = GroupName(v.group);
    const auto add = [&](int member) {
      dimensions.push_back({v.group, member, v.factor, v.distribution,
                            group + ":" + (member == 0 ? std::string("all") : std::to_string(member))});
    };
    switch (v.choice) {
      case MemberChoice::Whole:
        add(0);
        break;
      case MemberChoice::Each:
        for (int m = 1; m <= members; ++m) add(m);
        break;
      case MemberChoice::One:
        if (v.member > members) {
          error = "Line " + std::to_string(v.line) + ": the model has " + std::to_string(members) + " " +
                  (PerIndustry(v.group) ? "industries" : "households") + ", not " + std::to_string(v.member);
          return false;
        }
        add(v.member);
        break;
    }
  }
  return true;
}

int DrawCount(const SweepPlan& plan, const std::vector<Dimension>& dimensions) {
  switch (plan.design) {
    case DrawDesign::MonteCarlo:
      return plan.draws;
    case DrawDesign::Quadrature:
      return 2 * static_cast<int>(dimensions.size());
    case DrawDesign::Grid: {
      long long count = 1;
      // The product is capped at each step, so it never overflows long long and the result fits an
      // int.
      for (const Dimension& d : dimensions) count = std::min<long long>(count * static_cast<long long>(d.distribution.grid.size()), 1'000'000'000LL);
      return static_cast<int>(count);
    }
  }
  return 0;
}

double DrawWeight(const SweepPlan& plan, const std::vector<Dimension>& dimensions) {
  const int count = DrawCount(plan, dimensions);
  // Zero draws give weight 0 rather than a division by zero.
  return count > 0 ? 1.0 / count : 0;
}

double UniformNumber(std::uint64_t seed, int draw, int dimension) {
  // The draw is mixed into the seed and the dimension added after a second mix; Monte Carlo draws
  // pass dimension k's index here.
  const std::uint64_t x = Mix(Mix(seed ^ Mix(static_cast<std::uint64_t>(draw))) + static_cast<std::uint64_t>(dimension));
  // The top 53 bits give an integer below 2^53; adding 0.5 before scaling by 2^-53 puts the value
  // at a cell's midpoint, strictly between 0 and 1 (0 gives 2^-54), as Quantile requires.
  return (static_cast<double>(x >> 11) + 0.5) * 0x1.0p-53;
}

std::vector<double> DrawValues(const SweepPlan& plan, const std::vector<Dimension>& dimensions, int draw) {
  if (plan.design == DrawDesign::Grid) return GridValues(dimensions, draw);
  std::vector<double> values(dimensions.size());
  const int n = static_cast<int>(dimensions.size());
  // A draw's Stroud point serves all its dimensions, so it is built once.
  const std::vector<double> point = plan.design == DrawDesign::Quadrature ? StroudPoint(n, draw) : std::vector<double>();
  for (int k = 0; k < n; ++k) {
    const Distribution& d = dimensions[static_cast<std::size_t>(k)].distribution;
    if (plan.design == DrawDesign::Quadrature) {
      const Moments m = SymmetricMoments(d).value_or(Moments{});
      values[static_cast<std::size_t>(k)] = m.mean + m.sd * point[static_cast<std::size_t>(k)];
    } else {
      values[static_cast<std::size_t>(k)] = Quantile(d, UniformNumber(plan.seed, draw, k));
    }
  }
  return values;
}

std::vector<double> StroudPoint(int n, int point) {
  // Coordinates 2r-1 and 2r of point k are sqrt(2) cos and sin of (2r-1) k pi / n; with n
  // odd, the last is (-1)^k. Points k and k+n are each other's mirror image.
  std::vector<double> x(static_cast<std::size_t>(n));
  // For n = 3 and point 1 the loop runs once with angle pi/3, giving 0.707 and 1.225, and the odd
  // last coordinate is -1. For n = 1 the loop does not run and the point is +1 or -1.
  for (int r = 1; 2 * r <= n; ++r) {
    const double angle = (2 * r - 1) * point * kPi / n;
    x[static_cast<std::size_t>(2 * r - 2)] = std::sqrt(2.0) * std::cos(angle);
    x[static_cast<std::size_t>(2 * r - 1)] = std::sqrt(2.0) * std::sin(angle);
  }
  if (n % 2 == 1) x[static_cast<std::size_t>(n - 1)] = point % 2 == 0 ? 1 : -1;
  return x;
}

}  // namespace parvane::sensitivity
