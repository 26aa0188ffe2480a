// The editing and clipboard rules of the simulation window's grid.

#include <algorithm>

#include "common/null_ui.h"
#include "common/numbers.h"
#include "results/grid_output.h"
#include "simulation/simulation.h"
#include "tools/expression_evaluator.h"

namespace parvane {

namespace {

bool IsDigit(char key) { return key >= '0' && key <= '9'; }

template <typename Visit>
void ForEachCell(const GridSelection& s, Visit&& visit) {
  for (int r = s.top; r <= s.bottom; ++r)
    for (int c = s.left; c <= s.right; ++c) visit(r, c);
}

/// The cells a paste of `text` (ended as PasteText ends it) from `from` gives text to.
std::vector<GridCell> PastedCells(const Grid& grid, GridCell from, std::string_view text) {
  std::vector<GridCell> cells;
  GridCell at = from;
  for (const char ch : text) {
    if (ch != '\t' && ch != '\r') continue;
    if (at.row < grid.Rows() && at.col < grid.Cols()) cells.push_back(at);
    if (ch == '\t') {
      ++at.col;
    } else {
      ++at.row;
      at.col = from.col;
    }
  }
  return cells;
}

}  // namespace

KeyEffect Simulation::KeyPress(char key) {
  Grid& grid = data_.grid;
  key = DecimalKey(key);
  if (key == '<' || key == '>') {
    grid.ChangeSelectedWidths(key == '<' ? -kColumnWidthStep : kColumnWidthStep);
    grid.freshEntry = false;
    return KeyEffect::Handled;
  }
  const bool minus = key == '-' && ShockTableAt(data_.table).minusAllowed;
  if (!IsDigit(key) && key != '.' && key != '\b' && key != '\r' && !minus) return KeyEffect::Beep;
  state_.ModelChanged = true;
  const GridSelection selection = grid.Selection();
  if (key == '\r') {
    const GridCell current = grid.Current();
    if (selection.right < grid.Cols() - 1) grid.SetCurrent({current.row, current.col + 1});
    grid.freshEntry = true;
    return KeyEffect::Handled;
  }
  if (grid.freshEntry) {
    grid.freshEntry = false;
    grid.ClearSelection();
  }
  if (key == '\b')
    grid.BackspaceSelection();
  else
    grid.AppendToSelection(key);
  TakeTypedValues(selection);
  UpdateTotalsAfterEdit(selection);
  return KeyEffect::Handled;
}

void Simulation::TakeTypedValues(const GridSelection& cells) {
  ForEachCell(cells, [this](int r, int c) { data_.values(r, c) = CellNumber(data_.grid.Text(r, c)); });
}

void Simulation::UpdateTotalsAfterEdit(const GridSelection& cells) {
  // The CCA rates have no total, and a selection starting with them is left as it is.
  if (data_.table == kInvestmentTable && cells.left == 1) return;
  UpdateTableTotals(data_, cells.left, cells.right);
}

void Simulation::Click(GridCell cell) {
  const GridSelection at = data_.grid.WithoutHeadings({cell.row, cell.col, cell.row, cell.col});
  data_.grid.SetCurrent({at.top, at.left});
  data_.grid.freshEntry = true;
}

void Simulation::SelectByUser(GridSelection selection) {
  data_.grid.Select(data_.grid.WithoutHeadings(selection));
}

void Simulation::Evaluate(std::string_view formula) {
  // One message for a formula that fails: the same error in every cell of a large
  // selection would otherwise stack up as many message boxes.
  NullUi quiet;
  bool failed = false;
  const GridSelection selection = data_.grid.Selection();
  ForEachCell(selection, [&](int r, int c) {
    std::int16_t error = 0;
    const double value = EvaluateExpression(failed ? quiet : session_.ui, formula, data_.values(r, c), angleMode_, error);
    if (error != 0) {
      failed = true;
      return;
    }
    SetCellValue(data_, r, c, value);
    state_.ModelChanged = true;
  });
  UpdateTotalsAfterEdit(selection);
}

std::string Simulation::Copy() const { return CopyGridSelection(data_.grid); }

std::string Simulation::Cut() {
  std::string text = Copy();
  Delete();
  return text;
}

void Simulation::Delete() {
  state_.ModelChanged = true;
  ForEachCell(data_.grid.Selection(), [this](int r, int c) {
    data_.grid.SetText(r, c, "0.0");
    data_.values(r, c) = 0;
  });
}

void Simulation::Paste(std::string_view clipboardText) {
  const std::string text = ClipboardPasteText(clipboardText);
  const GridSelection selection = data_.grid.Selection();
  PasteIntoGrid(data_.grid, text);
  state_.ModelChanged = true;
  // A pasted text that still shows a cell's value keeps the value, not its rounded display.
  for (const GridCell cell : PastedCells(data_.grid, {selection.top, selection.left}, text)) {
    double& value = data_.values(cell.row, cell.col);
    value = TypedOrStored(data_.grid.Text(cell.row, cell.col), value, CellFormat(data_, cell.row, cell.col));
  }
}

}  // namespace parvane
