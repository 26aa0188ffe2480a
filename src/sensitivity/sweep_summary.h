#pragma once
// The summary of a sweep's rows: per column of values drawn and of figures, the mean, the
// standard deviation, the 5, 50 and 95 % points and the share of draws whose sign differs
// from the median's.

#include <string>
#include <vector>

#include "common/grid.h"
#include "sensitivity/sweep_rows.h"

namespace parvane::sensitivity {

/// One summarised column. Percentiles and sign flips are not finite for a quadrature design
/// (its points are not a sample), and every statistic is not finite without values.
struct ColumnSummary {
  std::string name;
  int values = 0;  ///< solved draws with a value in the column
  double mean = 0, sd = 0, p5 = 0, p50 = 0, p95 = 0;
  double signFlipShare = 0;  ///< share of values of the other sign than the median's (0 excluded)
};

/// Statistics of `values`. A sample (Monte Carlo, grid) gives the sample standard deviation
/// (n - 1) and percentiles interpolated between order statistics (R's type 7); a quadrature
/// design's equally weighted points give the moments of the distribution they integrate.
ColumnSummary Summarize(std::string name, std::vector<double> values, bool quadrature);

/// The summary of every column of values drawn and of figures of the solved rows.
struct SweepSummary {
  int draws = 0, solved = 0, failed = 0;
  std::string design;
  std::vector<ColumnSummary> columns;
};
SweepSummary SummarizeRows(const RowsFile& rows);

/// The summary as a grid: a line per column with the headings "figure", "draws", "mean",
/// "sd", "5 %", "50 %", "95 %", "sign flips" (uncomputable statistics empty). The cells
/// hold the numbers; their texts are the file form (exact), or with `shortNumbers` seven
/// significant digits, which fit a printed column.
Grid SummaryGrid(const SweepSummary& summary, bool shortNumbers = false);

}  // namespace parvane::sensitivity
