#pragma once
// The calibration page as a table of texts for the printer: every cell padded or cut to
// its column's width, so that joined by blanks the columns line up in a fixed-pitch font.

#include <string_view>

#include "calibration/calibration_grid.h"
#include "common/text_table.h"

namespace parvane {

/// A parameter grid as printed: one cell per grid cell, column 0 left-aligned, the others
/// right-aligned.
TextTable GridTextTable(const CalibrationGrid& grid);

/// The income-tax page as printed: the Federal exclusions in rows 0 and 1 and the
/// State/Local exclusions in rows 2 and 3 (columns 0 and 1), the functional form in column
/// 6, an empty row 4, then the tax-rate grid in the widths of its columns.
TextTable IncomeTaxTextTable(const CalibrationGrid& federalExclusions,
                             const CalibrationGrid& stateExclusions,
                             const CalibrationGrid& taxRates, std::string_view functionalForm);

}  // namespace parvane
