/*
 * Writes a grid as the single worksheet of an .xlsx workbook through libxlsxwriter. The workbook
 * is built at the temporary path of a SafeFileWriter and committed only after workbook_close
 * reports success. Check turns each libxlsxwriter error code into a FileError carrying the
 * library's message.
 */
#include "spreadsheet/xlsx_file.h"

#include <xlsxwriter.h>

#include <cmath>

#include "common/c_numeric_locale.h"
#include "common/text_file.h"
#include "results/grid_cell_text.h"

namespace parvane {

namespace {

void Check(lxw_error error) {
  if (error != LXW_NO_ERROR) throw FileError(std::string("The workbook cannot be written: ") + lxw_strerror(error));
}

}  // namespace

void WriteXlsxFile(const Grid& grid, const std::string& path) {
  // The size limit is checked before any file is created.
  if (grid.Rows() > LXW_ROW_MAX || grid.Cols() > LXW_COL_MAX)
    throw FileError("A worksheet holds at most " + std::to_string(LXW_ROW_MAX) + " rows and " +
                    std::to_string(LXW_COL_MAX) + " columns.");
  // The locale guard is held until the function returns, covering workbook_close, which writes the
  // file.
  const CNumericLocale cLocale;
  // libxlsxwriter writes by name: into the save's own temporary file beside the target,
  // which a killed save leaves for the next save into that folder to clear.
  SafeFileWriter out(path);
  lxw_workbook* book = workbook_new(out.TemporaryPath().c_str());
  if (!book) throw FileError("The workbook cannot be started.");
  lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
  try {
    if (!sheet) throw FileError("The worksheet cannot be added.");
    for (int c = 0; c < grid.Cols(); ++c)
      Check(worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                 grid.ColumnWidth(c) / static_cast<double>(kTwipsPerCharacter), nullptr));
    for (int r = 0; r < grid.Rows(); ++r)
      for (int c = 0; c < grid.Cols(); ++c) {
        const std::string text(TrimBlanks(grid.Text(r, c)));
        if (text.empty()) continue;
        std::optional<double> number;
        // Row 0 and column 0 are never numbers, so headings always go out as text.
        if (r > 0 && c > 0) {
          number = grid.Number(r, c);
          // A missing or non-finite stored number falls back to the number the whole text reads
          // as; when that fails too, the cell is written as a string.
          if (!number || !std::isfinite(*number)) number = WholeNumber(text);
        }
        if (number)
          Check(worksheet_write_number(sheet, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c), *number, nullptr));
        else
          Check(worksheet_write_string(sheet, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c), text.c_str(),
                                       nullptr));
      }
  } catch (...) {
    // The workbook is closed to release it, without checking the close result, and the error is
    // rethrown; `out` is not committed on this path.
    workbook_close(book);
    throw;
  }
  Check(workbook_close(book));
  out.Commit();
}

}  // namespace parvane
