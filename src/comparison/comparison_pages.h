#pragma once
// The 46 pages of the file comparison, each built from one solution: the result tables (the
// factor markets and the factor prices on pages of their own) and the 32 parameter tables
// of the simulation window in the order of the shared table titles. A page is its layout
// (headings, labels, widths) and the figures behind its value cells; the comparison sets
// the figures of two solutions against each other in that layout.

#include <string>
#include <vector>

#include "common/grid.h"
#include "model/model_store.h"
#include "results/results_tables.h"

namespace parvane {

inline constexpr int kComparePageCount = 46;
inline constexpr int kLastComparePage = kComparePageCount - 1;
/// The first page of parameters; the pages before it are result tables.
inline constexpr int kFirstParameterPage = 14;

struct ComparisonSource {
  /// Headings, labels, widths and alignments; value cells show this solution's figures.
  Grid grid;
  /// Every figure of the page (a zero on a zero-blank page included, marked as such).
  std::vector<ResultValue> values;
  /// Headings centred over their columns (the revenue targets' are right-aligned).
  bool centredHeadings = true;
  /// Zeros are left empty (a result table that shows them so).
  bool zeroBlank = false;
};

/// Page `page` (0 .. 45) of the solution in `store`. Widths are those of levels, or of
/// percentages when `percentages`. The parameter pages set the store's border adjustments
/// from its tax-system code, as the simulation window does.
/// Precondition: the accounts were rebuilt and PrepareResults has run.
ComparisonSource BuildComparisonSource(ModelStore& store, int page, bool percentages);

/// The shock table (0 .. 31) that parameter page `page` (14 .. 45) shows.
int ShockTableOfPage(int page);

/// The page that shows shock table `table`.
int PageOfShockTable(int table);

}  // namespace parvane
