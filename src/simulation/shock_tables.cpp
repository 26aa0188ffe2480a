#include "simulation/shock_tables.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "common/numbers.h"
#include "engine/accounts.h"
#include "engine/solve_messages.h"
#include "shell/workflow.h"

namespace parvane {

namespace {

int SampleWidth(std::string_view sample) { return static_cast<int>(sample.size()) * kTwipsPerCharacter; }

/// A data column is as wide as its sample, or as its pattern with a blank on each side.
int ColumnWidth(const ShockColumn& column) {
  return column.widthSample ? SampleWidth(column.widthSample) : SampleWidth(column.format) + 2 * kTwipsPerCharacter;
}

Matrix& Rates(ModelStore& m, int g) { return g == 0 ? m.FederalTaxRates : m.StateTaxRates; }

/// Rows whose values belong to the model: all below the headings but the TOTAL row.
int LastStoredRow(const ShockTableData& d) {
  const int total = TotalRowOf(d);
  return total > 0 ? total - 1 : d.grid.Rows() - 1;
}

/// The value a cell shows for what the model holds: the CCA rate per unit of the P/E ratio.
double ShownValue(const ModelStore& m, int table, int col, double stored) {
  if (ShockTableAt(table).rule == StoreRule::CcaRate && col == 1) return stored / m.PERatio;
  return stored;
}

/// What the model takes for a typed value.
double StoredValue(const ModelStore& m, int table, int row, int col, double typed) {
  switch (ShockTableAt(table).rule) {
    case StoreRule::CcaRate: return col == 1 ? typed * m.PERatio : typed;
    case StoreRule::ExportDemand: return col == 1 ? -std::fabs(typed) : std::fabs(typed);
    case StoreRule::Closure: return row == kExchangeRateRow ? std::fabs(typed) : typed;
    default: return typed;
  }
}

void ShowModelValues(ModelStore& m, ShockTableData& d) {
  const CellLocator cell = ShockTableAt(d.table).cell;
  for (int r = 1; r <= LastStoredRow(d); ++r)
    for (int c = 1; c < d.grid.Cols(); ++c)
      if (const double* value = cell(m, r, c)) SetCellValue(d, r, c, ShownValue(m, d.table, c, *value));
}

/// A CCA rate that still shows what the model holds is left alone, so that storing an
/// unchanged table does not round the rate through the P/E ratio.
bool KeepsModelValue(const ModelStore& m, const ShockTableData& d, int col, double stored, double typed) {
  return ShockTableAt(d.table).rule == StoreRule::CcaRate && col == 1 && typed == ShownValue(m, d.table, col, stored);
}

void CopyValuesBack(ModelStore& m, const ShockTableData& d) {
  const CellLocator cell = ShockTableAt(d.table).cell;
  for (int r = d.grid.FixedRows(); r <= LastStoredRow(d); ++r)
    for (int c = 1; c < d.grid.Cols(); ++c) {
      double* value = cell(m, r, c);
      if (!value || KeepsModelValue(m, d, c, *value, d.values(r, c))) continue;
      // A cell that could not show a number (a CCA rate over a P/E ratio of 0 read from a
      // file) has nothing to give back; the model keeps its value.
      const double stored = StoredValue(m, d.table, r, c, d.values(r, c));
      if (std::isfinite(stored)) *value = stored;
    }
}

/// The border principle of government g into the store and its tax-system code, and the
/// export-origin rates that follow from it: each good's average sales-tax rate (its
/// revenue over its base, both at the solution the store holds) under the origin
/// principle, 0 under the destination principle. False after a message when the accounts
/// cannot be rebuilt; the rates are then left as they were.
bool StoreBorderAdjustment(Session& session, int g, bool origin) {
  ModelStore& m = session.model;
  // The bases are not kept in model files, and the revenues may be those of another
  // principle or of edited rates: both are brought up to date, on a copy so that storing
  // a table changes no account, before they are divided.
  ModelStore current = m;
  if (!ReportSolveOutcome(session, kSimulationMessageTitle, RefreshSalesTaxAccounts(current))) return false;
  m.BorderAdjustment(g) = origin ? 1 : 0;
  constexpr std::size_t kBorderField[2] = {4, 13};  // characters 5-6 and 14-15
  constexpr std::size_t kCodeLength = 18;
  std::string& code = m.TaxSystemCode;
  const std::size_t at = kBorderField[g];
  if (code.size() < at + 2) code.resize(kCodeLength, ' ');  // a code read short
  code.replace(at, 2, Str(m.BorderAdjustment(g)));
  Matrix& rates = Rates(m, g);
  const Matrix& bases = Rates(current, g);
  const int salesTaxes = g == government::kFederal ? account::kFederalSalesTaxes : account::kStateSalesTaxes;
  for (int i = 1; i <= m.NumIndustries; ++i)
    if (bases(i, 0) != 0)
      rates(i, m.ExportTaxColumn) = m.BorderAdjustment(g) * current.IndustryAccounts(i, salesTaxes) / bases(i, 0);
  return true;
}

/// The price of good i's imports relative to its basic price, as the Armington function
/// compares them; 0 when either is not positive.
double DomesticOverImportPrice(const ModelStore& m, int i) {
  const double dutyFree = 1 - m.FederalTaxRates(i, tax_item::kImport);
  const double importPrice = dutyFree > 0 ? m.WorldPrice(i) / dutyFree * m.ExchangeRate : 0;
  const double price = m.IndustryAccounts(i, account::kBasicPrice);
  return importPrice > 0 && price > 0 ? price / importPrice : 0;
}

/// A new Armington elasticity alone would move the calibrated import share (the share
/// parameter was calibrated with the old one) and so the benchmark. Where only the
/// elasticity of industry i was changed, its share parameter is calibrated again so that
/// imports keep their share of demand at current prices (for the rest-of-world industry,
/// its import function keeps its level); a share parameter typed with it is stored as
/// typed.
void KeepImportShare(ModelStore& m, int i, double oldElasticity, double oldShare) {
  const double elasticity = m.ArmingtonParams(i, 2), share = m.ArmingtonParams(i, 1);
  const double relative = DomesticOverImportPrice(m, i);
  if (elasticity == oldElasticity || share != oldShare || !(elasticity > 0) || !(oldElasticity > 0) ||
      relative == 0)
    return;
  if (i == m.RestOfWorldIndustry) {
    const double level = share * std::pow(relative, oldElasticity - elasticity);
    if (std::isfinite(level)) m.ArmingtonParams(i, 1) = level;
    return;
  }
  if (!(share > 0 && share < 1)) return;
  // Imports over domestic supply, m / (1 - m) = (share / (1 - share) x P / PM)^elasticity.
  const double ratio = std::pow(share / (1 - share) * relative, oldElasticity);
  const double v = std::pow(ratio, 1 / elasticity) / relative;
  const double recalibrated = v / (1 + v);
  if (std::isfinite(recalibrated) && recalibrated > 0 && recalibrated < 1) m.ArmingtonParams(i, 1) = recalibrated;
}

/// Empty when the typed values may be stored; else the refusal to show.
std::string Refusal(const ModelStore& m, const ShockTableData& d) {
  switch (ShockTableAt(d.table).rule) {
    case StoreRule::RevenueTargets: {
      const double federal = d.values(kRevenueTargetRow, 1), state = d.values(kRevenueTargetRow, 2);
      if (federal > m.BenchmarkGNP - state) return kWrongFederalTarget;
      if (state > m.BenchmarkGNP - federal) return kWrongStateTarget;
      return {};
    }
    case StoreRule::Closure: {
      const double ratio = RoundHalfEven(std::fabs(d.values(kPERatioRow, 1)));
      return ratio >= 1 && ratio <= kMaxPERatio ? std::string() : kWrongPERatio;
    }
    default: return {};
  }
}

}  // namespace

double RoundHalfEven(double x) {
  const double below = std::floor(x);
  const double above = x - below;
  if (above < 0.5) return below;
  if (above > 0.5) return below + 1;
  return std::fmod(below, 2) == 0 ? below : below + 1;
}

ShockTableData BuildShockTable(ModelStore& m, int table) {
  const ShockTableEntry& entry = ShockTableAt(table);
  const int rows = ShockTableRows(m, table), cols = ShockTableCols(m, table);
  ShockTableData d;
  d.table = table;
  d.title = ShockTableTitle(table);
  d.grid = Grid(rows, cols, ShockTableFixedRows(table), 1);
  d.values.Redim(rows - 1, cols - 1);
  d.formats.assign(static_cast<std::size_t>(cols), std::string());
  d.grid.SetText(0, 0, entry.corner);
  d.grid.SetColumnWidth(0, SampleWidth(entry.labelSample));
  if (table == kRevenueTable) {
    d.grid.SetAlignment(0, TextAlign::Right);
    d.centredHeadings = false;
  }
  for (int c = 1; c < cols; ++c) {
    const ShockColumn column = ShockColumnOf(m, table, c);
    d.formats[static_cast<std::size_t>(c)] = column.format;
    d.grid.SetText(0, c, ShockColumnHeading(m, table, c));
    d.grid.SetColumnWidth(c, ColumnWidth(column));
  }
  for (int r = 1; r < rows; ++r) d.grid.SetText(r, 0, ShockRowLabel(m, table, r));

  switch (entry.rule) {
    case StoreRule::BorderAdjustment:
      SetBorderAdjustmentFromCode(m);
      d.secondOption = m.BorderAdjustment(TableGovernment(table)) == 1;
      break;
    case StoreRule::Closure:
      d.secondOption = m.ExchangeRateRegime == 1;
      SetCellValue(d, kPERatioRow, 1, m.PERatio);
      break;
    default: break;
  }
  ShowModelValues(m, d);
  UpdateTableTotals(d, 1, cols - 1);
  d.grid.SetCurrent({d.grid.FixedRows(), 1});
  return d;
}

bool StoreShockTable(Session& session, ShockTableData& d) {
  ModelStore& m = session.model;
  if (const std::string refusal = Refusal(m, d); !refusal.empty()) {
    session.ui.Show(refusal, kSimulationMessageTitle, MessageIcon::Warning);
    d = BuildShockTable(m, d.table);
    return false;
  }
  const Matrix armingtonBefore = m.ArmingtonParams;
  CopyValuesBack(m, d);
  switch (ShockTableAt(d.table).rule) {
    case StoreRule::Armington:
      for (int i = 1; i <= m.NumIndustries; ++i) KeepImportShare(m, i, armingtonBefore(i, 2), armingtonBefore(i, 1));
      break;
    case StoreRule::BorderAdjustment:
      if (!StoreBorderAdjustment(session, TableGovernment(d.table), d.secondOption)) return false;
      break;
    case StoreRule::Closure:
      m.PERatio = static_cast<int>(RoundHalfEven(std::fabs(d.values(kPERatioRow, 1))));
      m.ExchangeRateRegime = d.secondOption ? 1 : 0;
      break;
    default: break;
  }
  return true;
}

int TotalRowOf(const ShockTableData& d) {
  return ShockTableAt(d.table).totalRow ? d.grid.Rows() - 1 : 0;
}

bool HasColumnTotal(const ShockTableData& d, int col) {
  return TotalRowOf(d) > 0 && !(ShockTableAt(d.table).rule == StoreRule::CcaRate && col == 1);
}

void UpdateTableTotals(ShockTableData& d, int c1, int c2) {
  const int total = TotalRowOf(d);
  if (total == 0) return;
  c2 = std::min(c2, d.grid.Cols() - 1);
  for (int c = std::max(c1, 1); c <= c2; ++c) {
    double sum = 0;
    for (int r = 1; r < total; ++r) sum += d.values(r, c);
    d.values(total, c) = sum;
  }
  for (int c = 1; c <= c2; ++c)
    if (HasColumnTotal(d, c)) SetCellValue(d, total, c, d.values(total, c));
}

const std::string& CellFormat(const ShockTableData& d, int row, int col) {
  static const std::string ratio = kPERatioFormat;
  if (d.table == kClosureTable && row == kPERatioRow) return ratio;
  return d.formats.at(static_cast<std::size_t>(col));
}

void SetCellValue(ShockTableData& d, int row, int col, double value) {
  d.values(row, col) = value;
  // The government utility table leaves out shares and elasticities that are not positive.
  if (d.table == kGovernmentUtilityTable && !(value > 0)) {
    d.grid.SetText(row, col, "");
    return;
  }
  d.grid.SetNumber(row, col, value, FigureText(value, CellFormat(d, row, col)));
}

bool CellHasValue(ModelStore& m, const ShockTableData& d, int row, int col) {
  if (row < d.grid.FixedRows() || row > LastStoredRow(d) || col < 1 || col >= d.grid.Cols()) return false;
  if (d.table == kClosureTable && row == kPERatioRow) return true;
  return ShockTableAt(d.table).cell(m, row, col) != nullptr;
}

}  // namespace parvane
