/*
 * Describes the 32 shock tables. MakeCatalogue builds one entry per table, each with a locator
 * function that maps a data cell (row, col) to the double it edits in the ModelStore, or to
 * nullptr. The entry's position is the table number, and ShockTableAt builds the list once and
 * indexes it. The other functions derive a table's size, row labels, column headings and display
 * patterns from the entry together with the model's dimensions. For income-tax tables those also
 * depend on whether the model uses a polynomial tax. ShockMenuItems maps the "&Shocks" menu paths
 * onto table numbers.
 */
#include "simulation/shock_table_catalogue.h"

#include <algorithm>
#include <array>

#include "shell/captions.h"

namespace parvane {

namespace {

// Where the values live. Rows and columns are the grid's, 1-based; the TOTAL row has no
// locator call.

Matrix& Rates(ModelStore& m, int g) { return g == 0 ? m.FederalTaxRates : m.StateTaxRates; }

// Factor columns are consecutive tax items starting at kLabor: c=1 labor, c=2 capital, and c=3
// (State/Local only) property.
template <int G>
double* FactorTax(ModelStore& m, int i, int c) { return &Rates(m, G)(i, tax_item::kLabor - 1 + c); }
// The single export-origin column ignores the column argument.
double* FederalExportOrigin(ModelStore& m, int i, int) { return &m.FederalTaxRates(i, m.ExportTaxColumn); }
double* StateOutputTax(ModelStore& m, int i, int c) {
  // Column 1 is the output tax and column 2 the export-origin rate in the State/Local rates.
  return &m.StateTaxRates(i, c == 1 ? tax_item::kOutput : m.ExportTaxColumn);
}
// Rows are taxed goods, and each column offsets from the model's base column for that tax kind.
template <int G>
double* InputTax(ModelStore& m, int i, int j) { return &Rates(m, G)(i, m.IntermediateTaxBase + j); }
template <int G>
double* ConsumptionTax(ModelStore& m, int i, int k) { return &Rates(m, G)(i, m.ConsumptionTaxBase + k); }
template <int G>
double* ReplacementTax(ModelStore& m, int i, int j) { return &Rates(m, G)(i, m.ReplacementTaxBase + j); }
// Fixed capital and inventory change are the first two final-demand tax items.
template <int G>
double* InvestmentTax(ModelStore& m, int i, int c) { return &Rates(m, G)(i, m.InvestmentTaxBase + 1 + c); }
// The last four tax items, so c=1..4 gives NumTaxItems-3 .. NumTaxItems in the order of
// PublicGoodColumns.
template <int G>
double* PublicGoodTax(ModelStore& m, int i, int c) { return &Rates(m, G)(i, m.NumTaxItems - 4 + c); }
// Trade taxes are federal only: c=1 is kExport and c=2 the item after it.
double* TradeTax(ModelStore& m, int i, int c) { return &m.FederalTaxRates(i, tax_item::kExport - 1 + c); }

/// Rows of the income-tax tables before the two exclusions.
int IncomeTaxLines(const ModelStore& m) {
  // A polynomial of degree d has d+1 coefficients, Y^0 to Y^d. A linear tax has one line per
  // household.
  return m.PolynomialIncomeTax ? m.IncomeTaxDegree + 1 : m.NumHouseholds;
}

template <int G>
double* IncomeTaxCell(ModelStore& m, int row, int col) {
  // The saving exclusion sits on the row after the tax lines and the capital-income exclusion on
  // the next. With degree 2, rows 1-3 are coefficients, row 4 is saving and row 5 is capital
  // income.
  const int savingRow = IncomeTaxLines(m) + 1;
  if (row >= savingRow) {
    // The exclusions fill the last column only: column 2 of the polynomial form and column 3 of
    // the linear form.
    const int exclusionCol = m.PolynomialIncomeTax ? 2 : 3;
    if (col != exclusionCol) return nullptr;
    return &m.IncomeTaxFunction(G, row == savingRow ? income_tax::kSavingExclusion : income_tax::kCapitalExclusion);
  }
  // Polynomial row r holds the coefficient of Y^(r-1) in column 1. A linear household row holds
  // its intercept in column 1 and its slope in column 2, and its third column is empty.
  if (m.PolynomialIncomeTax) return col == 1 ? &m.IncomeTaxFunction(G, row - 1) : nullptr;
  if (col == 1) return &m.TaxIntercept(G, row);
  return col == 2 ? &m.MarginalTaxRate(G, row) : nullptr;
}

double* RevenueLine(ModelStore& m, int row, int col) {
  // Column 1 is Federal (g=0) and column 2 State/Local (g=1).
  const int g = col - 1;
  switch (row) {
    // Row 1 reads cell (0, 0) of the government's tax rates, row 2 the achieved revenue, and row
    // 3, the only editable one, the target.
    case 1: return &Rates(m, g)(0, 0);
    case 2: return &m.AchievedRevenue(g);
    default: return &m.TransferShares(g, 0);
  }
}

// Rows are recipient agents and columns paying governments, so the store is indexed the other way
// round.
double* TransferShare(ModelStore& m, int a, int c) { return &m.TransferShares(c - 1, a); }
// The last four good columns, in the same order as PublicGoodColumns.
double* PublicGoodCoef(ModelStore& m, int i, int c) { return &m.GoodCoefficients(i, m.NumGoodColumns - 4 + c); }
double* DomesticInput(ModelStore& m, int i, int j) { return &m.DomesticInputCoef(i, j); }
double* ImportedInput(ModelStore& m, int i, int j) { return &m.ImportedInputCoef(i, j); }
double* ConsumerGoodCoef(ModelStore& m, int i, int k) { return &m.GoodCoefficients(i, m.ConsumerGoodBase + k); }
double* ReplacementCoef(ModelStore& m, int i, int j) { return &m.GoodCoefficients(i, m.CapitalGoodBase + j); }

double* InvestmentCoef(ModelStore& m, int i, int c) {
  switch (c) {
    // Column 1, the CCA rate, lives in the industry accounts. Columns 2 and 3 are good-coefficient
    // columns.
    case 1: return &m.IndustryAccounts(i, account::kReplacementPerCapital);
    case 2: return &m.GoodCoefficients(i, m.FixedInvestmentColumn);
    default: return &m.GoodCoefficients(i, m.InventoryChangeColumn);
  }
}

// An industry without value added has no production function to change.
double* ProductionCoef(ModelStore& m, int i, int c) {
  if (m.NoValueAdded(i) != 0) return nullptr;
  // Column 1 is Sigma, column 2 Delta, and column 3 Phi.
  return c == 1 ? &m.Sigma(i) : c == 2 ? &m.Delta(i) : &m.Phi(i);
}

double* UtilityShare(ModelStore& m, int row, int h) {
  // Rows 1..C are consumer-good shares. The next five follow kUtilityLines: saving and leisure
  // shares sit at NumAgentGoods+1 and +2, then Sub-Beta, Beta and Omega. With C=4, row 5 reads
  // share k+1.
  const int c = m.NumConsumerGoods, k = m.NumAgentGoods;
  if (row <= c) return &m.AgentUtilityShares(row, h);
  switch (row - c) {
    case 1: return &m.AgentUtilityShares(k + 1, h);
    case 2: return &m.AgentUtilityShares(k + 2, h);
    case 3: return &m.SubBeta(h);
    case 4: return &m.Beta(h);
    default: return &m.Omega(h);
  }
}

// The Federal government buys defense and non-defense goods, State/Local education and
// other goods; the other shares are not its own and are not shown.
double* GovernmentUtility(ModelStore& m, int row, int c) {
  // Column c is agent H+c, so the Federal government is H+1 and State/Local H+2.
  const int agent = m.NumHouseholds + c;
  if (row == 5) return &m.SubBeta(agent);
  // The Federal column has rows 1-2 and State/Local rows 3-4. For example, row 1 of column 2 has
  // no cell.
  const bool own = c == 1 ? row <= 2 : row >= 3;
  return own ? &m.AgentUtilityShares(row, agent) : nullptr;
}

double* ExportDemand(ModelStore& m, int i, int c) {
  // Column 1 is the elasticity, column 2 the scale factor, and column 3 the world price.
  return c == 1 ? &m.ExportElasticity(i) : c == 2 ? &m.ExportScale(i) : &m.WorldPrice(i);
}

// The window shows the elasticity first, which is parameter 2 in the store. The share parameter is
// parameter 1.
double* Armington(ModelStore& m, int i, int c) { return &m.ArmingtonParams(i, c == 1 ? 2 : 1); }

// The inventories row (after the households) holds capital only.
double* Endowment(ModelStore& m, int row, int c) {
  // Row H+1 is labelled AgentName(0), matching CapitalEndowment(0).
  if (row > m.NumHouseholds) return c == 3 ? &m.CapitalEndowment(0) : nullptr;
  return c == 1 ? &m.LaborEndowment(row) : c == 2 ? &m.LaborSupply(row) : &m.CapitalEndowment(row);
}

// The P/E ratio is a whole number; the closure rule reads and writes it.
double* ClosureValue(ModelStore& m, int row, int) {
  // Row 3, the P/E ratio, gives no cell here.
  return row == kExchangeRateRow ? &m.ExchangeRate : row == kForeignSavingRow ? &m.ForeignSaving : nullptr;
}

// ---- the catalogue ----

constexpr char kIndustrySample[] = " INDUSTRY INDUSTRY";
constexpr char kShortIndustrySample[] = " INDUSTRY INDUS";
constexpr char kRate[] = "#0.0000000";
constexpr char kWideRate[] = "#######0.0000000";

// The four public goods in one order, which PublicGoodTax and PublicGoodCoef follow through
// c=1..4.
std::vector<ShockColumn> PublicGoodColumns(const char* format) {
  return {{"Defense (F.)", format}, {"Non-Defense (F.)", format}, {"Education (S/L)", format}, {"Other (S/L)", format}};
}

// These headings replace the catalogue's own columns whenever a model uses the polynomial tax. The
// width samples keep the coefficient and exclusion columns as wide as their headings.
const std::vector<ShockColumn> kPolynomialColumns = {
    {"Fn. Coefficient", "#####0.0000000", " Fn. Coefficient "},
    {"Exclusion from Y", "#0.00000000000", " Exclusion from Y "}};
const std::vector<ShockColumn> kLinearColumns = {
    {"Intercept", "#####0.0000000", " Fn. Coefficient "},
    {"Slope", "#0.00000000000", " Fn. Coefficient "},
    {"Exclude from Income", "#0.00000000000", " Exclusion from Y "}};

// The catalogue is one table of the 32 shock tables, a line or two each, and reads best whole.
std::vector<ShockTableEntry> MakeCatalogue() {
  using R = ShockRows;
  using C = ShockColumns;
  using S = StoreRule;
  // Defaults for an industry-row table with listed columns: "-" allowed, the long label sample, no
  // TOTAL row and no extra storing rule.
  const auto ind = [](std::vector<ShockColumn> columns, CellLocator cell, bool minus = true,
                      const char* labelSample = kIndustrySample, bool total = false, S rule = S::Plain) {
    return ShockTableEntry{R::Industries, C::Listed, std::move(columns), kCaptionIndustry, labelSample, total, minus, cell, rule};
  };
  // Industries by industries or by consumer goods: tax rates (a sign either way) and input
  // coefficients (with a TOTAL, never negative).
  const auto square = [](CellLocator cell, C columns, bool coefficients) {
    // Coefficient tables get a TOTAL row and refuse "-". Tax-rate tables get neither. The one
    // column entry serves every enumerated column.
    return ShockTableEntry{R::Industries, columns, {{nullptr, kRate}}, kCaptionIndustry, kIndustrySample, coefficients,
                           !coefficients, cell};
  };
  // Income-tax tables have no corner text and take their columns from the model at run time, so
  // the listed columns stay empty.
  const auto incomeTax = [](CellLocator cell) {
    return ShockTableEntry{R::IncomeTax, C::IncomeTax, {}, "", " Capital Income ", false, true, cell};
  };
  // Each entry's position is its table number. ShockTableAt indexes by position, and constants
  // such as kRevenueTable and kClosureTable name these positions, so entries cannot be reordered
  // or removed.
  return {
      /* 0 */ ind({{"Labor", kRate}, {"Capital", kRate}}, FactorTax<0>),
      /* 1 */ ind({{"Export Origin", kRate, " Export Origin "}}, FederalExportOrigin, true, kIndustrySample, false, S::BorderAdjustment),
      /* 2 */ square(InputTax<0>, C::Industries, false),
      /* 3 */ square(ConsumptionTax<0>, C::ConsumerGoods, false),
      /* 4 */ square(ReplacementTax<0>, C::Industries, false),
      /* 5 */ ind({{"Fixed Capital", kWideRate}, {"Inventory Change", kWideRate}}, InvestmentTax<0>),
      /* 6 */ ind(PublicGoodColumns(kWideRate), PublicGoodTax<0>, true, kShortIndustrySample),
      /* 7 */ ind({{"Exports", "#0.000000000"}, {"Imports", "#0.000000000"}}, TradeTax),
      /* 8 */ incomeTax(IncomeTaxCell<0>),
      /* 9 */ {R::Revenue, C::Listed, {{"Federal", "######0.0000000"}, {"State/Local", "######0.0000000"}}, "",
               " Achieved value ", false, false, RevenueLine, S::RevenueTargets},
      /* 10 */ ind({{"Labor", kRate}, {"Capital", kRate}, {"Property", kRate}}, FactorTax<1>),
      /* 11 */ ind({{"Industry Output", "######0.0000000"}, {"Export Origin", "######0.0000000"}}, StateOutputTax, true,
                   kIndustrySample, false, S::BorderAdjustment),
      /* 12 */ square(InputTax<1>, C::Industries, false),
      /* 13 */ square(ConsumptionTax<1>, C::ConsumerGoods, false),
      /* 14 */ square(ReplacementTax<1>, C::Industries, false),
      /* 15 */ ind({{"Fixed Capital", kWideRate}, {"Inventory Change", kWideRate}}, InvestmentTax<1>),
      /* 16 */ ind(PublicGoodColumns(kWideRate), PublicGoodTax<1>, true, kShortIndustrySample),
      /* 17 */ incomeTax(IncomeTaxCell<1>),
      /* 18 */ {R::Agents, C::Listed, {{"Federal", "#0.00000000", " State/Local "}, {"State/Local", "#0.00000000", " State/Local "}},
                "RECIPIENT", " State/Local ", true, true, TransferShare},
      /* 19 */ ind(PublicGoodColumns(kWideRate), PublicGoodCoef, false, kShortIndustrySample, true),
      /* 20 */ square(DomesticInput, C::Industries, true),
      /* 21 */ square(ImportedInput, C::Industries, true),
      /* 22 */ square(ConsumerGoodCoef, C::ConsumerGoods, true),
      /* 23 */ square(ReplacementCoef, C::Industries, true),
      /* 24 */ ind({{"CCA Rate", kRate}, {"Fixed Investment", kRate}, {"Inventory Change", kRate}}, InvestmentCoef, false,
                   kIndustrySample, true, S::CcaRate),
      /* 25 */ ind({{"Sigma", "#0.00000000"}, {"Delta", "#0.00000000"}, {"Phi", "#######0.000000"}}, ProductionCoef, false,
                   kShortIndustrySample),
      /* 26 */ {R::UtilityShares, C::Households, {{nullptr, " #0.0000000 "}}, "", " Alpha Leisure Saving", false, false,
                UtilityShare},
      /* 27 */ {R::GovernmentUtility, C::Governments, {{nullptr, kRate}}, "", " Subst. Elasticity ", false, false,
                GovernmentUtility},
      /* 28 */ ind({{"Elasticity", kRate, " ##0.0000000 "}, {"Scale Factor", "#########0.00000"},
                    {"World Price", "########0.000000"}},
                   ExportDemand, true, kIndustryLabelSample, false, S::ExportDemand),
      /* 29 */ ind({{"Elasticity", kRate}, {"Share Parm.", kRate}}, Armington, false, kIndustryLabelSample, false,
                   S::Armington),
      /* 30 */ {R::Endowments, C::Listed,
                {{"Labor Endowment", "########0.0000000"}, {"Labor Supply", "########0.0000000"},
                 {"Capital Endowment", "########0.0000000"}},
                "HOUSEHOLD", " Capital Endowment ", true, false, Endowment},
      /* 31 */ {R::Closure, C::Listed, {{"Value", "##########0.000000", " #################0 "}}, "", " Foreign Saving ",
                false, true, ClosureValue, S::Closure},
  };
}

// The lengths of these label lists fix the row counts in DataRows, and ShockRowLabel reads them by
// row-1.
constexpr std::array<const char*, 3> kRevenueLines = {"Initial Amount", "Achieved value", "Target value"};
constexpr std::array<const char*, 5> kGovernmentUtilityLines = {"Alpha Defense", "Alpha Non-Defense", "Alpha Education",
                                                                "Alpha Other", "Subst. Elasticity"};
constexpr std::array<const char*, 5> kUtilityLines = {"Alpha Saving", "Alpha Leisure", "Sub-Beta", "Beta", "Omega"};
constexpr std::array<const char*, 3> kClosureLines = {"Exchange Rate", "Foreign Saving", "P/E Ratio"};

/// Rows of a table between the heading row and the TOTAL row.
int DataRows(const ModelStore& m, int table) {
  // Counts only data rows. For example, an income-tax table adds the two exclusions and the
  // endowment table adds the inventories row.
  switch (ShockTableAt(table).rows) {
    case ShockRows::Industries: return m.NumIndustries;
    case ShockRows::Agents: return m.NumAgents;
    case ShockRows::Revenue: return static_cast<int>(kRevenueLines.size());
    case ShockRows::IncomeTax: return IncomeTaxLines(m) + 2;
    case ShockRows::UtilityShares: return m.NumConsumerGoods + static_cast<int>(kUtilityLines.size());
    case ShockRows::GovernmentUtility: return static_cast<int>(kGovernmentUtilityLines.size());
    case ShockRows::Endowments: return m.NumHouseholds + 1;
    case ShockRows::Closure: return static_cast<int>(kClosureLines.size());
  }
  // Reached only for a value outside the enum.
  return 0;
}

const std::vector<ShockColumn>& IncomeTaxColumns(const ModelStore& m) {
  // The choice follows the model, so the same table can have 2 or 3 data columns.
  return m.PolynomialIncomeTax ? kPolynomialColumns : kLinearColumns;
}

}  // namespace

const ShockTableEntry& ShockTableAt(int table) {
  // Built on first use. at() throws std::out_of_range for a table outside 0..31.
  static const std::vector<ShockTableEntry> catalogue = MakeCatalogue();
  return catalogue.at(static_cast<std::size_t>(table));
}

std::string ShockTableTitle(int table) {
  // The shared titles list the result tables first, and the revenue table after both
  // governments' tax tables.
  constexpr int kFirstShockTitle = 14, kRevenueTitle = 31;
  // For example, table 0 gives title 14, table 8 gives 22, table 9 gives 31, table 10 gives 23
  // (14+10-1), table 17 gives 30, and table 18 gives 32.
  if (table == kRevenueTable) return TableTitle(kRevenueTitle);
  const bool stateTable = table > kRevenueTable && table <= kStateIncomeTaxTable;
  return TableTitle(kFirstShockTitle + table - (stateTable ? 1 : 0));
}

int TableGovernment(int table) {
  // Only the State output table and State income-tax table answer State/Local. Every other table,
  // State factor tables included, answers Federal.
  return table == kStateOutputTable || table == kStateIncomeTaxTable ? government::kStateLocal : government::kFederal;
}

int ShockTableRows(const ModelStore& store, int table) {
  // Adds the heading row and, when present, the TOTAL row. Six industries with a TOTAL row give 8.
  return 1 + DataRows(store, table) + (ShockTableAt(table).totalRow ? 1 : 0);
}

int ShockTableCols(const ModelStore& store, int table) {
  const ShockTableEntry& entry = ShockTableAt(table);
  switch (entry.columns) {
    // Adds the label column, so the two-government table has 3 columns.
    case ShockColumns::Listed: return 1 + static_cast<int>(entry.dataColumns.size());
    case ShockColumns::Industries: return 1 + store.NumIndustries;
    case ShockColumns::ConsumerGoods: return 1 + store.NumConsumerGoods;
    case ShockColumns::Households: return 1 + store.NumHouseholds;
    case ShockColumns::Governments: return 3;
    case ShockColumns::IncomeTax: return 1 + static_cast<int>(IncomeTaxColumns(store).size());
  }
  return 1;
}

// Rows 0 to 2 (heading, initial and achieved amounts) are fixed in the revenue table.
int ShockTableFixedRows(int table) { return table == kRevenueTable ? kRevenueTargetRow : 1; }

std::string ShockRowLabel(const ModelStore& m, int table, int row) {
  const ShockTableEntry& entry = ShockTableAt(table);
  // The TOTAL row is tested first because it sits past the end of every label list.
  if (entry.totalRow && row == ShockTableRows(m, table) - 1) return kCaptionTotal;
  const auto line = [row](const auto& lines) { return std::string(lines.at(static_cast<std::size_t>(row - 1))); };
  switch (entry.rows) {
    case ShockRows::Industries: return m.IndustryName(row);
    case ShockRows::Agents: return m.AgentName(row);
    case ShockRows::Revenue: return line(kRevenueLines);
    case ShockRows::IncomeTax: {
      const int lines = IncomeTaxLines(m);
      if (row == lines + 1) return kCaptionSaving;
      if (row == lines + 2) return kCaptionCapitalIncome;
      // Polynomial rows are labelled by power, so row 1 is "Y^0".
      return m.PolynomialIncomeTax ? "Y^" + std::to_string(row - 1) : m.AgentName(row);
    }
    case ShockRows::UtilityShares:
      if (row <= m.NumConsumerGoods) return "Alpha " + m.ConsumerGoodName(row);
      return std::string(kUtilityLines.at(static_cast<std::size_t>(row - m.NumConsumerGoods - 1)));
    case ShockRows::GovernmentUtility: return line(kGovernmentUtilityLines);
    case ShockRows::Endowments: return m.AgentName(row > m.NumHouseholds ? 0 : row);
    case ShockRows::Closure: return line(kClosureLines);
  }
  return {};
}

std::string ShockColumnHeading(const ModelStore& m, int table, int col) {
  const ShockTableEntry& entry = ShockTableAt(table);
  switch (entry.columns) {
    case ShockColumns::Listed:
    // Listed and income-tax headings come from the column entries. Enumerated columns are named
    // from the model, because their single entry has no heading.
    case ShockColumns::IncomeTax: return ShockColumnOf(m, table, col).heading;
    case ShockColumns::Industries: return m.IndustryName(col);
    case ShockColumns::ConsumerGoods: return m.ConsumerGoodName(col);
    case ShockColumns::Households: return m.AgentName(col);
    case ShockColumns::Governments: return m.AgentName(m.NumHouseholds + col);
  }
  return {};
}

ShockColumn ShockColumnOf(const ModelStore& m, int table, int col) {
  const ShockTableEntry& entry = ShockTableAt(table);
  const std::vector<ShockColumn>& columns = entry.columns == ShockColumns::IncomeTax ? IncomeTaxColumns(m) : entry.dataColumns;
  // Enumerated columns share the one entry, so `col` is not looked at.
  if (entry.columns != ShockColumns::Listed && entry.columns != ShockColumns::IncomeTax) return columns.front();
  // An index out of range is clamped into range. In a two-column table, column 0 reads the first
  // column and column 5 the second.
  return columns.at(static_cast<std::size_t>(std::clamp(col, 1, static_cast<int>(columns.size())) - 1));
}

std::string ShockCellFormat(const ModelStore& m, int table, int row, int col) {
  // The P/E ratio is a whole number, so it uses its own pattern rather than the Value column's.
  if (table == kClosureTable && row == kPERatioRow) return kPERatioFormat;
  return ShockColumnOf(m, table, col).format;
}

const std::vector<ShockMenuItem>& ShockMenuItems() {
  // Built on first use. The vector's order is the menu order, and tables 1, 7, 9, 11, 18, 24, 28
  // and 31 each appear under two paths.
  static const std::vector<ShockMenuItem> items = [] {
    constexpr const char* kTaxes = kMenuTaxesAndTransfers;
    constexpr const char* kFederal = kMenuFederal;
    constexpr const char* kState = kMenuStateAndLocal;
    constexpr const char* kConsumption = kMenuConsumption;
    return std::vector<ShockMenuItem>{
        {{kTaxes, kFederal, "&Factors"}, 0},
        {{kTaxes, kFederal, "&Outputs"}, 1},
        {{kTaxes, kFederal, "&Border Adjustment"}, 1},
        {{kTaxes, kFederal, "&Inputs"}, 2},
        {{kTaxes, kFederal, kConsumption, "&Personal Consumption"}, 3},
        {{kTaxes, kFederal, kConsumption, "&Capital Consumption"}, 4},
        {{kTaxes, kFederal, "&Saving"}, 5},
        {{kTaxes, kFederal, kConsumption, "&Government Consumption"}, 6},
        {{kTaxes, kFederal, "Tra&de"}, 7},
        {{kTaxes, kFederal, "&Personal Income"}, 8},
        {{kTaxes, kFederal, "&Revenue"}, 9},
        {{kTaxes, kFederal, "&Transfers"}, 18},
        {{kTaxes, kState, "&Factors"}, 10},
        {{kTaxes, kState, "&Outputs "}, 11},
        {{kTaxes, kState, "&Border Adjustment"}, 11},
        {{kTaxes, kState, "&Inputs"}, 12},
        {{kTaxes, kState, kConsumption, "&Personal Consumption"}, 13},
        {{kTaxes, kState, kConsumption, "&Capital Consumption"}, 14},
        {{kTaxes, kState, "&Saving"}, 15},
        {{kTaxes, kState, kConsumption, "&Government Consumption"}, 16},
        {{kTaxes, kState, "&Personal Income"}, 17},
        {{kTaxes, kState, "&Revenue"}, 9},
        {{kTaxes, kState, "&Transfers"}, 18},
        {{kConsumption, "&Government", "&Input Coefficients"}, 19},
        {{kConsumption, "&Government", "&Utility Functions"}, 27},
        {{kConsumption, "&Households", "&Input Coefficients"}, 22},
        {{kConsumption, "&Households", "&Utility Functions"}, 26},
        {{kConsumption, "&Capital Consumption", "&Input Coefficients"}, 23},
        {{kConsumption, "&Capital Consumption", "&Depreciation"}, 24},
        {{kMenuProduction, "&Domestic Input Coefficients"}, 20},
        {{kMenuProduction, "&Imported Input Coefficients"}, 21},
        {{kMenuProduction, "&Production Functions"}, 25},
        {{"&Investment"}, 24},
        {{kMenuTrade, "&Trade Taxes"}, 7},
        {{kMenuTrade, "&Export Demands"}, 28},
        {{kMenuTrade, "&World Prices"}, 28},
        {{kMenuTrade, "&Armington Coefficients"}, 29},
        {{kMenuTrade, "Exchange &Rate"}, 31},
        {{"Factor &Endowments"}, 30},
        {{"&Model Closure"}, 31},
    };
  }();
  return items;
}

}  // namespace parvane
