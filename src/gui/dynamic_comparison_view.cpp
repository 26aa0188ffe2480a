/*
 * Lays out the dynamic comparison window and keeps it in step with its DynamicComparison
 * controller: a folder row, three read-only grids in nested splitters beside a chart, bottom
 * buttons and menus. User actions go to the controller first and then call Refresh, which updates
 * enabled state and the close caption, rebinds each grid to the controller's current table and
 * redraws the chart. Help sets a control's status on the controller and copies the resulting text
 * to the status line. Throughout, grid index k from 0 to 2 means details, present values and
 * marginal costs, in grids_, kGridHelp and GridOf alike.
 */
#include "gui/dynamic_comparison_view.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QFileInfo>
#include <QLineEdit>
#include <QLabel>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include "common/ui.h"
#include "gui/chart_panel.h"
#include "gui/form_menus.h"
#include "gui/grid_commands.h"
#include "gui/grid_view.h"
#include "gui/result_window_parts.h"
#include "gui/status_help.h"
#include "gui/workbench.h"
#include "results/grid_output.h"

namespace parvane::gui {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Indexed like grids_ and GridOf: the help shown when the k-th grid is hovered or focused.
constexpr DynamicCompareControl kGridHelp[3] = {DynamicCompareControl::Details, DynamicCompareControl::PresentValues,
                                                DynamicCompareControl::MarginalCost};

}  // namespace

DynamicComparisonView::DynamicComparisonView(MainWindow& main)
    : ComparisonViewFrame(main, WorkflowWindow::DynamicCompare), controller_(bench_.session) {
  setWindowTitle(kDynamicCompareCaption);
  setObjectName("DynamicComparisonView");
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(BuildFolderRow());
  QWidget* tables = BuildTables();
  layout->addWidget(TableBesideChart(this, tables, BuildChartSide()), 1);
  // Makes a separate callback per control, so each button entry shows its own help.
  const auto help = [this](DynamicCompareControl control) { return [this, control] { Help(control); }; };
  layout->addLayout(BuildBottomRow(
      {{"butSave", tr("&Save Grid..."), help(DynamicCompareControl::Save), [this] { PressSave(); }},
       {"butPrint", tr("&Print"), help(DynamicCompareControl::Print), [this] { PressPrint(); }}},
      {"butClose", tr("&Close"), help(DynamicCompareControl::Close), [this] { PressClose(); }}));
  OnBackgroundMove(this, [this] { Help(DynamicCompareControl::Background); });
  BuildMenus();
  resize(1000, 640);
  // Refresh runs last, once every widget it touches exists.
  Refresh();
}

QHBoxLayout* DynamicComparisonView::BuildFolderRow() {
  const PathRow row = MakePathRow(
      tr("&Location of files:"), "Text1", controller_.Folder(), tr("&Browse"), "butBrowse",
      [this](const std::string& folder) { controller_.SetFolder(folder); }, [this] { Browse(); },
      [this] { Help(DynamicCompareControl::Folder); }, [this] { Help(DynamicCompareControl::Browse); });
  // Kept so Refresh can copy the controller's folder back into the box.
  folder_ = row.box;
  auto* top = new QHBoxLayout;
  top->addWidget(row.label);
  top->addWidget(row.box, 1);
  top->addWidget(row.browse);
  return top;
}

QWidget* DynamicComparisonView::BuildTables() {
  auto* tables = new QSplitter(Qt::Vertical, this);
  auto* lower = new QSplitter(Qt::Horizontal, tables);
  for (int k = 0; k < 3; ++k) {
    // Details go straight into the vertical splitter, the other two into the horizontal splitter
    // nested in it.
    grids_[k] = new GridView(k == 0 ? static_cast<QWidget*>(tables) : lower);
    grids_[k]->setObjectName(QString("Grid%1").arg(k + 1));
    const DynamicCompareControl help = kGridHelp[k];
    OnHoverOrFocus(grids_[k], [this, help] { Help(help); });
  }
  // lower was added to tables first, so the details grid is moved to index 0 to sit above it; the
  // stretch factors then give it three quarters of the height.
  tables->insertWidget(0, grids_[0]);
  tables->setStretchFactor(0, 3);
  tables->setStretchFactor(1, 1);
  // The present values' labels are wider than the marginal costs'.
  lower->setStretchFactor(0, 3);
  lower->setStretchFactor(1, 2);
  return tables;
}

QWidget* DynamicComparisonView::BuildChartSide() {
  auto* chartSide = new QWidget(this);
  auto* chartLayout = new QVBoxLayout(chartSide);
  chartLayout->setContentsMargins(0, 0, 0, 0);
  chartView_ = new QComboBox(chartSide);
  chartView_->setObjectName("cboChart");
  // Items follow DynamicChartView order, so UpdateChart can cast the current index straight back
  // to a view.
  for (int v = 0; v < kDynamicChartViewCount; ++v)
    chartView_->addItem(DynamicChartViewName(static_cast<DynamicChartView>(v)));
  connect(chartView_, &QComboBox::currentIndexChanged, this, [this] { UpdateChart(); });
  chartLayout->addWidget(chartView_);
  chart_ = new ChartPanel(bench_, chartSide);
  chartLayout->addWidget(chart_, 1);
  return chartSide;
}

void DynamicComparisonView::BuildMenus() {
  const ResultFileMenu file = BuildResultFileMenu(
      this, main_,
      {{},
       {{"mnuOpenFiles", tr("&Open Files..."), "Ctrl+O", [this] { Browse(); }}},
       {"mnuSaveGrid", tr("Save Grid &As..."), "Ctrl+A", [this] { PressSave(); }},
       tr("&Select &Printer..."),
       tr("Select &Fonts..."),
       [this] { PressPrint(); }});
  needComparisonActions_ << file.save << file.print;
  // The calculator is given the focused grid's table, so its current cell goes to the clipboard
  // first; with no grid focused none is passed.
  QMenu* edit = ResultEditMenu(this, bench_, [this] { Copy(); }, [this] {
    for (int k = 0; k < 3; ++k)
      if (grids_[k]->hasFocus()) return static_cast<void>(RunCalculator(bench_, kDynamicCompareCaption, &GridOf(k)));
    RunCalculator(bench_, kDynamicCompareCaption, nullptr);
  });
  SetMenus({file.menu, edit}, [this] { PressPrint(); });
}

const Grid& DynamicComparisonView::GridOf(int k) const {
  switch (k) {
    case 0: return controller_.Details();
    case 1: return controller_.PresentValueGrid();
    // Index 2, and any other value, selects the marginal costs.
    default: return controller_.MarginalCostGrid();
  }
}

void DynamicComparisonView::Refresh() {
  EnableCompared(controller_.CanSave(), controller_.CloseCaption());
  // Written only when different, so an unchanged box keeps its caret and selection.
  if (folder_->text() != Q(controller_.Folder())) folder_->setText(Q(controller_.Folder()));
  for (int k = 0; k < 3; ++k) {
    // Rebound on every refresh so the views show whichever tables the controller holds now.
    grids_[k]->SetReadOnlyGrid(&GridOf(k), false);
    grids_[k]->Refresh();
  }
  UpdateChart();
}

void DynamicComparisonView::ShowChart(DynamicChartView view) { chartView_->setCurrentIndex(static_cast<int>(view)); }

void DynamicComparisonView::UpdateChart() {
  // With nothing to save there is nothing to chart, so the chart is emptied.
  if (!controller_.CanSave()) {
    chart_->SetData({});
    return;
  }
  chart_->SetData(DynamicChart(controller_, static_cast<DynamicChartView>(chartView_->currentIndex())));
}

void DynamicComparisonView::Help(DynamicCompareControl control) {
  controller_.SetStatus(control);
  status_->setText(Q(controller_.Status()));
}

void DynamicComparisonView::PressClose() {
  // Any caption but "&OK" closes at once; with "&OK" the comparison is run, passing RunComparison
  // a test that is true when the controller's Click reports Unload.
  if (controller_.CloseCaption() != "&OK") return CloseWindow();
  RunComparison([this] { return controller_.Click() == DynamicComparison::Outcome::Unload; });
}

bool DynamicComparisonView::PressSave() {
  if (!controller_.CanSave()) return false;
  // Each grid gets its own save prompt in turn; a cancel or failure on one stops before the rest
  // and returns false.
  for (int k = 0; k < 3; ++k)
    if (!SaveGridAs(bench_, kDynamicCompareCaption, this, GridOf(k), DynamicComparison::kSaveTitles[k])) return false;
  return true;
}

bool DynamicComparisonView::PressPrint() {
  if (!controller_.CanSave()) return false;
  QPrinter& printer = *bench_.printer;
  // A cancelled print dialog ends here without a message.
  if (!bench_.dialogs.print(this, printer)) return false;
  // One print job for the three grids, each starting on a page of its own.
  const std::vector<TextPage> pages =
      controller_.PrintGrids(PrintDate(), MeasurePage(printer, bench_.printFont));
  // Failing to begin the job, start a page or finish all lead to the same warning.
  if (PaintPages(printer, bench_.printFont, pages)) return true;
  bench_.ui.Show("The printer could not print the document.", kPrintingGridTitle, MessageIcon::Warning);
  return false;
}

void DynamicComparisonView::Copy() {
  for (int k = 0; k < 3; ++k) {
    // Only a focused grid is copied; with none focused, nothing is.
    if (!grids_[k]->hasFocus()) continue;
    return CopyToClipboard(WithViewSelection(GridOf(k), *grids_[k]));
  }
}

void DynamicComparisonView::Browse() {
  controller_.Browse([this]() -> std::optional<std::string> {
    const std::optional<QStringList> names =
        bench_.dialogs.openFileNames(this, tr("Select the path to dynamically sequenced files"),
                                     tr("Model data (*.VZM)"), Q(controller_.Folder()), false);
    if (!names || names->isEmpty()) return std::nullopt;
    // The chosen file only locates the folder: "/runs/a.VZM" gives "/runs/", trailing slash
    // included.
    return QFileInfo(names->first()).absolutePath().toStdString() + "/";
  });
  // Refresh shows the new folder and whatever the controller now holds.
  Refresh();
}

}  // namespace parvane::gui
