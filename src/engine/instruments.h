#pragma once
// The revenue instruments: the tax rates a government scales until it raises its revenue
// target. Both solution methods scale them the same way.

#include "model/model_store.h"

namespace parvane {

/// Largest tax item government g has made endogenous (T + 1 is the income tax), 0 for none.
int LargestInstrument(const ModelStore& store, int g);

/// Scales government g's endogenous rates of items 1..lastItem by `f` (subsidies, negative
/// rates, are divided by it: they shrink when taxes rise) and, when its income tax is
/// endogenous, the polynomial's coefficients or every household's marginal rate.
void ScaleInstruments(ModelStore& store, int g, int lastItem, double f);

/// Tax factors, revenues by item and the indirect revenue of both governments after rates
/// changed.
void RefreshTaxes(ModelStore& store);

}  // namespace parvane
