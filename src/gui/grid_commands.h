#pragma once
// The output commands every grid window offers, over the core's grid operations: save in
// every format the core writes, print and print preview through QPrinter, the printer and
// font choices, the clipboard and the calculator.

#include <QString>
#include <functional>
#include <string>
#include <string_view>

#include "common/grid.h"
#include "results/text_pages.h"

class QPainter;
class QPrinter;
class QFont;
class QWidget;

namespace parvane::gui {

struct Workbench;

/// Filter of the grid save dialog: DIF, WK1 and TXT, and CSV.
QString GridSaveFilter();

/// Asks for a file (dialog titled `dialogTitle`, proposing `proposed`) and saves the grid in
/// the format of its extension. `window` supplies the font whose digit width sets the WK1
/// column widths. True when a file was written. The save's messages carry `messageTitle`.
bool SaveGridAs(Workbench& bench, std::string_view messageTitle, QWidget* window, const Grid& grid,
                const QString& dialogTitle, const std::string& proposed = {});

/// The printer's page and the printing font measured in twips, for the page layout.
PageMetrics MeasurePage(QPrinter& printer, const QFont& font);
/// Draws laid-out pages on `printer`, one printer page each, in the printing font.
/// False when the printer could not start or failed.
bool PaintPages(QPrinter& printer, const QFont& font, const std::vector<TextPage>& pages);

/// The print dialog, then on the chosen printer an image of `form` (when given) and the text
/// table with `footer`, the table starting on a page of its own. A printer that cannot start
/// calls `formNotPrinted` when there is a form (the window's own message), otherwise shows
/// the grid printer's warning; later printer errors show that warning. True when printed.
bool PrintFormAndTable(Workbench& bench, QWidget* window, QWidget* form, const TextTable& table,
                       const std::string& footer, const std::function<void()>& formNotPrinted = {});

/// Prints the grid as a text table on `printer` (no dialog). Printer errors are reported
/// under "Printing Grid...". True when printed.
bool PrintGridOn(Workbench& bench, QPrinter& printer, const Grid& grid, const std::string& title,
                 const std::string& subtitle);
/// The print dialog, then the grid on the chosen printer.
bool PrintGridWithDialog(Workbench& bench, QWidget* window, const Grid& grid, const std::string& title,
                         const std::string& subtitle);
/// The print preview window of the grid.
void PreviewGrid(Workbench& bench, QWidget* window, const Grid& grid, const std::string& title,
                 const std::string& subtitle);
/// The printer set-up dialog.
void SelectPrinter(Workbench& bench, QWidget* window);
/// The font dialog for the printing font; the choice (size rounded to whole points) becomes
/// the printing font.
void SelectPrintFont(Workbench& bench, QWidget* window);

/// Copies the selection to the system clipboard; errors are ignored.
void CopyToClipboard(const Grid& grid);
/// Pastes the system clipboard's text from the selection's top-left cell.
void PasteFromClipboard(Grid& grid);
/// Puts text on the system clipboard; errors are ignored.
void SetClipboardText(const std::string& text);
/// Text on the clipboard (empty when none).
QString ClipboardText();

/// Puts the current cell's text (when a grid is given) on the clipboard and starts the
/// calculator beside the program, without a shell. Shows "Could not open TALLIX.EXE." when
/// it cannot start, titled `messageTitle`.
bool RunCalculator(Workbench& bench, std::string_view messageTitle, const Grid* grid);
class GridView;
/// Gives `view` a context menu with the output commands: Save As, Print, Print Preview,
/// Select Printer, Select Font and, with `clipboardAndCalculator`, Copy (Ctrl+C on the grid)
/// and Calculator (F9, when it was found). `title` names the table in the save dialog's and
/// the printout's title; `messageTitle` titles the commands' messages. Windows whose own
/// menus copy and start the calculator leave those two out.
void AddOutputCommands(GridView* view, Workbench& bench, std::string_view messageTitle,
                       std::function<std::string()> title, bool clipboardAndCalculator = true);

/// Path of the calculator program beside this one.
QString CalculatorPath(const Workbench& bench);

}  // namespace parvane::gui
