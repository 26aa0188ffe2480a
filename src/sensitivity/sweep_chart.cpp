/*
 * Builds a bar chart of the draws' total welfare change from a rows file: the first header column
 * named in kTotalWelfareTitles is read for every row whose status cell, second from last, equals
 * kSolvedStatus. Finite values are counted into equal-width bins between their minimum and
 * maximum. An empty chart comes back when the column is missing, the header is too short or no
 * value qualifies.
 */
#include "sensitivity/sweep_chart.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "common/numbers.h"

namespace parvane::sensitivity {

namespace {

constexpr int kMostBins = 30;

/// Four significant digits: enough to tell the bins' bounds apart on an axis.
std::string BoundText(double x) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, x, std::chars_format::general, 4).ptr;
  return std::string(text, end);
}

}  // namespace

ChartData WelfareHistogram(const RowsFile& rows) {
  ChartData chart;
  const auto column = std::find_first_of(rows.header.begin(), rows.header.end(), std::begin(kTotalWelfareTitles),
                                         std::end(kTotalWelfareTitles));
  if (column == rows.header.end() || rows.header.size() < static_cast<std::size_t>(kLeadColumns + kTrailColumns))
    return chart;
  const auto c = static_cast<std::size_t>(column - rows.header.begin());
  const std::size_t status = rows.header.size() - 2;
  std::vector<double> values;
  std::string design;
  for (const auto& [draw, cells] : rows.rows) {
    // Every row overwrites it, so the note shows the third cell of the last row, solved or not.
    design = cells[2];
    if (cells[status] != kSolvedStatus) continue;
    if (const std::optional<double> x = ParseNumber(cells[c]); x && std::isfinite(*x)) values.push_back(*x);
  }
  if (values.empty()) return chart;
  const auto [low, high] = std::minmax_element(values.begin(), values.end());
  const double lower = *low, width = *high - *low;
  // Sturges' rule, capped at 30 bins: 10 values give 1 + ceil(3.32) = 5 bins. Equal values get one
  // bin, so width is never divided by zero.
  const int bins = width > 0 ? std::min(kMostBins, 1 + static_cast<int>(std::ceil(std::log2(values.size())))) : 1;
  std::vector<double> counts(static_cast<std::size_t>(bins), 0.0);
  for (double v : values) {
    // The maximum maps to index bins, so the min below folds it into the last bin.
    const int bin = width > 0 ? static_cast<int>((v - lower) / width * bins) : 0;
    counts[static_cast<std::size_t>(std::min(bin, bins - 1))] += 1;
  }
  for (int b = 0; b < bins; ++b)
    chart.categories.push_back(BoundText(lower + width * b / bins) + " to " + BoundText(lower + width * (b + 1) / bins));
  chart.kind = ChartKind::Bars;
  chart.title = "Welfare change: " + *column;
  chart.note = std::to_string(values.size()) + " solved draws (" + design + ")";
  chart.valueAxis = "draws";
  chart.series.push_back({"draws", std::move(counts)});
  return chart;
}

}  // namespace parvane::sensitivity
