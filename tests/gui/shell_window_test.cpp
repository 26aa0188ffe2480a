// The frame: its menus, the one-workflow-window rule, closing, FileLocation, the Qt Ui's
// message boxes, About, the help viewer and long work with Abort.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>

#include "gui/help_window.h"
#include "gui/main_window.h"
#include "gui/qt_settings.h"
#include "gui/sheet_registration.h"
#include "gui/sheet_window.h"
#include "gui/shell_dialogs.h"
#include "engine/equilibrium_solver.h"
#include "engine/model_check.h"
#include "engine/accounts.h"
#include "gui/solve_runner.h"
#include "gui/step_runner.h"
#include "support/example_models.h"
#include "gui_fixture.h"

using namespace parvane;
using namespace parvane::gui;
using parvane::gui::testing::OnNextModal;
using parvane::gui::testing::TestBench;

namespace {

// A workflow window whose save question the test answers.
class FakeWorkflow : public WorkflowView {
 public:
  // With `keepOpen` null the window always agrees to close; otherwise each close request reads the
  // flag again, so a test can change it between requests.
  FakeWorkflow(Workbench& bench, WorkflowWindow kind, bool* keepOpen)
      : WorkflowView(bench.registry, kind), keepOpen_(keepOpen) {}

 protected:
  // Returning false refuses the close, as Cancel on an unsaved-changes question would.
  bool QueryClose() override { return !(keepOpen_ && *keepOpen_); }

 private:
  bool* keepOpen_;
};

// Lists the titles of the visible sub-windows' contents and skips hidden ones, giving the
// documents a user would see.
QStringList OpenDocuments(QMdiArea* area) {
  QStringList titles;
  for (QMdiSubWindow* sub : area->subWindowList())
    if (sub->isVisible()) titles << sub->widget()->windowTitle();
  return titles;
}


}  // namespace

class ShellWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void menusHaveTheirCaptionsAndShortcuts_data();
  void menusHaveTheirCaptionsAndShortcuts();
  void commandsWithoutTheirWindowAreDisabled();
  void startUpChecksFilesAndOpensTheFirstSheet();
  void oneWorkflowWindowAtATime();
  void buildWindowWithCancelledFileLocation();
  void fileLocationValidatesAndStores();
  void settingsGoToAnIniFileOfKoralsoft();
  void messageBoxesShowIconButtonsAndLines();
  void aboutShowsTitleAndVersion();
  void helpViewerContentsSearchAndHistory();
  void longWorkTakesAnAbort();
  void aSolveRunsFromTheEventLoopAndAborts();
};

void ShellWindowTest::menusHaveTheirCaptionsAndShortcuts_data() {
  // The frame's own actions, before any sheet adds its menus.
  static const char* const rows[][3] = {
      {"mnuFile", "&File", ""},
      {"mnuNew", "&New", "Ctrl+N"},
      {"mnuExit", "E&xit", "Ctrl+Q"},
      {"mnuModel", "&Model", ""},
      {"mnuBuild", "&Build", ""},
      {"mnuQuickTax", "&Specify the Indirect Tax System", "F2"},
      {"mnuAggregate", "&Aggregate", "F3"},
      {"mnuCalibrate", "&Calibrate", "F4"},
      {"mnuSim", "&Simulate", "F5"},
      {"mnuView", "&View Results", "F6"},
      {"mnuCompare", "&Compare Results", ""},
      {"mnuStatic", "&Static", ""},
      {"mnuDynamic", "&Dynamic", ""},
      {"mnuHelp", "&Help", ""},
      {"mnuHelpOnHelp", "&Help on Help", ""},
      {"mnuContents", "&Contents", "Ctrl+F1"},
      {"mnuAbout", "&About", ""},
  };
  parvane::gui::testing::AddMenuRows(rows);
}

void ShellWindowTest::menusHaveTheirCaptionsAndShortcuts() {
  QFETCH(QString, name);
  QFETCH(QString, caption);
  QFETCH(QString, shortcut);
  TestBench t;
  // A bare frame with no sheet registration, so only the frame's own actions and menus exist.
  MainWindow window(t.bench);
  QAction* action = window.Action(name);
  QVERIFY2(action, qPrintable(name));
  QCOMPARE(action->text(), caption);
  QCOMPARE(action->shortcut().toString(), shortcut);
  // The bar itself shows File, Model and Help in that order.
  QStringList bar;
  for (QAction* a : window.menuBar()->actions()) bar << a->text();
  QCOMPARE(bar, (QStringList{"&File", "&Model", "&Help"}));
}

// No workflow window is registered here, so its commands have nothing to open.
void ShellWindowTest::commandsWithoutTheirWindowAreDisabled() {
  TestBench t;
  MainWindow window(t.bench);
  for (const char* name : {"mnuQuickTax", "mnuAggregate", "mnuCalibrate", "mnuSim", "mnuView", "mnuStatic",
                           "mnuDynamic", "mnuNew"})
    QVERIFY2(!window.Action(name)->isEnabled(), name);
  QVERIFY(window.Action("mnuAbout")->isEnabled());
  // Contents is offered only when the help pages were found.
  QVERIFY(!window.Action("mnuContents")->isVisible());
  // The workflow toolbar's buttons follow their menu items.
  auto* results = window.findChild<QAction*>("tbrmnuView");
  QVERIFY(results);
  QVERIFY(!results->isEnabled());
  QVERIFY(!results->text().contains('&'));  // no Alt key taken from the menus
  bool opened = false;
  // The factory returns nullptr; only the flag shows that it was called.
  window.RegisterWorkflow(WorkflowWindow::Results, [&opened](Workbench&) {
    opened = true;
    return nullptr;
  });
  // Registering a factory enables both the menu item and its toolbar button.
  QVERIFY(window.Action("mnuView")->isEnabled());
  QVERIFY(results->isEnabled());
  // The tooltip is the caption without the ampersand, followed by the shortcut.
  QCOMPARE(results->toolTip(), QString("View Results (F6)"));
  results->trigger();
  QVERIFY(opened);
}

void ShellWindowTest::startUpChecksFilesAndOpensTheFirstSheet() {
  // The test program's folder holds neither the help pages nor the calculator.
  qputenv("TEMP", "/tmp/parvane-scratch");
  TestBench t;
  MainWindow window(t.bench);
  RegisterSheetWindows(window);
  window.StartUp();
  const Workspace& ws = t.bench.session.workspace;
  QVERIFY(!ws.HelpFound);
  QVERIFY(!ws.CalculatorFound);
  // Only the missing help is reported; a missing calculator just hides its commands.
  QCOMPARE(t.shown.size(), 1);
  // The one message is about the missing help file, shown as information.
  QVERIFY(t.shown[0].text.startsWith("Cannot find file "));
  QCOMPARE(t.shown[0].icon, MessageIcon::Information);
  QVERIFY(!window.Action("mnuContents")->isVisible());
  QCOMPARE(QString::fromStdString(ws.ScratchFolder), QString("/tmp/parvane-scratch/"));
  // Until the analyst chooses, data are proposed in the user's own folders, not the program's.
  QVERIFY(ws.DataFolder != ws.ProgramFolder);
  QVERIFY2(QString::fromStdString(ws.DataFolder).startsWith(QDir::homePath()), ws.DataFolder.c_str());
  QCOMPARE(window.windowTitle(), QString("PARVANE VZM"));
  QVERIFY(window.isVisible());
  // The first spreadsheet is open, in front, with its menus in the bar; no splash is left.
  QCOMPARE(SheetManagerOf(window)->Table().OpenCount(), 1);
  QCOMPARE(window.Area()->activeSubWindow()->widget()->windowTitle(), QString("Spreadsheet  0"));
  // The missing calculator hides the sheet's Calculator command.
  QVERIFY(!SheetManagerOf(window)->View(0)->Action("mnuCalculator")->isVisible());
  // No visible top-level widget named "Intro" remains after start-up.
  for (QWidget* top : QApplication::topLevelWidgets())
    QVERIFY(!(top->objectName() == "Intro" && top->isVisible()));
}

void ShellWindowTest::oneWorkflowWindowAtATime() {
  TestBench t;
  MainWindow window(t.bench);
  bool simulationKeepsOpen = false;
  // Only the Simulation window gets the flag pointer; the others always agree to close.
  for (WorkflowWindow kind : {WorkflowWindow::Results, WorkflowWindow::Calibration, WorkflowWindow::Simulation})
    window.RegisterWorkflow(kind, [kind, &simulationKeepsOpen](Workbench& bench) {
      return new FakeWorkflow(bench, kind, kind == WorkflowWindow::Simulation ? &simulationKeepsOpen : nullptr);
    });
  window.show();

  window.Action("mnuView")->trigger();
  QCOMPARE(OpenDocuments(window.Area()), QStringList{"Simulation Results"});
  // Opening Calibration closes Results first, so only one workflow window is ever shown.
  window.Action("mnuCalibrate")->trigger();
  QCOMPARE(OpenDocuments(window.Area()), QStringList{"Calibration"});
  QVERIFY(!t.bench.registry.IsOpen(WorkflowWindow::Results));
  window.Action("mnuSim")->trigger();
  QCOMPARE(OpenDocuments(window.Area()), QStringList{"Simulation"});

  // Unsaved changes answered with Cancel: the window stays and nothing opens beside it.
  simulationKeepsOpen = true;
  window.Action("mnuCalibrate")->trigger();
  QCOMPARE(OpenDocuments(window.Area()), QStringList{"Simulation"});
  QVERIFY(!t.bench.registry.IsOpen(WorkflowWindow::Calibration));

  // ... and then the frame stays open too.
  QVERIFY(!window.close());
  QVERIFY(window.isVisible());
  simulationKeepsOpen = false;
  // Once the simulation agrees, the frame closes and no workflow window stays registered as open.
  QVERIFY(window.close());
  QVERIFY(!t.bench.registry.AnyOpen());
}

void ShellWindowTest::buildWindowWithCancelledFileLocation() {
  TestBench t;
  MainWindow window(t.bench);
  window.RegisterWorkflow(WorkflowWindow::Aggregation, [](Workbench& bench) {
    return new FakeWorkflow(bench, WorkflowWindow::Aggregation, nullptr);
  });
  window.show();
  QString caption;
  // The next modal window is the file-location dialog; its Cancel is clicked as soon as it
  // appears.
  OnNextModal([&caption](QWidget* modal) {
    caption = modal->windowTitle();
    modal->findChild<QPushButton*>("butCancel")->click();
  });
  window.Action("mnuAggregate")->trigger();
  QCOMPARE(caption, QString("Select File Locations"));
  QVERIFY(OpenDocuments(window.Area()).isEmpty());
  // Cancel sets the flag (see the next test), but it is clear again once the command returns.
  QVERIFY(!t.bench.session.workspace.DialogCancelled);
}

void ShellWindowTest::fileLocationValidatesAndStores() {
  TestBench t;
  QTemporaryDir dir;
  const QString data = QString::fromUtf8(PARVANE_SAMPLE_DATA);
  FileLocationWindow dialog(t.bench);
  dialog.show();
  dialog.Box(0)->setText(data);
  // A path with an empty part ("//") is refused; the message shows it with a trailing slash added.
  dialog.Box(1)->setText(dir.path() + "/scr//atch");
  dialog.findChild<QPushButton*>("butOK")->click();
  QVERIFY(dialog.isVisible());
  QCOMPARE(t.shown.size(), 1);
  QCOMPARE(t.shown[0].text, "Invalid path in \"" + dir.path() + "/scr//atch/\"");
  QCOMPARE(t.shown[0].icon, MessageIcon::Warning);
  // The whole bad path is selected, ready to be typed over.
  QCOMPARE(dialog.Box(1)->selectedText(), dialog.Box(1)->text());

  dialog.Box(1)->setText(dir.path() + "/scratch");
  dialog.findChild<QPushButton*>("butOK")->click();
  QVERIFY(!dialog.isVisible());
  QCOMPARE(dialog.result(), int(QDialog::Accepted));
  QVERIFY(!t.bench.session.workspace.DialogCancelled);
  // Accepting creates the scratch folder.
  QVERIFY(QDir(dir.path() + "/scratch").exists());
  // The data folder is stored with a trailing slash.
  QCOMPARE(QString::fromStdString(t.bench.settings->Get(kProgramSection, kDataFilesKey)), data + "/");
  QCOMPARE(QString::fromStdString(t.bench.session.workspace.ScratchFolder), dir.path() + "/scratch/");

  // Cancel sets the shared flag for the caller.
  FileLocationWindow again(t.bench);
  // A new dialog starts from the stored data folder.
  QCOMPARE(again.Box(0)->text(), data + "/");
  again.show();
  again.findChild<QPushButton*>("butCancel")->click();
  QVERIFY(t.bench.session.workspace.DialogCancelled);
}

void ShellWindowTest::settingsGoToAnIniFileOfKoralsoft() {
  {
    QtSettingsStore store;
    QVERIFY(store.Set(kProgramSection, kDataFilesKey, "/data/bench/"));
    QVERIFY(store.Set(kRecentDataSection, "File0", "/data/USE.DAT"));
  }
  QtSettingsStore reread;
  // Reading with the literal "DATA FILES" shows that this is the key's stored name.
  QCOMPARE(reread.Get(kProgramSection, "DATA FILES"), std::string("/data/bench/"));
  QCOMPARE(reread.Get(kRecentDataSection, "File0"), std::string("/data/USE.DAT"));
  QVERIFY(reread.Raw().fileName().endsWith("/Koralsoft/Parvane VZM.ini"));
  QCOMPARE(reread.Raw().format(), QSettings::IniFormat);
}

void ShellWindowTest::messageBoxesShowIconButtonsAndLines() {
  QtUi ui;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QString title;
  OnNextModal([&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    text = box->text();
    icon = box->icon();
    title = box->windowTitle();
    box->button(QMessageBox::No)->click();
  });
  const MessageAnswer answer =
      ui.Show("\"Spreadsheet 1\" has changed.\r\rSave it now?", "Exit Confirm", MessageIcon::Question,
              MessageButtons::YesNoCancel);
  // The clicked No button becomes `MessageAnswer::No`.
  QCOMPARE(answer, MessageAnswer::No);
  QCOMPARE(text, QString("\"Spreadsheet 1\" has changed.\n\nSave it now?"));
  QCOMPARE(icon, QMessageBox::Question);
  QCOMPARE(title, QString("Exit Confirm"));
}

void ShellWindowTest::aboutShowsTitleAndVersion() {
  AboutDialog about;
  QCOMPARE(about.windowTitle(), QString("About Parvane VZM"));
  QCOMPARE(about.findChild<QLabel*>("Label1")->text(), QString("Parvane VZM"));
  QVERIFY(about.findChild<QLabel*>("Label2")->text().startsWith("Version "));
  QCOMPARE(about.findChild<QPushButton*>("butClose")->text(), QString("&Close"));
}

void ShellWindowTest::helpViewerContentsSearchAndHistory() {
  HelpWindow help(QString::fromUtf8(PARVANE_HELP_DIR));
  QStringList pages;
  // Each contents item carries its page's file name as user data.
  for (int i = 0; i < help.Contents()->count(); ++i) pages << help.Contents()->item(i)->data(Qt::UserRole).toString();
  for (const char* page : {"index.html", "getting-started.html", "pipeline.html", "windows.html", "file-formats.html",
                           "batch.html", "scenarios.html", "help-on-help.html"})
    QVERIFY2(pages.contains(page), page);
  help.ShowPage("index.html");
  help.ShowPage("scenarios.html");
  QVERIFY(help.Browser()->isBackwardAvailable());
  // After two pages, Back returns to the first.
  help.Browser()->backward();
  QVERIFY(help.Browser()->source().toString().endsWith("index.html"));
  // A search lists the pages that contain the term, each carrying its file name.
  help.Search("LABOR_TAX.SCN");
  QStringList found;
  for (int i = 0; i < help.Matches()->count(); ++i) found << help.Matches()->item(i)->data(Qt::UserRole).toString();
  QVERIFY(found.contains("scenarios.html"));
  help.Search("zzzz-not-in-any-page");
  // With no match, there is a single item without page data.
  QCOMPARE(help.Matches()->count(), 1);
  QVERIFY(help.Matches()->item(0)->data(Qt::UserRole).isNull());
}

void ShellWindowTest::longWorkTakesAnAbort() {
  int steps = 0;
  // The step function reports its progress through `done` and `total` and returns whether more
  // steps remain; RunSteps returns true when the work finishes.
  QVERIFY(RunSteps(nullptr, "Calculating", [&](int& done, int& total) {
    total = 5;
    done = ++steps;
    return steps < 5;
  }));
  QCOMPARE(steps, 5);

  // Abort pressed after the third step: the work stops between steps and the core is told.
  steps = 0;
  bool aborted = false;
  const bool finished = RunSteps(
      nullptr, "Calculating",
      [&](int& done, int& total) {
        // `total` is 0 and the function always returns true, so only Abort can end this run.
        total = 0;
        done = ++steps;
        if (steps == 3) {
          // Clicks the first push button of the progress window that is open while the step runs.
          if (auto* abort = QApplication::activeModalWidget()->findChild<QPushButton*>()) abort->click();
        }
        return true;
      },
      [&] { aborted = true; });
  // RunSteps returns false, the abort function ran, and no step ran after the third.
  QVERIFY(!finished);
  QVERIFY(aborted);
  QCOMPARE(steps, 3);
}

void ShellWindowTest::aSolveRunsFromTheEventLoopAndAborts() {
  TestBench t;
  Session& s = t.bench.session;
  parvane::testing::MakeCalibratedModel(s, ExampleShape::Small);
  // Raises each industry's federal labor tax rate by 10 percent, indices 1 to NumIndustries, so
  // that the solve has a change to work through.
  for (int i = 1; i <= s.model.NumIndustries; ++i) s.model.FederalTaxRates(i, tax_item::kLabor) *= 1.1;
  BuildTaxFactors(s.model);
  // The model must pass the check before either solve.
  QVERIFY(CheckModel(s, "Simulation Error"));
  SolverOptions options;
  options.tolerance = 1e-8;

  // Abort pressed while the first steps run: the solve ends as aborted.
  EquilibriumSolver aborted(s.model, options);
  // The first push button of the progress window is clicked as soon as that window appears.
  OnNextModal(
      [](QWidget* modal) {
        if (auto* abort = modal->findChild<QPushButton*>()) abort->click();
      },
      0);
  // RunSolve returns false for the aborted solve, and the solver records the abort.
  QVERIFY(!RunSolve(nullptr, aborted, "Solving"));
  QCOMPARE(aborted.Outcome().status, SolveStatus::kAborted);

  // A fresh solver on the same model runs to convergence, with its progress at 100.
  EquilibriumSolver solver(s.model, options);
  QVERIFY(RunSolve(nullptr, solver, "Solving"));
  QCOMPARE(solver.Outcome().status, SolveStatus::kConverged);
  QCOMPARE(solver.Progress(), 100);
}

QTEST_MAIN(ShellWindowTest)
#include "shell_window_test.moc"
