// The spreadsheet windows: their menus, editing through real key events, paste clipping,
// undo, Form2 and Form3, opening the sample, saving, the window limit and closing.
#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QDropEvent>
#include <QDragEnterEvent>
#include <QUrl>
#include <QMimeData>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include "gui/grid_view.h"
#include "gui/main_window.h"
#include "gui/sheet_registration.h"
#include "gui/sheet_window.h"
#include "gui_fixture.h"

using namespace parvane;
using namespace parvane::gui;
using parvane::gui::testing::TestBench;

namespace {

struct Workbench1 {
  TestBench t;
  // The bench is declared before the window, and members are built in declaration order, so
  // `t.bench` already exists when the frame is constructed from it.
  MainWindow window{t.bench};
  SheetManager* manager;
  // The order matters: the sheet windows are registered before the manager is looked up and before
  // New is triggered, because a bare frame has New disabled (see the shell tests). Triggering New
  // leaves exactly one sheet at index 0 for every test.
  Workbench1() {
    RegisterSheetWindows(window);
    manager = SheetManagerOf(window);
    window.show();
    window.Action("mnuNew")->trigger();
  }
  // Returns the manager's view at index 0, the sheet the constructor opened; later sheets are
  // reached through `manager->View(i)`.
  SheetWindow* Sheet0() { return manager->View(0); }
  // The window in front, ready for shortcuts.
  void Activate() {
    // Keyboard shortcuts such as Ctrl+W and Ctrl+V reach only an active window, so tests that send
    // them wait here first. A failing QVERIFY returns from this helper only, but the failure is
    // still recorded.
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
  }
};

// Makes the top-left cell current without touching the selection, then replaces the selection with
// the rectangle. For example, `(1, 1, 3, 1)` selects rows 1 to 3 of column 1 with (1, 1) current.
// The indices belong to the view's model, which is shifted by one against the sheet's cells when
// headings are frozen.
void SelectCells(GridView* view, int top, int left, int bottom, int right) {
  view->selectionModel()->setCurrentIndex(view->model()->index(top, left), QItemSelectionModel::NoUpdate);
  view->selectionModel()->select(QItemSelection(view->model()->index(top, left), view->model()->index(bottom, right)),
                                 QItemSelectionModel::ClearAndSelect);
}

// Reads through the sheet's own cell store, not the view, so r and c are sheet coordinates whether
// or not rows or columns are frozen.
std::string Cell(SheetWindow* w, int r, int c) { return w->Model().Cells().Text(r, c); }

}  // namespace

// Each slot builds its own bench and windows, so no state carries from one test to the next.
class SheetWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void menusHaveTheirCaptionsAndShortcuts_data();
  void menusHaveTheirCaptionsAndShortcuts();
  void typingFillsEverySelectedCell();
  void ctrlWClosesTheSheetInFront();
  void sheetsFillTheFrameAndStayMaximised();
  void rowHeadingsWidenByDraggingTheirEdge();
  void droppedFilesOpenBesideTheWork();
  void windowMenuListsTheOpenWindows();
  void totalsOpenInTheirOwnSheet();
  void decimalCommaAndPointAreTheSameNumber();
  void pasteIsClippedAndUndoneByKeys();
  void form2AndForm3();
  void opensTheSampleAndSavesIt();
  void sixteenWindowsAtMost();
  void aChangedSheetCanKeepTheProgramOpen();
};

void SheetWindowTest::menusHaveTheirCaptionsAndShortcuts_data() {
  // Each row holds an action name, its caption with the access-key ampersand, and the shortcut
  // text; an empty shortcut expects none, since `shortcut().toString()` is empty then.
  static const char* const rows[][3] = {
      {"mnuNew", "&New", "Ctrl+N"},
      {"mnuOpen", "&Open", "Ctrl+O"},
      {"mnuSave", "&Save", "Ctrl+S"},
      {"mnuSaveAs", "Save &As", "Ctrl+A"},
      {"mnuClose", "&Close", "Ctrl+W"},
      {"mnuExit", "E&xit", "Ctrl+Q"},
      {"mnuCopy", "&Copy", "Ctrl+C"},
      {"mnuCut", "C&ut", "Ctrl+X"},
      {"mnuPaste", "&Paste", "Ctrl+V"},
      {"mnuDelete", "&Delete", ""},
      {"mnuErase", "&Erase", ""},
      {"mnuUndo", "&Undo", "Ctrl+U"},
      {"mnuRedo", "&Redo", "Ctrl+Y"},
      {"mnuGoto", "&Go to", "Ctrl+G"},
      {"mnuCalculator", "C&alculator", "F9"},
      {"mnuQuickTax", "&Specify the Indirect Tax System", "F2"},
      {"mnuAggregate", "&Aggregate", "F3"},
      {"mnuCalibrate", "&Calibrate", "F4"},
      {"mnuSim", "&Simulate", "F5"},
      {"mnuView", "&View Results", "F6"},
      {"mnuCompare", "&Compare Results", ""},
      {"mnuStatic", "&Static", ""},
      {"mnuDynamic", "&Dynamic", ""},
      {"mnuFreezeRows", "Column &Headings", "Ctrl+H"},
      {"mnuFreezeCols", "Row S&tubs", "Ctrl+T"},
      {"mnuFreezeBoth", "&Both", "Ctrl+B"},
      {"mnuInsert", "&Insert row(s) cols(s)", "Ctrl+I"},
      {"mnuDeleteRowsCols", "&Delete row(s) col(s)", "Ctrl+D"},
      {"mnuResize", "&Resize", "Ctrl+R"},
      {"mnuScientific", "&Scientific", ""},
      {"mnuDecimal", "&Decimal", ""},
      {"mnuNoFormat", "&No formatting", ""},
      {"mnuDisableUndo", "Disable Undo", ""},
      {"mnuCascade", "&Cascade", "Shift+F5"},
      {"mnuTile", "&Tile", "Shift+F4"},
      {"mnuArrange", "&Arrange Icons", ""},
      {"mnuHelpOnHelp", "&Help on Help", ""},
      {"mnuContents", "&Contents", "Ctrl+F1"},
      {"mnuAbout", "&About", ""},
  };
  // The rows become the `name`, `caption` and `shortcut` columns that the test below fetches.
  parvane::gui::testing::AddMenuRows(rows);
}

void SheetWindowTest::menusHaveTheirCaptionsAndShortcuts() {
  QFETCH(QString, name);
  QFETCH(QString, caption);
  QFETCH(QString, shortcut);
  // A fresh bench per data row, so every action is checked on a newly opened sheet.
  Workbench1 w;
  // The action is looked up on the sheet window, not on the frame, because the sheet owns these
  // menus.
  QAction* action = w.Sheet0()->Action(name);
  QVERIFY2(action, qPrintable(name));
  QCOMPARE(action->text(), caption);
  QCOMPARE(action->shortcut().toString(), shortcut);
  // While the sheet is in front, the frame's bar shows the sheet's menus.
  QStringList bar;
  for (QAction* a : w.window.menuBar()->actions()) bar << a->text();
  QCOMPARE(bar, (QStringList{"&File", "&Edit", "&Model", "&Options", "&Window", "&Help"}));
  // Any access key used twice within a menu is listed; the joined list becomes the failure
  // message, so an empty list passes.
  const QStringList clashes = parvane::gui::testing::AccessKeyClashes(*w.window.menuBar(), *w.Sheet0());
  QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join("; ")));
  // The workflow windows of later work are there but disabled.
  QVERIFY(!w.Sheet0()->Action("mnuDynamic")->isEnabled());
}

void SheetWindowTest::typingFillsEverySelectedCell() {
  Workbench1 w;
  SheetWindow* sheet = w.Sheet0();
  // Three cells of column 1 are selected, and typed text goes to each of them, not only to the
  // current cell.
  SelectCells(sheet->View(), 1, 1, 3, 1);
  QTest::keyClicks(sheet->View(), "12");
  for (int r = 1; r <= 3; ++r) QCOMPARE(Cell(sheet, r, 1), std::string("12"));
  // The edit box above the grid shows the entry being typed.
  QCOMPARE(sheet->EditBox()->text(), QString("12"));
  // Typing marks the sheet as changed, which is what later drives the save question on closing.
  QVERIFY(sheet->Model().Record().changed);
  // A key the sheet refuses changes nothing; Backspace takes a character off every cell.
  QTest::keyClick(sheet->View(), '!');
  QTest::keyClick(sheet->View(), Qt::Key_Backspace);
  // "12" became "1" in all three rows: the '!' left them alone and Backspace removed the last
  // character from each.
  for (int r = 1; r <= 3; ++r) QCOMPARE(Cell(sheet, r, 1), std::string("1"));
  // Enter moves one column right and starts a new entry.
  QTest::keyClick(sheet->View(), Qt::Key_Return);
  QCOMPARE(sheet->Model().Cells().Current(), (GridCell{1, 2}));
  // Delete empties the selection.
  SelectCells(sheet->View(), 1, 1, 2, 1);
  QTest::keyClick(sheet->View(), Qt::Key_Delete);
  // Only rows 1 and 2 were selected this time, so row 3 keeps its "1".
  QCOMPARE(Cell(sheet, 1, 1), std::string());
  QCOMPARE(Cell(sheet, 3, 1), std::string("1"));
}

// Run under a comma-decimal locale too (the second registration of these tests): a number
// typed with either separator is the same number, shown and saved with a point.
void SheetWindowTest::decimalCommaAndPointAreTheSameNumber() {
  Workbench1 w;
  SheetWindow* sheet = w.Sheet0();
  SelectCells(sheet->View(), 1, 1, 1, 1);
  // The comma form goes into (1, 1); Return moves to (1, 2), where the point form is typed.
  QTest::keyClicks(sheet->View(), "0,5");
  QTest::keyClick(sheet->View(), Qt::Key_Return);
  QTest::keyClicks(sheet->View(), "0.5");
  // The Form2 dialog is replaced by a function returning 6 and 3, so Decimal formats without a
  // modal window; the shown ".500" follows from those two numbers.
  std::optional<std::pair<int, int>> answer = std::make_pair(6, 3);
  w.manager->dialogs.form2 = [&](const Form2Request&) { return answer; };
  sheet->Action("mnuDecimal")->trigger();
  QCOMPARE(Cell(sheet, 1, 1), std::string(".500"));
  QCOMPARE(Cell(sheet, 1, 2), std::string(".500"));

  QTemporaryDir dir;
  // The queued name is used by Save As, as the file opened below shows.
  w.t.saveNames.push_back(dir.filePath("half.csv"));
  sheet->Action("mnuSaveAs")->trigger();
  QFile saved(dir.filePath("half.csv"));
  QVERIFY(saved.open(QIODevice::ReadOnly));
  saved.readLine();  // the heading row
  // After the heading row, the first data row is split at commas; fields 1 and 2 hold columns 1
  // and 2, written as "0.5" and not in the shown ".500" format.
  const QList<QByteArray> firstRow = saved.readLine().trimmed().split(',');
  QVERIFY(firstRow.size() >= 3);
  QCOMPARE(firstRow[1], QByteArray("0.5"));
  QCOMPARE(firstRow[2], QByteArray("0.5"));
}

void SheetWindowTest::ctrlWClosesTheSheetInFront() {
  Workbench1 w;
  w.Activate();
  // A second sheet is opened so that closing the one in front can be told apart from closing the
  // first.
  w.window.Action("mnuNew")->trigger();
  // QTRY_VERIFY keeps processing events until the new window appears or time runs out.
  QTRY_VERIFY(w.manager->View(1));
  SheetWindow* second = w.manager->View(1);
  // Ctrl+W goes to the second sheet's grid; only index 1 empties, and index 0 stays open.
  QTest::keyClick(second->View(), Qt::Key_W, Qt::ControlModifier);
  QTRY_VERIFY(!w.manager->View(1));
  QVERIFY(w.manager->View(0));
}

void SheetWindowTest::sheetsFillTheFrameAndStayMaximised() {
  Workbench1 w;
  // A large frame, so "most of the frame" is well above any small default size.
  w.window.resize(1440, 900);
  w.Activate();
  w.window.Action("mnuNew")->trigger();
  QTRY_VERIFY(w.manager->View(1));
  // A new sheet takes most of a large frame, not a fixed small size.
  const QSize area = w.window.Area()->viewport()->size();
  // The sheet's parent widget is the MDI sub-window that holds it, and its geometry is what is
  // measured.
  const QWidget* second = w.manager->View(1)->parentWidget();
  // At least two thirds each way; for example, a 1400 x 800 viewport needs at least 933 x 533
  // (integer division).
  QVERIFY2(second->width() >= area.width() * 2 / 3 && second->height() >= area.height() * 2 / 3,
           qPrintable(QStringLiteral("%1x%2 in %3x%4").arg(second->width()).arg(second->height()).arg(area.width()).arg(area.height())));
  // Placed beside the first and then made larger, it still lies wholly inside the frame.
  QVERIFY2(QRect(QPoint(), area).contains(second->geometry()),
           qPrintable(QStringLiteral("at %1,%2").arg(second->x()).arg(second->y())));
  // Working maximised, the next sheet comes maximised.
  w.window.Area()->activeSubWindow()->showMaximized();
  w.window.Action("mnuNew")->trigger();
  QTRY_VERIFY(w.manager->View(2));
  // The sheet's parent is cast back to its sub-window to ask about its maximised state.
  auto* third = qobject_cast<QMdiSubWindow*>(w.manager->View(2)->parentWidget());
  QVERIFY(third->isMaximized());
  // Maximised, the sub-window fills the viewport exactly.
  QCOMPARE(third->size(), area);
}

void SheetWindowTest::rowHeadingsWidenByDraggingTheirEdge() {
  Workbench1 w;
  w.window.resize(1024, 700);
  SheetWindow* sheet = w.Sheet0();
  QHeaderView* headings = sheet->View()->verticalHeader();
  // Mouse events for the row headings go to the header's viewport, not to the header itself.
  QWidget* edge = headings->viewport();
  const int before = headings->width();
  const GridSelection selected = sheet->Model().Cells().Selection();
  // A point 2 pixels below the top of row 3's heading, so the press lands on a row and not between
  // two.
  const int y = headings->sectionViewportPosition(3) + 2;
  // The press is on the rightmost pixel of the headings and the drag goes 60 pixels past it; the
  // check allows 10 pixels of slack, expecting at least 50 more.
  QTest::mousePress(edge, Qt::LeftButton, {}, QPoint(edge->width() - 1, y));
  QTest::mouseMove(edge, QPoint(edge->width() + 60, y));
  QTest::mouseRelease(edge, Qt::LeftButton, {}, QPoint(edge->width() + 60, y));
  QVERIFY2(headings->width() >= before + 50, qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(headings->width())));
  // The drag resized; it did not select a row.
  QCOMPARE(sheet->Model().Cells().Selection().top, selected.top);
  QCOMPARE(sheet->Model().Cells().Selection().bottom, selected.bottom);
  // The chosen width outlives the redraws every edit makes.
  const int chosen = headings->width();
  QTest::keyClicks(sheet->View(), "5");
  // Forces the full redraw an edit can trigger, to show that it does not reset the width.
  sheet->Refresh();
  QCOMPARE(headings->width(), chosen);
}

void SheetWindowTest::droppedFilesOpenBesideTheWork() {
  Workbench1 w;
  w.Activate();
  SheetWindow* first = w.Sheet0();
  QTest::keyClicks(first->View(), "7");  // work not to be replaced
  // `PARVANE_SAMPLE_DATA` is the sample folder given to the build; USE.DAT is the file dropped.
  const QString use = QString::fromUtf8(PARVANE_SAMPLE_DATA) + "/USE.DAT";
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(use)});
  // An enter event carrying a local file's URL must be accepted by the frame, or no drop would
  // follow.
  QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&w.window, &enter);
  QVERIFY(enter.isAccepted());
  QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  // The drop opens the file in a new sheet at index 1, titled with its full path, while sheet 0
  // keeps its typed "7".
  QApplication::sendEvent(&w.window, &drop);
  QTRY_VERIFY(w.manager->View(1));
  QCOMPARE(w.manager->View(1)->windowTitle(), use);
  QCOMPARE(first->Model().Cells().Text(1, 1), std::string("7"));
  QVERIFY(w.t.shown.isEmpty());  // no save question: nothing was opened over the work
  // Anything but local files is refused at the door.
  QMimeData text;
  text.setText("1\t2");
  QDragEnterEvent refused(QPoint(50, 50), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
  // Qt events start out accepted, so acceptance is cleared first; afterwards it reflects only what
  // the frame's handler decided.
  refused.setAccepted(false);
  QApplication::sendEvent(&w.window, &refused);
  QVERIFY(!refused.isAccepted());
}

void SheetWindowTest::windowMenuListsTheOpenWindows() {
  Workbench1 w;
  w.Activate();
  w.window.Action("mnuNew")->trigger();
  QTRY_VERIFY(w.manager->View(1));
  // The Window menu is found by object name among the second sheet's children.
  QMenu* windowMenu = w.manager->View(1)->findChild<QMenu*>("mnuWindow");
  QVERIFY(windowMenu);
  // Emitting aboutToShow makes the menu build its window list without opening it on screen.
  emit windowMenu->aboutToShow();
  QStringList listed;
  QAction* firstEntry = nullptr;
  // Only the window entries are checkable; " *" marks the checked one, the window in front, and
  // the first entry is kept to be triggered below.
  for (QAction* action : windowMenu->actions())
    if (action->isCheckable()) {
      listed << action->text() + (action->isChecked() ? " *" : "");
      if (!firstEntry) firstEntry = action;
    }
  // Entries are numbered from &1 in index order, the titles carry two spaces before the index, and
  // the newer sheet is the one in front.
  QCOMPARE(listed, (QStringList{"&1 Spreadsheet  0", "&2 Spreadsheet  1 *"}));
  // Triggering an entry brings its sheet to the front.
  firstEntry->trigger();
  QCOMPARE(w.window.Area()->activeSubWindow()->widget(), w.manager->View(0));
  // Shown again, the list is rebuilt, not appended to.
  emit windowMenu->aboutToShow();
  int entries = 0;
  for (QAction* action : windowMenu->actions()) entries += action->isCheckable() ? 1 : 0;
  // Still two entries after a second build, not four.
  QCOMPARE(entries, 2);
}

void SheetWindowTest::totalsOpenInTheirOwnSheet() {
  Workbench1 w;
  const QString use = QString::fromUtf8(PARVANE_SAMPLE_DATA) + "/USE.DAT";
  // The sample opens into the empty first sheet, so the totals appear as sheet 1.
  OpenInSheets(w.window, {use});
  SheetWindow* sheet = w.Sheet0();
  sheet->Action("mnuTotals")->trigger();
  QTRY_VERIFY(w.manager->View(1));
  SheetWindow* totals = w.manager->View(1);
  // The totals sheet is titled after the file it sums.
  QCOMPARE(totals->windowTitle(), "Totals of " + use);
  // One line per industry row and per column of the use table, and the grand total.
  const Sheet& model = sheet->Model();
  // For example, a use table with 10 rows and 8 columns gives 10 + 8 + 1 = 19.
  QCOMPARE(totals->Model().R(), model.R() + model.C() + 1);
  QCOMPARE(totals->Model().Cells().Text(1, 0), model.Cells().Text(1, 0));
  QVERIFY(w.window.statusBar()->currentMessage().startsWith("Total "));
  // Producing totals leaves the source sheet unchanged.
  QVERIFY(!sheet->Model().Record().changed);
}

void SheetWindowTest::pasteIsClippedAndUndoneByKeys() {
  Workbench1 w;
  w.Activate();
  SheetWindow* sheet = w.Sheet0();
  // R and C are the last row and column that `Cell` can read, so the sheet runs from 0 to R and 0
  // to C.
  const int R = sheet->Model().R(), C = sheet->Model().C();
  // A 2 x 3 block with CR LF line ends.
  QGuiApplication::clipboard()->setText("1\t2\t3\r\n4\t5\t6");
  // The paste starts one column before the last one in the last row, so only "1" and "2" fit; the
  // other 4 of the 6 cells fall outside.
  SelectCells(sheet->View(), R - 0, C - 1, R, C - 1);
  QTest::keyClick(sheet->View(), Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(Cell(sheet, R, C - 1), std::string("1"));
  QCOMPARE(Cell(sheet, R, C), std::string("2"));
  // Pasting never grows the sheet: its size is the same after the paste.
  QCOMPARE(sheet->Model().R(), R);
  QCOMPARE(sheet->Model().C(), C);
  // What did not fit is named, not dropped in silence.
  QCOMPARE(w.t.shown.size(), 1);
  QVERIFY2(w.t.shown[0].text.startsWith("4 cells of the clipboard did not fit in the sheet and were left out."),
           qPrintable(w.t.shown[0].text));
  // Cleared so that the later emptiness checks see only new messages.
  w.t.shown.clear();
  QVERIFY(sheet->Action("mnuUndo")->isEnabled());
  // Ctrl+U is the sheet's Undo shortcut (see the menu rows); it removes the whole paste as one
  // step.
  QTest::keyClick(sheet->View(), Qt::Key_U, Qt::ControlModifier);
  QCOMPARE(Cell(sheet, R, C - 1), std::string());
  QCOMPARE(Cell(sheet, R, C), std::string());
  // With the one paste undone, nothing is left to undo.
  QVERIFY(!sheet->Action("mnuUndo")->isEnabled());
  // Line ends as other programs on this platform write them: LF, CR LF or CR.
  for (const QString& text : {QString("1\t2\t3\n4\t5\t6\n7\t8\t9\n"), QString("1\t2\t3\r\n4\t5\t6\r\n7\t8\t9"),
                              QString("1\t2\t3\r4\t5\t6\r7\t8\t9")}) {
    QGuiApplication::clipboard()->setText(text);
    SelectCells(sheet->View(), 2, 1, 2, 1);
    QTest::keyClick(sheet->View(), Qt::Key_V, Qt::ControlModifier);
    // The 3 x 3 block lands from (2, 1); cell (2+r, 1+c) holds 3r+c+1, so (4, 3) holds 9.
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) QCOMPARE(Cell(sheet, 2 + r, 1 + c), std::to_string(3 * r + c + 1));
    // A trailing line end does not add an empty fourth row.
    QCOMPARE(Cell(sheet, 5, 1), std::string());
    // The whole block fits, so no message is shown.
    QVERIFY(w.t.shown.isEmpty());
    QTest::keyClick(sheet->View(), Qt::Key_Z, Qt::ControlModifier);  // the desktop's undo key
    QCOMPARE(Cell(sheet, 2, 1), std::string());
  }
  // Both redo habits bring the undone paste back.
  for (const QKeyCombination redo : {Qt::CTRL | Qt::Key_Y, Qt::CTRL | Qt::SHIFT | Qt::Key_Z}) {
    QVERIFY(sheet->Action("mnuRedo")->isEnabled());
    QTest::keyClick(sheet->View(), redo.key(), redo.keyboardModifiers());
    // (4, 3) holds 9 again, the last value of the block (see the pattern above).
    QCOMPARE(Cell(sheet, 4, 3), std::string("9"));
    // A single redo uses up the one undone step.
    QVERIFY(!sheet->Action("mnuRedo")->isEnabled());
    // Undone again, so the next redo habit starts from the same state.
    QTest::keyClick(sheet->View(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Cell(sheet, 4, 3), std::string());
  }
  // Copy puts the selection on the clipboard.
  SelectCells(sheet->View(), 1, 1, 1, 1);
  // "7" is typed into (1, 1) so that the copied text is known.
  QTest::keyClicks(sheet->View(), "7");
  QTest::keyClick(sheet->View(), Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(QGuiApplication::clipboard()->text(), QString("7"));
}

void SheetWindowTest::form2AndForm3() {
  // Form2 keeps each number within its range.
  Form2 form({"Resize", "Rows", "Columns", 20, 10, 1, 126, 1, 126});
  QCOMPARE(form.windowTitle(), QString("Resize"));
  form.Box(0)->clear();
  QTest::keyClicks(form.Box(0), "500");
  // `interpretText` makes the spin box take the typed "500" now, as it would on losing focus,
  // clamped to its range.
  form.Box(0)->interpretText();
  QVERIFY(form.First() <= 126);
  QTest::keyClicks(form.Box(1), "x");
  // A letter is refused by the spin box, so the second number keeps its 10.
  QCOMPARE(form.Second(), 10);
  Form3 what;
  QCOMPARE(what.windowTitle(), QString("What to save"));
  // Form3 starts with "selected range" chosen; choosing the whole sheet turns it off.
  QVERIFY(what.SelectedRange());
  what.Whole()->setChecked(true);
  QVERIFY(!what.SelectedRange());

  // Resize and Go to through Form2's numbers; a cancelled Form2 changes nothing.
  Workbench1 w;
  SheetWindow* sheet = w.Sheet0();
  std::optional<std::pair<int, int>> answer = std::make_pair(5, 4);
  QString asked;
  // `answer` is captured by reference, so each later assignment changes what the next Form2
  // "returns", and `asked` records which command asked.
  w.manager->dialogs.form2 = [&](const Form2Request& r) {
    asked = r.caption;
    return answer;
  };
  sheet->Action("mnuResize")->trigger();
  QCOMPARE(asked, QString("Resize"));
  QCOMPARE(sheet->Status()->text(), QString("Matrix size: 5 x 4"));
  // An empty answer stands for Cancel; the following Resize then leaves the size at 5 x 4.
  answer.reset();
  sheet->Action("mnuResize")->trigger();
  QCOMPARE(sheet->Status()->text(), QString("Matrix size: 5 x 4"));
  // A cancelled Form2 does not leave the shared cancel flag set.
  QVERIFY(!w.t.bench.session.workspace.DialogCancelled);
  answer = std::make_pair(3, 2);
  sheet->Action("mnuGoto")->trigger();
  QCOMPARE(asked, QString("Go to"));
  // Go to makes (3, 2) the current cell.
  QCOMPARE(sheet->Model().Cells().Current(), (GridCell{3, 2}));
  // Decimal format 6.2: the WK1 code the grid saves use.
  answer = std::make_pair(6, 2);
  sheet->Action("mnuDecimal")->trigger();
  // The bench records the format code the grid uses when saving, and it must match the sheet's
  // own.
  QVERIFY(!w.t.bench.sheetNumberFormat.empty());
  QCOMPARE(w.t.bench.sheetNumberFormat, sheet->Model().SheetNumberFormat());
}

void SheetWindowTest::opensTheSampleAndSavesIt() {
  Workbench1 w;
  const QString use = QString::fromUtf8(PARVANE_SAMPLE_DATA) + "/USE.DAT";
  OpenInSheets(w.window, {use});
  SheetWindow* sheet = w.Sheet0();
  // A sheet opened from a file is titled with the file's path.
  QCOMPARE(sheet->windowTitle(), use);
  QVERIFY(sheet->Status()->text().startsWith("Matrix size: "));
  QVERIFY(sheet->Model().R() > 5);
  QVERIFY(!sheet->Model().Cells().Text(0, 1).empty());  // column headings from the heading file
  // Opening freezes the heading row and the stub column into the view's headers.
  QVERIFY(sheet->Model().RowsFrozen() && sheet->Model().ColsFrozen());
  QAbstractItemModel* shown = sheet->View()->model();
  // With the heading row frozen into the header, the view shows rows 1 to R of the sheet, R rows
  // in all.
  QCOMPARE(shown->rowCount(), sheet->Model().R());
  // A column header shows the column's number, a line break, then the heading from row 0.
  QCOMPARE(shown->headerData(0, Qt::Horizontal).toString(),
           "1\n" + QString::fromStdString(sheet->Model().Cells().Text(0, 1)));
  QVERIFY(shown->headerData(0, Qt::Vertical).toString().endsWith(QString::fromStdString(sheet->Model().Cells().Text(1, 0))));
  // View cell (0, 0) is sheet cell (1, 1), one row and one column inward.
  QCOMPARE(shown->index(0, 0).data().toString(), QString::fromStdString(sheet->Model().Cells().Text(1, 1)));
  // Unfrozen, row 0 and column 0 scroll with the data again.
  sheet->Action("mnuFreezeBoth")->trigger();
  // Unfrozen, row 0 is back in the view, giving R + 1 rows.
  QCOMPARE(shown->rowCount(), sheet->Model().R() + 1);
  // Both is a toggle, so a second trigger freezes again for the save below.
  sheet->Action("mnuFreezeBoth")->trigger();

  QTemporaryDir dir;
  w.t.saveNames.push_back(dir.filePath("use.txt"));
  sheet->Action("mnuSaveAs")->trigger();
  QVERIFY(QFile(dir.filePath("use.txt")).size() > 0);
  // Save As renames the window after the new file.
  QCOMPARE(sheet->windowTitle(), dir.filePath("use.txt"));

  // Both files head the recent-file items of the File menu, newest first, and are stored
  // in the settings when the window goes.
  QMenu* file = sheet->Menus().first();
  // aboutToShow fills the recent-file items before the menu is shown.
  emit file->aboutToShow();
  QAction* first = file->findChild<QAction*>("mnuFileArray_0");
  QVERIFY(first && first->isVisible());
  QVERIFY(first->text().endsWith(dir.filePath("use.txt")));
  QVERIFY(file->findChild<QAction*>("mnuFileArray_1")->text().endsWith(use));
  // Only two files were used, so the third recent item is hidden.
  QVERIFY(!file->findChild<QAction*>("mnuFileArray_2")->isVisible());

  w.t.shown.clear();
  // A .DAT name that the save refuses: no file is written, and one message asks whether to save
  // under this name.
  w.t.saveNames.push_back(dir.filePath("NOTBENCH.DAT"));
  sheet->Action("mnuSaveAs")->trigger();
  QVERIFY(!QFile::exists(dir.filePath("NOTBENCH.DAT")));
  QCOMPARE(w.t.shown.size(), 1);
  QVERIFY(w.t.shown[0].text.startsWith("Invalid *.DAT file name.\nSave with this name"));
  // Closing the sheet's sub-window stores the recent list; File0 holds the newest name.
  sheet->parentWidget()->close();
  QCOMPARE(QString::fromStdString(w.t.bench.settings->Get(kRecentDataSection, "File0")), dir.filePath("use.txt"));
}

void SheetWindowTest::sixteenWindowsAtMost() {
  Workbench1 w;
  // Twenty requests, but only `kMaxSheets` windows open; the requests beyond the limit open
  // nothing.
  for (int i = 0; i < 20; ++i) w.window.Action("mnuNew")->trigger();
  QCOMPARE(w.manager->Table().OpenCount(), kMaxSheets);
  QCOMPARE(w.window.Area()->subWindowList().size(), kMaxSheets);
  // A closed window's index is used again.
  w.manager->View(3)->parentWidget()->close();
  QCOMPARE(w.manager->Table().OpenCount(), kMaxSheets - 1);
  // `NewSheet` succeeds again once a slot is free, and the new window takes index 3, the one just
  // closed.
  QVERIFY(w.manager->NewSheet());
  QCOMPARE(w.manager->View(3)->windowTitle(), QString("Spreadsheet  3"));
}

void SheetWindowTest::aChangedSheetCanKeepTheProgramOpen() {
  Workbench1 w;
  w.Activate();
  SheetWindow* sheet = w.Sheet0();
  // Typing marks the only sheet as changed, so closing it asks first.
  QTest::keyClicks(sheet->View(), "5");
  // Closing the one window says so; the program is not exiting.
  w.t.answers = {MessageAnswer::Cancel};
  QTest::keyClick(sheet->View(), Qt::Key_W, Qt::ControlModifier);
  // The question may come after the key event has been handled, so the check waits for it.
  QTRY_VERIFY(!w.t.shown.isEmpty());
  QCOMPARE(w.t.shown.last().title, QString("Close Confirm"));
  // Cancel keeps sheet 0 open.
  QVERIFY(w.manager->Table().At(0));
  w.t.answers = {MessageAnswer::Cancel};
  // Cancelling the exit question makes `close()` return false and keeps the frame up.
  QVERIFY(!w.window.close());
  QVERIFY(w.window.isVisible());
  QCOMPARE(w.t.shown.last().title, QString("Exit Confirm"));
  QCOMPARE(w.t.shown.last().text, QString("\"Spreadsheet  0\" has changed.\n\nSave it now?"));
  QVERIFY(w.manager->Table().At(0));
  // No closes without saving, and every sheet goes with the frame.
  w.t.answers = {MessageAnswer::No};
  QVERIFY(w.window.close());
  QCOMPARE(w.manager->Table().OpenCount(), 0);
}

QTEST_MAIN(SheetWindowTest)
#include "sheet_window_test.moc"
