#include "comparison/comparison_pages.h"

#include <algorithm>
#include <string_view>

#include "common/file_lookup.h"
#include "common/numbers.h"
#include "shell/captions.h"
#include "simulation/shock_tables.h"

namespace parvane {

namespace {

int Width(std::string_view sample) { return static_cast<int>(sample.size()) * kTwipsPerCharacter; }

/// The first `rows` x `cols` cells of `grid` with its widths and alignments, under
/// `fixedRows` heading rows.
Grid Crop(const Grid& grid, int rows, int cols, int fixedRows) {
  Grid cropped(rows, cols, fixedRows, 1);
  for (int c = 0; c < cols; ++c) {
    cropped.SetColumnWidth(c, grid.ColumnWidth(c));
    cropped.SetAlignment(c, grid.Alignment(c));
    for (int r = 0; r < rows; ++r) {
      if (const auto number = grid.Number(r, c)) cropped.SetNumber(r, c, *number, grid.Text(r, c));
      else cropped.SetText(r, c, grid.Text(r, c));
    }
  }
  return cropped;
}

void KeepValuesInside(ComparisonSource& source) {
  const Grid& g = source.grid;
  std::erase_if(source.values, [&](const ResultValue& v) { return v.row >= g.Rows() || v.col >= g.Cols(); });
}

/// Pages 0 .. 13: the result tables.
ComparisonSource ResultSource(const ModelStore& m, int page, bool percentages) {
  // The factor prices (rows 7 .. 10 of the factor-market table) get a page of their own.
  constexpr int kFactorPriceRow = 8, kMarketRows = 6;
  const int resultsPage = page <= 1 ? page : page == 2 ? 1 : page - 1;
  ResultsPageData data = BuildResultsPage(m, resultsPage);
  ComparisonSource source{std::move(data.grid), std::move(data.values), true, data.zeroBlank};
  if (page == 2) {
    Grid prices(4, 2, 1, 1);
    prices.SetColumnWidth(0, Width(" Rental price of capital "));
    prices.SetColumnWidth(1, Width(" ####0.000000000 "));
    prices.SetText(0, 1, ToUpperAscii(TableTitle(2)));
    std::vector<ResultValue> values;
    for (int r = 1; r <= 3; ++r) prices.SetText(r, 0, source.grid.Text(kFactorPriceRow + r - 1, 0));
    for (ResultValue v : source.values)
      if (v.row >= kFactorPriceRow) {
        v.row -= kFactorPriceRow - 1;
        values.push_back(v);
      }
    return {std::move(prices), std::move(values)};
  }
  if (page == 1) {
    source.grid = Crop(source.grid, kMarketRows, source.grid.Cols(), 1);
    source.grid.SetColumnWidth(0, Width(" Exchange Rate "));
    KeepValuesInside(source);
  }
  if (page == 10 || page == 11) source.grid.SetColumnWidth(0, Width(" Quintile 1 "));
  // A percentage needs room for its sign and "%".
  if (percentages)
    for (int c = 1; c < source.grid.Cols(); ++c)
      source.grid.SetColumnWidth(c, Width("-" + data.formats[static_cast<std::size_t>(c)] + "%"));
  return source;
}

constexpr int kRevenuePage = 31, kTransferPage = 32, kInvestmentPage = 38, kProductionPage = 39, kExportPage = 42,
              kClosurePage = 45;

/// Pages 14 .. 45: the parameter tables as the simulation window builds them, with the
/// comparison's own labels and widths where they differ.
/// The border principles of both governments, read from the tax-system code (characters 5-6
/// and 14-15), as two rows closing the closure page.
void AddBorderPrinciples(ComparisonSource& source, const std::string& code) {
  const int rows = source.grid.Rows();
  source.grid = Crop(source.grid, rows + 2, 2, 1);
  source.grid.SetColumnWidth(0, Width(" Fed. Border Adj. "));
  source.grid.SetColumnWidth(1, Width(" ##########0.000000 "));
  const auto border = [&](int row, const char* label, std::size_t at) {
    const double value = at < code.size() ? CellNumber(std::string_view(code).substr(at, 2)) : 0;
    source.grid.SetText(row, 0, label);
    source.grid.SetNumber(row, 1, value, FigureText(value, kPERatioFormat));
    source.values.push_back({row, 1, value, kPERatioFormat});
  };
  border(rows, "Fed. Border Adj.", 4);
  border(rows + 1, "S/L  Border Adj.", 13);
}

ComparisonSource ParameterSource(ModelStore& m, int page, bool percentages) {
  const int table = ShockTableOfPage(page);
  const ShockTableData d = BuildShockTable(m, table);
  ComparisonSource source;
  source.grid = d.grid;
  for (int r = 1; r < d.grid.Rows(); ++r)
    for (int c = 1; c < d.grid.Cols(); ++c)
      if (d.grid.Number(r, c)) source.values.push_back({r, c, d.values(r, c), CellFormat(d, r, c)});

  // Value columns are as wide as their pattern with a blank either side, or as the sample
  // the table gives; percentages widen the pattern by a sign and "%".
  const bool givenWidths = page == kProductionPage || page == kExportPage;
  for (int c = 1; c < d.grid.Cols(); ++c) {
    const ShockColumn column = ShockColumnOf(m, table, c);
    if (percentages && !column.widthSample && !givenWidths)
      source.grid.SetColumnWidth(c, Width(std::string(" -") + column.format + "% "));
  }
  switch (page) {
    case kRevenuePage:
      // Every line is compared, so the lines above the targets are rows of values here.
      source.grid = Crop(source.grid, source.grid.Rows(), source.grid.Cols(), 1);
      source.grid.SetAlignment(0, TextAlign::Left);
      source.grid.SetColumnWidth(0, Width("Initial Amount "));
      source.centredHeadings = false;
      break;
    case kTransferPage:
      if (percentages)
        for (int c = 0; c <= 2; ++c) source.grid.SetColumnWidth(c, Width(" -State/Local% "));
      break;
    case kInvestmentPage: {
      // The comparison shows no TOTAL line here, and measures its columns on a heading.
      source.grid = Crop(source.grid, source.grid.Rows() - 1, source.grid.Cols(), 1);
      KeepValuesInside(source);
      source.grid.SetColumnWidth(0, Width(kIndustryLabelSample));
      const std::string sample = percentages ? " -Fixed Investment% " : " Fixed Investment ";
      for (int c = 1; c < source.grid.Cols(); ++c) source.grid.SetColumnWidth(c, Width(sample));
      break;
    }
    case kProductionPage: source.grid.SetColumnWidth(0, Width(kIndustryLabelSample)); break;
    case kClosurePage: AddBorderPrinciples(source, m.TaxSystemCode); break;
    default: break;
  }
  return source;
}

}  // namespace

int ShockTableOfPage(int page) {
  constexpr int kStateFirstPage = 23, kStateLastPage = 30, kRevenueTable = 9;
  if (page == kRevenuePage) return kRevenueTable;
  if (page >= kStateFirstPage && page <= kStateLastPage) return page - kFirstParameterPage + 1;
  return page - kFirstParameterPage;
}

int PageOfShockTable(int table) {
  for (int page = kFirstParameterPage; page < kComparePageCount; ++page)
    if (ShockTableOfPage(page) == table) return page;
  return -1;
}

ComparisonSource BuildComparisonSource(ModelStore& store, int page, bool percentages) {
  if (page < kFirstParameterPage) return ResultSource(store, page, percentages);
  return ParameterSource(store, page, percentages);
}

}  // namespace parvane
