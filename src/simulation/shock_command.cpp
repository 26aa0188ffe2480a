/*
 * Turns a shock written as text into a change of the session's model, in two steps. ParseShock
 * splits TABLE:ROWS:COLS=FORMULA into a ShockRequest and never looks at the model, so it reports
 * only form errors, through its `error` string. ApplyShock then builds the shock table from the
 * model and narrows the request to cells that exist and may be edited (ShockedCells). It evaluates
 * the formula on each such cell, passing the cell's current value, and hands the finished table to
 * StoreShockTable. Problems found while applying are shown in the session's message box under the
 * simulation title.
 */
#include "simulation/shock_command.h"

#include <charconv>

#include "shell/workflow.h"
#include "shell/workspace.h"
#include "simulation/simulation.h"
#include "simulation/shock_tables.h"
#include "tools/expression_evaluator.h"

namespace parvane {

namespace {

// Strips blanks and tabs from both ends; text made only of them gives an empty view.
std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

/// A whole number of digits only, or nothing.
std::optional<int> WholeNumber(std::string_view text) {
  int value = 0;
  // The first character must be a digit, so "+3", "-1" and " 4" fail here. from_chars must then
  // consume every character and fit in an int: "3a" and an overflowing "99999999999" both give
  // nothing.
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Reads one index field of a shock. "*" gives `all`, "4" gives 4..4, and "3-5" gives 3..5, with
// blanks allowed around each number. On failure `error` names the field through `what`.
std::optional<ShockIndexRange> ParseRange(std::string_view text, const char* what, std::string& error) {
  text = Trim(text);
  if (text == "*") return ShockIndexRange{1, 1, true};
  const auto dash = text.find('-');
  const std::optional<int> first = WholeNumber(Trim(text.substr(0, dash)));
  // Without a dash the last index is the first. "-5" fails because the text before the dash is
  // empty.
  const std::optional<int> last = dash == std::string_view::npos ? first : WholeNumber(Trim(text.substr(dash + 1)));
  if (!first || !last) {
    error = std::string(what) + " must be an index, a range a-b or *, not \"" + std::string(text) + "\"";
    return std::nullopt;
  }
  if (*first < 1) {
    error = std::string(what) + " start at 1 (index 0 holds the headings and labels)";
    return std::nullopt;
  }
  if (*last < *first) {
    error = std::string(what) + " range " + std::string(text) + " runs backwards";
    return std::nullopt;
  }
  return ShockIndexRange{*first, *last, false};
}

/// What a table has, for the messages: `Table 20 "Domestic Input Coefficients" has rows 1
/// to 7 and columns 1 to 6`.
std::string TableSize(const ShockTableData& data) {
  // Grid size minus the heading row and column. For a grid of 8 rows this says "rows 1 to 7", and
  // a TOTAL row is counted in that span.
  return "Table " + std::to_string(data.table) + " \"" + data.title + "\" has rows 1 to " +
         std::to_string(data.grid.Rows() - 1) + " and columns 1 to " + std::to_string(data.grid.Cols() - 1);
}

/// The data cells the shock changes, or nothing after a message.
std::optional<GridSelection> ShockedCells(Session& session, const ShockTableData& data, const ShockRequest& shock) {
  const int lastRow = data.grid.Rows() - 1, lastCol = data.grid.Cols() - 1;
  const int firstEditable = data.grid.FixedRows();
  // By default the editable rows run from the first row below the fixed headings (row 3 in the
  // revenue table) to the row before TOTAL when TotalRowOf gives one, else to the last row.
  const int lastEditable = TotalRowOf(data) > 0 ? TotalRowOf(data) - 1 : lastRow;
  const auto refuse = [&](const std::string& why) {
    session.ui.Show(TableSize(data) + "; " + why, kSimulationMessageTitle, MessageIcon::Warning);
    return std::nullopt;
  };
  // "*" keeps the default span for its axis, and an explicit range replaces it. Column 0 cannot be
  // chosen because ParseRange refuses indices below 1.
  GridSelection cells{firstEditable, 1, lastEditable, lastCol};
  if (!shock.rows.all) cells = {shock.rows.first, cells.left, shock.rows.last, cells.right};
  if (!shock.cols.all) cells = {cells.top, shock.cols.first, cells.bottom, shock.cols.last};
  // The outer bounds are checked before editability, so an index past the grid is reported as
  // missing rather than as not editable.
  if (cells.bottom > lastRow) return refuse("row " + std::to_string(cells.bottom) + " is not in it.");
  if (cells.right > lastCol) return refuse("column " + std::to_string(cells.right) + " is not in it.");
  if (lastEditable < firstEditable) return refuse("no row of it may be changed.");
  // ParseRange guarantees top <= bottom, so testing the two ends covers every row between them.
  // For example, rows 2-9 against editable rows 1 to 6 are refused at row 9 and the message quotes
  // its label.
  for (const int row : {cells.top, cells.bottom})
    if (row < firstEditable || row > lastEditable)
      return refuse("rows " + std::to_string(firstEditable) + " to " + std::to_string(lastEditable) +
                    " may be changed, row " + std::to_string(row) + " (\"" + data.grid.Text(row, 0) + "\") may not.");
  return cells;
}

}  // namespace

std::optional<ShockRequest> ParseShock(std::string_view text, std::string& error) {
  const std::string quoted = "Shock \"" + std::string(text) + "\": ";
  // Only the text before the first "=" is searched for colons, so the formula may itself contain
  // ":" or "=". It needs exactly two colons: "0:1=X" and "0:1:2:3=X" are both refused.
  const auto equals = text.find('=');
  const std::string_view left = text.substr(0, equals);
  const auto colon1 = left.find(':');
  const auto colon2 = colon1 == std::string_view::npos ? colon1 : left.find(':', colon1 + 1);
  if (equals == std::string_view::npos || colon2 == std::string_view::npos ||
      left.find(':', colon2 + 1) != std::string_view::npos) {
    error = quoted + "expected TABLE:ROWS:COLS=FORMULA";
    return std::nullopt;
  }
  ShockRequest shock;
  const std::optional<int> table = WholeNumber(Trim(left.substr(0, colon1)));
  // WholeNumber already refuses a sign, so only the upper bound needs a check here.
  if (!table || *table >= kNumShockTables) {
    error = quoted + "the table must be a number from 0 to 31";
    return std::nullopt;
  }
  shock.table = *table;
  std::string why;
  const auto rows = ParseRange(left.substr(colon1 + 1, colon2 - colon1 - 1), "rows", why);
  // Columns are read only when the rows parsed, so `why` holds the first failure.
  const auto cols = rows ? ParseRange(left.substr(colon2 + 1), "columns", why) : std::nullopt;
  if (!rows || !cols) {
    error = quoted + why;
    return std::nullopt;
  }
  shock.rows = *rows;
  shock.cols = *cols;
  // For example, "20:3-5:2 = X+0.01" gives table 20, rows 3..5, columns 2..2 and formula "X+0.01".
  shock.formula = Trim(text.substr(equals + 1));
  if (shock.formula.empty()) {
    error = quoted + "the formula after \"=\" is missing";
    return std::nullopt;
  }
  return shock;
}

bool ApplyShock(Session& session, SimulationState& state, const ShockRequest& shock) {
  // This is checked again because a ShockRequest may be built without ParseShock.
  if (shock.table < 0 || shock.table >= kNumShockTables) {
    session.ui.Show("There is no shock table " + std::to_string(shock.table) + "; the tables are 0 to 31.",
                    kSimulationMessageTitle, MessageIcon::Warning);
    return false;
  }
  // The table is a local copy built from the model. Nothing reaches the model until
  // StoreShockTable, so an early return leaves the model unchanged.
  ShockTableData data = BuildShockTable(session.model, shock.table);
  const std::optional<GridSelection> cells = ShockedCells(session, data, shock);
  if (!cells) return false;
  std::int16_t angleMode = kAngleDegrees;
  int changed = 0;
  for (int r = cells->top; r <= cells->bottom; ++r)
    for (int c = cells->left; c <= cells->right; ++c) {
      if (!CellHasValue(session.model, data, r, c)) continue;  // blank cells are never stored
      std::int16_t error = 0;
      const double value = EvaluateExpression(session.ui, shock.formula, data.values(r, c), angleMode, error);
      // A cell whose formula fails stops the whole shock and nothing is stored. No message is
      // shown here.
      if (error != 0) return false;
      SetCellValue(data, r, c, value);
      ++changed;
    }
  // A selection whose cells are all blank counts as a failure, not as a shock that changes
  // nothing.
  if (changed == 0) {
    session.ui.Show(TableSize(data) + "; none of the cells chosen holds a value.", kSimulationMessageTitle,
                    MessageIcon::Warning);
    return false;
  }
  // The store may still refuse the table under its own rules. ModelChanged is set only after it
  // accepts.
  if (!StoreShockTable(session, data)) return false;
  state.ModelChanged = true;
  return true;
}

}  // namespace parvane
