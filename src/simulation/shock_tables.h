#pragma once
// A shock table as the simulation window shows it: built from the model store into a grid
// of cell texts with a working copy of its numbers, and stored back with the rules of the
// table. Edits reach the model only through StoreShockTable.

#include <string>
#include <vector>

#include "common/grid.h"
#include "common/matrix.h"
#include "model/session.h"
#include "simulation/shock_table_catalogue.h"

namespace parvane {

inline constexpr char kWrongFederalTarget[] = "Wrong federal tax revenue target";
inline constexpr char kWrongStateTarget[] = "Wrong State/Local tax revenue target";
/// Refusal of a P/E ratio the model cannot use: it divides the CCA rates and the price of
/// future consumption, and model files hold it as a 16-bit whole number.
inline constexpr char kWrongPERatio[] =
    "Wrong P/E ratio\rThe P/E ratio is rounded to a whole number, which must be from 1 to 32767.";
inline constexpr int kMaxPERatio = 32767;

struct ShockTableData {
  int table = 0;  ///< ShockTable
  std::string title;
  Grid grid;
  /// TableValues: the working numbers, indexed like the grid's cells.
  Matrix values;
  /// TableFormats: the display pattern of each grid column (entry 0 unused).
  std::vector<std::string> formats;
  /// Headings centred over their columns; the revenue table's are right-aligned.
  bool centredHeadings = true;
  /// The option panel's second choice: "Origin" in the output tables, "Fixed" in the closure.
  bool secondOption = false;
};

/// ShowShockTable: table `table` of the model, every value in its cell and TOTAL rows summed.
/// The output tables first take the border principle from the tax-system code, so the
/// store's `BorderAdjustment` is set from it.
ShockTableData BuildShockTable(ModelStore& store, int table);

/// StoreShockTable: copies the values back into the model with the table's rules. Refused
/// revenue targets or P/E ratio are reported (warning, kSimulationMessageTitle), the table is
/// rebuilt from the model and false returned. TOTAL rows are never stored.
bool StoreShockTable(Session& session, ShockTableData& data);

/// Row of the TOTAL line, or 0 when the table has none.
int TotalRowOf(const ShockTableData& data);
/// Whether column `col` has a TOTAL cell (the CCA rates have none).
bool HasColumnTotal(const ShockTableData& data, int col);
/// Sets the TOTAL of columns c1..c2 to the sum of the rows above it and shows the TOTAL cells
/// of columns 1..c2. Nothing in a table without a TOTAL row.
void UpdateTableTotals(ShockTableData& data, int c1, int c2);

/// Display pattern of a cell.
const std::string& CellFormat(const ShockTableData& data, int row, int col);
/// Sets a cell's working value and shows it in its pattern.
void SetCellValue(ShockTableData& data, int row, int col, double value);
/// Whether data cell (row, col) shows a value of the model (other cells stay blank and are
/// never stored).
bool CellHasValue(ModelStore& store, const ShockTableData& data, int row, int col);

/// Whole number nearest to `x`, halves to the even neighbour.
double RoundHalfEven(double x);

}  // namespace parvane
