#pragma once
// Excel workbooks (.xlsx) through libxlsxwriter: one worksheet holding the grid, numbers as
// numbers and headings as text, so that the file opens in any spreadsheet program with the
// grid's cells.

#include <string>

#include "common/grid.h"

namespace parvane {

/// Writes `grid` as the worksheet "Sheet1" of a workbook at `path`: row 0 and column 0 as
/// text; every other cell as the number it was set with, or as the number its whole trimmed
/// text is, or as its trimmed text; empty cells stay empty. Column widths follow the grid's.
/// The file is complete before it replaces `path`; throws FileError on any failure.
void WriteXlsxFile(const Grid& grid, const std::string& path);

}  // namespace parvane
