// The editing and clipboard rules of the calibration window's grids.

#include <algorithm>

#include "calibration/calibration.h"
#include "common/numbers.h"

namespace parvane {

namespace {

bool IsDigit(char key) { return key >= '0' && key <= '9'; }

/// The cells a paste covers: the selection, grown to the rows and columns of the text.
GridSelection PasteArea(const CalibrationGrid& grid, std::string_view text) {
  // Rows are counted by '\r', columns by the tabs of the widest row: "1\t2\r\n3\t4\r\n" makes a
  // cell at row 2, column 1 grow to rows 2..3 and columns 1..2. The top stays below the headings
  // and the bottom within the grid, and a selection larger than the text keeps its size.
  int rows = 0, cols = 1, colsInRow = 1;
  for (const char ch : text) {
    if (ch == '\t') cols = std::max(cols, ++colsInRow);
    if (ch == '\r') {
      ++rows;
      colsInRow = 1;
    }
  }
  GridSelection area = grid.Selection();
  area.top = std::max(area.top, grid.FixedRows());
  area.bottom = std::min(std::max(area.bottom, area.top + rows - 1), grid.Rows() - 1);
  area.right = std::max(area.right, area.left + cols - 1);
  return area;
}

}  // namespace

// Before data are loaded no grid takes events; the two income-tax grids take them only while that
// page is on top.
bool Calibration::TakesEvents(CalibrationGridId id) const {
  return dataLoaded_ && (id == CalibrationGridId::Page || page_ == kIncomeTaxPage);
}

// On parameter pages only column 1, the typed elasticity, can be edited. Tax rates can be edited
// in columns up to 2 and rows up to NumHouseholds + 1, and only under the linear form.
bool Calibration::CellEditable(CalibrationGridId id, int row, int col) const {
  const CalibrationGrid& grid = Grid(id);
  if (row < grid.FixedRows() || row >= grid.Rows() || col < grid.FixedCols() || col >= grid.Cols()) return false;
  switch (id) {
    case CalibrationGridId::Page: return page_ == kIncomeTaxPage || col == 1;
    case CalibrationGridId::TaxRates:
      return incomeTax_.LinearForm() && col <= 2 && row <= session_.model.NumHouseholds + 1;
    case CalibrationGridId::StateExclusions: return true;
  }
  return false;
}

// One read-only cell, such as a heading caught in the selection, blocks typing into all of it.
bool Calibration::SelectionEditable(CalibrationGridId id) const {
  const GridSelection& s = Grid(id).Selection();
  for (int r = s.top; r <= s.bottom; ++r)
    for (int c = s.left; c <= s.right; ++c)
      if (!CellEditable(id, r, c)) return false;
  return true;
}

KeyEffect Calibration::KeyPress(CalibrationGridId id, char key) {
  if (!TakesEvents(id)) return KeyEffect::PassedOn;
  CalibrationGrid& grid = MutableGrid(id);
  key = DecimalKey(key);
  if (key == '<' || key == '>') {
    grid.ChangeSelectedWidths(key == '<' ? -kColumnWidthStep : kColumnWidthStep);
    return KeyEffect::Handled;
  }
  if (!SelectionEditable(id)) return id == CalibrationGridId::TaxRates ? KeyEffect::Beep : KeyEffect::PassedOn;
  const bool minusAllowed = id == CalibrationGridId::Page && page_ == kExportPage;
  if (!IsDigit(key) && key != '.' && key != '\b' && key != '\r' && !(key == '-' && minusAllowed))
    return KeyEffect::Beep;

  const GridCell current = grid.Current();
  // Enter recalculates the row it was pressed in, found before the current cell moves right, and
  // marks the next key as fresh.
  if (key == '\r') {
    const GridSelection typed = grid.Selection();
    if (typed.right < grid.Cols() - 1) grid.SetCurrent({current.row, current.col + 1});
    grid.freshEntry = true;
    RecalculateRows(id, current.row, current.row);
    return KeyEffect::Handled;
  }
  // The first key after Enter, a click or a navigation key replaces the selected cells: typing 7
  // then 5 over "0.5" gives "75". A Backspace as that first key only empties them.
  const bool wasFresh = grid.freshEntry;
  if (wasFresh) {
    grid.freshEntry = false;
    grid.ClearSelection();
  }
  if (key != '\b')
    grid.AppendToSelection(key);
  else if (!wasFresh && !grid.Text(current.row, current.col).empty())
    grid.BackspaceSelection();
  return KeyEffect::Handled;
}

void Calibration::NavigationKey(CalibrationGridId id) {
  if (TakesEvents(id)) MutableGrid(id).freshEntry = true;
}

KeyEffect Calibration::Click(CalibrationGridId id, GridCell cell) {
  if (!TakesEvents(id)) return KeyEffect::PassedOn;
  CalibrationGrid& grid = MutableGrid(id);
  const GridSelection at = grid.WithoutHeadings({cell.row, cell.col, cell.row, cell.col});
  grid.SetCurrent({at.top, at.left});
  grid.freshEntry = true;
  bool beep = false;
  switch (id) {
    case CalibrationGridId::Page:
      // The current cell is forced to column 1 of the clicked row and nothing is recalculated; a
      // click on another column beeps.
      if (page_ != kIncomeTaxPage) {
        beep = at.left != 1;
        grid.SetCurrent({at.top, 1});
        return beep ? KeyEffect::Beep : KeyEffect::Handled;
      }
      break;
    case CalibrationGridId::TaxRates:
      // The other income-tax grids lose their fresh state, so a key typed there next appends. An
      // out-of-range click beeps but still recalculates.
      incomeTax_.StateExclusions().freshEntry = false;
      incomeTax_.FederalExclusions().freshEntry = false;
      beep = at.left > 2 || !incomeTax_.LinearForm();
      break;
    case CalibrationGridId::StateExclusions:
      incomeTax_.TaxRates().freshEntry = false;
      incomeTax_.FederalExclusions().freshEntry = false;
      break;
  }
  RunTaxRecalculation();
  return beep ? KeyEffect::Beep : KeyEffect::Handled;
}

void Calibration::SelectByUser(CalibrationGridId id, GridSelection selection) {
  // Dropping these while row names are filled in keeps the filling from setting off calibrations.
  if (!TakesEvents(id) || loading_) return;
  CalibrationGrid& grid = MutableGrid(id);
  grid.Select(grid.WithoutHeadings(selection));
  const GridCell current = grid.Current();
  switch (id) {
    case CalibrationGridId::Page:
      // Off the income-tax page, every row is recalibrated from its typed cell without putting
      // stored elasticities back.
      if (page_ == kIncomeTaxPage)
        RunTaxRecalculation();
      else
        CalibrateAllRows(page_, false);
      break;
    case CalibrationGridId::TaxRates:
      if (current.row <= session_.model.NumAgents + 1 && current.col <= 2) RunTaxRecalculation();
      break;
    case CalibrationGridId::StateExclusions: break;
  }
}

void Calibration::RecalculateRows(CalibrationGridId id, int firstRow, int lastRow) {
  if (id != CalibrationGridId::Page || page_ == kIncomeTaxPage) {
    RunTaxRecalculation();
    return;
  }
  // Row 0 holds headings and is never calibrated. stop_ ends the loop early and is cleared so that
  // the next loop runs in full.
  for (int row = std::max(firstRow, 1); row <= lastRow; ++row) {
    CalibrateRow(page_, row);
    if (stop_) break;
  }
  stop_ = false;
}

std::string Calibration::Copy(CalibrationGridId id) const {
  return TakesEvents(id) ? Grid(id).SelectionText() : std::string();
}

// The copied text is returned even when Delete refuses a selection that starts in the headings.
std::string Calibration::Cut(CalibrationGridId id) {
  std::string text = Copy(id);
  Delete(id);
  return text;
}

void Calibration::Delete(CalibrationGridId id) {
  if (!TakesEvents(id)) return;
  CalibrationGrid& grid = MutableGrid(id);
  const GridSelection selection = grid.Selection();
  const GridCell current = grid.Current();
  if (selection.top < grid.FixedRows()) return;  // headings are not data
  // Every selected cell is emptied; then, on the page grid, the current column of each selected
  // row, and otherwise the current cell alone, becomes "0.0".
  grid.ClearSelection();
  if (id == CalibrationGridId::Page) {
    for (int r = selection.top; r <= selection.bottom; ++r) grid.SetText(r, current.col, "0.0");
  } else {
    grid.SetText(current.row, current.col, "0.0");
  }
  RecalculateRows(id, selection.top, selection.bottom);
}

void Calibration::Paste(CalibrationGridId id, std::string_view clipboardText) {
  if (!TakesEvents(id)) return;
  CalibrationGrid& grid = MutableGrid(id);
  const std::string text = ClipboardPasteText(clipboardText);
  if (id == CalibrationGridId::StateExclusions) {
    grid.PasteFromTopLeft(text);
    RunTaxRecalculation();
    return;
  }
  const GridSelection area = PasteArea(grid, text);
  const char* title = kCalibrationMessageTitle;
  // The warning names column 1 by its heading text.
  if (id == CalibrationGridId::Page && page_ != kIncomeTaxPage && (area.left != 1 || area.right != 1)) {
    grid.SetCurrent({0, 1});
    session_.ui.Show("Can not edit other than " + grid.Text(0, 1), title, MessageIcon::Warning);
    return;
  }
  if (id == CalibrationGridId::TaxRates) {
    if (!incomeTax_.LinearForm()) return;
    if (area.left < 1 || area.right > 2) {
      session_.ui.Show("Can only edit Marginal Rates", title, MessageIcon::Warning);
      return;
    }
  }
  // "0.5\r\n0.7\r\n" pasted at row 3, column 1 fills and calibrates rows 3 and 4.
  grid.Select(area);
  grid.FillSelection(text);
  RecalculateRows(id, area.top, area.bottom);
}

std::string Calibration::CalculatorText(CalibrationGridId id) const {
  const CalibrationGrid& grid = Grid(id);
  return grid.Text(grid.Current().row, grid.Current().col);
}

}  // namespace parvane
