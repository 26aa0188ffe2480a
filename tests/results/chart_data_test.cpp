// The figures a chart takes from its table: the cells' own numbers, named by their rows,
// without the totals, from the column asked for or the first that holds figures.
#include <gtest/gtest.h>

#include "results/chart_data.h"

namespace parvane {
namespace {

/// Headings "INDUSTRY" / "Labor" / "Capital"; two industries and a TOTAL; column 1 empty
/// but for a text that is no figure.
Grid Table() {
  Grid grid(4, 3, 1, 1);
  grid.SetText(0, 1, " Labor ");
  grid.SetText(0, 2, "Capital");
  grid.SetText(1, 0, " Farms ");
  grid.SetText(2, 0, "Mines");
  grid.SetText(3, 0, "TOTAL");
  grid.SetText(1, 1, "not computed");
  grid.SetNumber(1, 2, 1.25, "1.250");
  grid.SetNumber(2, 2, -0.5, "-0.500");
  grid.SetNumber(3, 2, 0.75, "0.750");
  return grid;
}

TEST(ChartData, BarsAreTheColumnsNumbersByRowWithoutTheTotal) {
  const Grid grid = Table();
  const ChartData chart = ColumnChart(grid, 2, "Inputs");
  EXPECT_EQ(chart.valueAxis, "Capital");
  ASSERT_EQ(chart.categories, (std::vector<std::string>{"Farms", "Mines"}));
  ASSERT_EQ(chart.series.size(), 1u);
  EXPECT_EQ(chart.series[0].values, (std::vector<double>{1.25, -0.5}));
}

TEST(ChartData, TheColumnFallsBackToOneThatHoldsFigures) {
  const Grid grid = Table();
  const struct {
    int asked, shown;
  } cases[] = {{2, 2}, {1, 2}, {0, 2}, {7, 2}};
  for (const auto& c : cases) EXPECT_EQ(ChartColumn(grid, c.asked), c.shown) << c.asked;
  EXPECT_EQ(ChartLabel(" -terms of trade gain "), "terms of trade gain");
  EXPECT_EQ(ChartLabel("=efficiency gain"), "efficiency gain");
  // A figure keeps its sign.
  EXPECT_EQ(TrimmedCell(" -0.082435 "), "-0.082435");
}

}  // namespace
}  // namespace parvane
