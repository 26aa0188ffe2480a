// The calibration window over the sample: the pre-calibrated data made as the batch tool
// makes it, the sample's assumptions, paging with the buttons, the calibrated model saved
// through the save dialog and Describe and compared with what the batch path makes, and the
// ways out (cancelled dialogs, unfinished tables) that must change nothing.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "building/precalibrate_workspace.h"
#include "building/tax_margins.h"
#include "calibration/calibration.h"
#include "common/numbers.h"
#include "gui/calibration_view.h"
#include "gui/describe_dialog.h"
#include "gui/grid_view.h"
#include "gui/main_window.h"
#include "gui_fixture.h"
#include "model/model_file.h"
#include "support/fake_ui.h"
#include "support/model_compare.h"
#include "support/temp_folder.h"

using namespace parvane;
using namespace parvane::gui;
using parvane::gui::testing::AnswerDescribe;
using parvane::gui::testing::TestBench;
using parvane::testing::FakeUi;
using parvane::testing::TempFolder;

namespace {

constexpr double kSameModelTolerance = 1e-12;  // relative; the two paths run the same code
constexpr char kDescription[] = "Sample economy, calibrated with SAMPLE.CAL";

QString Q(const std::string& s) { return QString::fromStdString(s); }

/// A copy of the sample workspace, its tax margins and its pre-calibrated data file, made
/// as `parvane-batch taxes` and `precalibrate` make them, each step in a session of its own.
struct SampleWorkspace {
  TempFolder folder;
  std::string data = folder / "data/";
  std::string scratch = folder / "scratch/";
  std::string precalibrated = folder / "SAMPLE.CFF";
  std::string assumptions = data + "SAMPLE.CAL";

  QString Build() {
    std::filesystem::copy(PARVANE_SAMPLE_DATA, data, std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(scratch);
    FakeUi ui;
    Session taxes(ui);
    Point(taxes);
    if (!ComputeTaxMarginFiles(taxes)) return "tax margins: " + Messages(ui);
    Session precalibration(ui);
    Point(precalibration);
    SchemePreparationOptions options;
    options.renamed = NamesFromWorkspace(precalibration);
    if (!PreCalibrateWorkspace(precalibration, "Pre-Calibration", true, options).built) return "pre-calibration: " + Messages(ui);
    precalibration.model.DataFileName = precalibrated;
    if (!WriteDataFile(precalibration)) return "data file: " + Messages(ui);
    return {};
  }

  /// The model the batch calibrate command saves from the same inputs, read back.
  QString BatchModel(ModelStore& model) const {
    FakeUi ui;
    Session session(ui);
    Calibration workbench(session);
    const std::string path = folder / "BATCH.VZM";
    if (!workbench.OpenAggregatedData(precalibrated) || !workbench.OpenAssumptions(assumptions) ||
        !workbench.SaveCalibratedModel(path, kDescription))
      return "batch calibration: " + Messages(ui);
    return ReadBack(path, model);
  }

  static QString ReadBack(const std::string& path, ModelStore& model) {
    FakeUi ui;
    Session reader(ui);
    if (!ReadModelFile(reader, path)) return "reading " + Q(path) + ": " + Messages(ui);
    model = reader.model;
    return {};
  }

 private:
  void Point(Session& s) const {
    s.workspace.DataFolder = data;
    s.workspace.ScratchFolder = scratch;
  }
  static QString Messages(const FakeUi& ui) {
    QString all;
    for (const auto& m : ui.messages) all += Q(m.text) + " | ";
    return all;
  }
};

/// The frame with the calibration window registered and dialogs answered by the test.
struct CalibrationBench {
  TestBench t;
  MainWindow window{t.bench};
  QStringList openAnswers;  // one file per open dialog; none left means Cancel
  QStringList openTitles;
  QStringList openProposed;

  CalibrationBench() {
    t.bench.dialogs.openFileNames = [this](QWidget*, const QString& title, const QString&, const QString& proposed,
                                           bool) -> std::optional<QStringList> {
      openTitles << title;
      openProposed << proposed;
      if (openAnswers.isEmpty()) return std::nullopt;
      return QStringList{openAnswers.takeFirst()};
    };
    RegisterCalibrationView(window);
    window.resize(1440, 900);
    window.show();
  }

  /// Model > Calibrate through its shortcut; the window then offers the data file.
  CalibrationView* Open() {
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window)) return nullptr;
    QTest::keyClick(&window, Qt::Key_F4);
    QTest::qWait(0);  // the open dialog comes once the window is up
    QCoreApplication::processEvents();
    return window.findChild<CalibrationView*>();
  }

  Session& Model() { return t.bench.session; }
  QStringList Messages() const {
    QStringList texts;
    for (const auto& shown : t.shown) texts << shown.text;
    return texts;
  }
};

QString Caption(CalibrationView* w) { return w->windowTitle(); }

/// The cell's text as the view shows it (the grid's heading row and column are the headers).
QString Shown(GridView* view, int row, int col) {
  return view->model()->index(row - 1, col - 1).data().toString();
}

void ClickCell(GridView* view, int row, int col) {
  const QRect cell = view->visualRect(view->model()->index(row - 1, col - 1));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
  QCoreApplication::processEvents();
}

/// True when every column of the view lies inside its viewport.
bool AllColumnsInView(GridView* view) {
  const int last = view->model()->columnCount() - 1;
  return view->columnViewportPosition(last) + view->columnWidth(last) <= view->viewport()->width() &&
         view->horizontalScrollBar()->maximum() == 0;
}

QString DoTables(std::initializer_list<int> tables) {
  QString text;
  for (const int table : tables) text += QStringLiteral("Do Table %1\n").arg(table);
  return text;
}

}  // namespace

class CalibrationViewTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void calibratesTheSampleAsTheBatchToolDoes();
  void cancelledDialogsAndUnfinishedTablesChangeNothing();
  void typingIntoACellRecalibratesItsRow();
  void decimalCommaAndPointAreTheSameNumber();
  void menusHaveTheirCaptionsAndShortcuts();
  void helpLineFollowsThePointerAndTheFocus();
  void clipboardCommandsWorkOnTheFocusedGrid();
  void clicksDuringTheReplayAreDropped();
  void incomeTaxControls();
  void screenshots();

 private:
  /// The window with the sample's data and assumptions loaded.
  CalibrationView* OpenSample(CalibrationBench& b);
  SampleWorkspace sample_;
};

void CalibrationViewTest::initTestCase() {
  const QString failure = sample_.Build();
  QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

CalibrationView* CalibrationViewTest::OpenSample(CalibrationBench& b) {
  b.openAnswers = {Q(sample_.precalibrated), Q(sample_.assumptions)};
  CalibrationView* w = b.Open();
  if (!w) return nullptr;
  QTest::keySequence(&b.window, QKeySequence("Ctrl+A"));
  return w;
}

void CalibrationViewTest::calibratesTheSampleAsTheBatchToolDoes() {
  CalibrationBench b;
  CalibrationView* w = OpenSample(b);
  QVERIFY(w);
  QCOMPARE(b.openTitles, (QStringList{"Open Data File As ...", "Open Assumptions File As ..."}));
  QCOMPARE(b.openProposed.last(), Q(sample_.folder / "TEST.CAL"));  // in the data file's folder
  QVERIFY2(b.t.shown.isEmpty(), qPrintable(b.Messages().join(" | ")));
  QCOMPARE(w->findChild<QLabel*>("Label1")->text(), Q("Data: " + sample_.precalibrated));
  QCOMPARE(w->findChild<QLabel*>("Label2")->text(), Q("Assumptions: " + sample_.assumptions));
  QCOMPARE(Caption(w), QString("Calibration Table  1"));

  // Ahead pages through every table and wraps to the first; each table shows its rows.
  QPushButton* ahead = w->Button("butAhead");
  QVERIFY(ahead->isEnabled());
  for (int table = 2; table <= 8; ++table) {
    QTest::mouseClick(ahead, Qt::LeftButton);
    const int page = (table - 1) % kCalibrationPageCount;
    QCOMPARE(Caption(w), QStringLiteral("Calibration Table  %1").arg(page + 1));
    QVERIFY(w->PageView(page)->isVisible());
    if (page != kIncomeTaxPage) {
      QCOMPARE(Shown(w->PageView(page), 1, 2), Q(w->Controller().PageGrid(page).Text(1, 2)));
      QVERIFY2(AllColumnsInView(w->PageView(page)), qPrintable(QStringLiteral("table %1").arg(page + 1)));
    }
    QCOMPARE(w->PERatioFrame()->isVisible(), page == kIncomeTaxPage);
  }
  QVERIFY(AllColumnsInView(w->TaxRateView()));

  // File > Save > Save Calibrated Parameters: the save dialog, then Describe.
  const std::string saved = sample_.folder / "WINDOW.VZM";
  b.t.saveNames = {Q(saved)};
  QString describeCaption;
  AnswerDescribe(QString(kDescription), &describeCaption);
  w->Action("mnuSaveModel")->trigger();
  QVERIFY2(b.t.shown.isEmpty(), qPrintable(b.Messages().join(" | ")));
  QCOMPARE(b.t.lastDialogTitle, QString("Save Calibrated File As ..."));
  QCOMPARE(b.t.lastFilter, QString("Calibration (*.vzm)"));
  QCOMPARE(describeCaption, QString("Describe the Calibrated Data Set"));

  ModelStore fromWindow, fromBatch;
  QString failure = SampleWorkspace::ReadBack(saved, fromWindow);
  QVERIFY2(failure.isEmpty(), qPrintable(failure));
  failure = sample_.BatchModel(fromBatch);
  QVERIFY2(failure.isEmpty(), qPrintable(failure));
  const std::vector<std::string> differences =
      parvane::testing::ModelDifferences(fromBatch, fromWindow, kSameModelTolerance);
  QVERIFY2(differences.empty(), differences.empty() ? "" : differences.front().c_str());
  QCOMPARE(Q(fromWindow.DataFileName), Q(sample_.precalibrated));

  // Print sends the table on top to the printer.
  const QString pdf = Q(sample_.folder / "TABLE1.PDF");
  b.t.bench.dialogs.print = [pdf](QWidget*, QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    return true;
  };
  QTest::mouseClick(w->Button("butPrint"), Qt::LeftButton);
  QVERIFY(QFileInfo(pdf).size() > 0);
}

void CalibrationViewTest::cancelledDialogsAndUnfinishedTablesChangeNothing() {
  CalibrationBench b;
  CalibrationView* w = b.Open();  // the data dialog is cancelled
  QVERIFY(w);
  QCOMPARE(b.openTitles, QStringList{"Open Data File As ..."});
  QVERIFY(b.t.shown.isEmpty());
  QCOMPARE(Caption(w), QString("Calibration Table  1"));
  QVERIFY(!w->Button("butAhead")->isEnabled());
  QVERIFY(!w->Action("mnuOpenAssumptions")->isEnabled());
  QVERIFY(!w->Menus().at(2)->isEnabled());  // Calibrate

  // Saving with tables to do lists them and asks for no file.
  const std::string saved = sample_.folder / "NEVER.VZM";
  b.t.saveNames = {Q(saved)};
  w->Action("mnuSaveModel")->trigger();
  QCOMPARE(b.Messages(), QStringList{DoTables({1, 2, 3, 4, 5, 6, 7})});
  QVERIFY(b.t.lastDialogTitle.isEmpty());

  // With every table done, each dialog cancelled in turn leaves the model and the folder alone.
  b.openAnswers = {Q(sample_.precalibrated), Q(sample_.assumptions)};
  QTest::keySequence(&b.window, QKeySequence("Ctrl+D"));
  QVERIFY(w->Button("butAhead")->isEnabled());
  QTest::keySequence(&b.window, QKeySequence("Ctrl+A"));
  QTest::mouseClick(w->Button("butAhead"), Qt::LeftButton);
  b.t.shown.clear();
  const ModelStore before = b.Model().model;
  const QString caption = Caption(w);
  const QStringList files = QDir(Q(sample_.folder.Path())).entryList(QDir::Files);

  QTest::keySequence(&b.window, QKeySequence("Ctrl+D"));  // open dialog cancelled
  b.t.saveNames.clear();
  w->Action("mnuSaveModel")->trigger();  // save dialog cancelled
  b.t.saveNames = {Q(saved)};
  QString describeCaption;
  AnswerDescribe(std::nullopt, &describeCaption);
  w->Action("mnuSaveModel")->trigger();  // Describe cancelled
  QCOMPARE(describeCaption, QString("Describe the Calibrated Data Set"));
  QCOMPARE(b.openTitles.size(), 4);
  QCOMPARE(b.t.lastDialogTitle, QString("Save Calibrated File As ..."));

  QVERIFY(b.t.shown.isEmpty());
  QCOMPARE(Caption(w), caption);
  QCOMPARE(QDir(Q(sample_.folder.Path())).entryList(QDir::Files), files);
  const std::vector<std::string> differences = parvane::testing::ModelDifferences(before, b.Model().model);
  QVERIFY2(differences.empty(), differences.empty() ? "" : differences.front().c_str());
}

void CalibrationViewTest::typingIntoACellRecalibratesItsRow() {
  CalibrationBench b;
  CalibrationView* w = OpenSample(b);
  QVERIFY(w);
  GridView* sigma = w->PageView(0);
  const ModelStore& m = b.Model().model;
  const double deltaBefore = m.Delta(2);

  ClickCell(sigma, 2, 1);
  QTest::keyClicks(sigma, "-0.45");  // the minus is refused outside the export table
  QCOMPARE(Shown(sigma, 2, 1), QString("0.45"));
  QCOMPARE(m.Delta(2), deltaBefore);  // typing alone does not calibrate
  QTest::keyClick(sigma, Qt::Key_Return);
  QCOMPARE(m.Sigma(2), 0.45);
  QVERIFY(m.Delta(2) != deltaBefore);
  QCOMPARE(Shown(sigma, 2, 2), Q(FormatPattern(m.Delta(2), PageLayout(0).columns[1].format)));
  QVERIFY(b.t.shown.isEmpty());

  // A zero elasticity is refused: table 1 is to be done again, and a save says so and
  // writes nothing.
  ClickCell(sigma, 3, 1);
  QTest::keyClicks(sigma, "0");
  QTest::keyClick(sigma, Qt::Key_Return);
  QVERIFY(!w->Controller().PageDone(0));
  const std::string saved = sample_.folder / "UNFINISHED.VZM";
  b.t.saveNames = {Q(saved)};
  w->Action("mnuSaveModel")->trigger();
  QCOMPARE(b.Messages(), QStringList{DoTables({1})});
  QVERIFY(b.t.lastDialogTitle.isEmpty());
  QVERIFY(!std::filesystem::exists(saved));
}

// Run under a comma-decimal locale too (the second registration of these tests): the comma
// key is the decimal point, and every figure shows a point and nothing after its digits.
void CalibrationViewTest::decimalCommaAndPointAreTheSameNumber() {
  CalibrationBench b;
  CalibrationView* w = OpenSample(b);
  QVERIFY(w);
  GridView* sigma = w->PageView(0);
  const ModelStore& m = b.Model().model;
  const QRegularExpression figure(R"(^ *-?[0-9]*\.[0-9]+ *$)");
  for (const auto& [row, typed] : {std::pair{2, "0,5"}, std::pair{3, "0.5"}}) {
    ClickCell(sigma, row, 1);
    QTest::keyClicks(sigma, typed);
    QCOMPARE(Shown(sigma, row, 1), QString("0.5"));
    QTest::keyClick(sigma, Qt::Key_Return);
    QCOMPARE(m.Sigma(row), 0.5);
    for (int col = 2; col < sigma->model()->columnCount() + 1; ++col)
      if (const QString shown = Shown(sigma, row, col); !shown.isEmpty())
        QVERIFY2(figure.match(shown).hasMatch(), qPrintable(shown));
  }
  QVERIFY(b.t.shown.isEmpty());
}

void CalibrationViewTest::menusHaveTheirCaptionsAndShortcuts() {
  CalibrationBench b;
  CalibrationView* w = b.Open();
  QVERIFY(w);
  const char* rows[][3] = {
      {"mnuOpenData", "Aggregated &Data...", "Ctrl+D"},
      {"mnuOpenAssumptions", "&Assumptions...", "Ctrl+A"},
      {"mnuSaveAssumptions", "Save Assumptions As...", ""},
      {"mnuSaveModel", "Save &Calibrated Parameters As...", ""},
      {"mnuSelectPrinter", "&Select Printer...", ""},
      {"mnuSelectFont", "Select &Font...", ""},
      {"mnuPrint", "&Print", "Ctrl+P"},
      {"mnuClose", "&Close", ""},
      {"mnuExit", "E&xit", ""},
      {"mnuCopy", "&Copy", "Ctrl+C"},
      {"mnuCut", "C&ut", "Ctrl+X"},
      {"mnuPaste", "&Paste", "Ctrl+V"},
      {"mnuDelete", "&Delete", "Del"},
      {"mnuCalculator", "C&alculator", "F9"},
      {"mnuPage_0", "&Production Functions", ""},
      {"mnuPage_3", "Income &Tax", ""},
      {"mnuPage_6", "Demand for &Savings", ""},
      {"mnuContents", "&Contents", "Ctrl+F1"},
      {"mnuAbout", "&About", ""},
  };
  for (const auto& row : rows) {
    QAction* action = w->Action(row[0]);
    QVERIFY2(action, row[0]);
    QCOMPARE(action->text(), QString(row[1]));
    QCOMPARE(action->shortcut().toString(), QString(row[2]));
  }
  // While the window is in front, the frame's bar shows its menus.
  QStringList bar;
  for (QAction* a : b.window.menuBar()->actions()) bar << a->text();
  QCOMPARE(bar, (QStringList{"&File", "&Edit", "&Calibrate", "&Help"}));
}

void CalibrationViewTest::helpLineFollowsThePointerAndTheFocus() {
  CalibrationBench b;
  CalibrationView* w = OpenSample(b);
  QVERIFY(w);
  const auto hover = [&](QWidget* widget) {
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(widget, &enter);
    return w->HelpLine()->text();
  };
  QCOMPARE(hover(w->Button("butAhead")), QString("Click here to view the next page"));
  QCOMPARE(hover(w->Button("butClose")), QString("Quit the calibration"));
  QCOMPARE(hover(w->findChild<QLabel*>("Label2")), QString("This is the name of the assumptions file"));
  QCOMPARE(hover(w->PageView(0)), QString("Edit the elasticity of substitution of capital for labor (Sigma)"));
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(w->PageView(0), &leave);
  QVERIFY(w->HelpLine()->text().isEmpty());
  w->Action("mnuPage_3")->trigger();
  QCOMPARE(hover(w->StateExclusionView()),
           QString("Enter fractions of saving and capital income excluded from income taxable by S&L governments"));
  w->Button("butBack")->setFocus();
  QTRY_COMPARE(w->HelpLine()->text(), QString("Click here to view the previous page"));
}

void CalibrationViewTest::clipboardCommandsWorkOnTheFocusedGrid() {
  CalibrationBench b;
  b.t.bench.session.workspace.CalculatorFound = true;
  CalibrationView* w = OpenSample(b);
  QVERIFY(w);
  GridView* sigma = w->PageView(0);
  ClickCell(sigma, 1, 1);
  sigma->setFocus();
  w->Action("mnuCopy")->trigger();
  QCOMPARE(QApplication::clipboard()->text(), Shown(sigma, 1, 1));

  // Two columns do not go into the elasticity column.
  QApplication::clipboard()->setText("0.7\t0.1\r\n");
  w->Action("mnuPaste")->trigger();
  QCOMPARE(b.Messages(), QStringList{"Can not edit other than Sigma"});
  QCOMPARE(b.t.shown.front().icon, MessageIcon::Warning);

  // One column does: the row is calibrated with it.
  b.t.shown.clear();
  ClickCell(sigma, 2, 1);
  QApplication::clipboard()->setText("0.65\r\n");
  w->Action("mnuPaste")->trigger();
  QVERIFY(b.t.shown.isEmpty());
  QCOMPARE(b.Model().model.Sigma(2), 0.65);
  QCOMPARE(Shown(sigma, 2, 2), Q(FormatPattern(b.Model().model.Delta(2), PageLayout(0).columns[1].format)));

  // The calculator gets the current cell's text.
  QTest::keyClick(sigma, Qt::Key_F9);
  QCOMPARE(b.t.started.size(), 1);
  QCOMPARE(QApplication::clipboard()->text(), QString("0.65"));
}

void CalibrationViewTest::clicksDuringTheReplayAreDropped() {
  CalibrationBench b;
  b.openAnswers = {Q(sample_.precalibrated), Q(sample_.assumptions)};
  CalibrationView* w = b.Open();
  QVERIFY(w);
  // A click on Close waiting in the queue arrives while the replay lets the window repaint:
  // it must not take the window away under the replay.
  const QPointer<CalibrationView> window(w);
  QPushButton* close = w->Button("butClose");
  const QPointF centre = close->rect().center();
  const QPointF global = close->mapToGlobal(centre);
  for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
    QCoreApplication::postEvent(close, new QMouseEvent(type, centre, global, Qt::LeftButton,
                                                       type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                                       Qt::NoModifier));
  QTest::keySequence(&b.window, QKeySequence("Ctrl+A"));
  QCoreApplication::processEvents();
  QVERIFY(window && window->isVisible());
  for (int page = 0; page < kCalibrationPageCount; ++page) QVERIFY(w->Controller().PageDone(page));
  QVERIFY(!QApplication::overrideCursor());
}

void CalibrationViewTest::incomeTaxControls() {
  CalibrationBench b;
  CalibrationView* w = OpenSample(b);
  QVERIFY(w);
  for (int i = 0; i < 3; ++i) QTest::mouseClick(w->Button("butAhead"), Qt::LeftButton);
  QVERIFY(w->PERatioFrame()->isVisible());
  QLineEdit* text = w->PERatioText();
  text->selectAll();
  QTest::keyClicks(text, "2x50");  // the letter is refused
  QCOMPARE(text->text(), QString("100"));
  QCOMPARE(w->PERatioScroll()->value(), 100);
  QCOMPARE(b.Model().model.PERatio, 100);
  w->PERatioScroll()->triggerAction(QAbstractSlider::SliderSingleStepSub);
  QCOMPARE(text->text(), QString("99"));
  QCOMPARE(b.Model().model.PERatio, 99);

  // A click on a functional form chooses the polynomial of that degree; its marginal rates
  // are no longer typed.
  QListWidget* forms = w->FunctionalForms();
  QCOMPARE(forms->count(), b.Model().model.NumHouseholds - 1);
  QTest::mouseClick(forms->viewport(), Qt::LeftButton, {}, forms->visualItemRect(forms->item(1)).center());
  QCOMPARE(b.Model().model.IncomeTaxDegree, 2);
  QVERIFY(b.Model().model.PolynomialIncomeTax);

  // From the Calibrate menu the income-tax table comes without the box.
  w->Action("mnuPage_3")->trigger();
  QVERIFY(!w->PERatioFrame()->isVisible());
}

// With PARVANE_SCREENSHOTS=FOLDER (scripts/screenshots sets it) the frame is saved with the
// sample on table 1, the income-tax table and the leisure table.
void CalibrationViewTest::screenshots() {
  const QString folder = qEnvironmentVariable("PARVANE_SCREENSHOTS");
  if (folder.isEmpty()) QSKIP("PARVANE_SCREENSHOTS is not set");
  CalibrationBench b;
  b.t.bench.session.workspace.CalculatorFound = true;
  CalibrationView* w = OpenSample(b);
  QVERIFY(w);
  const struct {
    int page;
    const char* file;
  } shots[] = {{0, "calibration-table1.png"}, {3, "calibration-income-tax.png"}, {5, "calibration-leisure.png"},
               {6, "calibration-saving.png"}};
  for (const auto& shot : shots) {
    while (w->Controller().CalibrationPage() != shot.page) QTest::mouseClick(w->Button("butAhead"), Qt::LeftButton);
    QTest::qWait(50);
    QVERIFY(b.window.grab().save(folder + "/" + shot.file));
  }
}

QTEST_MAIN(CalibrationViewTest)
#include "calibration_view_test.moc"
