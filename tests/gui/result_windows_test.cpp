// The result and comparison windows over files made by the batch tool from the sample: the
// Simulation Results window on the labor-tax case, Compare Files against the benchmark, and
// the dynamic comparison of a ten-period run. Every table shown must be the batch tool's
// for the same files, cell for cell; every chart must draw the table's own figures; every
// grid saves, prints to PDF and copies. The batch chart command writes pictures that open.
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QXmlStreamReader>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>

#include "charts/chart_drawing.h"
#include "comparison/comparison_charts.h"
#include "gui/chart_panel.h"
#include "gui/static_comparison_view.h"
#include "gui/dynamic_comparison_view.h"
#include "gui/grid_view.h"
#include "gui/main_window.h"
#include "gui/simulation_results_view.h"
#include "gui_fixture.h"
#include "support/batch_run.h"
#include "support/temp_folder.h"

using namespace parvane;
using namespace parvane::gui;
using parvane::gui::testing::PdfText;
using parvane::gui::testing::TestBench;
using parvane::testing::Quoted;
using parvane::testing::RunBatch;

namespace {

// PARVANE_SAMPLE_DATA is a build-time folder; both sample inputs are read from it.
const std::string kSample = std::string(PARVANE_SAMPLE_DATA) + "/SAMPLE.VZM";
const std::string kLaborTax = std::string(PARVANE_SAMPLE_DATA) + "/LABOR_TAX.SCN";
// The base run is asked for kPeriods - 1 periods, and the window is expected to report kPeriods of
// them.
constexpr int kPeriods = 10;

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Only spaces are trimmed, not tabs; "  12.5 " gives "12.5", and a text of spaces only gives "".
std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

/// The cells of a TXT grid file (" r , c ,text" per non-empty cell), keyed by position.
std::map<std::pair<int, int>, std::string> TxtCells(const std::string& path) {
  // " 3 , 2 ,12.5" becomes key {3, 2} with text "12.5": std::stoi skips the leading space and
  // stops at the one after the digits.
  std::map<std::pair<int, int>, std::string> cells;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    // Files written with CR LF keep the CR after getline, and it must not end up in the text.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto first = line.find(',');
    const auto second = line.find(',', first + 1);
    // Lines with fewer than two commas are skipped; commas after the second stay inside the text.
    if (first == std::string::npos || second == std::string::npos) continue;
    cells[{std::stoi(line.substr(0, first)), std::stoi(line.substr(first + 1, second - first - 1))}] =
        Trimmed(line.substr(second + 1));
  }
  return cells;
}

/// Every non-empty cell of `grid` equals the batch tool's, and the tool's has no other.
void ExpectSameCells(const Grid& grid, const std::string& batchFile, const QString& what) {
  const auto expected = TxtCells(batchFile);
  // An empty map means a missing or empty batch file, which would otherwise pass every comparison
  // below.
  QVERIFY2(!expected.empty(), qPrintable(what + ": no batch file " + Q(batchFile)));
  int shown = 0;
  for (int r = 0; r < grid.Rows(); ++r)
    for (int c = 0; c < grid.Cols(); ++c) {
      const std::string text = Trimmed(grid.Text(r, c));
      // Blank cells are not compared, but the count check below still fails if the batch file
      // lists a cell the grid leaves blank.
      if (text.empty()) continue;
      ++shown;
      const auto found = expected.find({r, c});
      QVERIFY2(found != expected.end() && found->second == text,
               qPrintable(QString("%1: cell %2,%3 shows '%4'").arg(what).arg(r).arg(c).arg(Q(text))));
    }
  // Every grid cell was found in the batch file, so equal counts mean the file has no cell the
  // grid lacks.
  QCOMPARE(shown, static_cast<int>(expected.size()));
}

template <typename Window>
Window* Open(MainWindow& main) {
  // The first MDI subwindow holding a widget of the asked type wins; nullptr means no such window
  // is open.
  for (QMdiSubWindow* sub : main.Area()->subWindowList())
    if (auto* w = qobject_cast<Window*>(sub->widget())) return w;
  return nullptr;
}

// The text is replaced through key events, as a user would type it, rather than by setText.
void Retype(QLineEdit* box, const std::string& text) {
  box->selectAll();
  QTest::keyClick(box, Qt::Key_Delete);
  QTest::keyClicks(box, Q(text));
}

}  // namespace

class ResultWindowsTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void resultsWindowShowsTheBatchToolsThirteenTables();
  void welfareChartDrawsTheTablesVariations();
  void compareFilesShowsTheBatchToolsFortySixPages();
  void comparisonChartDrawsThePercentagesShown();
  void dynamicComparisonOfATenPeriodRun();
  void everyWindowSavesPrintsAndCopies();
  void batchChartsArePicturesThatNameTheAgents();
  void screenshots();

 private:
  /// The workbench with the result windows, showing the frame at a fixed size.
  struct Bench {
    TestBench t;
    // Members are built in declaration order, so t.bench exists before main is built from it.
    MainWindow main{t.bench};
    QString pdf;
    Bench() {
      RegisterResultWindows(main);
      main.resize(1440, 900);
      main.show();
    }
    /// The print dialog "chooses" a PDF file.
    void PrintTo(const QString& path) {
      pdf = path;
      t.bench.dialogs.print = [this](QWidget*, QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
      };
    }
  };

  // The folder and the files made in initTestCase are shared by every test in this class.
  std::unique_ptr<parvane::testing::TempFolder> folder_;
  std::string labor_, runs_;
};

// The steps depend on each other in order: the solved labor case feeds the results and compare
// runs, and the base run comes before the scenario run and the dynamic compare. If any step fails
// here, Qt Test runs none of the test functions.
void ResultWindowsTest::initTestCase() {
  folder_ = std::make_unique<parvane::testing::TempFolder>();
  labor_ = *folder_ / "LABOR.VZM";
  auto run = RunBatch(*folder_, "solve " + Quoted(kSample) + " --scenario " + Quoted(kLaborTax) + " -o " + Quoted(labor_));
  QVERIFY2(run.status == 0, run.err.c_str());
  // The later checks read one "RES_<page>.txt" file per table from this output name, and likewise
  // "CMP_<page>.txt" and the "DYN_" files below.
  run = RunBatch(*folder_, "results " + Quoted(labor_) + " --format txt -o " + Quoted(*folder_ / "RES.txt"));
  QVERIFY2(run.status == 0, run.err.c_str());
  run = RunBatch(*folder_, "compare " + Quoted(kSample) + " " + Quoted(labor_) + " -o " + Quoted(*folder_ / "CMP.txt"));
  QVERIFY2(run.status == 0, run.err.c_str());
  // A ten-period run of the small example economy, whose paths stay positive throughout.
  const std::string small = *folder_ / "SMALL.VZM";
  run = RunBatch(*folder_, "example-model --shape small -o " + Quoted(small));
  QVERIFY2(run.status == 0, run.err.c_str());
  runs_ = *folder_ / "runs";
  run = RunBatch(*folder_, "dynamic base " + Quoted(small) + " --folder " + Quoted(runs_) + " --periods " +
                               std::to_string(kPeriods - 1));
  QVERIFY2(run.status == 0, run.err.c_str());
  run = RunBatch(*folder_, "dynamic scenario " + Quoted(small) + " --folder " + Quoted(runs_) +
                               " --shock 0:*:1=X*1.1");
  QVERIFY2(run.status == 0, run.err.c_str());
  run = RunBatch(*folder_, "compare-dynamic " + Quoted(runs_) + " --format txt -o " + Quoted(*folder_ / "DYN.txt"));
  QVERIFY2(run.status == 0, run.err.c_str());
}

void ResultWindowsTest::resultsWindowShowsTheBatchToolsThirteenTables() {
  Bench b;
  QVERIFY(OpenResultFile(b.main, Q(labor_)));
  SimulationResultsView* w = Open<SimulationResultsView>(b.main);
  QVERIFY(w);
  QCOMPARE(w->Controller().Page(), 0);
  // Ahead through every table and round to the first again.
  for (int k = 0; k <= 13; ++k) {
    const int page = k % 13;
    QCOMPARE(w->Controller().Page(), page);
    ExpectSameCells(w->Controller().Table(), *folder_ / ("RES_" + std::to_string(page) + ".txt"),
                    QString("results page %1").arg(page));
    QVERIFY(!w->ChartBeside()->Data().title.empty());
    QTest::mouseClick(w->findChild<QPushButton*>("butAhead"), Qt::LeftButton);
  }
  // From page 1 one Back returns to 0, and a second wraps round to 12.
  QTest::mouseClick(w->findChild<QPushButton*>("butBack"), Qt::LeftButton);
  QCOMPARE(w->Controller().Page(), 0);
  QTest::mouseClick(w->findChild<QPushButton*>("butBack"), Qt::LeftButton);
  QCOMPARE(w->Controller().Page(), 12);
  // The Results menu reaches a table directly.
  w->Action("mnuResultsPage5")->trigger();
  QCOMPARE(w->Controller().Page(), 5);
}

void ResultWindowsTest::welfareChartDrawsTheTablesVariations() {
  Bench b;
  QVERIFY(OpenResultFile(b.main, Q(labor_)));
  SimulationResultsView* w = Open<SimulationResultsView>(b.main);
  const ModelStore& m = b.t.bench.session.model;
  for (const int page : {2, 3}) {
    w->ShowPage(page);
    const Grid& table = w->Controller().Table();
    const ChartData& data = w->ChartBeside()->Data();
    const std::vector<std::vector<double>> drawn = charts::DrawnValues(*w->ChartBeside()->Chart());
    QCOMPARE(drawn.size(), std::size_t{2});
    // Every household and both governments, then the total and its two parts.
    QCOMPARE(data.categories.size(), static_cast<std::size_t>(m.NumHouseholds + 2 + 3));
    for (int h = 1; h <= m.NumHouseholds + 2; ++h) QCOMPARE(data.categories[h - 1], Trimmed(m.AgentName(h)));
    for (std::size_t k = 0; k < data.categories.size(); ++k) {
      int row = 1;
      while (ChartLabel(table.Text(row, 0)) != data.categories[k]) ++row;
      for (int s = 0; s < 2; ++s) {
        // Series s is drawn from table column s + 1; a blank cell is expected to be drawn as 0.
        const std::optional<double> shown = table.Number(row, s + 1);
        QCOMPARE(drawn[s][k], shown.value_or(0.0));
      }
    }
    // The marginal cost of taxes of the table, in its own figures.
    const int mcRow = m.NumHouseholds + 8;
    QVERIFY2(data.note.find(Trimmed(table.Text(mcRow, 2))) != std::string::npos,
             (std::to_string(page) + ": " + data.note + " / " + table.Text(mcRow, 0) + table.Text(mcRow, 2)).c_str());
  }
  // Elsewhere the chart follows the column of the current cell: every industry that shows a
  // figure there (a zero left blank shows none), without the total.
  w->ShowPage(4);
  // Model index (0, 2) is grid cell (1, 3), so the chart follows grid column 3, the column read
  // below.
  w->Table()->setCurrentIndex(w->Table()->model()->index(0, 2));
  const Grid& table = w->Controller().Table();
  const std::vector<std::vector<double>> drawn = charts::DrawnValues(*w->ChartBeside()->Chart());
  const std::vector<QString> names = charts::DrawnCategories(*w->ChartBeside()->Chart());
  std::size_t k = 0;
  for (int row = 1; row <= m.NumIndustries; ++row) {
    // Rows with no figure in that column are skipped, so k counts only the bars that should be
    // drawn.
    if (!table.Number(row, 3)) continue;
    QVERIFY(k < names.size());
    QCOMPARE(names[k], Q(Trimmed(table.Text(row, 0))));
    QCOMPARE(drawn[0][k], *table.Number(row, 3));
    ++k;
  }
  // No bars are drawn beyond the industries that show a figure.
  QCOMPARE(names.size(), k);
}

void ResultWindowsTest::compareFilesShowsTheBatchToolsFortySixPages() {
  Bench b;
  b.main.Execute(MenuCommand::CompareStatic);
  StaticComparisonView* w = Open<StaticComparisonView>(b.main);
  QVERIFY(w);
  Retype(w->PathBox(0), kSample);
  Retype(w->PathBox(1), labor_);
  // Before comparing, the button reads OK and pressing it runs the comparison; afterwards it reads
  // Close.
  QCOMPARE(w->CloseButton()->text(), QString("&OK"));
  w->PressClose();
  QVERIFY(w->Controller().Compared());
  QCOMPARE(w->CloseButton()->text(), QString("&Close"));
  // Forty-seven Forward presses over 46 pages check page 0 again after the wrap, and leave page 47
  // % 46 = 1.
  for (int k = 0; k <= 46; ++k) {
    const int page = k % 46;
    QCOMPARE(w->Controller().CurrentPage(), page);
    ExpectSameCells(w->Controller().Current(), *folder_ / ("CMP_" + std::to_string(page) + ".txt"),
                    QString("compared page %1").arg(page));
    w->PressForward();
  }
  // Back from page 0 wraps round to the last page.
  QCOMPARE(w->Controller().CurrentPage(), 1);
  w->PressBack();
  w->PressBack();
  QCOMPARE(w->Controller().CurrentPage(), 45);
}

void ResultWindowsTest::comparisonChartDrawsThePercentagesShown() {
  Bench b;
  b.main.Execute(MenuCommand::CompareStatic);
  StaticComparisonView* w = Open<StaticComparisonView>(b.main);
  Retype(w->PathBox(0), kSample);
  Retype(w->PathBox(1), labor_);
  // Percentages are chosen before OK, so the tables show changes with a trailing % sign.
  QTest::mouseClick(w->Percentages(), Qt::LeftButton);
  w->PressClose();
  QVERIFY(w->Controller().Compared());
  int charted = 0;
  // Only these pages are checked; each should give a chart whose bars match cells in the page's
  // table.
  for (const int page : {2, 5, 6, 10, 12, 13, 14}) {
    w->ShowPage(page);
    const Grid& grid = w->Controller().Current();
    const ChartData& data = w->ChartBeside()->Data();
    const std::vector<std::vector<double>> drawn = charts::DrawnValues(*w->ChartBeside()->Chart());
    const std::vector<QString> names = charts::DrawnCategories(*w->ChartBeside()->Chart());
    QCOMPARE(names.size(), data.categories.size());
    for (std::size_t k = 0; k < data.categories.size(); ++k) {
      QCOMPARE(names[k], Q(data.categories[k]));
      // Sorted from the largest rise down.
      if (k > 0) QVERIFY(drawn[0][k] <= drawn[0][k - 1]);
      // The bar is the percentage the table shows, to the table's two decimals.
      bool found = false;
      for (int r = grid.FixedRows(); r < grid.Rows() && !found; ++r) {
        if (ChartLabel(grid.Text(r, 0)) != data.categories[k]) continue;
        for (int c = 1; c < grid.Cols() && !found; ++c) {
          const std::string text = Trimmed(grid.Text(r, c));
          if (text.empty() || text.back() != '%') continue;
          const double shown = CellNumber(text.substr(0, text.size() - 1));
          // The table shows two decimals, so a bar may differ from the cell by up to half the last
          // digit, 0.005, plus a little slack for rounding.
          found = std::abs(shown - drawn[0][k]) <= 0.005 + 1e-9;
        }
      }
      QVERIFY2(found, qPrintable(QString("page %1: bar %2 = %3").arg(page).arg(names[k]).arg(drawn[0][k])));
      ++charted;
    }
  }
  // More than ten bars over the seven pages means the loop did not pass on empty charts.
  QVERIFY(charted > 10);
}

void ResultWindowsTest::dynamicComparisonOfATenPeriodRun() {
  Bench b;
  b.main.Execute(MenuCommand::CompareDynamic);
  DynamicComparisonView* w = Open<DynamicComparisonView>(b.main);
  QVERIFY(w);
  Retype(w->FolderBox(), runs_);
  QCOMPARE(w->CloseButton()->text(), QString("&OK"));
  w->PressClose();
  QVERIFY(w->Controller().CanSave());
  QCOMPARE(w->Controller().Periods(), kPeriods);
  ExpectSameCells(w->Controller().Details(), *folder_ / "DYN_details.txt", "details");
  ExpectSameCells(w->Controller().PresentValueGrid(), *folder_ / "DYN_present_values.txt", "present values");
  ExpectSameCells(w->Controller().MarginalCostGrid(), *folder_ / "DYN_marginal_cost.txt", "marginal cost");

  // The paths' lines are the table's figures: the reference column as shown, the alternate
  // one as the reference plus the change shown, and that change on its own axis.
  const Grid& details = w->Controller().Details();
  const std::pair<DynamicChartView, int> views[] = {{DynamicChartView::Welfare, 1}, {DynamicChartView::Efficiency, 2},
                                                    {DynamicChartView::Revenue, 7}};
  for (const auto& [view, col] : views) {
    w->ShowChart(view);
    const std::vector<std::vector<double>> drawn = charts::DrawnValues(*w->ChartBeside()->Chart());
    QCOMPARE(drawn.size(), std::size_t{3});
    QCOMPARE(drawn[0].size(), static_cast<std::size_t>(kPeriods));
    // Period k is details row 4 + k; the change sits two columns right of the reference, except
    // revenue in column 7, whose change is in column 8.
    for (int k = 0; k < kPeriods; ++k) {
      const double reference = *details.Number(4 + k, col);
      const double change = *details.Number(4 + k, col + (col == 7 ? 1 : 2));
      QCOMPARE(drawn[0][k], reference);
      QCOMPARE(drawn[1][k], reference + change);
      QCOMPARE(drawn[2][k], change);
    }
  }
  w->ShowChart(DynamicChartView::PresentValues);
  const std::vector<std::vector<double>> bars = charts::DrawnValues(*w->ChartBeside()->Chart());
  const Grid& present = w->Controller().PresentValueGrid();
  // The bars come from present-value rows 1, 2, 4 and 5, with series s from column s + 1 and a
  // blank cell drawn as 0.
  const int rows[] = {1, 2, 4, 5};
  for (int s = 0; s < 2; ++s)
    for (int k = 0; k < 4; ++k) QCOMPARE(bars[s][k], present.Number(rows[k], s + 1).value_or(0.0));
}

void ResultWindowsTest::everyWindowSavesPrintsAndCopies() {
  Bench b;
  parvane::testing::TempFolder out;
  const auto checkPdf = [&](const QString& path, const QString& title) {
    const QString text = PdfText(path);
    QVERIFY2(text.contains(title), qPrintable(path + ": " + text.left(200)));
  };
  // Simulation Results.
  QVERIFY(OpenResultFile(b.main, Q(labor_)));
  SimulationResultsView* results = Open<SimulationResultsView>(b.main);
  // Page 2 gives the caption "Static Welfare Changes" that both the save dialog title and the PDF
  // are checked against.
  results->ShowPage(2);
  b.t.saveNames.push_back(Q(out / "welfare.csv"));
  QVERIFY(results->PressSave());
  QCOMPARE(b.t.lastDialogTitle, QString("Save Static Welfare Changes As..."));
  QVERIFY(QFile(Q(out / "welfare.csv")).size() > 0);
  b.PrintTo(Q(out / "welfare.pdf"));
  QVERIFY(results->PressPrint());
  checkPdf(b.pdf, "Static Welfare Changes");
  // Model index (2, 1) is grid cell (3, 2) once the heading row and column are added back.
  results->Table()->setCurrentIndex(results->Table()->model()->index(2, 1));
  results->Copy();
  QCOMPARE(QApplication::clipboard()->text(), Q(results->Controller().Table().Text(3, 2)));
  // The chart: PNG and SVG, the clipboard and the printer.
  b.t.saveNames.push_back(Q(out / "welfare.png"));
  QVERIFY(results->ChartBeside()->SaveAs());
  QVERIFY(!QImage(Q(out / "welfare.png")).isNull());
  b.t.saveNames.push_back(Q(out / "welfare.svg"));
  QVERIFY(results->ChartBeside()->SaveAs());
  QVERIFY(QFile(Q(out / "welfare.svg")).size() > 0);
  results->ChartBeside()->Copy();
  QVERIFY(!QApplication::clipboard()->image().isNull());
  b.PrintTo(Q(out / "chart.pdf"));
  QVERIFY(results->ChartBeside()->Print());
  QVERIFY(QFile(b.pdf).size() > 0);

  // Compare Files.
  b.main.Execute(MenuCommand::CompareStatic);
  StaticComparisonView* compare = Open<StaticComparisonView>(b.main);
  Retype(compare->PathBox(0), kSample);
  Retype(compare->PathBox(1), labor_);
  compare->PressClose();
  compare->ShowPage(12);
  b.t.saveNames.push_back(Q(out / "federal.txt"));
  QVERIFY(compare->PressSave());
  QCOMPARE(b.t.lastDialogTitle, QString("Save Federal Tax Revenue As..."));
  QVERIFY(QFile(Q(out / "federal.txt")).size() > 0);
  b.PrintTo(Q(out / "federal.pdf"));
  QVERIFY(compare->PressPrint());
  checkPdf(b.pdf, "Federal Tax Revenue");
  // Model index (0, 0) corresponds to grid cell (1, 1) of the current compared page.
  compare->Table()->setCurrentIndex(compare->Table()->model()->index(0, 0));
  compare->Copy();
  QCOMPARE(QApplication::clipboard()->text(), Q(compare->Controller().Current().Text(1, 1)));

  // The dynamic comparison: three grids in a row, three save dialogs.
  b.main.Execute(MenuCommand::CompareDynamic);
  DynamicComparisonView* dynamic = Open<DynamicComparisonView>(b.main);
  Retype(dynamic->FolderBox(), runs_);
  dynamic->PressClose();
  // The three names are popped in order, one for each of the three save dialogs: details, then
  // present values, then marginal cost.
  for (const char* name : {"details.dif", "present.dif", "cost.dif"}) b.t.saveNames.push_back(Q(out / name));
  QVERIFY(dynamic->PressSave());
  for (const char* name : {"details.dif", "present.dif", "cost.dif"}) QVERIFY(QFile(Q(out / name)).size() > 0);
  b.PrintTo(Q(out / "dynamic.pdf"));
  QVERIFY(dynamic->PressPrint());
  checkPdf(b.pdf, kDynamicCompareCaption);
  // The window is activated and the second table focused, so Copy is expected to take the
  // present-value grid's cell (1, 1).
  QApplication::setActiveWindow(&b.main);
  dynamic->Table(1)->setFocus();
  dynamic->Table(1)->setCurrentIndex(dynamic->Table(1)->model()->index(0, 0));
  dynamic->Copy();
  QCOMPARE(QApplication::clipboard()->text(), Q(dynamic->Controller().PresentValueGrid().Text(1, 1)));
}

void ResultWindowsTest::batchChartsArePicturesThatNameTheAgents() {
  parvane::testing::TempFolder out;
  ModelStore names;
  {
    Bench b;
    QVERIFY(OpenResultFile(b.main, Q(labor_)));
    names = b.t.bench.session.model;
  }
  const std::string result = Quoted(labor_);
  const std::string cases[][2] = {
      {result, "welfare"},
      {Quoted(kSample) + " " + result + " --page 13", "compared"},
      {Quoted(runs_), "dynamic"},
  };
  for (const auto& [inputs, name] : cases) {
    for (const char* ext : {".png", ".svg"}) {
      const std::string picture = out / (name + ext);
      const auto run = RunBatch(out, "chart " + inputs + " -o " + Quoted(picture));
      QVERIFY2(run.status == 0, (name + ": " + run.err).c_str());
      QFile file(Q(picture));
      QVERIFY(file.open(QIODevice::ReadOnly));
      const QByteArray bytes = file.readAll();
      if (std::string(ext) == ".png") {
        QVERIFY2(!QImage::fromData(bytes, "PNG").isNull(), name.c_str());
        continue;
      }
      // The SVG only has to parse as XML to its end without an error.
      QXmlStreamReader xml(bytes);
      while (!xml.atEnd()) xml.readNext();
      QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
      if (name != "welfare") continue;
      // The welfare chart names every household and both governments.
      for (int a = 1; a <= names.NumHouseholds + 2; ++a)
        QVERIFY2(bytes.contains(Q(Trimmed(names.AgentName(a))).toHtmlEscaped().toUtf8()),
                 names.AgentName(a).c_str());
    }
  }
  // An output that is not a picture, or that would replace an input, writes nothing.
  auto run = RunBatch(out, "chart " + result + " -o " + Quoted(out / "welfare.csv"));
  QCOMPARE(run.status, 1);
  const std::string disguised = out / "CASE.svg";
  QVERIFY(QFile::copy(Q(labor_), Q(disguised)));
  const QByteArray before = [&] {
    QFile f(Q(disguised));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }();
  // Input and output are the same file, so the run must fail and leave the copied bytes as they
  // were.
  run = RunBatch(out, "chart " + Quoted(disguised) + " -o " + Quoted(disguised));
  QCOMPARE(run.status, 1);
  QFile after(Q(disguised));
  QVERIFY(after.open(QIODevice::ReadOnly));
  QCOMPARE(after.readAll(), before);
}

// With PARVANE_SCREENSHOTS=FOLDER (scripts/screenshots sets it) the frame is saved at
// 1024x700 and 1440x900 with each window maximised in it, on the labor-tax case: the
// results on the equation errors, the welfare changes and the outputs; Compare Files in
// percentages on the welfare changes and the outputs; the dynamic comparison with its
// welfare paths and present values.
void ResultWindowsTest::screenshots() {
  const QString folder = qEnvironmentVariable("PARVANE_SCREENSHOTS");
  if (folder.isEmpty()) QSKIP("PARVANE_SCREENSHOTS is not set");
  // Each size gets a fresh workbench, so the window states of one size do not carry into the next.
  for (const QSize size : {QSize(1024, 700), QSize(1440, 900)}) {
    Bench b;
    b.main.resize(size);
    const QString suffix = QString("-%1x%2.png").arg(size.width()).arg(size.height());
    const auto shoot = [&](QWidget* window, const QString& name) {
      if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) sub->showMaximized();
      // The short wait lets the maximised window lay out and paint before the frame is grabbed.
      QTest::qWait(100);
      QVERIFY(b.main.grab().save(folder + "/" + name + suffix));
    };
    QVERIFY(OpenResultFile(b.main, Q(labor_)));
    SimulationResultsView* results = Open<SimulationResultsView>(b.main);
    for (const int page : {0, 2, 3, 4}) {
      results->ShowPage(page);
      shoot(results, QString("results-page%1").arg(page));
    }
    b.main.Execute(MenuCommand::CompareStatic);
    StaticComparisonView* compare = Open<StaticComparisonView>(b.main);
    Retype(compare->PathBox(0), kSample);
    Retype(compare->PathBox(1), labor_);
    QTest::mouseClick(compare->Percentages(), Qt::LeftButton);
    compare->PressClose();
    for (const int page : {3, 5, 14}) {
      compare->ShowPage(page);
      shoot(compare, QString("compare-page%1").arg(page));
    }
    b.main.Execute(MenuCommand::CompareDynamic);
    DynamicComparisonView* dynamic = Open<DynamicComparisonView>(b.main);
    Retype(dynamic->FolderBox(), runs_);
    dynamic->PressClose();
    // Each chart view is shown in turn, from 0 up to kDynamicChartViewCount - 1.
    for (int v = 0; v < kDynamicChartViewCount; ++v) {
      dynamic->ShowChart(static_cast<DynamicChartView>(v));
      shoot(dynamic, QString("dynamic-chart%1").arg(v));
    }
  }
}

QTEST_MAIN(ResultWindowsTest)
#include "result_windows_test.moc"
