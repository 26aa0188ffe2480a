#pragma once
// Calibrated example models for tests: an example economy built, calibrated and checked.

#include "synthetic/example_economies.h"
#include "calibration/calibrate_model.h"
#include "model/session.h"

namespace parvane::testing {

/// Builds `shape`, calibrates it with `choice` and runs the model check, failing the test
/// (with the messages shown) when any step fails.
void MakeCalibratedModel(Session& session, ExampleShape shape, const ElasticityChoice& choice = {});

}  // namespace parvane::testing
