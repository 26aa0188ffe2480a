/*
 * Turns a results grid into chart figures. ChartLabel cleans row and heading labels, and
 * ColumnHeading joins a column's fixed-row labels into the value-axis name. ColumnChart then gives
 * each body row that carries a number one category and one value of a single series. ChartColumn
 * chooses which column to chart, keeping the current one when it can.
 */
#include "results/chart_data.h"

#include <algorithm>

namespace parvane {

// Only the leading side drops '-' and '='; trailing ones stay. Example: " -- Welfare gain  "
// becomes "Welfare gain".
std::string ChartLabel(const std::string& text) {
  const auto first = text.find_first_not_of(" -=");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

std::string TrimmedCell(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  // A non-blank exists once first is found, so find_last_not_of cannot return npos here.
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string ColumnHeading(const Grid& grid, int col) {
  std::string heading;
  for (int row = 0; row < grid.FixedRows(); ++row) {
    const std::string part = ChartLabel(grid.Text(row, col));
    // Skipping labels that are empty after cleaning keeps blank heading rows from adding doubled
    // blanks.
    if (part.empty()) continue;
    if (!heading.empty()) heading += ' ';
    heading += part;
  }
  return heading;
}

namespace {

// rfind from position 0 is a case-sensitive prefix test: "TOTAL INCOME" matches, "SUBTOTAL" does
// not.
bool IsTotalLabel(const std::string& label) { return label.rfind("TOTAL", 0) == 0; }

}  // namespace

ChartData ColumnChart(const Grid& grid, int col, const std::string& title) {
  ChartData chart;
  chart.title = title;
  chart.valueAxis = ColumnHeading(grid, col);
  ChartSeries series{chart.valueAxis, {}};
  for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
    const std::optional<double> value = grid.Number(row, col);
    const std::string label = ChartLabel(grid.Text(row, 0));
    // The category and its value are pushed together, which keeps one value per category.
    if (!value || label.empty() || IsTotalLabel(label)) continue;
    chart.categories.push_back(label);
    series.values.push_back(*value);
  }
  // The series is added even when it has no values, so Empty() depends on categories.
  chart.series.push_back(std::move(series));
  return chart;
}

int ChartColumn(const Grid& grid, int current) {
  const auto holdsNumber = [&grid](int col) {
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
      if (grid.Number(row, col)) return true;
    return false;
  };
  if (current >= grid.FixedCols() && current < grid.Cols() && holdsNumber(current)) return current;
  for (int col = grid.FixedCols(); col < grid.Cols(); ++col)
    if (holdsNumber(col)) return col;
  // With no value column at all, this is Cols() - 1; a grid of no columns gives -1.
  return std::min(grid.FixedCols(), grid.Cols() - 1);
}

}  // namespace parvane
