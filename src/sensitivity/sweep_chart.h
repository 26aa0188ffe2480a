#pragma once
// The chart of a sweep's report: a histogram of the total welfare change over the solved
// draws, drawn by the same chart code as the results windows' charts.

#include "results/chart_data.h"
#include "sensitivity/sweep_rows.h"

namespace parvane::sensitivity {

/// The titles of the total welfare column, static and dynamic, in the order looked for.
inline constexpr const char* kTotalWelfareTitles[] = {"EV total", "PV EV total"};

/// The histogram of the total equivalent variation (the column "EV total", or "PV EV total"
/// of a dynamic sweep) over the solved draws: bins of equal width from the smallest to the
/// largest value (Sturges' rule, 1 + log2 n of them, at most 30; one when every value is the
/// same), each a bar counting its draws (a bin holds its lower bound, the last also its
/// upper). The note names the draws counted and the design. Empty (no categories) when the
/// rows have no such column or no solved draw with a value in it.
ChartData WelfareHistogram(const RowsFile& rows);

}  // namespace parvane::sensitivity
