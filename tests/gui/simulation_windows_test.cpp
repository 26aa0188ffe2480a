// The simulation windows on the sample: the analyst's path from a calibrated model to a
// solved policy through the windows, compared with the batch tool's results for the same
// inputs, and Aborts that leave the windows usable.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "common/numbers.h"
#include "gui/dynamic_setup_view.h"
#include "gui/grid_view.h"
#include "gui/main_window.h"
#include "gui/simulation_results_view.h"
#include "gui/simulation_setup_view.h"
#include "gui/simulation_view.h"
#include "gui_fixture.h"
#include "model/model_file.h"
#include "simulation/dynamic_run.h"
#include "simulation/instrument_choices.h"
#include "simulation/simulation.h"
#include "support/batch_run.h"
#include "support/fake_ui.h"
#include "support/model_compare.h"
#include "support/temp_folder.h"

using namespace parvane;
using namespace parvane::gui;
using namespace parvane::gui::testing;
namespace fs = std::filesystem;

namespace {

const std::string kSample = std::string(PARVANE_SAMPLE_DATA) + "/SAMPLE.VZM";
const std::string kScenario = std::string(PARVANE_SAMPLE_DATA) + "/LABOR_TAX.SCN";
constexpr char kDescription[] = "Federal labor tax +10 %, State/Local income tax balances";
// The sample's base case runs to period 6 (from period 7 on, with the default growth, its
// rest-of-the-world industry's output turns negative and the run stops).
constexpr int kPeriods = 6;

QString Q(const std::string& s) { return QString::fromStdString(s); }

/// Runs `act` once a modal dialog of type `Dialog` is in front (polled every 10 ms).
template <typename Dialog>
void OnModal(std::function<void(Dialog*)> act) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
      timer->stop();
      timer->deleteLater();
      act(dialog);
    }
  });
  timer->start();
}

/// Clicks the setup's Abort button once `when` holds (checked between every two steps of
/// the run).
void AbortWhen(std::function<bool(SimulationSetupView*)> when) {
  auto* timer = new QTimer;
  timer->setInterval(0);
  QObject::connect(timer, &QTimer::timeout, [timer, when] {
    auto* setup = qobject_cast<SimulationSetupView*>(QApplication::activeModalWidget());
    if (!setup || setup->Button("butOKSetup")->text() != "Abort") return;
    timer->stop();  // `when` may run the event loop itself
    if (!when(setup)) {
      timer->start();
      return;
    }
    timer->deleteLater();
    QTest::mouseClick(setup->Button("butOKSetup"), Qt::LeftButton);
  });
  timer->start();
}

/// The two result files (and their data files) agree in every array within 1e-12 relative.
QStringList ResultDifferences(const std::string& batchFile, const std::string& windowFile) {
  parvane::testing::FakeUi ui;
  Session fromBatch(ui), fromWindow(ui);
  if (!ReadModelFile(fromBatch, batchFile)) return {"cannot read " + Q(batchFile)};
  if (!ReadModelFile(fromWindow, windowFile)) return {"cannot read " + Q(windowFile)};
  // Where each run kept its files is the one difference allowed.
  fromBatch.model.DataFileName = fromWindow.model.DataFileName;
  fromBatch.model.ModelFileName = fromWindow.model.ModelFileName;
  QStringList out;
  for (const std::string& d : parvane::testing::ModelDifferences(fromBatch.model, fromWindow.model, 1e-12))
    out << Q(d);
  return out;
}

}  // namespace

class SimulationViewsTest : public QObject {
  Q_OBJECT

  /// A frame with the simulation window registered, folders in a temporary folder.
  struct Frame {
    Frame() : main(t.bench) {
      RegisterSimulationView(main);
      RegisterResultWindows(main);
      Workspace& ws = t.bench.session.workspace;
      ws.DataFolder = dir.Path();
      ws.ScratchFolder = dir.Path();
      ws.DynamicFolder = dir / "dyn/";
      t.bench.dialogs.openFileNames = [this](QWidget*, const QString&, const QString&, const QString&,
                                             bool) -> std::optional<QStringList> {
        return QStringList{Q(openName)};
      };
      main.show();
    }
    SimulationView* Open() {
      main.Execute(MenuCommand::Simulate);
      return main.findChild<SimulationView*>();
    }
    /// Federal labor tax +10 % in table 0 with Evaluate.
    void RaiseLaborTax(SimulationView* window) {
      Simulation& c = window->Controller();
      c.ShowTableFromMenu(0);
      window->Refresh();
      c.SelectByUser({1, 1, t.bench.session.model.NumIndustries, 1});
      window->FormulaBox()->setText("X*1.1");
      QTest::mouseClick(window->Button("butEvaluate"), Qt::LeftButton);
    }
    /// Presses Solve; `fill` sets the setup's controls before OK.
    void Solve(SimulationView* window, std::function<void(SimulationSetupView*)> fill) {
      OnModal<SimulationSetupView>([fill](SimulationSetupView* setup) {
        fill(setup);
        QTest::mouseClick(setup->Button("butOKSetup"), Qt::LeftButton);
      });
      QTest::mouseClick(window->Button("butSolve"), Qt::LeftButton);
    }
    QStringList Messages() const {
      QStringList out;
      for (const Shown& s : t.shown) out << s.title + ": " + s.text;
      return out;
    }

    TestBench t;
    MainWindow main;
    parvane::testing::TempFolder dir;
    std::string openName = kSample;
  };

  static void LaborTaxSetup(SimulationSetupView* setup) {
    setup->Instrument(1, kIncomeTaxRow)->setChecked(true);
    setup->ToleranceText()->setText("1e-6");
    setup->DescriptionText()->setText(kDescription);
  }

  static void BaseCaseDialog(int periods) {
    OnModal<DynamicSetupView>([periods](DynamicSetupView* dialog) {
      dialog->PeriodsText()->setText(QString::number(periods));
      dialog->accept();
    });
  }

 private slots:
  void staticPolicyMatchesTheBatchTool();
  void aSolvedCaseOpensInTheSimulationResultsView();
  void dynamicBaseAndScenarioMatchTheBatchTool();
  void abortsLeaveUsableWindows();
  /// Run by hand with PARVANE_SCREENSHOTS=FOLDER under a window manager: the screen with
  /// each window on the sample, at the screen's size.
  void screenshots();
};

void SimulationViewsTest::staticPolicyMatchesTheBatchTool() {
  Frame f;
  SimulationView* window = f.Open();
  QVERIFY(window);
  QCOMPARE(window->Controller().ShockTable(), 0);
  QCOMPARE(window->FileLabel()->text(), Q("Calibrated file: " + kSample));
  const double before = f.t.bench.session.model.FederalTaxRates(1, 1);
  f.RaiseLaborTax(window);
  QCOMPARE(window->Controller().Table().values(1, 1), before * 1.1);
  QVERIFY(f.t.bench.simulation.ModelChanged);

  QString shownResult = "none";
  // This test goes on with the case after its solve: the frame's move to the results window
  // (which closes this one) is tested on its own below.
  QObject::disconnect(window, &SimulationView::ShowResults, &f.main, nullptr);
  QObject::connect(window, &SimulationView::ShowResults, [&](const QString& path) { shownResult = path; });
  const std::string output = f.dir / "WINDOW.VZM";
  f.Solve(window, [&](SimulationSetupView* setup) {
    QVERIFY(setup->StaticOption()->isChecked());
    LaborTaxSetup(setup);
    setup->OutputText()->setText(Q(output));
  });
  QVERIFY2(f.t.shown.isEmpty(), qPrintable(f.Messages().join('\n')));
  QCOMPARE(shownResult, Q(output));
  // The help line reads the solve's summary: the method and the tolerance typed, reached.
  const QString solvedBy = window->HelpLine()->text();
  QVERIFY2(solvedBy.startsWith("Solved by the ") && solvedBy.endsWith(" at tolerance " + Q(Str(1e-6)).trimmed()),
           qPrintable(solvedBy));
  QVERIFY(!f.t.bench.simulation.ModelChanged);

  // The same case from the batch tool.
  const std::string batchOut = f.dir / "BATCH.VZM";
  const parvane::testing::BatchRun run = parvane::testing::RunBatch(
      f.dir, "solve " + parvane::testing::Quoted(kSample) + " -o " + parvane::testing::Quoted(batchOut) +
                 " --scenario " + parvane::testing::Quoted(kScenario));
  QVERIFY2(run.status == 0, run.err.c_str());
  const QStringList differences = ResultDifferences(batchOut, output);
  QVERIFY2(differences.isEmpty(), qPrintable(differences.join('\n')));

  // The case saved as a scenario file runs in batch to the same result.
  const std::string scenario = f.dir / "CASE.SCN";
  f.t.saveNames.push_back(Q(scenario));
  window->Action("mnuSaveScenario")->trigger();
  QVERIFY2(f.t.shown.isEmpty(), qPrintable(f.Messages().join('\n')));
  const std::string replayed = f.dir / "REPLAYED.VZM";
  const parvane::testing::BatchRun replay = parvane::testing::RunBatch(
      f.dir, "solve " + parvane::testing::Quoted(kSample) + " -o " + parvane::testing::Quoted(replayed) +
                 " --scenario " + parvane::testing::Quoted(scenario));
  QVERIFY2(replay.status == 0, replay.err.c_str());
  const QStringList replayDifferences = ResultDifferences(replayed, output);
  QVERIFY2(replayDifferences.isEmpty(), qPrintable(replayDifferences.join('\n')));

  // The model with the policy saved under a name of its own; the sample is not touched.
  const std::string saved = f.dir / "POLICY.VZM";
  f.t.saveNames.push_back(Q(saved));
  window->Action("mnuSaveAs")->trigger();
  QVERIFY(fs::exists(saved));
  QVERIFY(window->FileLabel()->text().endsWith("POLICY.VZM"));
  window->CloseWindow();
  QTRY_VERIFY(!f.main.findChild<SimulationView*>());
}

void SimulationViewsTest::aSolvedCaseOpensInTheSimulationResultsView() {
  Frame f;
  SimulationView* window = f.Open();
  QVERIFY(window);
  f.RaiseLaborTax(window);
  const std::string output = f.dir / "SHOWN.VZM";
  f.Solve(window, [&](SimulationSetupView* setup) {
    LaborTaxSetup(setup);
    setup->OutputText()->setText(Q(output));
  });
  QVERIFY2(f.t.shown.isEmpty(), qPrintable(f.Messages().join('\n')));
  QTRY_VERIFY(f.main.findChild<SimulationResultsView*>());
  // One workflow window at a time: the solved case is in its file, the results in front.
  QTRY_VERIFY(!f.main.findChild<SimulationView*>());
  QVERIFY(fs::exists(output));
}

void SimulationViewsTest::dynamicBaseAndScenarioMatchTheBatchTool() {
  Frame f;
  SimulationView* window = f.Open();
  QVERIFY(window);
  BaseCaseDialog(kPeriods);
  f.Solve(window, [](SimulationSetupView* setup) {
    setup->ToleranceText()->setText("1e-6");
    setup->DynamicOption()->click();
    QCOMPARE(setup->DescriptionText()->text(), QString("Base Case"));
  });
  QVERIFY(f.t.bench.simulation.BaseCaseDone);
  QCOMPARE(f.t.shown.size(), 1);  // the closing message of the base case
  QCOMPARE(f.t.shown.front().title, QString("Dynamic simulation"));
  f.t.shown.clear();

  // The model read again: the policy, then the scenario.
  QCOMPARE(f.t.bench.session.model.ModelFileName, kSample);
  f.RaiseLaborTax(window);
  f.Solve(window, [](SimulationSetupView* setup) {
    QVERIFY(setup->DynamicOption()->isChecked());
    QVERIFY(!setup->DynamicOption()->parentWidget()->isEnabled());
    LaborTaxSetup(setup);
  });
  QCOMPARE(f.t.shown.size(), 1);
  QCOMPARE(f.t.shown.front().title, QString("Dynamic Simulation"));
  QVERIFY(!f.t.bench.simulation.BaseCaseDone);

  const std::string batchFolder = f.dir / "batch/";
  const std::string common = parvane::testing::Quoted(kSample) + " --folder " + parvane::testing::Quoted(batchFolder);
  parvane::testing::BatchRun run = parvane::testing::RunBatch(
      f.dir, "dynamic base " + common + " --periods " + std::to_string(kPeriods) + " --tolerance 1e-6");
  QVERIFY2(run.status == 0, run.err.c_str());
  run = parvane::testing::RunBatch(f.dir, "dynamic scenario " + common + " --scenario " +
                                              parvane::testing::Quoted(kScenario));
  QVERIFY2(run.status == 0, run.err.c_str());
  for (const char* prefix : {kBasePrefix, kScenarioPrefix}) {
    for (int p = 0; p <= kPeriods; ++p) {
      const QStringList differences = ResultDifferences(SequenceFileName(batchFolder, prefix, p),
                                                        SequenceFileName(f.dir / "dyn/", prefix, p));
      QVERIFY2(differences.isEmpty(), qPrintable(QString("%1%2: ").arg(prefix).arg(p) + differences.join('\n')));
    }
  }
  f.t.answers.push_back(MessageAnswer::No);  // the policy stays unsaved
  window->CloseWindow();
}

void SimulationViewsTest::abortsLeaveUsableWindows() {
  Frame f;
  SimulationView* window = f.Open();
  QVERIFY(window);
  f.RaiseLaborTax(window);
  const std::string output = f.dir / "ABORTED.VZM";

  // A static solve aborted after its first steps: nothing written, the window usable.
  f.Solve(window, [&](SimulationSetupView* setup) {
    LaborTaxSetup(setup);
    setup->OutputText()->setText(Q(output));
    AbortWhen([](SimulationSetupView*) { return true; });
  });
  QCOMPARE(f.t.shown.size(), 1);
  QCOMPARE(f.t.shown.front().text, QString("Static model solution was aborted by the user"));
  QVERIFY(!fs::exists(output));
  QVERIFY(f.main.findChild<SimulationView*>() == window);
  QVERIFY(window->Button("butSolve")->isEnabled());
  f.t.shown.clear();

  // Each stage of a dynamic run aborted in its fourth period: the earlier periods stay, the
  // run's record does not, so no reader takes the sequence for a whole one.
  const std::string folder = f.dir / "dyn/";
  QString solvedByInPeriod3;  // what the setup says of the period before
  const auto inPeriod3 = [&solvedByInPeriod3](SimulationSetupView* s) {
    if (!s->Progress()->isVisible() || !s->StatusLine()->text().startsWith("Period 3 ")) return false;
    solvedByInPeriod3 = s->SolvedBy()->text();
    return true;
  };
  BaseCaseDialog(kPeriods);
  f.Solve(window, [&](SimulationSetupView* setup) {
    setup->DynamicOption()->click();
    AbortWhen(inPeriod3);
  });
  QCOMPARE(f.t.shown.size(), 1);
  QCOMPARE(f.t.shown.front().text, QString("Base case simulation was aborted by the user"));
  QVERIFY2(solvedByInPeriod3.startsWith("Solved by the ") && solvedByInPeriod3.contains(" at tolerance "),
           qPrintable(solvedByInPeriod3));
  QVERIFY(!f.t.bench.simulation.BaseCaseDone);
  QVERIFY(fs::exists(SequenceFileName(folder, kBasePrefix, 2)));
  QVERIFY(!fs::exists(SequenceFileName(folder, kBasePrefix, 3)));
  QVERIFY(!fs::exists(folder + kBaseCaseRecordName));
  QCOMPARE(f.t.bench.session.model.CurrentPeriod, 0);
  // The window shows the model the run started from, not the period the run stopped in.
  QCOMPARE(f.t.bench.session.model.ModelFileName, kSample);
  QVERIFY(!f.t.bench.simulation.ModelChanged);
  f.t.shown.clear();

  // The next base case runs whole.
  BaseCaseDialog(4);
  f.Solve(window, [&](SimulationSetupView* setup) { setup->DynamicOption()->click(); });
  QVERIFY2(f.t.bench.simulation.BaseCaseDone, qPrintable(f.Messages().join('\n')));
  QVERIFY(fs::exists(folder + kBaseCaseRecordName));
  f.t.shown.clear();

  f.RaiseLaborTax(window);
  f.Solve(window, [&](SimulationSetupView* setup) {
    LaborTaxSetup(setup);
    AbortWhen(inPeriod3);
  });
  QCOMPARE(f.t.shown.size(), 1);
  QCOMPARE(f.t.shown.front().text, QString("Alternative scenario simulation was aborted by the user"));
  QVERIFY(fs::exists(SequenceFileName(folder, kScenarioPrefix, 2)));
  QVERIFY(!fs::exists(SequenceFileName(folder, kScenarioPrefix, 3)));
  QVERIFY(fs::exists(folder + kBaseCaseRecordName));  // the base case it follows stays whole
  f.t.shown.clear();

  // A static run afterwards works.
  f.t.bench.simulation.BaseCaseDone = false;
  f.Solve(window, [&](SimulationSetupView* setup) {
    setup->StaticOption()->click();
    LaborTaxSetup(setup);
    setup->OutputText()->setText(Q(output));
  });
  QVERIFY2(f.t.shown.isEmpty(), qPrintable(f.Messages().join('\n')));
  QVERIFY(fs::exists(output));
  window->CloseWindow();
}

void SimulationViewsTest::screenshots() {
  const QString folder = qEnvironmentVariable("PARVANE_SCREENSHOTS");
  if (folder.isEmpty()) QSKIP("PARVANE_SCREENSHOTS names no folder");
  const QString size = QStringLiteral("%1x%2").arg(QGuiApplication::primaryScreen()->size().width())
                           .arg(QGuiApplication::primaryScreen()->size().height());
  auto shoot = [&](const QString& name) {
    QTest::qWait(700);
    QGuiApplication::primaryScreen()->grabWindow(0).save(folder + "/" + name + "-" + size + ".png");
  };
  Frame f;
  f.main.showMaximized();
  QTest::qWait(500);
  SimulationView* window = f.Open();
  QVERIFY(window);
  shoot("simulation-table0");
  window->Controller().ShowTableFromMenu(kFederalOutputTable);
  window->Refresh();
  shoot("simulation-table1");
  window->Controller().ShowTableFromMenu(26);
  window->Refresh();
  shoot("simulation-table26");
  window->Controller().ShowTableFromMenu(2);
  window->Refresh();
  shoot("simulation-table2");
  OnModal<SimulationSetupView>([&](SimulationSetupView* setup) {
    shoot("setup");
    OnModal<DynamicSetupView>([&](DynamicSetupView* dialog) {
      shoot("dynamic-setup");
      dialog->reject();
    });
    setup->DynamicOption()->click();
    QTest::mouseClick(setup->Button("butOKSetup"), Qt::LeftButton);
  });
  QTest::mouseClick(window->Button("butSolve"), Qt::LeftButton);

  // A dynamic base case under way: the period, the stage and the time left; then its Abort.
  BaseCaseDialog(kPeriods);
  f.Solve(window, [&](SimulationSetupView* setup) {
    setup->DynamicOption()->click();
    AbortWhen([&](SimulationSetupView* s) {
      if (!s->StatusLine()->text().startsWith("Period 2 ")) return false;
      shoot("setup-running");
      return true;
    });
  });
  f.t.answers.push_back(MessageAnswer::No);
  window->CloseWindow();
}

QTEST_MAIN(SimulationViewsTest)
#include "simulation_windows_test.moc"
