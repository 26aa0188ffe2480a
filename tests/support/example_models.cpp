/*
 * Builds, calibrates and checks an example model in that order; each ASSERT_TRUE records a fatal
 * failure and returns from this helper at the first failing step.
 */
#include "support/example_models.h"

#include <gtest/gtest.h>

#include "engine/model_check.h"

namespace parvane::testing {

void MakeCalibratedModel(Session& session, ExampleShape shape, const ElasticityChoice& choice) {
  ASSERT_TRUE(BuildBenchmark(session, "Benchmark Generator", ExampleEconomy(shape)));
  ASSERT_TRUE(CalibrateModel(session, choice));
  ASSERT_TRUE(CheckModel(session, "Simulation Error"));
}

}  // namespace parvane::testing
