/*
 * Saves, prints, previews and copies grids for the GUI, and starts the calculator. Text pages from
 * PrintGrid, PrintTextTable or a controller are laid out against a PageMetrics that MeasurePage
 * takes from the printer and font in twips, 1440 per inch. DrawPages paints those pages the same
 * way for printing, previewing and the form-plus-table printout. Every print path uses the
 * Workbench's shared printer and font, which SelectPrinter and SelectPrintFont change for later
 * jobs. AddOutputCommands puts these commands on a grid view's context menu.
 */
#include "gui/grid_commands.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "gui/grid_view.h"
#include "gui/shell_dialogs.h"
#include "gui/workbench.h"
#include "results/grid_output.h"
#include "shell/dialog_errors.h"

namespace parvane::gui {

QString GridSaveFilter() {
  // The grid-format and CSV filters are joined with "|" before conversion to Qt's filter form.
  return QtFilter(std::string(kGridSaveFilter) + "|" + kCsvSaveFilter);
}

bool SaveGridAs(Workbench& bench, std::string_view messageTitle, QWidget* window, const Grid& grid,
                const QString& dialogTitle, const std::string& proposed) {
  Workspace& ws = bench.session.workspace;
  // A non-empty proposal replaces the workspace's remembered grid file name, which seeds the
  // dialog and carries over to later saves.
  if (!proposed.empty()) ws.GridFileName = proposed;
  const std::optional<QString> name =
      bench.dialogs.saveFileName(window, dialogTitle, GridSaveFilter(), QString::fromStdString(ws.GridFileName));
  // A cancel returns false without any message.
  if (!name) return false;  // cancelled: nothing to say
  GridSaveOptions options;
  const QFontMetrics metrics(window ? window->font() : QApplication::font());
  const int dpi = window ? window->logicalDpiX() : 96;
  // Width of the digit 9 in twips, at least 1: a 7-pixel digit at 96 dpi gives 7 * 1440 / 96 =
  // 105. Without a window, the application font and 96 dpi are used.
  options.wk1.digitWidthTwips = std::max(1, metrics.horizontalAdvance(QLatin1Char('9')) * 1440 / dpi);
  options.wk1.numberFormat = bench.sheetNumberFormat;
  // Gives SaveGrid a way to ask the user for another folder when the file cannot be written where
  // chosen.
  options.recovery.chooseOtherFolder = [window](const std::string& fileName, const std::string& fullFolder) {
    return AskOtherFolder(window, fileName, fullFolder);
  };
  return SaveGrid(bench.session, messageTitle, grid, name->toStdString(), options);
}

PageMetrics MeasurePage(QPrinter& printer, const QFont& font) {
  const int dpi = printer.resolution();
  // The whole paper in device pixels, matching the full-page mode that PaintPages sets.
  const QRect page = printer.pageLayout().fullRectPixels(dpi);
  const QFontMetrics metrics(font, &printer);
  // Pixels to twips: at 600 dpi, a 4800-pixel page width gives 11520 twips.
  auto twips = [dpi](int pixels) { return pixels * 1440 / dpi; };
  PageMetrics m;
  m.widthTwips = twips(page.width());
  m.heightTwips = twips(page.height());
  // Clamped to 1 so the layout never sees a zero character width or line height.
  m.charWidthTwips = std::max(1, twips(metrics.horizontalAdvance(QLatin1Char('9'))));
  m.lineHeightTwips = std::max(1, twips(metrics.height()));
  return m;
}

namespace {

/// Draws laid-out text pages with `painter` (already begun on `printer`), each on a new
/// printer page unless `onFirstPage`.
bool DrawPages(QPainter& painter, QPrinter& printer, const QFont& font, const std::vector<TextPage>& pages,
               bool onFirstPage) {
  painter.setFont(font);
  const int dpi = printer.resolution();
  const int margin = kPrintMarginTwips * dpi / 1440;
  const QFontMetrics metrics(font, &printer);
  for (std::size_t p = 0; p < pages.size(); ++p) {
    // A new printer page comes before every page but the first, and before the first too when
    // something is already drawn on the page.
    if ((p > 0 || !onFirstPage) && !printer.newPage()) return false;
    // drawText takes a baseline, so the first line sits one ascent below the margin.
    int y = margin + metrics.ascent();
    for (const std::string& line : pages[p].lines) {
      painter.drawText(margin, y, QString::fromStdString(line));
      y += metrics.height();
    }
    // The footer goes on the line after the last text line.
    if (!pages[p].footer.empty()) painter.drawText(margin, y, QString::fromStdString(pages[p].footer));
  }
  return true;
}

/// Draws an image of `form` on the printer's page, at the printing margin and at most the
/// page's width.
void DrawForm(QPainter& painter, QPrinter& printer, QWidget& form) {
  const int dpi = printer.resolution();
  const int margin = kPrintMarginTwips * dpi / 1440;
  const QPixmap image = form.grab();
  const QRect page = printer.pageLayout().fullRectPixels(dpi);
  // The smaller of the width and height ratios keeps the form's proportions inside the page less
  // both margins, enlarging a small form; max(1, ...) avoids dividing by zero for an empty image.
  const double scale = std::min(static_cast<double>(page.width() - 2 * margin) / std::max(1, image.width()),
                                static_cast<double>(page.height() - 2 * margin) / std::max(1, image.height()));
  painter.drawPixmap(QRect(margin, margin, static_cast<int>(image.width() * scale),
                           static_cast<int>(image.height() * scale)),
                     image);
}

}  // namespace

bool PaintPages(QPrinter& printer, const QFont& font, const std::vector<TextPage>& pages) {
  // Margins are the layout's own; the printer's are set to none so that 1024 twips from
  // the page's edge means the same on every printer.
  printer.setFullPage(true);
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  const bool drawn = DrawPages(painter, printer, font, pages, true);
  // end runs even after a failed draw, and both must succeed.
  return painter.end() && drawn;
}

bool PrintFormAndTable(Workbench& bench, QWidget* window, QWidget* form, const TextTable& table,
                       const std::string& footer, const std::function<void()>& formNotPrinted) {
  // A cancelled dialog returns false with no message.
  if (!bench.dialogs.print(window, *bench.printer)) return false;
  // The busy caption is held for the whole print job.
  BusyCaption busy(bench.ui, bench.ui.Caption());
  QPrinter& printer = *bench.printer;
  printer.setFullPage(true);
  QPainter painter;
  if (!painter.begin(&printer)) {
    // With a form, the caller's callback reports the failure; without one, the generic warning is
    // shown.
    if (form) formNotPrinted();
    else bench.ui.Show("The printer could not print the document.", kPrintingGridTitle, MessageIcon::Warning);
    return false;
  }
  if (form) DrawForm(painter, printer, *form);
  const std::vector<TextPage> pages = PrintTextTable(table, footer, MeasurePage(printer, bench.printFont));
  // After a form, the table starts on a fresh page; without one, it starts on the first page.
  const bool drawn = DrawPages(painter, printer, bench.printFont, pages, form == nullptr);
  if (!painter.end() || !drawn) {
    bench.ui.Show("The printer could not print the document.", kPrintingGridTitle, MessageIcon::Warning);
    return false;
  }
  return true;
}

bool PrintGridOn(Workbench& bench, QPrinter& printer, const Grid& grid, const std::string& title,
                 const std::string& subtitle) {
  BusyCaption busy(bench.ui, bench.ui.Caption());
  const std::vector<TextPage> pages = PrintGrid(grid, title, subtitle, MeasurePage(printer, bench.printFont));
  // Layout and painting both use the printer passed in, so the page breaks match the device the
  // pages are painted on.
  if (!PaintPages(printer, bench.printFont, pages)) {
    bench.ui.Show("The printer could not print the document.", kPrintingGridTitle, MessageIcon::Warning);
    return false;
  }
  return true;
}

bool PrintGridWithDialog(Workbench& bench, QWidget* window, const Grid& grid, const std::string& title,
                         const std::string& subtitle) {
  if (!bench.dialogs.print(window, *bench.printer)) return false;
  return PrintGridOn(bench, *bench.printer, grid, title, subtitle);
}

void PreviewGrid(Workbench& bench, QWidget* window, const Grid& grid, const std::string& title,
                 const std::string& subtitle) {
  QPrintPreviewDialog preview(bench.printer.get(), window);
  // The preview calls this whenever it needs pages, laying them out for its own printer; the
  // captured references outlive it because exec returns before this function does.
  QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&](QPrinter* printer) {
    PaintPages(*printer, bench.printFont, PrintGrid(grid, title, subtitle, MeasurePage(*printer, bench.printFont)));
  });
  preview.exec();
}

void SelectPrinter(Workbench& bench, QWidget* window) { bench.dialogs.printerSetup(window, *bench.printer); }

void SelectPrintFont(Workbench& bench, QWidget* window) {
  const std::optional<QFont> chosen = bench.dialogs.font(window, bench.printFont);
  if (!chosen) return;
  QFont font = *chosen;
  // Rounded to a whole point size, at least 1: 10.5 becomes 11, and a font sized in pixels reports
  // -1 points and ends up at 1.
  font.setPointSize(std::max(1, static_cast<int>(std::lround(chosen->pointSizeF()))));
  bench.printFont = font;
}

void SetClipboardText(const std::string& text) {
  // Without a clipboard the text is dropped.
  if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(QString::fromStdString(text));
}

void CopyToClipboard(const Grid& grid) { SetClipboardText(CopyGridSelection(grid)); }

QString ClipboardText() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  return clipboard ? clipboard->text() : QString();
}

void PasteFromClipboard(Grid& grid) { PasteIntoGrid(grid, ClipboardText().toStdString()); }

QString CalculatorPath(const Workbench& bench) {
  // Plain concatenation: no separator is inserted between the folder and the file name.
  return QString::fromStdString(bench.session.workspace.ProgramFolder + kCalculatorFileName);
}

bool RunCalculator(Workbench& bench, std::string_view messageTitle, const Grid* grid) {
  if (grid) {
    // The current cell's text goes to the clipboard before the calculator starts, ready to paste
    // there.
    const GridCell cell = grid->Current();
    if (QClipboard* clipboard = QGuiApplication::clipboard())
      clipboard->setText(QString::fromStdString(grid->Text(cell.row, cell.col)));
  }
  // The program's own folder, never a path from settings or a shell.
  if (bench.dialogs.startProgram(CalculatorPath(bench), {})) return true;
  bench.ui.Show(kCalculatorFailedMessage, messageTitle, MessageIcon::Warning);
  return false;
}

void AddOutputCommands(GridView* view, Workbench& bench, std::string_view messageTitle,
                       std::function<std::string()> title, bool clipboardAndCalculator) {
  const std::string messages(messageTitle);  // outlives the call: the actions keep a copy
  view->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto add = [view](const QString& caption, const QString& name, const std::function<void()>& run) {
    auto* action = new QAction(caption, view);
    action->setObjectName(name);
    QObject::connect(action, &QAction::triggered, view, run);
    view->addAction(action);
    return action;
  };
  // Resolved when a command runs, so the commands follow whichever grid the view shows at that
  // time.
  auto grid = [view]() -> const Grid& { return *view->CurrentGrid(); };
  add(QObject::tr("Save &As..."), "gridSave", [=, &bench] {
    // Everything but bench is captured by value, so view, title and messages travel with each
    // action.
    SaveGridAs(bench, messages, view->window(), grid(), QString::fromStdString("Save " + title() + " As..."));
  });
  add(QObject::tr("&Print..."), "gridPrint",
      [=, &bench] { PrintGridWithDialog(bench, view->window(), grid(), title(), std::string()); });
  add(QObject::tr("Print Pre&view..."), "gridPreview",
      [=, &bench] { PreviewGrid(bench, view->window(), grid(), title(), std::string()); });
  add(QObject::tr("Select P&rinter..."), "gridPrinter", [=, &bench] { SelectPrinter(bench, view->window()); });
  add(QObject::tr("Select &Font..."), "gridFont", [=, &bench] { SelectPrintFont(bench, view->window()); });
  // Without this flag the menu offers only the five save and print commands.
  if (!clipboardAndCalculator) return;
  QAction* copy = add(QObject::tr("&Copy"), "gridCopy", [=] { CopyToClipboard(grid()); });
  copy->setShortcut(QKeySequence::Copy);
  // WidgetShortcut makes Ctrl+C here, and F9 below, act only while the view itself has focus.
  copy->setShortcutContext(Qt::WidgetShortcut);
  QAction* calculator =
      add(QObject::tr("C&alculator"), "gridCalculator", [=, &bench] { RunCalculator(bench, messages, &grid()); });
  calculator->setShortcut(QKeySequence(Qt::Key_F9));
  calculator->setShortcutContext(Qt::WidgetShortcut);
  // Hidden, not removed, when the workspace found no calculator.
  calculator->setVisible(bench.session.workspace.CalculatorFound);
}

}  // namespace parvane::gui
