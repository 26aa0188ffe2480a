#pragma once
// The thirteen result tables of one solution, as grids of texts: equation errors, factor
// markets and prices, static and dynamic welfare, inputs and outputs, final demands,
// government and personal consumption, capital, personal income and its taxes, and the
// revenues of both governments. The results window pages through them; the batch tool
// prints and exports them.

#include <string>

#include "common/grid.h"
#include "model/model_store.h"

namespace parvane {

inline constexpr int kResultsPageCount = 13;

/// The caption of page `page` (0 .. 12).
std::string ResultsPageCaption(const ModelStore& store, int page);

/// Page `page` (0 .. 12) of the solution in `store`, built from the store alone.
/// Preconditions: the accounts were rebuilt after the file was read (or the store holds a
/// fresh solution) and PrepareResults has run. Every value cell carries its number, so that
/// an export keeps full precision.
Grid BuildResultsTable(const ModelStore& store, int page);

/// The cells of `grid` that show kNotComputedMark (a figure that is not a number).
int NotComputedCells(const Grid& grid);

}  // namespace parvane
