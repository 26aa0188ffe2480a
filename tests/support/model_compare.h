#pragma once

#include <string>
#include <vector>

#include "model/model_store.h"

namespace parvane::testing {

/// Where the two models differ: every dimension, name, array element and stored scalar, one
/// text each. Numbers agree when they are the same bits or, with a positive
/// `relativeTolerance`, when they differ by at most that fraction of the larger magnitude;
/// texts must be equal.
std::vector<std::string> ModelDifferences(const ModelStore& expected, const ModelStore& actual,
                                          double relativeTolerance = 0);

/// Expects the two models to agree in every dimension, name, array and stored scalar, value
/// for value (bit for bit: a model read back must be the model saved).
void ExpectSameModel(const ModelStore& expected, const ModelStore& actual);

}  // namespace parvane::testing
