#pragma once
// The 32 shock tables of the simulation window as one table of data: for each, its title,
// whose rows and columns it has, headings, display patterns and width samples, whether it
// ends in a TOTAL row, whether "-" may be typed, where each cell's value lives in the model
// store, and which storing rule applies beyond copying the values back.

#include <string>
#include <vector>

#include "model/model_store.h"

namespace parvane {

inline constexpr int kNumShockTables = 32;

/// Tables with a storing rule or a window feature of their own.
inline constexpr int kFederalOutputTable = 1;
inline constexpr int kFederalIncomeTaxTable = 8;
inline constexpr int kRevenueTable = 9;
inline constexpr int kStateOutputTable = 11;
inline constexpr int kStateIncomeTaxTable = 17;
inline constexpr int kInvestmentTable = 24;
inline constexpr int kGovernmentUtilityTable = 27;
inline constexpr int kClosureTable = 31;

/// Row of the revenue table that may be edited (its rows above are headings).
inline constexpr int kRevenueTargetRow = 3;
/// Pattern of the closure table's P/E ratio, a whole number.
inline constexpr char kPERatioFormat[] = "#################0";
/// Rows of the closure table.
inline constexpr int kExchangeRateRow = 1;
inline constexpr int kForeignSavingRow = 2;
inline constexpr int kPERatioRow = 3;

/// Whose rows a table has.
enum class ShockRows {
  Industries,         ///< IndustryName(1..n)
  Agents,             ///< AgentName(1..A): households, then the two governments
  Revenue,            ///< "Initial Amount", "Achieved value", "Target value"
  IncomeTax,          ///< polynomial coefficients or per-household lines, then the exclusions
  UtilityShares,      ///< "Alpha <good>" for every consumer good, then saving, leisure, ...
  GovernmentUtility,  ///< the four public-good shares and the substitution elasticity
  Endowments,         ///< AgentName(1..H), then AgentName(0) ("Inventories")
  Closure,            ///< "Exchange Rate", "Foreign Saving", "P/E Ratio"
};

/// Whose columns a table has beyond the listed ones.
enum class ShockColumns {
  Listed,         ///< the table's own headings
  Industries,     ///< IndustryName(1..n)
  ConsumerGoods,  ///< ConsumerGoodName(1..C)
  Households,     ///< AgentName(1..H)
  Governments,    ///< AgentName(H+1), AgentName(H+2)
  IncomeTax,      ///< the columns of the model's income-tax form
};

/// What storing a table does beyond copying each value back.
enum class StoreRule {
  Plain,
  BorderAdjustment,  ///< output tables: border principle, tax-system code, export-origin rates
  RevenueTargets,    ///< targets that together exceed the benchmark GNP are refused
  CcaRate,           ///< the CCA rate is shown per unit of the P/E ratio
  ExportDemand,      ///< elasticity negative, scale and world price positive
  Closure,           ///< exchange rate positive, P/E ratio a positive whole number, regime
  Armington,         ///< a changed elasticity keeps the import share: its share recalibrated
};

/// A data column: heading (none for enumerated columns), display pattern, and the text the
/// column must be as wide as (none: the pattern with a blank on each side).
struct ShockColumn {
  const char* heading = nullptr;
  const char* format = nullptr;
  const char* widthSample = nullptr;
};

/// Where the value of data cell (row, col) of a table lives in the store, or nullptr when
/// the cell has none (it shows empty and is never stored).
using CellLocator = double* (*)(ModelStore& store, int row, int col);

struct ShockTableEntry {
  ShockRows rows;
  ShockColumns columns;
  /// Listed columns in order; for enumerated columns one entry that serves them all.
  std::vector<ShockColumn> dataColumns;
  const char* corner;       ///< text of cell (0, 0)
  const char* labelSample;  ///< the text column 0 is as wide as
  bool totalRow;            ///< a TOTAL row ends the table
  bool minusAllowed;        ///< "-" may be typed
  CellLocator cell;
  StoreRule rule = StoreRule::Plain;
};

/// The catalogue entry of table 0..31.
const ShockTableEntry& ShockTableAt(int table);

/// Title of a table (its frame caption), from the shared table titles.
std::string ShockTableTitle(int table);

/// Government (0 Federal, 1 State/Local) of the output and income-tax tables.
int TableGovernment(int table);

/// Size of a table in `store`'s dimensions, headings and TOTAL row included.
int ShockTableRows(const ModelStore& store, int table);
int ShockTableCols(const ModelStore& store, int table);
/// Heading rows: three in the revenue table (only its targets may be edited), else one.
int ShockTableFixedRows(int table);

/// Label of row `row` (1-based) and heading of column `col` (1-based).
std::string ShockRowLabel(const ModelStore& store, int table, int row);
std::string ShockColumnHeading(const ModelStore& store, int table, int col);
/// Display pattern and width sample of data column `col`.
ShockColumn ShockColumnOf(const ModelStore& store, int table, int col);
/// Display pattern of data cell (row, col): the column's, except for the P/E ratio.
std::string ShockCellFormat(const ModelStore& store, int table, int row, int col);

/// An item of the "&Shocks" menu: its captions from the menu bar down, and the table.
struct ShockMenuItem {
  std::vector<const char*> path;
  int table;
};
/// Every item of the "&Shocks" menu; some tables have two.
const std::vector<ShockMenuItem>& ShockMenuItems();

}  // namespace parvane
