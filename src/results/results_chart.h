#pragma once
// The chart beside each result table. On the welfare tables: the compensating and
// equivalent variations of every household and both governments, the total split into the
// terms-of-trade and the efficiency gain, and the marginal cost of taxes in the note. On the
// other tables: the column of the current cell by row.

#include "results/chart_data.h"

namespace parvane {

/// The chart of result page `page` (0 .. 12) from its table `table` (BuildResultsTable's
/// grid), showing column `col` on the pages that are not welfare tables.
ChartData ResultsChart(const Grid& table, int page, const std::string& caption, int col);

}  // namespace parvane
