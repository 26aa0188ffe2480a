/*
 * Builds chart data from finished comparisons. ComparisonChart picks one column of a compared page
 * and turns its figures into bars of percentage change, or of level change when no figure has a
 * percentage, sorted from largest to smallest. DynamicChart either hands over to the present-value
 * bars or draws the reference path, the alternate path and their difference over the periods from
 * the details grid. Nothing is kept between calls: each chart is read fresh from the comparison's
 * grids and figures.
 */
#include "comparison/comparison_charts.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <set>

#include "common/numbers.h"
#include "shell/captions.h"

namespace parvane {

namespace {

/// `col` when the page compared a figure there, else the first column it compared one in.
int FigureColumn(const std::vector<ComparedFigure>& figures, int col) {
  // The set is ordered, so begin() is the lowest compared column: with figures in columns 2 and 4
  // and col 1 asked for, column 2 is shown; with no figures at all, col is kept.
  std::set<int> cols;
  for (const ComparedFigure& f : figures) cols.insert(f.col);
  if (cols.empty() || cols.count(col)) return col;
  return *cols.begin();
}

}  // namespace

ChartData ComparisonChart(const StaticComparison& comparison, int page, int col) {
  const Grid& grid = comparison.PageGrid(page);
  const std::vector<ComparedFigure>& figures = comparison.ComparedFigures(page);
  const int shown = FigureColumn(figures, col);
  ChartData chart;
  chart.title = TableTitle(page) + ": " + ColumnHeading(grid, shown);
  chart.valueAxis = "% change";
  struct Bar {
    std::string label;
    double percent;  ///< or the change in levels, where no figure has a percentage
  };
  std::vector<Bar> bars, levels;
  for (const ComparedFigure& f : figures) {
    // Figures of other columns, and those that cannot be computed in either file, give no bar and
    // are not counted in the note.
    if (f.col != shown || Uncomputable(f.base) || Uncomputable(f.alternative)) continue;
    // A figure that is 0 in both files has no change to show, and it is left out of the note's
    // count as well.
    if (f.base == 0 && f.alternative == 0) continue;
    const std::string label = ChartLabel(grid.Text(f.row, 0));
    // Every remaining figure gets a level change, but only those HasPercentage accepts get a
    // percentage bar, so the two lists differ by the figures without one.
    levels.push_back({label, f.alternative - f.base});
    if (HasPercentage(f.alternative, f.base)) bars.push_back({label, 100 * RelativeChange(f.alternative, f.base)});
  }
  // With 5 level changes and 3 percentages, the note reads "2 figures with a base of 0 (no
  // percentage) left out".
  const int baseZero = static_cast<int>(levels.size() - bars.size());
  if (baseZero > 0)
    chart.note = std::to_string(baseZero) + (baseZero == 1 ? " figure" : " figures") +
                 " with a base of 0 (no percentage) left out";
  // A column whose every base is 0 (a welfare change against the benchmark) has no
  // percentages at all: its changes in levels, as the table shows them there.
  if (bars.empty() && !levels.empty()) {
    // The level changes replace the empty bars, and the note about left-out figures is
    // overwritten, since none were left out.
    bars = std::move(levels);
    chart.valueAxis = "change";
    chart.note = "The base is 0: changes in levels";
  }
  // A stable sort keeps figures with equal changes in their row order.
  std::stable_sort(bars.begin(), bars.end(), [](const Bar& a, const Bar& b) { return a.percent > b.percent; });
  ChartSeries series{chart.valueAxis, {}};
  for (const Bar& bar : bars) {
    chart.categories.push_back(bar.label);
    series.values.push_back(bar.percent);
  }
  chart.series.push_back(std::move(series));
  return chart;
}

const char* DynamicChartViewName(DynamicChartView view) {
  switch (view) {
    case DynamicChartView::Welfare: return "Welfare";
    case DynamicChartView::Efficiency: return "Efficiency";
    case DynamicChartView::Revenue: return "Tax revenue";
    case DynamicChartView::PresentValues: return "Present values";
  }
  // Reached only for a value outside the enumeration, which gets an empty name.
  return "";
}

namespace {

/// The present values as bars: one category per line of the present-value table, one
/// series per discount rate (its heading).
ChartData PresentValueChart(const DynamicComparison& comparison) {
  const Grid& grid = comparison.PresentValueGrid();
  ChartData chart;
  chart.title = "Present values of the changes";
  chart.valueAxis = "present value";
  // Row 3 of the present-value grid holds the sub-heading for those living in the initial period,
  // so it is skipped; rows 4 and 5 get that qualifier in their labels.
  constexpr int kRows[] = {1, 2, 4, 5};
  for (const int row : kRows) {
    std::string label = ChartLabel(grid.Text(row, 0));
    if (row > 3) label += " (living in period 0)";
    chart.categories.push_back(label);
  }
  for (int col = 1; col <= 2; ++col) {
    // Column 1 is named by its heading; column 2's heading cell holds the yield as a rate, so its
    // series is named "Earnings yield" followed by that rate.
    ChartSeries series{col == 1 ? ChartLabel(grid.Text(0, 1)) : "Earnings yield " + TrimmedCell(grid.Text(0, 2)), {}};
    // A cell without a number, such as one that could not be computed, becomes NaN, which gives no
    // bar.
    for (const int row : kRows) series.values.push_back(grid.Number(row, col).value_or(std::numeric_limits<double>::quiet_NaN()));
    chart.series.push_back(std::move(series));
  }
  const Grid& cost = comparison.MarginalCostGrid();
  // Row 2 of the marginal-cost grid is the total cost, at the growth rate in column 1 and at the
  // earnings yield in column 2.
  chart.note = "Marginal cost of taxes: " + TrimmedCell(cost.Text(2, 1)) + " at the growth rate, " +
               TrimmedCell(cost.Text(2, 2)) + " at the earnings yield";
  return chart;
}

}  // namespace

ChartData DynamicChart(const DynamicComparison& comparison, DynamicChartView view) {
  if (view == DynamicChartView::PresentValues) return PresentValueChart(comparison);
  // Per view: the reference column of the details and the column of the change shown.
  struct PathColumns {
    int reference, change;
    const char* title;
    const char* axis;
  };
  constexpr PathColumns kColumns[] = {
      {1, 3, "Welfare: equivalent variations from period 0", "equivalent variation"},
      {2, 4, "Efficiency gain from period 0", "efficiency gain"},
      {7, 8, "Tax revenue", "revenue"},
  };
  constexpr int kFirstPeriodRow = 4;
  // The enumeration's order indexes the table; PresentValues has already returned, so only indexes
  // 0 to 2 are used.
  const PathColumns& columns = kColumns[static_cast<int>(view)];
  const Grid& details = comparison.Details();
  ChartData chart;
  chart.kind = ChartKind::Lines;
  chart.title = columns.title;
  chart.valueAxis = columns.axis;
  chart.secondAxis = "change: alternate less reference";
  ChartSeries reference{"Reference", {}}, alternate{"Alternate", {}};
  ChartSeries change{"Change (right axis)", {}, true};
  const double none = std::numeric_limits<double>::quiet_NaN();
  for (int k = 0; k < comparison.Periods(); ++k) {
    const int row = kFirstPeriodRow + k;
    chart.categories.push_back(std::to_string(k));
    // Period k is on details row 4 + k; a missing number becomes NaN, and that gap carries into
    // the alternate line.
    const double level = details.Number(row, columns.reference).value_or(none);
    const double difference = details.Number(row, columns.change).value_or(none);
    reference.values.push_back(level);
    // The details grid holds the alternate path only as a change, so its level is rebuilt:
    // reference 10 plus change -2 gives 8.
    alternate.values.push_back(level + difference);
    change.values.push_back(difference);
  }
  chart.series = {std::move(reference), std::move(alternate), std::move(change)};
  return chart;
}

}  // namespace parvane
