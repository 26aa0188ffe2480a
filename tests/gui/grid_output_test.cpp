// The grid view and the grid output commands: drawing, selection, every save format,
// printing to PDF, the printing font, the clipboard and the calculator; tallix itself.
#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "gui/grid_commands.h"
#include "gui/grid_view.h"
#include "gui_fixture.h"
#include "tallix/tallix_window.h"

using namespace parvane;
using namespace parvane::gui;
using parvane::gui::testing::PdfText;
using parvane::gui::testing::TestBench;

namespace {

// A result-like table: headings in row 0 and column 0, numbers elsewhere.
Grid SampleGrid(int rows = 4, int cols = 3) {
  Grid grid(rows, cols, 1, 1);
  grid.SetText(0, 0, "INDUSTRY");
  for (int c = 1; c < cols; ++c) grid.SetText(0, c, "Col" + std::to_string(c));
  for (int r = 1; r < rows; ++r) {
    grid.SetText(r, 0, "Row" + std::to_string(r));
    for (int c = 1; c < cols; ++c) grid.SetText(r, c, std::to_string(r * 10 + c) + ".5");
  }
  for (int c = 0; c < cols; ++c) grid.SetColumnWidth(c, 1440);
  return grid;
}

}  // namespace

class GridOutputTest : public QObject {
  Q_OBJECT
 private slots:
  void viewDrawsHeadingsWidthsAndSelection();
  void savesEveryFormatTheCoreWrites();
  void printsToPdfInColumnBlocks();
  void printFontIsRoundedToWholePoints();
  void copyAndPasteGoThroughTheSystemClipboard();
  void calculatorGetsTheCurrentCell();
  void tallixEvaluatesKeepsHistoryAndCopiesBack();
  void everyGridOffersTheOutputCommands();
};

// The sample grid's four rows show as three model rows because row 0 and column 0 become the
// headers, so model (r, c) is grid (r+1, c+1).
void GridOutputTest::viewDrawsHeadingsWidthsAndSelection() {
  Grid grid = SampleGrid();
  // Only grid column 1 is made left-aligned, so model column 0 reads left and model column 1 keeps
  // the right alignment the checks below expect.
  grid.SetAlignment(1, TextAlign::Left);
  GridView view;
  view.SetGrid(&grid);
  view.resize(500, 300);
  view.show();
  QCOMPARE(view.model()->rowCount(), 3);
  QCOMPARE(view.model()->headerData(1, Qt::Horizontal).toString(), QString("Col2"));
  QCOMPARE(view.model()->headerData(0, Qt::Vertical).toString(), QString("Row1"));
  // Model cell (0, 0) is grid cell (1, 1), which SampleGrid filled with 1*10+1 and ".5", giving
  // "11.5".
  QCOMPARE(view.model()->index(0, 0).data().toString(), QString("11.5"));
  QCOMPARE(view.model()->index(0, 0).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask, int(Qt::AlignLeft));
  QCOMPARE(view.model()->index(0, 1).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask, int(Qt::AlignRight));
  // 1440 twips are one inch.
  QCOMPARE(view.columnWidth(0), view.logicalDpiX());

  // A rectangle chosen in the view becomes the grid's selection, in grid coordinates.
  view.selectionModel()->select(QItemSelection(view.model()->index(1, 0), view.model()->index(2, 1)),
                                QItemSelectionModel::ClearAndSelect);
  // Model rows 1–2 and columns 0–1 shift by the heading row and column to grid rows 2–3 and
  // columns 1–2, read as {top, left, bottom, right}.
  QCOMPARE(grid.Selection(), (GridSelection{2, 1, 3, 2}));
  // And a selection set by the controller shows in the view.
  grid.Select({1, 1, 1, 2});
  // The view is expected to pick up the controller's selection only on Refresh; a one-row,
  // two-column selection gives two selected model indexes.
  view.Refresh();
  QCOMPARE(view.selectionModel()->selectedIndexes().size(), 2);
}

void GridOutputTest::savesEveryFormatTheCoreWrites() {
  TestBench t;
  QTemporaryDir dir;
  const Grid grid = SampleGrid();
  // Each pass queues one name, and the TestBench save dialog pops it, so every SaveGridAs call
  // writes exactly the file queued for it.
  for (const char* ext : {"txt", "dif", "wk1", "csv"}) {
    const QString name = dir.filePath(QString("table.") + ext);
    t.saveNames.push_back(name);
    QVERIFY2(SaveGridAs(t.bench, "Simulation Error", nullptr, grid, "Save Factor Prices As..."), ext);
    QVERIFY2(QFile(name).size() > 0, ext);
  }
  QCOMPARE(t.lastDialogTitle, QString("Save Factor Prices As..."));
  QVERIFY(t.lastFilter.startsWith("Data interchange (*.dif);;Lotus worksheet (*.wk1);;ASCII text (*.txt)"));
  QFile txt(dir.filePath("table.txt"));
  QVERIFY(txt.open(QIODevice::ReadOnly));
  // A TXT grid file holds one " row , col ,text" line per cell, ended by CR LF; the first line is
  // the heading cell at 0, 0.
  QCOMPARE(txt.readLine(), QByteArray(" 0 , 0 ,INDUSTRY\r\n"));

  // Another extension writes nothing; a cancelled dialog says nothing.
  t.saveNames.push_back(dir.filePath("table.xyz"));
  // The queued name is consumed even though nothing is written, so the next call finds the queue
  // empty.
  QVERIFY(!SaveGridAs(t.bench, "Simulation Error", nullptr, grid, "Save"));
  QVERIFY(!QFile::exists(dir.filePath("table.xyz")));
  // Whatever the unknown extension may have shown is cleared, so the check below sees only the
  // cancelled call, where the dialog returns no name.
  t.shown.clear();
  QVERIFY(!SaveGridAs(t.bench, "Simulation Error", nullptr, grid, "Save"));
  QVERIFY(t.shown.isEmpty());
}

void GridOutputTest::printsToPdfInColumnBlocks() {
  TestBench t;
  QTemporaryDir dir;
  // Forty columns do not fit a page's width: the table prints in column blocks.
  const Grid grid = SampleGrid(5, 40);
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.filePath("grid.pdf"));
  QVERIFY(PrintGridOn(t.bench, printer, grid, "Factor Prices", "Base case"));
  QFile pdf(dir.filePath("grid.pdf"));
  QVERIFY(pdf.open(QIODevice::ReadOnly));
  QVERIFY(pdf.read(4) == "%PDF");
  const QString text = PdfText(pdf.fileName());
  QVERIFY2(text.contains("Factor Prices"), qPrintable(text.left(300)));
  // pdftotext separates pages with form feeds; without the tool the text is empty and the title
  // check above fails first.
  const QStringList pages = text.split('\f', Qt::SkipEmptyParts);
  QVERIFY(pages.size() >= 2);
  for (const QString& page : pages) {
    // A trailing blank page after the last form feed is not held to the heading and footer checks.
    if (page.trimmed().isEmpty()) continue;
    QVERIFY(page.contains("INDUSTRY"));  // heading column and row on every page
    QVERIFY(page.contains("Base case"));  // footer
  }
  QVERIFY(t.shown.isEmpty());
}

void GridOutputTest::printFontIsRoundedToWholePoints() {
  TestBench t;
  t.bench.dialogs.font = [](QWidget*, const QFont& initial) -> std::optional<QFont> {
    QFont f = initial;
    // The fake font dialog returns 11.6 points, which SelectPrintFont is expected to round to 12.
    f.setPointSizeF(11.6);
    f.setBold(true);
    return f;
  };
  SelectPrintFont(t.bench, nullptr);
  QCOMPARE(t.bench.printFont.pointSize(), 12);
  QVERIFY(t.bench.printFont.bold());
  // An empty optional stands for a cancelled dialog; the bold 12-point font chosen before must
  // stay.
  t.bench.dialogs.font = [](QWidget*, const QFont&) { return std::optional<QFont>(); };
  SelectPrintFont(t.bench, nullptr);
  QCOMPARE(t.bench.printFont.pointSize(), 12);
}

void GridOutputTest::copyAndPasteGoThroughTheSystemClipboard() {
  Grid grid = SampleGrid();
  grid.Select({1, 1, 2, 2});
  CopyToClipboard(grid);
  // Cells in a row are separated by tabs and rows by CR LF, with no line end after the last row.
  QCOMPARE(ClipboardText(), QString("11.5\t12.5\r\n21.5\t22.5"));
  // Pasted at the bottom-right corner, only the cell that fits is kept.
  Grid target = SampleGrid();
  // Grid cell (3, 2) is the last row and column of the 4x3 sample, so only the top-left cell of
  // the 2x2 clipboard block lands inside the grid.
  target.SetCurrent({3, 2});
  PasteFromClipboard(target);
  QCOMPARE(target.Text(3, 2), std::string("11.5"));
  // The cell left of the paste point keeps its own value, 3*10+1 ".5".
  QCOMPARE(target.Text(3, 1), std::string("31.5"));
}

void GridOutputTest::calculatorGetsTheCurrentCell() {
  TestBench t;
  t.bench.session.workspace.ProgramFolder = "/opt/parvane/bin/";
  Grid grid = SampleGrid();
  grid.SetCurrent({2, 1});
  // Current cell (2, 1) holds "21.5", which goes to the clipboard; the program path is
  // ProgramFolder with "tallix" appended.
  QVERIFY(RunCalculator(t.bench, "Simulation Error", &grid));
  QCOMPARE(ClipboardText(), QString("21.5"));
  QCOMPARE(t.started, QStringList{"/opt/parvane/bin/tallix"});
  // The fake startProgram now reports failure; a null grid skips the clipboard step.
  t.startSucceeds = false;
  QVERIFY(!RunCalculator(t.bench, "Simulation Error", nullptr));
  QCOMPARE(t.shown.size(), 1);
  QCOMPARE(t.shown[0].text, QString("Could not open TALLIX.EXE."));
  QCOMPARE(t.shown[0].title, QString("Simulation Error"));
  QCOMPARE(t.shown[0].icon, MessageIcon::Warning);
}

void GridOutputTest::tallixEvaluatesKeepsHistoryAndCopiesBack() {
  // The workbench put a cell's text on the clipboard before starting the calculator.
  QGuiApplication::clipboard()->setText("2*3+1\r\n");
  tallix::TallixWindow calc;
  calc.TakeClipboard();
  QCOMPARE(calc.Formula()->text(), QString("2*3+1"));
  QVERIFY(calc.Evaluate());
  QCOMPARE(calc.Result()->text(), QString("7"));
  QCOMPARE(QGuiApplication::clipboard()->text(), QString("7"));
  // X is the last result.
  calc.Formula()->setText("x*2");
  // Return in the formula box evaluates as Evaluate does: x holds 7, so x*2 gives 14.
  QTest::keyClick(calc.Formula(), Qt::Key_Return);
  QCOMPARE(calc.Result()->text(), QString("14"));
  // Two evaluations make two history entries, and the newest comes first.
  QCOMPARE(calc.History()->count(), 2);
  QVERIFY(calc.History()->item(0)->text().startsWith("x*2"));
  // An error shows its message and leaves the clipboard and X alone.
  calc.Formula()->setText("2*(3");
  // The unbalanced parenthesis fails to evaluate, so the clipboard and X keep the 14 from before.
  QVERIFY(!calc.Evaluate());
  QVERIFY(!calc.Result()->text().isEmpty());
  QCOMPARE(QGuiApplication::clipboard()->text(), QString("14"));
  QCOMPARE(calc.X(), 14.0);
}

void GridOutputTest::everyGridOffersTheOutputCommands() {
  TestBench t;
  QTemporaryDir dir;
  Grid grid = SampleGrid();
  GridView view;
  view.SetGrid(&grid);
  // The title callback supplies the name used in the save dialog's caption, "Save Factor Prices
  // As...".
  AddOutputCommands(&view, t.bench, "Simulation Error", [] { return std::string("Factor Prices"); });
  QStringList names;
  for (QAction* a : view.actions()) names << a->objectName();
  QCOMPARE(names, (QStringList{"gridSave", "gridPrint", "gridPreview", "gridPrinter", "gridFont", "gridCopy",
                               "gridCalculator"}));
  // The one queued name answers the save dialog opened by the gridSave action.
  t.saveNames.push_back(dir.filePath("prices.dif"));
  view.findChild<QAction*>("gridSave")->trigger();
  QCOMPARE(t.lastDialogTitle, QString("Save Factor Prices As..."));
  QVERIFY(QFile::exists(dir.filePath("prices.dif")));
  // Ctrl+C on the grid copies its selection.
  view.show();
  view.activateWindow();
  // Key shortcuts of window context fire only in the active window, so the key click waits until
  // the view is active.
  QVERIFY(QTest::qWaitForWindowActive(&view));
  // With the current cell at grid (1, 2), Ctrl+C is expected to copy just "12.5".
  grid.SetCurrent({1, 2});
  view.Refresh();
  QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(ClipboardText(), QString("12.5"));
}

QTEST_MAIN(GridOutputTest)
#include "grid_output_test.moc"
