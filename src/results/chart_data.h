#pragma once
// The figures of a chart, taken from the table it sits beside: categories along one axis and
// one or more named series of values. A chart is drawn from these and nothing else, so that
// what the picture shows is what the table shows. Qt-free: the workbench and the batch tool
// draw it.

#include <string>
#include <vector>

#include "common/grid.h"

namespace parvane {

enum class ChartKind { Bars, Lines };

/// One named series; values[k] belongs to category k (NaN: no figure there).
struct ChartSeries {
  std::string name;
  std::vector<double> values;
  /// Drawn against a second value axis on the right (a change much smaller than the
  /// levels beside it), titled `ChartData::secondAxis`.
  bool secondAxis = false;
};

/// Invariant: every series holds one value per category.
struct ChartData {
  ChartKind kind = ChartKind::Bars;
  std::string title;
  /// A line under the title (the marginal cost of taxes, figures left out).
  std::string note;
  /// What the values measure, for the value axis.
  std::string valueAxis;
  std::string secondAxis;
  std::vector<std::string> categories;
  std::vector<ChartSeries> series;

  bool Empty() const { return categories.empty() || series.empty(); }
};

/// A cell's label with the blanks and the leading "-" / "=" of the welfare lines removed.
/// Only for labels: a figure keeps its sign (TrimmedCell).
std::string ChartLabel(const std::string& text);

/// A cell's text without its leading and trailing blanks.
std::string TrimmedCell(const std::string& text);

/// The heading of column `col` of `grid`: its heading rows' texts joined by a blank.
std::string ColumnHeading(const Grid& grid, int col);

/// The bars of column `col` of a table: one per row that carries a number in that column,
/// named by the row's label; rows labelled "TOTAL..." are left out, since a total dwarfs its
/// parts. Values are the cells' own numbers.
ChartData ColumnChart(const Grid& grid, int col, const std::string& title);

/// The column a chart of `grid` shows: `current` when it is a value column holding a number,
/// else the first value column that holds one (the first value column when none does).
int ChartColumn(const Grid& grid, int current);

}  // namespace parvane
