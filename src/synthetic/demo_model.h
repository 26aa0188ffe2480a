#pragma once
// A model whose every stored value is set, distinct and awkward to write exactly: for
// exercising the model files (tests, benchmarks and the batch tool's demonstration). It is
// not an economy; calibrated example economies come from the benchmark builder.

#include "model/session.h"

namespace parvane {

/// Allocates a model of n industries, c consumer goods and h households in the session and
/// fills every field the model and data files hold. False (after the memory message) when
/// the model cannot be allocated.
bool BuildDemonstrationModel(Session& session, int n, int c, int h);

}  // namespace parvane
