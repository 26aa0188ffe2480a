/*
 * Turns calibration grids into rows of fixed-width texts for printing. GridTextTable copies one
 * grid cell by cell. IncomeTaxTextTable stacks the two exclusion grids and the functional form
 * above the tax-rate grid. Both size each cell with PrintedColumnWidths and FitText. The
 * income-tax page takes all its widths from the tax-rate grid alone, so its head cells are cut or
 * padded to the rate columns' widths.
 */
#include "calibration/calibration_table_text.h"

#include <algorithm>

namespace parvane {

namespace {

// Column 0 is left-aligned and every other column right-aligned, both for whole grids and for the
// tax-rate rows of the income-tax page.
TextAlign GridAlign(int col) { return col == 0 ? TextAlign::Left : TextAlign::Right; }

}  // namespace

TextTable GridTextTable(const CalibrationGrid& grid) {
  const std::vector<std::size_t> widths = PrintedColumnWidths(grid);
  // Rows start empty and get one cell pushed per grid column, so widths must hold at least Cols()
  // entries.
  TextTable table(static_cast<std::size_t>(grid.Rows()));
  for (int r = 0; r < grid.Rows(); ++r)
    for (int c = 0; c < grid.Cols(); ++c)
      table[static_cast<std::size_t>(r)].push_back(
          FitText(grid.Text(r, c), widths[static_cast<std::size_t>(c)], GridAlign(c)));
  return table;
}

TextTable IncomeTaxTextTable(const CalibrationGrid& federalExclusions,
                             const CalibrationGrid& stateExclusions,
                             const CalibrationGrid& taxRates, std::string_view functionalForm) {
  constexpr int kHeadRows = 5;  // two exclusion grids of two rows, then an empty row
  const std::vector<std::size_t> widths = PrintedColumnWidths(taxRates);
  // Columns past the rate grid's widths get width 0; column 6 falls here when the rate grid has
  // fewer than 7 columns.
  const auto width = [&](int col) { return col < static_cast<int>(widths.size()) ? widths[static_cast<std::size_t>(col)] : 0; };
  // At least 7 columns, so the head's column 6 exists. For example, a 4-column rate grid still
  // gives 7-cell rows, and its rate rows keep empty strings in columns 4 to 6.
  const int cols = std::max(taxRates.Cols(), 7);
  TextTable table(static_cast<std::size_t>(taxRates.Rows() + kHeadRows),
                  std::vector<std::string>(static_cast<std::size_t>(cols)));
  // Head rows are blank-filled to each column's width, so unused head cells and the empty row 4
  // still line up.
  for (int r = 0; r < kHeadRows; ++r)
    for (int c = 0; c < cols; ++c) table[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = std::string(width(c), ' ');

  const auto put = [&](int row, int col, std::string_view text, TextAlign align) {
    table[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = FitText(text, width(col), align);
  };
  for (int r = 0; r <= 1; ++r)
    for (int c = 0; c <= 1; ++c) {
      const TextAlign align = r == 1 && c == 1 ? TextAlign::Right : TextAlign::Left;
      put(r, c, federalExclusions.Text(r, c), align);
      put(r + 2, c, stateExclusions.Text(r, c), align);
    }
  put(0, 6, "Fn. form:", TextAlign::Left);
  put(1, 6, functionalForm, TextAlign::Left);

  for (int r = 0; r < taxRates.Rows(); ++r)
    for (int c = 0; c < taxRates.Cols(); ++c)
      put(r + kHeadRows, c, taxRates.Text(r, c), GridAlign(c));
  return table;
}

}  // namespace parvane
