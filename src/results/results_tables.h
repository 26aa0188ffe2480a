#pragma once
// The thirteen result tables of one solution, as grids of texts: equation errors, factor
// markets and prices, static and dynamic welfare, inputs and outputs, final demands,
// government and personal consumption, capital, personal income and its taxes, and the
// revenues of both governments. The results window pages through them; the batch tool
// prints and exports them.

#include <string>
#include <vector>

#include "common/grid.h"
#include "model/model_store.h"

namespace parvane {

inline constexpr int kResultsPageCount = 13;

/// The caption of page `page` (0 .. 12).
std::string ResultsPageCaption(const ModelStore& store, int page);

/// How a page wrote one of its figures.
enum class ResultFigure {
  Shown,     ///< in the cell, in its pattern
  ZeroBlank, ///< exactly 0 on a page that leaves zeros empty: the cell is empty
  Reported,  ///< a marginal cost of taxes, shown as that routine gives it, never compared
};

/// A figure of a result page with the pattern it is shown in.
struct ResultValue {
  int row = 0, col = 0;
  double value = 0;
  std::string pattern;
  ResultFigure kind = ResultFigure::Shown;
};

/// A result page with the figures behind its cells, so that a comparison can set two
/// solutions' figures against each other in the page's own layout.
struct ResultsPageData {
  Grid grid;
  std::vector<std::string> formats;  ///< pattern of each value column (entry 0 unused)
  std::vector<ResultValue> values;   ///< every figure the page wrote or left blank as 0
  bool zeroBlank = false;
};

/// Page `page` (0 .. 12) with its figures; BuildResultsTable's grid.
ResultsPageData BuildResultsPage(const ModelStore& store, int page);

/// Page `page` (0 .. 12) of the solution in `store`, built from the store alone.
/// Preconditions: the accounts were rebuilt after the file was read (or the store holds a
/// fresh solution) and PrepareResults has run. Every value cell carries its number, so that
/// an export keeps full precision.
Grid BuildResultsTable(const ModelStore& store, int page);

/// The cells of `grid` that show kNotComputedMark (a figure that is not a number).
int NotComputedCells(const Grid& grid);

}  // namespace parvane
