#pragma once

#include "model/model_store.h"

namespace parvane::testing {

/// Expects the two models to agree in every dimension, name, array and stored scalar, value
/// for value (bit for bit: a model read back must be the model saved).
void ExpectSameModel(const ModelStore& expected, const ModelStore& actual);

}  // namespace parvane::testing
