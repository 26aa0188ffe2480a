#pragma once
// The charts beside the comparison tables. Compare Files: the percentage changes of one
// column of the page in front, as bars sorted from the largest rise to the largest fall,
// named by the rows' labels. The dynamic comparison: the reference and alternate paths over
// the periods (welfare, efficiency, tax revenue), and the present values of the changes.

#include "comparison/dynamic_comparison.h"
#include "comparison/static_comparison.h"
#include "results/chart_data.h"

namespace parvane {

/// The percentage changes of column `col` of compared page `page` (the column of the
/// current cell; another value column when it shows none). Figures that are 0 in both files
/// are left out, and so are those whose base is 0 (no percentage), which the note counts;
/// where no figure of the column has a percentage, the bars are the changes in levels.
ChartData ComparisonChart(const StaticComparison& comparison, int page, int col);

/// What the dynamic comparison's chart shows.
enum class DynamicChartView { Welfare, Efficiency, Revenue, PresentValues };
inline constexpr int kDynamicChartViewCount = 4;
/// Names of the views, for the window's chooser and the batch tool's help.
const char* DynamicChartViewName(DynamicChartView view);

/// The chart of a finished dynamic comparison: lines of both paths over the periods, or
/// the present values of the changes at both discount rates as bars.
ChartData DynamicChart(const DynamicComparison& comparison, DynamicChartView view);

}  // namespace parvane
