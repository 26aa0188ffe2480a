// The windows that build a model, driven as an analyst drives them: the folders in
// FileLocation, the indirect tax system with its options and exemption lists, the
// aggregation schemes with the scheme editor, and Continue, which pre-calibrates and saves
// the data file. What the windows write must be what the batch tool writes from the same
// choices.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "building/aggregation_schemes.h"
#include "building/precalibrate_workspace.h"
#include "building/tax_margins.h"
#include "calibration/calibration.h"
#include "gui/aggregate_dialog.h"
#include "gui/aggregation_view.h"
#include "gui/build_registration.h"
#include "gui/calibration_view.h"
#include "gui/main_window.h"
#include "gui/shell_dialogs.h"
#include "gui/tax_system_view.h"
#include "gui_fixture.h"
#include "model/model_file.h"
#include "support/fake_ui.h"
#include "support/model_compare.h"

using namespace parvane;
using namespace parvane::gui;
using parvane::gui::testing::AccessKeyClashes;
using parvane::gui::testing::AnswerDescribe;
using parvane::gui::testing::OnNextModal;
using parvane::gui::testing::TestBench;
namespace fs = std::filesystem;

namespace {

QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// Every file of a folder with its bytes.
QMap<QString, QByteArray> Snapshot(const QString& folder) {
  QMap<QString, QByteArray> files;
  for (const QString& name : QDir(folder).entryList(QDir::Files)) files.insert(name, Bytes(folder + "/" + name));
  return files;
}

void ClickItem(QListWidget* list, int row) {
  QListWidgetItem* item = list->item(row);
  list->scrollToItem(item);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

QString Q(const std::string& text) { return QString::fromStdString(text); }

/// Clicks `button` once it reads "Abort" and `when` holds (checked between the steps of the
/// work it aborts).
void AbortWhen(QPushButton* button, std::function<bool()> when) {
  auto* timer = new QTimer;
  timer->setInterval(0);
  QObject::connect(timer, &QTimer::timeout, [timer, button, when] {
    if (button->text() != "Abort" || !when()) return;
    timer->stop();
    timer->deleteLater();
    QTest::mouseClick(button, Qt::LeftButton);
  });
  timer->start();
}

/// The margin files of `data` that differ from what the batch tool writes over a second copy
/// of the sample holding the tax system and exemption files of `data`.
QStringList TaxMarginsBatchDifferences(const QString& data) {
  QTemporaryDir other;
  fs::copy(PARVANE_SAMPLE_DATA, other.path().toStdString() + "/data", fs::copy_options::recursive);
  const QString otherData = other.path() + "/data";
  QDir().mkpath(other.path() + "/scratch");
  for (const char* file : {"Indirect.Tax", "PCECAT.TAX", "PCECAT.XAT", "INDUSTRY.TAX", "INDUSTRY.XAT", "FINALCAT.TAX",
                           "FINALCAT.XAT"}) {
    QFile::remove(otherData + "/" + file);
    if (!QFile::copy(data + "/" + file, otherData + "/" + file)) return {QString("no ") + file};
  }
  parvane::testing::FakeUi ui;
  Session batch(ui);
  batch.workspace.DataFolder = otherData.toStdString() + "/";
  batch.workspace.ScratchFolder = other.path().toStdString() + "/scratch/";
  if (!ComputeTaxMarginFiles(batch)) return {"the batch tool failed"};
  QStringList differences;
  for (const char* file : kTaxMarginFiles)
    if (Bytes(data + "/" + file).isEmpty() || Bytes(data + "/" + file) != Bytes(otherData + "/" + file))
      differences << file;
  return differences;
}

/// A copy of the sample workspace in a temporary folder, the workbench with the build windows.
struct BuildBench {
  BuildBench() : window(t.bench) {
    fs::copy(PARVANE_SAMPLE_DATA, data.toStdString(), fs::copy_options::recursive);
    QDir().mkpath(scratch);
    RegisterBuildWindows(window);
    RegisterCalibrationView(window);
    t.bench.dialogs.openFileNames = [this](QWidget*, const QString&, const QString&, const QString&,
                                           bool) -> std::optional<QStringList> {
      if (openAnswers.isEmpty()) return std::nullopt;
      return QStringList{openAnswers.takeFirst()};
    };
    window.resize(1440, 900);
    window.show();
  }

  /// Opens a build window through its menu item, answering FileLocation with the folders.
  template <typename View>
  View* Open(const char* action) {
    OnNextModal([this](QWidget* modal) {
      auto* location = qobject_cast<FileLocationWindow*>(modal);
      location->Box(0)->setText(data);
      location->Box(1)->setText(scratch);
      location->findChild<QPushButton*>("butOK")->click();
    });
    window.Action(action)->trigger();
    // The dialog took the activation with it; keys and focus go to the active window only.
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window)) return nullptr;
    QMdiSubWindow* sub = window.Area()->activeSubWindow();
    return sub ? qobject_cast<View*>(sub->widget()) : nullptr;
  }

  QStringList Messages() const {
    QStringList texts;
    for (const auto& shown : t.shown) texts << shown.text;
    return texts;
  }

  TestBench t;
  QStringList openAnswers;  // one file per open dialog; none left means Cancel
  QTemporaryDir dir;
  QString data = dir.path() + "/data";
  QString scratch = dir.path() + "/scratch";
  MainWindow window;
};

}  // namespace

class BuildWindowsTest : public QObject {
  Q_OBJECT
 private slots:
  void taxWindowWritesWhatTheBatchToolWrites();
  void taxWindowCancelWritesNothing();
  void anAbortedTaxOkWritesNothingAndTheNextOkWrites();
  void aSpoiledBenchmarkKeepsTheTaxWindowShut();
  void schemeEditorWritesTheSchemeTheClicksMade();
  void continueSendsTheAnalystToTheListWithoutNames();
  void continueBuildsTheDataFileTheBatchToolBuilds();
  void aSpoiledBenchmarkStopsContinueBeforeTheSave();
  void anAbortedContinueKeepsTheWindowAndTheNextContinueSaves();
  void theSampleFromBenchmarkFilesToACalibratedModel();
};

void BuildWindowsTest::taxWindowWritesWhatTheBatchToolWrites() {
  BuildBench b;
  auto* view = b.Open<TaxSystemView>("mnuQuickTax");
  QVERIFY(view);
  QCOMPARE(view->windowTitle(), QString("Specify the Indirect Tax System"));
  // The sample's code file: sales taxes, GNP base, destination principle for both.
  for (int g = 0; g < 2; ++g) {
    QVERIFY(view->findChild<QRadioButton*>(QStringLiteral("Option_%1_0_2").arg(g))->isChecked());
    QVERIFY(view->findChild<QRadioButton*>(QStringLiteral("Option_%1_1_3").arg(g))->isChecked());
    QVERIFY(view->findChild<QRadioButton*>(QStringLiteral("Option_%1_2_0").arg(g))->isChecked());
  }
  // Turnover takes the GNP base and locks the base choice.
  auto* turnover = view->findChild<QRadioButton*>("Option_1_0_1");
  QTest::mouseClick(turnover, Qt::LeftButton);
  QVERIFY(turnover->isChecked());
  QVERIFY(!view->findChild<QRadioButton*>("Option_1_1_1")->isEnabled());
  QTest::mouseClick(view->findChild<QRadioButton*>("Option_0_2_1"), Qt::LeftButton);  // Federal origin
  // One more exempt industry of the Federal tax, by a control-click.
  auto* industries = view->findChild<QListWidget*>(QStringLiteral("List1_%1").arg(kFederalIndustriesList));
  int row = 0;
  while (industries->item(row)->isSelected()) ++row;
  QTest::mouseClick(industries->viewport(), Qt::LeftButton, Qt::ControlModifier,
                    industries->visualItemRect(industries->item(row)).center());
  QVERIFY(view->Window().List(kFederalIndustriesList).exempt[static_cast<std::size_t>(row)]);

  QPointer<TaxSystemView> watched(view);
  view->PressOk();
  QVERIFY2(b.t.shown.isEmpty(), qPrintable(b.Messages().join('\n')));
  QTRY_VERIFY(!watched);
  QVERIFY(!b.t.bench.registry.AnyOpen());

  QCOMPARE(Bytes(b.data + "/Indirect.Tax").trimmed(), QByteArray("F 2F 1F 3S 1S 0S 3"));
  const QStringList differences = TaxMarginsBatchDifferences(b.data);
  QVERIFY2(differences.isEmpty(), qPrintable(differences.join(", ")));
}

void BuildWindowsTest::taxWindowCancelWritesNothing() {
  BuildBench b;
  const auto before = Snapshot(b.data);
  auto* view = b.Open<TaxSystemView>("mnuQuickTax");
  QVERIFY(view);
  QTest::mouseClick(view->findChild<QRadioButton*>("Option_0_0_3"), Qt::LeftButton);
  QPointer<TaxSystemView> watched(view);
  QTest::keyClick(view, Qt::Key_Escape);
  QTRY_VERIFY(!watched);
  QCOMPARE(Snapshot(b.data), before);
}

void BuildWindowsTest::anAbortedTaxOkWritesNothingAndTheNextOkWrites() {
  BuildBench b;
  auto* view = b.Open<TaxSystemView>("mnuQuickTax");
  QVERIFY(view);
  QTest::mouseClick(view->findChild<QRadioButton*>("Option_0_2_1"), Qt::LeftButton);  // Federal origin
  const auto before = Snapshot(b.data);
  auto* ok = view->findChild<QPushButton*>("butOK");
  AbortWhen(ok, [&b] { return b.t.bench.ui.Caption().find("margins on PCE") != std::string::npos; });
  view->PressOk();
  QVERIFY2(b.t.shown.isEmpty(), qPrintable(b.Messages().join('\n')));
  QVERIFY(!view->IsClosed());
  QCOMPARE(ok->text(), QString("O&K"));
  QCOMPARE(Snapshot(b.data), before);
  // The choice made before the abort is still there, and the next O&K writes it.
  QVERIFY(view->findChild<QRadioButton*>("Option_0_2_1")->isChecked());
  QPointer<TaxSystemView> watched(view);
  QTest::mouseClick(ok, Qt::LeftButton);
  QTRY_VERIFY(!watched);
  QVERIFY2(b.t.shown.isEmpty(), qPrintable(b.Messages().join('\n')));
  QVERIFY(Bytes(b.data + "/Indirect.Tax") != before.value("Indirect.Tax"));
  const QStringList differences = TaxMarginsBatchDifferences(b.data);
  QVERIFY2(differences.isEmpty(), qPrintable(differences.join(", ")));
}

void BuildWindowsTest::aSpoiledBenchmarkKeepsTheTaxWindowShut() {
  BuildBench b;
  QFile use(b.data + "/USE.DAT");
  QVERIFY(use.open(QIODevice::WriteOnly | QIODevice::Truncate));
  use.write("Use table\r\n18\r\n15\r\n1,2,oops\r\n");
  use.close();
  const auto before = Snapshot(b.data);
  QVERIFY(!b.Open<TaxSystemView>("mnuQuickTax"));
  QVERIFY(!b.t.shown.isEmpty());
  QVERIFY2(b.Messages().join('\n').contains("USE.DAT"), qPrintable(b.Messages().join('\n')));
  QVERIFY(!b.t.bench.registry.AnyOpen());
  QCOMPARE(Snapshot(b.data), before);
}

void BuildWindowsTest::schemeEditorWritesTheSchemeTheClicksMade() {
  BuildBench b;
  auto* view = b.Open<AggregationView>("mnuAggregate");
  QVERIFY(view);
  QCOMPARE(view->windowTitle(), QString("The industry aggregation scheme"));
  QTest::mouseClick(view->findChild<QRadioButton*>("Option1_2"), Qt::LeftButton);
  QCOMPARE(view->windowTitle(), QString("The household aggregation scheme"));
  QCOMPARE(view->findChild<QPushButton*>("butOK")->text(), QString("&OK households"));

  // Households 1 and 2 into 1, every other one on its own; then Cancel once, which keeps
  // the file, and OK the second time.
  const QByteArray schemeBefore = Bytes(b.data + "/HH.AGG");
  int households = 0;
  for (bool keep : {false, true}) {
    OnNextModal([&households, keep](QWidget* modal) {
      auto* editor = qobject_cast<AggregateDialog*>(modal);
      auto* left = editor->findChild<QListWidget*>("List1_0");
      auto* right = editor->findChild<QListWidget*>("List1_1");
      households = left->count();
      if (!keep) {
        editor->findChild<QPushButton*>("butCancel")->click();
        return;
      }
      ClickItem(left, 1);
      QVERIFY(!left->isEnabled() && right->isEnabled());
      ClickItem(right, 0);
      QVERIFY(left->item(1)->text().startsWith('('));
      for (int k = 0; k < left->count(); ++k) {
        if (k == 1) continue;
        ClickItem(left, k);
        ClickItem(right, k);
      }
      editor->findChild<QPushButton*>("butOK")->click();
    });
    QTest::mouseClick(view->findChild<QPushButton*>("butChange"), Qt::LeftButton);
    if (!keep) QCOMPARE(Bytes(b.data + "/HH.AGG"), schemeBefore);
  }
  QByteArray expected = QByteArray::number(households) + "\r\n1\r\n1\r\n";
  for (int k = 3; k <= households; ++k) expected += QByteArray::number(k) + "\r\n";
  QCOMPARE(Bytes(b.data + "/HH.AGG").replace("\r\n", "\n"), expected.replace("\r\n", "\n"));
  // The window shows the new scheme: one aggregate fewer than households.
  QCOMPARE(view->findChild<QListWidget*>("List2")->count(), households - 1);
  QVERIFY(!b.t.bench.session.workspace.DialogCancelled);
}

void BuildWindowsTest::continueSendsTheAnalystToTheListWithoutNames() {
  BuildBench b;
  auto* view = b.Open<AggregationView>("mnuAggregate");
  QVERIFY(view);
  QTest::mouseClick(view->findChild<QPushButton*>("butContinue"), Qt::LeftButton);
  QCOMPARE(b.Messages(), QStringList{"Aggregate industries"});
  QCOMPARE(b.t.shown[0].icon, MessageIcon::Information);
  QVERIFY(view->findChild<QRadioButton*>("Option1_0")->isChecked());
  QVERIFY(b.t.bench.registry.IsOpen(WorkflowWindow::Aggregation));
  QVERIFY(!QFile::exists(b.data + "/PRECALIB.CFF"));
}

void BuildWindowsTest::continueBuildsTheDataFileTheBatchToolBuilds() {
  BuildBench b;
  auto* view = b.Open<AggregationView>("mnuAggregate");
  QVERIFY(view);
  auto* aggregates = view->findChild<QListWidget*>("List2");
  RenamedAggregates names;
  for (const AggregationList list : kAggregationLists) {
    QTest::mouseClick(view->findChild<QRadioButton*>(QStringLiteral("Option1_%1").arg(static_cast<int>(list))),
                      Qt::LeftButton);
    if (list == AggregationList::Industries) {
      // The analyst renames the second industry aggregate in the edit box.
      ClickItem(aggregates, 1);
      auto* edit = view->findChild<QLineEdit*>("Text1");
      QVERIFY(edit->hasFocus());
      QTest::keyClicks(edit, "Mining");
      QCOMPARE(aggregates->item(1)->text(), QString("Mining"));
    }
    std::vector<std::string> shown;
    for (int k = 0; k < aggregates->count(); ++k) shown.push_back(aggregates->item(k)->text().toStdString());
    names[static_cast<std::size_t>(list)] = shown;
    QTest::mouseClick(view->findChild<QPushButton*>("butOK"), Qt::LeftButton);
  }
  const QString saved = b.dir.path() + "/MINE.CFF";
  b.t.saveNames.push_back(saved);
  QPointer<AggregationView> watched(view);
  QTest::mouseClick(view->findChild<QPushButton*>("butContinue"), Qt::LeftButton);
  QVERIFY2(b.t.shown.isEmpty(), qPrintable(b.Messages().join('\n')));
  QCOMPARE(b.t.lastDialogTitle, QString("Save File As ..."));
  QCOMPARE(b.t.lastFilter, QString("(*.cff)"));
  QTRY_VERIFY(!watched);
  QCOMPARE(Q(b.t.bench.session.model.IndustryName(2)), QString("Mining"));
  QCOMPARE(Q(b.t.bench.session.model.DataFileName), saved);

  // The batch tool's path in the same folders, with the names the window showed.
  parvane::testing::FakeUi ui;
  Session batch(ui);
  batch.workspace.DataFolder = b.t.bench.session.workspace.DataFolder;
  batch.workspace.ScratchFolder = b.t.bench.session.workspace.ScratchFolder;
  SchemePreparationOptions options;
  options.renamed = names;
  QVERIFY(PreCalibrateWorkspace(batch, "Pre-Calibration", true, options).built);
  batch.model.DataFileName = (b.dir.path() + "/BATCH.CFF").toStdString();
  QVERIFY(WriteDataFile(batch));
  QVERIFY(!Bytes(saved).isEmpty());
  QVERIFY(Bytes(saved) == Bytes(Q(batch.model.DataFileName)));
}

/// Chooses the first scheme option of every list in the aggregation window and accepts it.
void AcceptTheFirstSchemeOfEveryList(AggregationView* view) {
  for (const AggregationList list : kAggregationLists) {
    QTest::mouseClick(view->findChild<QRadioButton*>(QStringLiteral("Option1_%1").arg(static_cast<int>(list))),
                      Qt::LeftButton);
    QTest::mouseClick(view->findChild<QPushButton*>("butOK"), Qt::LeftButton);
  }
}

void BuildWindowsTest::aSpoiledBenchmarkStopsContinueBeforeTheSave() {
  BuildBench b;
  auto* view = b.Open<AggregationView>("mnuAggregate");
  QVERIFY(view);
  AcceptTheFirstSchemeOfEveryList(view);
  QFile endowments(b.data + "/ENDOW.DAT");
  QVERIFY(endowments.open(QIODevice::WriteOnly | QIODevice::Truncate));
  endowments.write("Endowments\r\n5\r\n4\r\n1,x\r\n");
  endowments.close();
  const auto before = Snapshot(b.data);
  b.t.saveNames.push_back(b.data + "/PRECALIB.CFF");
  QPointer<AggregationView> watched(view);
  QTest::mouseClick(view->findChild<QPushButton*>("butContinue"), Qt::LeftButton);
  QVERIFY2(b.Messages().join('\n').contains("ENDOW.DAT"), qPrintable(b.Messages().join('\n')));
  QVERIFY(b.t.lastDialogTitle.isEmpty());  // no save was offered
  QTRY_VERIFY(!watched);
  QCOMPARE(Snapshot(b.data), before);
}

void BuildWindowsTest::anAbortedContinueKeepsTheWindowAndTheNextContinueSaves() {
  BuildBench b;
  auto* view = b.Open<AggregationView>("mnuAggregate");
  QVERIFY(view);
  AcceptTheFirstSchemeOfEveryList(view);
  const auto before = Snapshot(b.data);
  auto* next = view->findChild<QPushButton*>("butContinue");
  AbortWhen(next, [&b] { return b.t.bench.ui.Caption().find("PCE.DAT") != std::string::npos; });
  QTest::mouseClick(next, Qt::LeftButton);
  QVERIFY2(b.t.shown.isEmpty(), qPrintable(b.Messages().join('\n')));
  QVERIFY(b.t.lastDialogTitle.isEmpty());  // no save was offered
  QVERIFY(b.t.bench.registry.IsOpen(WorkflowWindow::Aggregation));
  QCOMPARE(next->text(), QString("Co&ntinue"));
  QCOMPARE(b.t.bench.session.model.NumIndustries, 0);
  QCOMPARE(Snapshot(b.data), before);

  const QString saved = b.dir.path() + "/MINE.CFF";
  b.t.saveNames.push_back(saved);
  QPointer<AggregationView> watched(view);
  QTest::mouseClick(next, Qt::LeftButton);
  QVERIFY2(b.t.shown.isEmpty(), qPrintable(b.Messages().join('\n')));
  QTRY_VERIFY(!watched);
  parvane::testing::FakeUi ui;
  Session batch(ui);
  batch.workspace.DataFolder = b.t.bench.session.workspace.DataFolder;
  batch.workspace.ScratchFolder = b.t.bench.session.workspace.ScratchFolder;
  SchemePreparationOptions options;
  options.renamed = NamesFromWorkspace(batch);
  QVERIFY(PreCalibrateWorkspace(batch, "Pre-Calibration", true, options).built);
  batch.model.DataFileName = (b.dir.path() + "/BATCH.CFF").toStdString();
  QVERIFY(WriteDataFile(batch));
  QVERIFY(!Bytes(saved).isEmpty());
  QVERIFY(Bytes(saved) == Bytes(Q(batch.model.DataFileName)));
}

// The whole way through the windows, as an analyst goes: the tax system accepted as the
// sample states it, the sample's schemes with the aggregates named as its names files name
// them, the data file saved, calibrated with the sample's assumptions table by table, and the
// model saved. It must be the model the batch tool makes of the same benchmark files.
void BuildWindowsTest::theSampleFromBenchmarkFilesToACalibratedModel() {
  BuildBench b;
  auto* tax = b.Open<TaxSystemView>("mnuQuickTax");
  QVERIFY(tax);
  QVERIFY2(AccessKeyClashes(*b.window.menuBar(), *tax).isEmpty(),
           qPrintable(AccessKeyClashes(*b.window.menuBar(), *tax).join("; ")));
  // Alt+F opens the File menu, as in every window, not one of the exemption lists.
  QTest::keyClick(tax, Qt::Key_F, Qt::AltModifier);
  QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
  QCOMPARE(qobject_cast<QMenu*>(QApplication::activePopupWidget())->title(), QString("&File"));
  QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
  QTest::keyClick(b.window.menuBar(), Qt::Key_Escape);
  QTRY_VERIFY(!QApplication::activePopupWidget());
  QPointer<TaxSystemView> taxWatched(tax);
  QTest::keyClick(tax, Qt::Key_Return);  // O&K is the form's default button
  QTRY_VERIFY(!taxWatched);
  // Each step's work is confirmed in the status line, with where it went.
  QVERIFY2(b.window.statusBar()->currentMessage().contains(b.data), qPrintable(b.window.statusBar()->currentMessage()));

  auto* aggregation = b.Open<AggregationView>("mnuAggregate");
  QVERIFY(aggregation);
  QVERIFY2(AccessKeyClashes(*b.window.menuBar(), *aggregation).isEmpty(),
           qPrintable(AccessKeyClashes(*b.window.menuBar(), *aggregation).join("; ")));
  auto* aggregates = aggregation->findChild<QListWidget*>("List2");
  auto* edit = aggregation->findChild<QLineEdit*>("Text1");
  parvane::testing::FakeUi quiet;
  Session reader(quiet);
  for (const AggregationList list : kAggregationLists) {
    QTest::mouseClick(aggregation->findChild<QRadioButton*>(QStringLiteral("Option1_%1").arg(static_cast<int>(list))),
                      Qt::LeftButton);
    const auto names = ReadAggregateNames(reader, b.data.toStdString() + "/", list);
    QVERIFY(names && static_cast<int>(names->size()) == aggregates->count());
    for (int k = 0; k < aggregates->count(); ++k) {
      const QString wanted = Q((*names)[static_cast<std::size_t>(k)]);
      if (aggregates->item(k)->text() == wanted) continue;
      ClickItem(aggregates, k);
      QTest::keyClicks(edit, wanted);  // the click selected the old name, so typing replaces it
    }
    QTest::mouseClick(aggregation->findChild<QPushButton*>("butOK"), Qt::LeftButton);
  }
  const QString precalibrated = b.data + "/PRECALIB.CFF";
  b.t.saveNames.push_back(precalibrated);
  QPointer<AggregationView> aggregationWatched(aggregation);
  QTest::mouseClick(aggregation->findChild<QPushButton*>("butContinue"), Qt::LeftButton);
  QTRY_VERIFY(!aggregationWatched);
  QVERIFY2(b.t.shown.isEmpty(), qPrintable(b.Messages().join('\n')));
  QVERIFY2(b.window.statusBar()->currentMessage().contains(precalibrated), qPrintable(b.window.statusBar()->currentMessage()));

  b.openAnswers = {precalibrated, b.data + "/SAMPLE.CAL"};
  b.window.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&b.window));
  QTest::keyClick(&b.window, Qt::Key_F4);
  QTRY_VERIFY(b.window.findChild<CalibrationView*>());
  CalibrationView* calibration = b.window.findChild<CalibrationView*>();
  QTRY_VERIFY(b.openAnswers.size() == 1);  // the data file was offered and opened
  QTest::keySequence(&b.window, QKeySequence("Ctrl+A"));
  QVERIFY(b.openAnswers.isEmpty());
  for (int table = 2; table <= kCalibrationPageCount; ++table) {
    QVERIFY2(AccessKeyClashes(*b.window.menuBar(), *calibration).isEmpty(),
             qPrintable(calibration->windowTitle() + ": " + AccessKeyClashes(*b.window.menuBar(), *calibration).join("; ")));
    QTest::mouseClick(calibration->Button("butAhead"), Qt::LeftButton);
  }
  QCOMPARE(calibration->windowTitle(), QStringLiteral("Calibration Table  %1").arg(kCalibrationPageCount));
  const QString saved = b.dir.path() + "/WINDOW.VZM";
  b.t.saveNames.push_back(saved);
  QString describeCaption;
  AnswerDescribe(QString("Sample economy"), &describeCaption);
  calibration->Action("mnuSaveModel")->trigger();
  QVERIFY2(b.t.shown.isEmpty(), qPrintable(b.Messages().join('\n')));
  QVERIFY(QFile::exists(saved));
  QVERIFY2(b.window.statusBar()->currentMessage().contains(saved), qPrintable(b.window.statusBar()->currentMessage()));

  // The batch tool's pipeline over a fresh copy of the sample: taxes, precalibrate, calibrate.
  QTemporaryDir batchDir;
  const std::string data = batchDir.path().toStdString() + "/data/";
  fs::copy(PARVANE_SAMPLE_DATA, data, fs::copy_options::recursive);
  fs::create_directories(batchDir.path().toStdString() + "/scratch");
  parvane::testing::FakeUi ui;
  Session batch(ui);
  batch.workspace.DataFolder = data;
  batch.workspace.ScratchFolder = batchDir.path().toStdString() + "/scratch/";
  QVERIFY(ComputeTaxMarginFiles(batch));
  SchemePreparationOptions options;
  options.renamed = NamesFromWorkspace(batch);
  QVERIFY(PreCalibrateWorkspace(batch, "Pre-Calibration", true, options).built);
  batch.model.DataFileName = data + "PRECALIB.CFF";
  QVERIFY(WriteDataFile(batch));
  Session calibrating(ui);
  Calibration workbench(calibrating);
  const std::string batchModel = batchDir.path().toStdString() + "/BATCH.VZM";
  QVERIFY(workbench.OpenAggregatedData(data + "PRECALIB.CFF"));
  QVERIFY(workbench.OpenAssumptions(data + "SAMPLE.CAL"));
  QVERIFY(workbench.SaveCalibratedModel(batchModel, "Sample economy"));

  Session fromWindow(ui), fromBatch(ui);
  QVERIFY(ReadModelFile(fromWindow, saved.toStdString()));
  QVERIFY(ReadModelFile(fromBatch, batchModel));
  // The one difference allowed: where each pipeline kept its data file.
  QCOMPARE(Q(fromWindow.model.DataFileName), precalibrated);
  fromBatch.model.DataFileName = fromWindow.model.DataFileName;
  const std::vector<std::string> differences =
      parvane::testing::ModelDifferences(fromBatch.model, fromWindow.model, 1e-12);
  QVERIFY2(differences.empty(), differences.empty() ? "" : differences.front().c_str());
}

QTEST_MAIN(BuildWindowsTest)
#include "build_windows_test.moc"
