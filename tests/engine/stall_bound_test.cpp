#include "engine/stall_bound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace parvane {
namespace {

/// Rounds after which the bound gives up on a sequence of misses (0 when it never does
/// within `rounds`).
int RoundsToGiveUp(const std::function<double(int)>& missAt, int rounds) {
  StallBound bound;
  bound.Reset();
  for (int k = 1; k <= rounds; ++k)
    if (bound.Stalled(missAt(k))) return k;
  return 0;
}

TEST(StallBound, GivesUpOnlyWhereNothingIsGained) {
  const struct {
    const char* name;
    std::function<double(int)> missAt;
    int givesUpAt;
  } cases[] = {
      // Converging, even at 1 % a round, or with a miss that swings up and down on its way.
      {"fast", [](int k) { return std::pow(0.9, k); }, 0},
      {"slow", [](int k) { return 0.1 * std::pow(0.99, k); }, 0},
      {"swinging", [](int k) { return 0.1 * std::pow(0.98, k) * (k % 2 ? 3.0 : 1.0); }, 0},
      // Not converging: a constant or growing miss, or one that creeps without halving.
      {"constant", [](int) { return 0.1; }, 1 + StallBound::kWindow},
      {"growing", [](int k) { return 0.1 * k; }, 1 + StallBound::kWindow},
      {"unmeasurable", [](int) { return HUGE_VAL; }, 1 + StallBound::kWindow},
      {"creeping", [](int k) { return 0.1 * (1 + 1.0 / k); }, 1 + StallBound::kWindow},
      // A gain, then a plateau: the window counts from the last gain.
      {"plateau after a gain", [](int k) { return k < 10 ? std::pow(0.1, k) : 1e-9; }, 9 + StallBound::kWindow},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RoundsToGiveUp(c.missAt, 5000), c.givesUpAt);
  }
}

TEST(StallBound, ResetForgetsEarlierRounds) {
  StallBound bound;
  bound.Reset();
  for (int k = 1; k < StallBound::kWindow; ++k) EXPECT_FALSE(bound.Stalled(1.0));
  bound.Reset();
  for (int k = 1; k <= StallBound::kWindow; ++k) EXPECT_FALSE(bound.Stalled(1.0));
  EXPECT_TRUE(bound.Stalled(1.0));
}

}  // namespace
}  // namespace parvane
