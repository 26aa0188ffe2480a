#pragma once
// What every window with a table grid offers: save the grid as a spreadsheet file, print it
// as a text table, copy the selection to the clipboard, paste into it and clear it. The
// dialogs, the printer and the clipboard belong to the view; these are the operations
// behind them.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/grid.h"
#include "common/text_table.h"
#include "results/grid_files.h"
#include "results/text_pages.h"
#include "shell/save_error_recovery.h"
#include "model/session.h"

namespace parvane {

/// File types of the grid save dialog; the view adds kCsvSaveFilter to offer CSV too.
inline constexpr char kGridSaveFilter[] =
    "Data interchange (*.dif}|*.dif|Lotus worksheet (*.wk1)|*.wk1|ASCII text (*.txt)|*.txt";
inline constexpr char kCsvSaveFilter[] = "Comma-separated values (*.csv)|*.csv";
/// Title of the message of a printer error while a grid or text table prints.
inline constexpr char kPrintingGridTitle[] = "Printing Grid...";
/// Shown when the external calculator cannot be started.
inline constexpr char kCalculatorFailedMessage[] = "Could not open TALLIX.EXE.";

/// What a grid save needs from its window and the user.
struct GridSaveOptions {
  Wk1Options wk1;
  SaveErrorRecovery recovery;
};

/// Saves `grid` under `fileName`, the name the save dialog returned, in the format of its
/// extension (TXT, DIF, WK1 or CSV; any other extension writes nothing and returns false).
/// An empty name is reported as a failed dialog. The name becomes `GridFileName`; the
/// window's caption reads "Saving <name>..." while writing. After a write error
/// RecoverFromSaveError may ask for another attempt, which writes the same format again from
/// the beginning under the (possibly changed) GridFileName. True when the file was written.
/// The WK1 writer's notice and the retry questions carry `title`.
bool SaveGrid(Session& session, std::string_view title, const Grid& grid, const std::string& fileName,
              const GridSaveOptions& options = {});

/// The grid as printed: each column as wide as its longest text (at most 20 characters),
/// every cell padded or cut to it, left-justified in row 0 and column 0, right-justified
/// elsewhere.
TextTable PrintedGridTable(const Grid& grid);

/// The pages printing the grid gives: `title` on the first line of the first page, then the
/// grid's text table laid out by PrintTextTable with `subtitle` as the footer.
std::vector<TextPage> PrintGrid(const Grid& grid, std::string_view title, std::string_view subtitle,
                                const PageMetrics& page = {});

/// The selected cells as clipboard text: cells separated by a tab, rows by CR LF.
std::string CopyGridSelection(const Grid& grid);
/// The same, with each cell's text given by `cellText(row, col)`.
std::string CopyGridSelection(const Grid& grid, const std::function<std::string(int, int)>& cellText);

/// Spreads clipboard text over the grid from the selection's top-left cell: a tab moves to
/// the next column, a line end to the next row at the starting column; each cell gets the
/// text gathered up to its tab or line end, and cells outside the grid are skipped. Line ends
/// may be CR LF, CR or LF (what other programs on this platform put on the clipboard); a text
/// that does not end with a tab or a line end is ended with one first, so that its last cell
/// is placed. Returns how many cells of the text were skipped, for the caller to tell.
int PasteIntoGrid(Grid& grid, std::string_view text);

/// Blanks every cell, headings included, and makes the first cell after the headings
/// current.
void ClearGrid(Grid& grid);

}  // namespace parvane
