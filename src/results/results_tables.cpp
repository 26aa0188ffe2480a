/*
 * Builds the result pages 0 to 12 from the model store as grids, together with their column
 * formats and a record of every value written. Each page builder fills a Page: it sets the label
 * column and the formats, then the headings, then row labels and values. Page::Value records every
 * figure and then writes it formatted, as the not-computed mark, or not at all when it is zero on
 * a zero-blank page. BuildResultsPage chooses the builder by page number, and BuildResultsTable
 * keeps only the grid.
 */
#include "results/results_tables.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "common/file_lookup.h"
#include "common/numbers.h"
#include "engine/accounts.h"
#include "engine/marginal_cost.h"
#include "results/equation_errors.h"
#include "results/welfare.h"
#include "shell/captions.h"

namespace parvane {

namespace {

// The length of a pattern, padding spaces included, becomes its column's width through
// Page::Width. The same pattern is passed to FormatPattern for each value.
constexpr char kAmount[] = " ########0.00000 ";
constexpr char kShare[] = " ###0.000000 ";
constexpr char kQuantity[] = " #######0.000 ";
constexpr char kValue[] = " ######0.000 ";
constexpr char kPrice[] = "##0.0000000";
constexpr char kUnitPrice[] = " ##0.0000000 ";

/// A page under construction: headings, labels, column formats and widths, and values
/// written in their column's pattern (left empty when exactly 0 on a zero-blank page).
class Page {
 public:
  // The grid has headingRows fixed rows and one fixed label column. formats_ holds one slot per
  // column, and a slot stays empty until Format sets it.
  Page(int rows, int cols, int headingRows, bool zeroBlank)
      : grid_(rows, cols, headingRows, 1), formats_(static_cast<std::size_t>(cols)), zeroBlank_(zeroBlank) {}

  void LabelColumn(std::string_view widthSample) { grid_.SetColumnWidth(0, Width(widthSample)); }
  // Sets the pattern, the column width taken from the pattern's length, and right alignment.
  // FormatAll applies this to every column except the label column 0.
  void Format(int col, const char* pattern) {
    formats_[static_cast<std::size_t>(col)] = pattern;
    grid_.SetColumnWidth(col, Width(pattern));
    grid_.SetAlignment(col, TextAlign::Right);
  }
  void FormatAll(const char* pattern) {
    for (int col = 1; col < grid_.Cols(); ++col) Format(col, pattern);
  }
  void Headings(int row, const std::vector<std::string>& texts) {
    // Headings start at column 1, so texts[0] sits over the first value column and the label
    // column's heading stays empty.
    for (std::size_t k = 0; k < texts.size(); ++k) grid_.SetText(row, static_cast<int>(k) + 1, texts[k]);
  }
  void Label(int row, std::string text) { grid_.SetText(row, 0, std::move(text)); }
  // Uses the column's own pattern, which is empty for a column that was never formatted.
  void Value(int row, int col, double value) { Value(row, col, value, formats_[static_cast<std::size_t>(col)]); }
  // Every figure goes into values_ before the grid is touched, so Take returns even those shown
  // blank or as the not-computed mark. Only Shown figures are blanked at zero; Reported ones
  // appear even as 0 on a zero-blank page. The uncomputable check comes before the blank check.
  void Value(int row, int col, double value, std::string_view pattern, ResultFigure kind = ResultFigure::Shown) {
    const bool blank = kind == ResultFigure::Shown && zeroBlank_ && value == 0;
    values_.push_back({row, col, value, std::string(pattern), blank ? ResultFigure::ZeroBlank : kind});
    if (Uncomputable(value)) return Text(row, col, kNotComputedMark);
    if (blank) return;
    grid_.SetNumber(row, col, value, FormatPattern(value, pattern));
  }
  void Text(int row, int col, std::string text) { grid_.SetText(row, col, std::move(text)); }
  const std::string& FormatOf(int col) const { return formats_[static_cast<std::size_t>(col)]; }
  // Moves all state out, so the Page must not be used afterwards.
  ResultsPageData Take() { return {std::move(grid_), std::move(formats_), std::move(values_), zeroBlank_}; }

 private:
  static int Width(std::string_view sample) { return static_cast<int>(sample.size()) * kTwipsPerCharacter; }

  Grid grid_;
  std::vector<std::string> formats_;
  std::vector<ResultValue> values_;
  bool zeroBlank_;
};

const Matrix& Accounts(const ModelStore& m) { return m.IndustryAccounts; }

/// Industry rows 1..n and the TOTAL row n + 1 (the store's TotalRow), one value column per
/// heading in its own format, filled by `value(i, k)` for k = 1, 2, ...
ResultsPageData IndustryPage(const ModelStore& m, const std::vector<std::string>& headings, const std::vector<const char*>& formats,
                  bool zeroBlank, const std::function<double(int, int)>& value) {
  // n + 2 rows: the heading row, industries 1..n, and TOTAL at n + 1.
  const int n = m.NumIndustries, cols = static_cast<int>(headings.size()) + 1;
  Page page(n + 2, cols, 1, zeroBlank);
  page.LabelColumn(kIndustryLabelSample);
  // A single format applies to every column; otherwise heading k uses formats[k-1]. Page 5, for
  // example, passes only kValue.
  for (int k = 1; k < cols; ++k) page.Format(k, formats[static_cast<std::size_t>(formats.size() == 1 ? 0 : k - 1)]);
  page.Headings(0, headings);
  for (int i = 1; i <= n + 1; ++i) {
    page.Label(i, i <= n ? m.IndustryName(i) : "TOTAL");
    // value is also called for the TOTAL row (i = n + 1), so that row comes from the store and is
    // not summed here.
    for (int k = 1; k < cols; ++k) page.Value(i, k, value(i, k));
  }
  return page.Take();
}

ResultsPageData EquationErrorsPage(const ModelStore& m) {
  const int n = m.NumIndustries;
  Page page(n + 2, 5, 1, true);
  page.LabelColumn(kIndustryLabelSample);
  page.FormatAll(kAmount);
  page.Headings(0, {"Final Demand", "Supply to FD", "Excess Demand", "% Error"});
  // One error row is expected per industry plus a last total row, indexed r - 1.
  const std::vector<EquationErrorRow> rows = EquationErrors(m);
  for (int r = 1; r <= n + 1; ++r) {
    const EquationErrorRow& row = rows[static_cast<std::size_t>(r - 1)];
    page.Label(r, row.name);
    page.Value(r, 1, row.finalDemand);
    page.Value(r, 2, row.supplyToFinalDemand);
    page.Value(r, 3, row.excessDemand);
    // When there is no percent error, column 4 stays empty.
    if (row.percentError) page.Value(r, 4, *row.percentError);
  }
  return page.Take();
}

ResultsPageData FactorMarketsPage(const ModelStore& m) {
  // 11 rows: markets in rows 1 to 4, the tolerance in row 5, row 6 empty, and the factor-price
  // block in rows 7 to 10.
  Page page(11, 5, 1, false);
  page.LabelColumn(" Rental price of capital ");
  for (int col = 1; col <= 3; ++col) page.Format(col, kAmount);
  page.Format(4, " ####0.00000000 ");
  page.Headings(0, {"Demand", "Supply", "Excess Demand", "% Error"});
  // Excess demand is demand minus supply, and the error is a percent of supply. Demand 105 and
  // supply 100 give 5 and 5. A zero supply gives an error of 0 instead of dividing by it.
  const auto market = [&](int row, const char* label, double demand, double supply) {
    page.Label(row, label);
    page.Value(row, 1, demand);
    page.Value(row, 2, supply);
    page.Value(row, 3, demand - supply);
    page.Value(row, 4, supply != 0 ? 100 * (demand - supply) / supply : 0);
  };
  const int total = m.TotalRow;
  market(1, "Labor", Accounts(m)(total, account::kLabor), m.TotalLaborSupply);
  market(2, "Capital", Accounts(m)(total, account::kCapital), m.TotalCapitalSupply);
  // Foreign exchange: supply minus demand, and a plain ratio, as the table has always shown.
  double demand = m.ForeignSaving * m.GoodCoefficients(0, m.FixedInvestmentColumn), supply = 0;
  for (int i = 1; i <= m.NumIndustries; ++i) {
    demand += Accounts(m)(i, account::kExports) * Accounts(m)(i, account::kBasicPrice) * m.TaxFactors(i, tax_item::kExport);
    supply += ImportQuantity(m, i) * m.WorldPrice(i) * m.ExchangeRate;
  }
  page.Label(3, "Foreign Exchange");
  page.Value(3, 1, demand);
  page.Value(3, 2, supply);
  page.Value(3, 3, supply - demand);
  // Demand 200 and supply 210 show 10 and 0.05. The error is not multiplied by 100, and a zero
  // demand gives 0.
  page.Value(3, 4, demand != 0 ? (supply - demand) / demand : 0);
  // Compares computed GNE with benchmark GNP. The label reads GDP and GDE when RestOfWorldIndustry
  // is below 1.
  market(4, m.RestOfWorldIndustry < 1 ? "GDP and GDE" : "GNP and GNE", m.ComputedGNE, m.BenchmarkGNP);
  page.Label(5, "Error Tolerance");
  page.Value(5, 4, m.Tolerance);
  page.Text(7, 1, ToUpperAscii(TableTitle(2)));
  page.Label(8, "Wage rate");
  // These prices use kPrice, not column 1's kAmount pattern.
  page.Value(8, 1, m.WageRate, kPrice);
  page.Label(9, "Rental price of capital");
  page.Value(9, 1, m.RateOfReturn, kPrice);
  page.Label(10, "Exchange rate");
  page.Value(10, 1, m.ExchangeRate, kPrice);
  return page.Take();
}

/// The static (page 2) or dynamic (page 3) welfare changes, with the marginal cost of taxes.
/// The agents' lines come first, from row 1, then the total, terms-of-trade and efficiency
/// lines; the agents show no share of GNP, the two gains no compensating variation.
ResultsPageData WelfarePage(const ModelStore& m, bool dynamic) {
  const int h = m.NumHouseholds;
  // h + 10 rows. The marginal-cost lines always sit at rows h + 8 and h + 9, whatever the number
  // of welfare lines.
  Page page(h + 10, 4, 1, false);
  page.LabelColumn(" - terms of trade gain ");
  page.Format(1, kAmount);
  page.Format(2, kAmount);
  page.Format(3, kShare);
  page.Headings(0, {"Compensating", "Equivalent", m.RestOfWorldIndustry > 0 ? "in % of GNP" : "in % of GDP"});
  const std::vector<WelfareLine> lines = dynamic ? DynamicWelfareLines(m) : StaticWelfareLines(m);
  // The last three lines are the total and its two gains. With 7 lines, total is 4, so rows 5, 6
  // and 7 hold TOTAL, terms of trade and efficiency.
  const int total = static_cast<int>(lines.size()) - 3;  // index of the TOTAL line
  for (int k = 0; k < static_cast<int>(lines.size()); ++k) {
    const WelfareLine& line = lines[static_cast<std::size_t>(k)];
    const int row = k + 1;
    page.Label(row, line.label);
    // The compensating variation is written up to and including the total. The share of GNP is
    // written from the total onward.
    if (k <= total) page.Value(row, 1, line.compensating);
    page.Value(row, 2, line.equivalent);
    if (k >= total) page.Value(row, 3, line.shareOfGnp);
  }
  // The cost is computed from the total line's equivalent variation and the terms-of-trade gain.
  // When there is no result, rows h + 8 and h + 9 stay empty.
  if (const auto cost = MarginalCostOfTaxes(m, lines[static_cast<std::size_t>(total)].equivalent, m.TermsOfTradeGain)) {
    page.Label(h + 8, cost->costLabel);
    // Written in column 2 with column 3's share pattern, marked Reported so that a zero still
    // shows.
    page.Value(h + 8, 2, cost->cost, page.FormatOf(3), ResultFigure::Reported);
    page.Label(h + 9, cost->efficiencyLabel);
    page.Value(h + 9, 2, cost->efficiencyCost, page.FormatOf(3), ResultFigure::Reported);
  }
  return page.Take();
}

ResultsPageData PersonalConsumptionPage(const ModelStore& m) {
  const int h = m.NumHouseholds, c = m.NumConsumerGoods;
  // Rows are the heading, c goods, TOTAL PCE, Saving, Leisure and Labor. Columns are the
  // households, TOTAL and Price.
  Page page(c + 5, h + 3, 1, true);
  page.LabelColumn("HOUSEHOLD HOUSE");
  page.FormatAll(kValue);
  page.Format(h + 2, kUnitPrice);
  for (int a = 1; a <= h; ++a) page.Text(0, a, m.AgentName(a));
  page.Text(0, h + 1, "TOTAL");
  page.Text(0, h + 2, "Price");
  for (int k = 1; k <= c; ++k) page.Label(k, m.ConsumerGoodName(k));
  page.Label(c + 1, "TOTAL PCE");
  page.Label(c + 2, "Saving");
  page.Label(c + 3, "Leisure");
  page.Label(c + 4, "Labor");
  // Indexed by row. put writes a household's cell and also adds it to that row's total, which
  // fills the TOTAL column.
  std::vector<double> rowTotals(static_cast<std::size_t>(c + 5), 0.0);
  for (int a = 1; a <= h; ++a) {
    double pce = 0;
    const auto put = [&](int row, double value) {
      page.Value(row, a, value);
      rowTotals[static_cast<std::size_t>(row)] += value;
    };
    for (int k = 1; k <= c; ++k) {
      put(k, m.ConsumerDemand(k, a));
      pce += m.ConsumerDemand(k, a);
    }
    put(c + 1, pce);
    // Saving is row c + 1 of ConsumerDemand, the row after the consumer goods.
    put(c + 2, m.ConsumerDemand(c + 1, a));
    put(c + 3, m.Leisure(a));
    put(c + 4, m.LaborSupply(a));
  }
  for (int row = 1; row <= c + 4; ++row) page.Value(row, h + 1, rowTotals[static_cast<std::size_t>(row)]);
  // Row 0 of GoodCoefficients gives the prices. Saving is priced at the investment good, and
  // Leisure and Labor get no price.
  for (int k = 1; k <= c; ++k) page.Value(k, h + 2, m.GoodCoefficients(0, m.ConsumerGoodBase + k));
  page.Value(c + 2, h + 2, m.GoodCoefficients(0, m.FixedInvestmentColumn));
  return page.Take();
}

ResultsPageData CapitalPage(const ModelStore& m) {
  const int n = m.NumIndustries;
  // Rows are the heading, industries, TOTAL and User Price. Columns are capital goods 1..n, TOTAL
  // CCA, Fixed Investment, Inventories and Cost of K.
  Page page(n + 3, n + 5, 1, true);
  page.LabelColumn(kIndustryLabelSample);
  page.FormatAll(kValue);
  page.Format(n + 4, kUnitPrice);
  for (int j = 1; j <= n; ++j) page.Text(0, j, m.IndustryName(j));
  page.Text(0, n + 1, "TOTAL CCA");
  page.Text(0, n + 2, "Fixed Investment");
  page.Text(0, n + 3, "Inventories");
  page.Text(0, n + 4, "Cost of K");
  // Scales a coefficient by its column's entry in TotalRow.
  const auto used = [&](int i, int column) { return m.GoodCoefficients(i, column) * m.GoodCoefficients(m.TotalRow, column); };
  std::vector<double> columnTotals(static_cast<std::size_t>(n + 4), 0.0);
  for (int i = 1; i <= n; ++i) {
    page.Label(i, m.IndustryName(i));
    double cca = 0;
    const auto put = [&](int col, double value) {
      page.Value(i, col, value);
      columnTotals[static_cast<std::size_t>(col)] += value;
    };
    for (int j = 1; j <= n; ++j) {
      put(j, used(i, m.CapitalGoodBase + j));
      cca += used(i, m.CapitalGoodBase + j);
    }
    put(n + 1, cca);
    put(n + 2, used(i, m.FixedInvestmentColumn));
    put(n + 3, used(i, m.InventoryChangeColumn));
    // The cost of capital is written only for industries with capital. It is the rate of return
    // times the investment price times the capital tax factor, plus replacement per unit of
    // capital at the industry's capital-good price.
    if (Accounts(m)(i, account::kCapital) > 0)
      page.Value(i, n + 4,
                 m.RateOfReturn * m.GoodCoefficients(0, m.FixedInvestmentColumn) * m.TaxFactors(i, tax_item::kCapital) +
                     m.GoodCoefficients(0, m.CapitalGoodBase + i) * Accounts(m)(i, account::kReplacementPerCapital));
  }
  page.Label(n + 1, "TOTAL");
  // Sums columns 1 to n + 3. Cost of K is never totaled.
  for (int col = 1; col <= n + 3; ++col) page.Value(n + 1, col, columnTotals[static_cast<std::size_t>(col)]);
  page.Label(n + 2, "User Price");
  for (int j = 1; j <= n; ++j) page.Value(n + 2, j, m.GoodCoefficients(0, m.CapitalGoodBase + j));
  // The User Price row has no price under TOTAL CCA or Cost of K.
  page.Value(n + 2, n + 2, m.GoodCoefficients(0, m.FixedInvestmentColumn));
  page.Value(n + 2, n + 3, m.GoodCoefficients(0, m.InventoryChangeColumn));
  return page.Take();
}

/// A page of one row per household and a TOTAL row, under two heading rows.
ResultsPageData HouseholdPage(const ModelStore& m, const std::vector<std::string>& top, const std::vector<std::string>& bottom,
                   const std::vector<const char*>& formats, int summedColumns,
                   const std::function<double(int, int)>& value) {
  // Rows are two heading rows, households at rows 2 to h + 1, and TOTAL at h + 2.
  const int h = m.NumHouseholds, cols = static_cast<int>(formats.size()) + 1;
  Page page(h + 3, cols, 2, false);
  page.LabelColumn("HOUSEHOLD HOUSE");
  for (int col = 1; col < cols; ++col) page.Format(col, formats[static_cast<std::size_t>(col - 1)]);
  page.Headings(0, top);
  page.Headings(1, bottom);
  std::vector<double> totals(static_cast<std::size_t>(cols), 0.0);
  for (int a = 1; a <= h; ++a) {
    page.Label(a + 1, m.AgentName(a));
    for (int col = 1; col < cols; ++col) {
      page.Value(a + 1, col, value(a, col));
      // value is called a second time for the total, so it must give the same result for the same
      // cell.
      totals[static_cast<std::size_t>(col)] += value(a, col);
    }
  }
  page.Label(h + 2, "TOTAL");
  // Only the first summedColumns columns get a total. Page 10 passes 4, leaving the marginal-rate
  // columns empty in the TOTAL row.
  for (int col = 1; col <= summedColumns; ++col) page.Value(h + 2, col, totals[static_cast<std::size_t>(col)]);
  return page.Take();
}

/// A government's revenue page: the tax columns by industry, the income tax in the TOTAL
/// row, and the row totals.
ResultsPageData RevenuePage(const ModelStore& m, int g) {
  const int n = m.NumIndustries;
  const bool federal = g == government::kFederal;
  // Five tax accounts per government, in heading order. Column 6, Income, is not read by industry.
  const std::vector<int> columns =
      federal ? std::vector<int>{account::kFederalImportDuties, account::kFederalExportTaxes, account::kFederalSalesTaxes,
                                 account::kFederalLaborTaxes, account::kFederalCapitalTaxes}
              : std::vector<int>{account::kStateSalesTaxes, account::kStateLaborTaxes, account::kStateCapitalTaxes,
                                 account::kStatePropertyTaxes, account::kStateOutputTaxes};
  Page page(n + 2, 8, 1, true);
  page.LabelColumn(kIndustryLabelSample);
  page.FormatAll(kValue);
  page.Headings(0, federal ? std::vector<std::string>{"Imports", "Exports", "Sales", "Labor", "Capital", "Income", "TOTAL"}
                           : std::vector<std::string>{"Sales", "Labor", "Capital", "Property", "Output", "Income", "TOTAL"});
  // Slots 0 to 4 hold the tax columns and slot 5 the income tax. Slot 6 is never filled; the grand
  // total is kept separately.
  std::vector<double> totals(7, 0.0);
  for (int i = 1; i <= n; ++i) {
    page.Label(i, m.IndustryName(i));
    double rowTotal = 0;
    for (int k = 0; k < 5; ++k) {
      const double revenue = Accounts(m)(i, columns[static_cast<std::size_t>(k)]);
      page.Value(i, k + 1, revenue);
      totals[static_cast<std::size_t>(k)] += revenue;
      rowTotal += revenue;
    }
    // For an industry the row total covers the five taxes only. Its Income cell stays empty.
    page.Value(i, 7, rowTotal);
  }
  page.Label(n + 1, "TOTAL");
  // Income tax appears only in the TOTAL row, from the store's revenue for this government.
  totals[5] = m.IncomeTaxRevenue(g);
  double grand = 0;
  // The grand total is the five tax totals plus the income tax.
  for (int k = 0; k < 6; ++k) {
    page.Value(n + 1, k + 1, totals[static_cast<std::size_t>(k)]);
    grand += totals[static_cast<std::size_t>(k)];
  }
  page.Value(n + 1, 7, grand);
  return page.Take();
}

}  // namespace

int NotComputedCells(const Grid& grid) {
  int count = 0;
  for (int row = 0; row < grid.Rows(); ++row)
    for (int col = 0; col < grid.Cols(); ++col) count += grid.Text(row, col) == kNotComputedMark;
  return count;
}

std::string ResultsPageCaption(const ModelStore&, int page) {
  if (page == 1) return "Excess Factor Demands and Factor Prices";
  if (page == 0) return TableTitle(0);
  // Page 0 uses title 0, and pages from 2 on use the title one higher, so page 2 shows title 3.
  return TableTitle(page + 1);
}

Grid BuildResultsTable(const ModelStore& m, int page) { return BuildResultsPage(m, page).grid; }

ResultsPageData BuildResultsPage(const ModelStore& m, int page) {
  const auto& a = m.IndustryAccounts;
  switch (page) {
    case 0: return EquationErrorsPage(m);
    case 1: return FactorMarketsPage(m);
    case 2: return WelfarePage(m, false);
    case 3: return WelfarePage(m, true);
    case 4:
      // The basic price only where there is one (an industry without output has none).
      return IndustryPage(m, {"Labor", "Capital", "Gross Output", "For Input", "Basic Price"},
                          {kQuantity, kQuantity, kQuantity, kQuantity, kPrice}, true, [&](int i, int col) {
                            // Columns 1 to 4 read consecutive accounts starting at kLabor. A
                            // negative basic price is shown as 0, and so left blank on this
                            // zero-blank page.
                            if (col < 5) return a(i, account::kLabor + col - 1);
                            return std::max(a(i, account::kBasicPrice), 0.0);
                          });
    case 5:
      return IndustryPage(m, {"PCE", "CCA", "Saving", "Exports", "Imports"}, {kValue}, false,
                          [&](int i, int col) { return a(i, account::kPersonalConsumption + col - 1); });
    case 6:
      return IndustryPage(m, {"Federal", "Defense", "Non-Defense", "State/Local", "Education", "Other"}, {kValue}, false,
                          [&](int i, int col) {
                            switch (col) {
                              // Federal is defense plus non-defense, and State/Local is education
                              // plus other, each followed by its two parts.
                              case 1: return a(i, account::kDefense) + a(i, account::kNonDefense);
                              case 2: return a(i, account::kDefense);
                              case 3: return a(i, account::kNonDefense);
                              case 4: return a(i, account::kEducation) + a(i, account::kOtherStateLocal);
                              case 5: return a(i, account::kEducation);
                              default: return a(i, account::kOtherStateLocal);
                            }
                          });
    case 7: return PersonalConsumptionPage(m);
    case 8: return CapitalPage(m);
    case 9:
      return HouseholdPage(m, {"Income", "Disposable", "Federal", "State", "Income"}, {"", "", "Transfers", "Transfers", "Tax"},
                           {kValue, kValue, kValue, kValue, kValue}, 5, [&](int h, int col) {
                             switch (col) {
                               case 1: return m.GrossIncome(h);
                               case 2: return m.DisposableIncome(h);
                               // Each government's TaxableIncome(g, 0) is shared out by the
                               // household's transfer share.
                               case 3: return m.TaxableIncome(0, 0) * m.TransferShares(government::kFederal, h);
                               case 4: return m.TaxableIncome(1, 0) * m.TransferShares(government::kStateLocal, h);
                               // Income tax paid to both governments together.
                               default: return m.IncomeTaxPaid(0, h) + m.IncomeTaxPaid(1, h);
                             }
                           });
    case 10:
      return HouseholdPage(m, {"TAXABLE", "INCOME", "INCOME", "TAXES", "MARGINAL", "RATES"},
                           {"Federal", "State", "Federal", "State", "Federal", "State"},
                           {kValue, kValue, kValue, kValue, kShare, kShare}, 4, [&](int h, int col) {
                             switch (col) {
                               case 1: return m.TaxableIncome(0, h);
                               case 2: return m.TaxableIncome(1, h);
                               case 3: return m.IncomeTaxPaid(0, h);
                               case 4: return m.IncomeTaxPaid(1, h);
                               // Marginal rates are scaled by 100 so they show as percents.
                               case 5: return 100 * m.MarginalTaxRate(0, h);
                               default: return 100 * m.MarginalTaxRate(1, h);
                             }
                           });
    case 11: return RevenuePage(m, government::kFederal);
    case 12: return RevenuePage(m, government::kStateLocal);
    // An unknown page number gives an empty ResultsPageData.
    default: return {};
  }
}

}  // namespace parvane
