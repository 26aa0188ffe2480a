/*
 * Implements the Simulation Results window and registers the result windows with the main frame.
 * The view owns a SimulationResults controller built from the session, the settings and the output
 * file name. Each user action calls the controller first and then Refresh, which copies the
 * captions, the labels and the table from the controller into the widgets and redraws the chart.
 * Hovering over or focusing a control goes through Help, which has the controller choose that
 * control's status text. ResultFileChooser wraps the bench's open dialog so that the controller
 * and the loader can ask for a result file without Qt types.
 */
#include "gui/simulation_results_view.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QVBoxLayout>

#include "common/ui.h"
#include "gui/chart_panel.h"
#include "gui/static_comparison_view.h"
#include "gui/dynamic_comparison_view.h"
#include "gui/form_menus.h"
#include "gui/grid_commands.h"
#include "gui/grid_view.h"
#include "gui/result_window_parts.h"
#include "gui/status_help.h"
#include "gui/workbench.h"
#include "results/results_chart.h"

namespace parvane::gui {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The filter is kept as caption|pattern and passed through QtFilter before the dialog sees it.
constexpr char kResultFilter[] = "Model data (*.vzm)|*.vzm";

}  // namespace

/// The open dialog of the result windows, proposing `proposed`.
OpenFileChooser ResultFileChooser(Workbench& bench, QWidget* parent) {
  // The chooser captures bench by reference and parent by pointer, so it must not be called after
  // either is gone. A cancelled or empty choice gives nothing; when several names come back, only
  // the first is used.
  return [&bench, parent](const std::string& proposed) -> std::optional<std::string> {
    const std::optional<QStringList> names =
        bench.dialogs.openFileNames(parent, QObject::tr("Open File ..."), QtFilter(kResultFilter), Q(proposed), false);
    if (!names || names->isEmpty()) return std::nullopt;
    return names->first().toStdString();
  };
}

SimulationResultsView::SimulationResultsView(MainWindow& main, const std::string& outputFileName)
    : WorkflowView(main.Bench().registry, WorkflowWindow::Results),
      main_(main),
      bench_(main.Bench()),
      controller_(bench_.session, *bench_.settings, outputFileName) {
  setWindowTitle(kResultsCaption);
  setObjectName("SimulationResultsView");
  auto* layout = new QVBoxLayout(this);
  BuildLabels(layout);
  layout->addWidget(BuildTableArea(), 1);
  layout->addLayout(BuildBottomRow());
  OnBackgroundMove(this, [this] { Help(ResultsControl::Background); });
  BuildMenus();
  resize(1000, 620);
  // Activate runs last because Refresh writes into the labels, the grid, the chart and the status
  // line, which must all exist by then.
  Activate();
}

void SimulationResultsView::BuildLabels(QVBoxLayout* layout) {
  // The help entries follow the order of the labels: Label1 input, Label2 output, Label3
  // description.
  constexpr ResultsControl kHelp[3] = {ResultsControl::InputLabel, ResultsControl::OutputLabel,
                                       ResultsControl::DescriptionLabel};
  for (int k = 0; k < 3; ++k) {
    labels_[k] = new QLabel(this);
    labels_[k]->setObjectName(QString("Label%1").arg(k + 1));
    labels_[k]->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(labels_[k]);
  }
  for (int k = 0; k < 3; ++k) {
    const ResultsControl help = kHelp[k];
    OnHoverOrFocus(labels_[k], [this, help] { Help(help); });
  }
}

QWidget* SimulationResultsView::BuildTableArea() {
  frame_ = new QGroupBox(this);
  frame_->setObjectName("Frame1");
  auto* inFrame = new QVBoxLayout(frame_);
  grid_ = new GridView(frame_);
  grid_->setObjectName("Grid1");
  inFrame->addWidget(grid_);
  OnHoverOrFocus(grid_, [this] { Help(ResultsControl::Grid); });
  // Only selections the user makes redraw the chart, so the chart follows the column the user
  // picks.
  connect(grid_, &GridView::SelectionChangedByUser, this, [this] { UpdateChart(); });
  chart_ = new ChartPanel(bench_, this);
  return TableBesideChart(this, frame_, chart_);
}

QHBoxLayout* SimulationResultsView::BuildBottomRow() {
  BottomRow bottom(this, "Label4");
  status_ = bottom.status;
  // Makes one closure per control, so each button's hover help names its own control.
  const auto help = [this](ResultsControl control) { return [this, control] { Help(control); }; };
  bottom.AddButton("butBack", tr("&<<"), help(ResultsControl::Back), [this] { PressBack(); });
  bottom.AddButton("butAhead", tr(">&>"), help(ResultsControl::Ahead), [this] { PressAhead(); });
  bottom.AddButton("butSave", tr("&Save Grid..."), help(ResultsControl::Save), [this] { PressSave(); });
  bottom.AddButton("butPrint", tr("&Print"), help(ResultsControl::Print), [this] { PressPrint(); });
  bottom.AddButton("butClose", tr("&Close"), help(ResultsControl::Close), [this] { CloseWindow(); });
  return bottom.layout;
}

// File and Edit, the Results menu with one item per table, the chart's menu and Help.
void SimulationResultsView::BuildMenus() {
  const ResultFileMenu file = BuildResultFileMenu(
      this, main_,
      {{},
       {{"mnuOpenFile", tr("&Open File..."), "Ctrl+O", [this] { OpenFile(); }}},
       {"mnuSaveGrid", tr("&Save Grid As.."), "Ctrl+S", [this] { PressSave(); }},
       tr("&Select Printer..."),
       tr("Select &Font..."),
       [this] { PressPrint(); }});
  QMenu* edit = ResultEditMenu(this, bench_, [this] { Copy(); },
                               [this] { RunCalculator(bench_, kSimulationMessageTitle, &controller_.Table()); });
  auto* results = new QMenu(tr("&Results"), this);
  results->setObjectName("mnuResults");
  // Each results table gets an item named mnuResultsPage<n>, replacing the common name passed to
  // AddMenuItem, so tests can find a page's item by its number.
  for (const ResultsMenuItem& item : ResultsMenu()) {
    const int page = item.page;
    AddMenuItem(results, "mnuResultsPage", Q(item.caption), {}, [this, page] { ShowPage(page); })
        ->setObjectName(QString("mnuResultsPage%1").arg(page));
  }
  menus_ = ResultMenuBar(this, main_, {file.menu, edit, results}, chart_->Menu(), [this] { PressPrint(); });
}

QAction* SimulationResultsView::Action(const QString& name) const { return FindAction(menus_, name); }

void SimulationResultsView::Activate() {
  // The busy pointer lasts through the controller's activation and the refresh that follows.
  const BusyPointer busy(bench_.ui);
  controller_.Activate();
  Refresh();
}

void SimulationResultsView::Reactivated() { Activate(); }

void SimulationResultsView::Refresh() {
  frame_->setTitle(Q(controller_.FrameCaption()));
  labels_[0]->setText(Q(controller_.Label1()));
  labels_[1]->setText(Q(controller_.Label2()));
  labels_[2]->setText(Q(controller_.Label3()));
  // The grid is pointed at the controller's table again on every refresh and then redrawn; the
  // chart comes last because it reads the grid's selection.
  grid_->SetReadOnlyGrid(&controller_.Table(), false);
  grid_->SetFitRowHeadings(true);
  grid_->Refresh();
  UpdateChart();
}

void SimulationResultsView::UpdateChart() {
  const std::optional<GridSelection> chosen = grid_->UserSelection();
  // The chart shows the left column of the user's selection, or column 0 when nothing is selected.
  const int col = chosen ? chosen->left : 0;
  chart_->SetData(ResultsChart(controller_.Table(), controller_.Page(), controller_.FrameCaption(), col));
}

void SimulationResultsView::Help(ResultsControl control) {
  controller_.SetStatus(control);
  status_->setText(Q(controller_.Status()));
}

void SimulationResultsView::ShowPage(int page) {
  controller_.ShowPage(page);
  Refresh();
}

void SimulationResultsView::PressBack() {
  controller_.Back();
  Refresh();
  // Help runs after Refresh, so the status line shows the Back help once the page has changed.
  Help(ResultsControl::Back);
}

void SimulationResultsView::PressAhead() {
  controller_.Ahead();
  Refresh();
  Help(ResultsControl::Ahead);
}

bool SimulationResultsView::PressSave() {
  return SaveGridAs(bench_, kSimulationMessageTitle, this, controller_.Table(), Q(controller_.SaveGridTitle()));
}

bool SimulationResultsView::PressPrint() {
  // The print subtitle joins the model file name, the model description and the print date with
  // single spaces.
  const std::string subtitle =
      bench_.session.model.ModelFileName + " " + bench_.session.model.ModelDescription + " " + PrintDate();
  return PrintGridWithDialog(bench_, this, controller_.Table(), controller_.FrameCaption(), subtitle);
}

void SimulationResultsView::Copy() { CopyToClipboard(WithViewSelection(controller_.Table(), *grid_)); }

bool SimulationResultsView::OpenFile() {
  const BusyPointer busy(bench_.ui);
  // The widgets are refreshed only when the controller took a new file; on failure the window
  // keeps showing the old table.
  if (!controller_.OpenFile(ResultFileChooser(bench_, this))) return false;
  Refresh();
  return true;
}

bool ShowSimulationResultsView(MainWindow& main, const QString& outputFileName) {
  // The other workflow windows close first; if any of them refuses, no results window opens and
  // false is returned.
  if (!main.CloseWorkflowWindows()) return false;
  main.AddDocument(new SimulationResultsView(main, outputFileName.toStdString()));
  return true;
}

bool OpenResultFile(MainWindow& main, const QString& path) {
  if (!LoadSolutionForViewing(main.Bench().session, kSimulationMessageTitle, path.toStdString())) return false;
  return ShowSimulationResultsView(main, path);
}

void RegisterResultWindows(MainWindow& main) {
  // View Results loads a stored result through the open dialog first and gives the new window the
  // model's file name. Compare and Compare Dynamic open their windows without loading anything.
  main.RegisterWorkflow(WorkflowWindow::Results, [&main](Workbench& bench) -> WorkflowView* {
    // View Results: a stored result chosen in the open dialog; nothing opens when cancelled.
    if (!LoadSolutionForViewing(bench.session, kSimulationMessageTitle, "", ResultFileChooser(bench, &main)))
      return nullptr;
    return new SimulationResultsView(main, bench.session.model.ModelFileName);
  });
  main.RegisterWorkflow(WorkflowWindow::Compare, [&main](Workbench&) -> WorkflowView* { return new StaticComparisonView(main); });
  main.RegisterWorkflow(WorkflowWindow::DynamicCompare,
                        [&main](Workbench&) -> WorkflowView* { return new DynamicComparisonView(main); });
}

}  // namespace parvane::gui
