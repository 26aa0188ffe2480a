// The start of a market evaluation's inner loops: extrapolated along the step from the best
// evaluation, exact for a state linear in the unknowns once the differences are in.

#include <gtest/gtest.h>

#include <vector>

#include "engine/inner_state_predictor.h"

namespace parvane {
namespace {

/// x(u) = x0 + A u for two unknowns and three entries.
std::vector<double> LinearState(const std::vector<double>& u) {
  return {2 + 0.3 * u[0] - 0.1 * u[1], 1 - 0.2 * u[0] + 0.4 * u[1], 5 + 0.5 * u[0]};
}

void ExpectNear(const std::vector<double>& actual, const std::vector<double>& expected, double tolerance) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "entry " << i;
}

TEST(InnerStatePredictor, ALinearStateIsPredictedExactlyFromABaseAndItsDifferences) {
  InnerStatePredictor predictor;
  EXPECT_TRUE(predictor.StateAt({0, 0}).empty()) << "nothing observed yet";
  const std::vector<double> base = {0.1, -0.2};
  predictor.Observe(base, LinearState(base), 1e-2);
  {
    SCOPED_TRACE("before the differences: the best state");
    ExpectNear(predictor.StateAt({0.15, -0.2}), LinearState(base), 0);
  }
  const double h = 1e-3;
  predictor.Observe({base[0] + h, base[1]}, LinearState({base[0] + h, base[1]}), 2e-2);
  predictor.Observe({base[0], base[1] + h}, LinearState({base[0], base[1] + h}), 2e-2);
  for (const std::vector<double>& u : {std::vector<double>{0.3, -0.1}, std::vector<double>{-0.2, 0.4}})
    ExpectNear(predictor.StateAt(u), LinearState(u), 1e-10);
}

TEST(InnerStatePredictor, ExtrapolatesFromTheBestPointAndKeepsLargeChangesOut) {
  InnerStatePredictor predictor;
  predictor.Observe({0}, {1.0, 10.0}, 0.5);
  predictor.Observe({1}, {2.0, 12.0}, 0.1);  // smaller residual: the new best point
  predictor.Observe({2}, {7.0, 99.0}, 0.3);  // worse: updates the slopes, not the best point
  // Slopes after the third observation: 5 and 87 (the least change that fits it).
  ExpectNear(predictor.StateAt({1}), {2.0, 12.0}, 1e-12);
  SCOPED_TRACE("a change of 8.7 on 12 is refused");
  ExpectNear(predictor.StateAt({1.1}), {2.5, 12.0}, 1e-12);
  SCOPED_TRACE("-1.5 on 2 is more than half of it");
  ExpectNear(predictor.StateAt({0.7}), {2.0, 12.0}, 1e-12);
}

}  // namespace
}  // namespace parvane
