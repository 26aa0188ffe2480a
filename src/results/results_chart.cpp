#include "results/results_chart.h"

#include <cmath>
#include <limits>

namespace parvane {

namespace {

constexpr int kStaticWelfarePage = 2;
constexpr int kDynamicWelfarePage = 3;
constexpr int kCompensatingCol = 1;
constexpr int kEquivalentCol = 2;
constexpr int kMarginalCostCol = 2;

double NumberOr(const Grid& grid, int row, int col, double otherwise) {
  return grid.Number(row, col).value_or(otherwise);
}

/// The welfare bars: households and governments, then the total and its two parts. The
/// static table's first agent line is the inventories, which are neither.
ChartData WelfareChart(const Grid& table, int page, const std::string& caption) {
  const double none = std::numeric_limits<double>::quiet_NaN();
  ChartData chart;
  chart.title = caption;
  chart.valueAxis = "change in full income";
  int total = table.FixedRows();
  while (total < table.Rows() && ChartLabel(table.Text(total, 0)) != "TOTAL") ++total;
  if (total == table.Rows()) return chart;
  ChartSeries compensating{ChartLabel(table.Text(0, kCompensatingCol)), {}};
  ChartSeries equivalent{ChartLabel(table.Text(0, kEquivalentCol)), {}};
  const int firstAgent = table.FixedRows() + (page == kStaticWelfarePage ? 1 : 0);
  // Agents and the total carry both variations; the split rows only the equivalent one.
  for (int row = firstAgent; row <= total + 2 && row < table.Rows(); ++row) {
    chart.categories.push_back(ChartLabel(table.Text(row, 0)));
    compensating.values.push_back(NumberOr(table, row, kCompensatingCol, none));
    equivalent.values.push_back(NumberOr(table, row, kEquivalentCol, none));
  }
  chart.series = {std::move(compensating), std::move(equivalent)};
  // The marginal cost rows sit two lines below the efficiency gain, when the revenue moved.
  for (int row = total + 4; row < table.Rows(); ++row) {
    const std::string label = ChartLabel(table.Text(row, 0));
    const std::string value = TrimmedCell(table.Text(row, kMarginalCostCol));
    if (label.empty() || value.empty()) continue;
    if (!chart.note.empty()) chart.note += "; ";
    chart.note += label + ": " + value;
  }
  return chart;
}

}  // namespace

ChartData ResultsChart(const Grid& table, int page, const std::string& caption, int col) {
  if (page == kStaticWelfarePage || page == kDynamicWelfarePage) return WelfareChart(table, page, caption);
  const int shown = ChartColumn(table, col);
  return ColumnChart(table, shown, caption + ": " + ColumnHeading(table, shown));
}

}  // namespace parvane
