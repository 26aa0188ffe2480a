/*
 * Turns the solved rows of a sweep into statistics per column and lays them out as a grid.
 * SummarizeRows gathers the numeric cells between the lead and trail columns of each solved row.
 * Summarize computes the mean, spread, percentiles and sign-flip share of each column, and
 * SummaryGrid writes one grid line per column. A statistic that cannot be computed is NaN and
 * leaves its grid cell empty.
 */
#include "sensitivity/sweep_summary.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "common/numbers.h"

namespace parvane::sensitivity {

namespace {

constexpr double kNotComputed = std::numeric_limits<double>::quiet_NaN();

// Interpolates between order statistics at h = (n - 1)p. For example, with n = 5 and p = 0.95, h =
// 3.8, so the result is sorted[3] + 0.8 (sorted[4] - sorted[3]). `sorted` must not be empty; with
// one value, lo and hi are both 0.
double Percentile(const std::vector<double>& sorted, double p) {
  const double h = (static_cast<double>(sorted.size()) - 1) * p;
  const auto lo = static_cast<std::size_t>(std::floor(h));
  const std::size_t hi = std::min(lo + 1, sorted.size() - 1);
  return sorted[lo] + (h - static_cast<double>(lo)) * (sorted[hi] - sorted[lo]);
}

// Gives -1, 0 or +1; a NaN gives 0.
double Sign(double x) { return (x > 0) - (x < 0); }

}  // namespace

ColumnSummary Summarize(std::string name, std::vector<double> values, bool quadrature) {
  ColumnSummary s;
  s.name = std::move(name);
  s.values = static_cast<int>(values.size());
  if (values.empty()) {
    s.mean = s.sd = s.p5 = s.p50 = s.p95 = s.signFlipShare = kNotComputed;
    return s;
  }
  const double n = static_cast<double>(values.size());
  double sum = 0;
  for (double v : values) sum += v;
  s.mean = sum / n;
  double squares = 0;
  for (double v : values) squares += (v - s.mean) * (v - s.mean);
  // Quadrature divides by n, giving the distribution's moment. A sample divides by n - 1, so its
  // spread is undefined for a single value.
  s.sd = quadrature ? std::sqrt(squares / n) : values.size() > 1 ? std::sqrt(squares / (n - 1)) : kNotComputed;
  if (quadrature) {
    s.p5 = s.p50 = s.p95 = s.signFlipShare = kNotComputed;
    return s;
  }
  std::sort(values.begin(), values.end());
  s.p5 = Percentile(values, 0.05);
  s.p50 = Percentile(values, 0.5);
  s.p95 = Percentile(values, 0.95);
  const double median = Sign(s.p50);
  // Counts values whose sign is opposite the median's; zeros never count. For example, a median of
  // 2 with values {-1, 0, 3, 4, 5} gives 1 flip and a share of 0.2. A zero median makes the share
  // NaN.
  const auto flips = std::count_if(values.begin(), values.end(), [&](double v) { return Sign(v) == -median && median != 0; });
  s.signFlipShare = median == 0 ? kNotComputed : static_cast<double>(flips) / n;
  return s;
}

SweepSummary SummarizeRows(const RowsFile& rows) {
  SweepSummary summary;
  // Relies on the header having at least lead plus trail columns, which ParseRows checks.
  const std::size_t first = kLeadColumns, last = rows.header.size() - kTrailColumns;  // [first, last)
  // Status is the second-to-last trail column, just before the message.
  const std::size_t status = rows.header.size() - 2;
  std::vector<std::vector<double>> values(last - first);
  for (const auto& [draw, cells] : rows.rows) {
    // Every row overwrites these, so the row with the highest draw number decides them.
    summary.draws = std::stoi(cells[1]);
    summary.design = cells[2];
    if (cells[status] != kSolvedStatus) {
      ++summary.failed;
      continue;
    }
    ++summary.solved;
    for (std::size_t c = first; c < last; ++c)
      if (const std::optional<double> x = ParseNumber(cells[c])) values[c - first].push_back(*x);
  }
  for (std::size_t c = first; c < last; ++c)
    summary.columns.push_back(Summarize(rows.header[c], std::move(values[c - first]), summary.design == "quadrature"));
  return summary;
}

namespace {

std::string ShortNumber(double x) {
  char text[32];
  // General format with 7 significant digits; 32 characters hold any such double.
  const auto end = std::to_chars(text, text + sizeof text, x, std::chars_format::general, 7).ptr;
  return std::string(text, end);
}

}  // namespace

Grid SummaryGrid(const SweepSummary& summary, bool shortNumbers) {
  const int rows = static_cast<int>(summary.columns.size()) + 1;
  Grid grid(rows, 8, 1, 1);
  const char* headings[] = {"figure", "draws", "mean", "sd", "5 %", "50 %", "95 %", "sign flips"};
  for (int c = 0; c < 8; ++c) grid.SetText(0, c, headings[c]);
  for (int r = 1; r < rows; ++r) {
    const ColumnSummary& s = summary.columns[static_cast<std::size_t>(r - 1)];
    grid.SetText(r, 0, s.name);
    grid.SetNumber(r, 1, s.values, std::to_string(s.values));
    const double figures[] = {s.mean, s.sd, s.p5, s.p50, s.p95, s.signFlipShare};
    for (int c = 2; c < 8; ++c) {
      const double x = figures[c - 2];
      // Non-finite statistics are left unset, so their cells stay empty.
      if (std::isfinite(x)) grid.SetNumber(r, c, x, shortNumbers ? ShortNumber(x) : FormatFileNumber(x));
    }
  }
  return grid;
}

}  // namespace parvane::sensitivity
