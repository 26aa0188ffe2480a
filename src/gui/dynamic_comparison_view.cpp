#include "gui/dynamic_comparison_view.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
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

constexpr DynamicCompareControl kGridHelp[3] = {DynamicCompareControl::Details, DynamicCompareControl::PresentValues,
                                                DynamicCompareControl::MarginalCost};

}  // namespace

DynamicComparisonView::DynamicComparisonView(MainWindow& main)
    : WorkflowView(main.Bench().registry, WorkflowWindow::DynamicCompare),
      main_(main),
      bench_(main.Bench()),
      controller_(bench_.session) {
  setWindowTitle(kDynamicCompareCaption);
  setObjectName("DynamicComparisonView");
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto* label = new QLabel(tr("&Location of files:"), this);
  folder_ = new QLineEdit(Q(controller_.Folder()), this);
  folder_->setObjectName("Text1");
  label->setBuddy(folder_);
  connect(folder_, &QLineEdit::textEdited, this, [this](const QString& text) {
    controller_.SetFolder(text.toStdString());
    Refresh();
  });
  OnHoverOrFocus(folder_, [this] { Help(DynamicCompareControl::Folder); });
  auto* browse = new QPushButton(tr("&Browse"), this);
  browse->setObjectName("butBrowse");
  browse->setAutoDefault(false);
  connect(browse, &QPushButton::clicked, this, [this] { Browse(); });
  OnHoverOrFocus(browse, [this] { Help(DynamicCompareControl::Browse); });
  top->addWidget(label);
  top->addWidget(folder_, 1);
  top->addWidget(browse);
  layout->addLayout(top);

  auto* tables = new QSplitter(Qt::Vertical, this);
  auto* lower = new QSplitter(Qt::Horizontal, tables);
  for (int k = 0; k < 3; ++k) {
    grids_[k] = new GridView(k == 0 ? static_cast<QWidget*>(tables) : lower);
    grids_[k]->setObjectName(QString("Grid%1").arg(k + 1));
    const DynamicCompareControl help = kGridHelp[k];
    OnHoverOrFocus(grids_[k], [this, help] { Help(help); });
  }
  tables->insertWidget(0, grids_[0]);
  tables->setStretchFactor(0, 3);
  tables->setStretchFactor(1, 1);
  // The present values' labels are wider than the marginal costs'.
  lower->setStretchFactor(0, 3);
  lower->setStretchFactor(1, 2);
  auto* chartSide = new QWidget(this);
  auto* chartLayout = new QVBoxLayout(chartSide);
  chartLayout->setContentsMargins(0, 0, 0, 0);
  chartView_ = new QComboBox(chartSide);
  chartView_->setObjectName("cboChart");
  for (int v = 0; v < kDynamicChartViewCount; ++v)
    chartView_->addItem(DynamicChartViewName(static_cast<DynamicChartView>(v)));
  connect(chartView_, &QComboBox::currentIndexChanged, this, [this] { UpdateChart(); });
  chartLayout->addWidget(chartView_);
  chart_ = new ChartPanel(bench_, chartSide);
  chartLayout->addWidget(chart_, 1);
  layout->addWidget(TableBesideChart(this, tables, chartSide), 1);

  BottomRow bottom(this, "Label2");
  status_ = bottom.status;
  const auto help = [this](DynamicCompareControl control) { return [this, control] { Help(control); }; };
  needComparison_ << bottom.AddButton("butSave", tr("&Save Grid..."), help(DynamicCompareControl::Save), [this] { PressSave(); })
                  << bottom.AddButton("butPrint", tr("&Print"), help(DynamicCompareControl::Print), [this] { PressPrint(); });
  close_ = bottom.AddButton("butClose", tr("&Close"), help(DynamicCompareControl::Close), [this] { PressClose(); });
  layout->addLayout(bottom.layout);
  OnBackgroundMove(this, [this] { Help(DynamicCompareControl::Background); });

  auto* file = new QMenu(tr("&File"), this);
  file->setObjectName("mnuFile");
  AddMenuItem(file, "mnuOpenFiles", tr("&Open Files..."), "Ctrl+O", [this] { Browse(); });
  needComparisonActions_ << AddMenuItem(file, "mnuSaveGrid", tr("Save Grid &As..."), "Ctrl+A", [this] { PressSave(); });
  QMenu* setup = file->addMenu(tr("Printer &Setup"));
  AddMenuItem(setup, "mnuSelectPrinter", tr("&Select &Printer..."), {}, [this] { SelectPrinter(bench_, this); });
  AddMenuItem(setup, "mnuSelectFont", tr("Select &Fonts..."), {}, [this] { SelectPrintFont(bench_, this); });
  needComparisonActions_ << AddMenuItem(file, "mnuPrint", tr("&Print"), "Ctrl+P", [this] { PressPrint(); });
  AddMenuItem(file, "mnuClose", tr("&Close"), {}, [this] { CloseWindow(); });
  file->addSeparator();
  AddMenuItem(file, "mnuExit", tr("E&xit"), {}, [this] { main_.close(); });
  QMenu* edit = ResultEditMenu(this, bench_, [this] { Copy(); }, [this] {
    for (int k = 0; k < 3; ++k)
      if (grids_[k]->hasFocus()) return static_cast<void>(RunCalculator(bench_, &GridOf(k)));
    RunCalculator(bench_, nullptr);
  });
  const QList<QMenu*> form = BuildFormMenus(this, main_, [this] { PressPrint(); }, [this] { CloseWindow(); });
  menus_ = {file, edit, chart_->Menu(), form.last()};
  AddFormKeys(this, {}, [this] { CloseWindow(); });
  resize(1000, 640);
  Refresh();
}

const Grid& DynamicComparisonView::GridOf(int k) const {
  switch (k) {
    case 0: return controller_.Details();
    case 1: return controller_.PresentValueGrid();
    default: return controller_.MarginalCostGrid();
  }
}

void DynamicComparisonView::Refresh() {
  const bool compared = controller_.CanSave();
  for (QWidget* w : needComparison_) w->setEnabled(compared);
  for (QAction* a : needComparisonActions_) a->setEnabled(compared);
  close_->setText(Q(controller_.CloseCaption()));
  if (folder_->text() != Q(controller_.Folder())) folder_->setText(Q(controller_.Folder()));
  for (int k = 0; k < 3; ++k) {
    grids_[k]->SetReadOnlyGrid(&GridOf(k), false);
    grids_[k]->Refresh();
  }
  UpdateChart();
}

void DynamicComparisonView::ShowChart(DynamicChartView view) { chartView_->setCurrentIndex(static_cast<int>(view)); }

void DynamicComparisonView::UpdateChart() {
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
  if (controller_.CloseCaption() != "&OK") return CloseWindow();
  DynamicComparison::Outcome outcome;
  {
    const BusyPointer busy(bench_.ui);
    outcome = controller_.Click();
  }
  if (outcome == DynamicComparison::Outcome::Unload) return CloseWindow();
  Refresh();
}

bool DynamicComparisonView::PressSave() {
  if (!controller_.CanSave()) return false;
  for (int k = 0; k < 3; ++k)
    if (!SaveGridAs(bench_, this, GridOf(k), DynamicComparison::kSaveTitles[k])) return false;
  return true;
}

bool DynamicComparisonView::PressPrint() {
  if (!controller_.CanSave()) return false;
  QPrinter& printer = *bench_.printer;
  if (!bench_.dialogs.print(this, printer)) return false;
  // One print job for the three grids, each starting on a page of its own.
  const std::vector<TextPage> pages =
      controller_.PrintGrids(PrintDate(), MeasurePage(printer, bench_.printFont));
  if (PaintPages(printer, bench_.printFont, pages)) return true;
  bench_.ui.Show("The printer could not print the document.", kPrintingGridTitle, MessageIcon::Warning);
  return false;
}

void DynamicComparisonView::Copy() {
  for (int k = 0; k < 3; ++k) {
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
    return QFileInfo(names->first()).absolutePath().toStdString() + "/";
  });
  Refresh();
}

}  // namespace parvane::gui
