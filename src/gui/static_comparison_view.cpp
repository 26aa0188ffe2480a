/*
 * Builds the Compare Files window over a StaticComparison controller and keeps every widget a
 * redraw of that controller's state. The constructor lays out the two path rows with the
 * levels-or-percentages choice, the grid beside the chart, the paging, save, print and close
 * buttons and the menus, then calls Refresh. Each button, menu item or option forwards to one
 * controller call and then calls Refresh. Refresh sets the enabled state, path boxes, caption and
 * grid from the controller, and redraws the chart from the grid's selection. Hovering a control
 * sets the controller's status, whose text is copied into the status line.
 */
#include "gui/static_comparison_view.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QVBoxLayout>

#include "common/ui.h"
#include "comparison/comparison_charts.h"
#include "gui/chart_panel.h"
#include "gui/form_menus.h"
#include "gui/grid_commands.h"
#include "gui/grid_view.h"
#include "gui/result_window_parts.h"
#include "gui/simulation_results_view.h"
#include "gui/status_help.h"
#include "gui/workbench.h"

namespace parvane::gui {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

/// The submenu of `menu` captioned `caption`, made when it is not there yet.
QMenu* SubMenu(QMenu* menu, const QString& caption) {
  // Matches by the exact caption text, ampersands included, so items whose paths share a caption
  // land in one submenu rather than in duplicates.
  for (QAction* action : menu->actions())
    if (action->menu() && action->text() == caption) return action->menu();
  return menu->addMenu(caption);
}

/// Adds the items of a page menu under `menu`, each path's submenus made as needed.
void AddPageItems(QMenu* menu, const std::vector<ComparePageMenuItem>& items, const std::function<void(int)>& show) {
  for (const ComparePageMenuItem& item : items) {
    QMenu* parent = menu;
    // Every path element but the last names a submenu, and the last is the item's caption; a path
    // of three strings finds or makes two nested submenus and puts the item in the second.
    for (std::size_t k = 0; k + 1 < item.path.size(); ++k) parent = SubMenu(parent, item.path[k]);
    // Copied out so the lambda captures the page number by value, not a reference to the loop's
    // item.
    const int page = item.page;
    // The object name carries the page number, so page 7 becomes mnuComparePage7.
    AddMenuItem(parent, "mnuPage", item.path.back(), {}, [show, page] { show(page); })
        ->setObjectName(QString("mnuComparePage%1").arg(page));
  }
}

}  // namespace

StaticComparisonView::StaticComparisonView(MainWindow& main)
    : ComparisonViewFrame(main, WorkflowWindow::Compare),
      controller_(bench_.session, *bench_.settings, bench_.session.model.ModelFileName, {}) {
  setWindowTitle(kCompareCaption);
  setObjectName("StaticComparisonView");
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(BuildFileRows());

  grid_ = new GridView(this);
  grid_->setObjectName("Grid1");
  // Only a selection made by the user redraws the chart here; Refresh calls UpdateChart itself
  // after it reloads the grid.
  connect(grid_, &GridView::SelectionChangedByUser, this, [this] { UpdateChart(); });
  chart_ = new ChartPanel(bench_, this);
  layout->addWidget(TableBesideChart(this, grid_, chart_), 1);

  // Makes one help callback per control, so each button shows its own status text.
  const auto help = [this](CompareControl control) { return [this, control] { Help(control); }; };
  // The four paging and file buttons, with the close button passed separately because Refresh
  // changes its default state.
  layout->addLayout(BuildBottomRow(
      {{"butBack", tr("&<<"), help(CompareControl::Back), [this] { PressBack(); }},
       {"butForward", tr(">&>"), help(CompareControl::Forward), [this] { PressForward(); }},
       {"butSave", tr("&Save Grid..."), help(CompareControl::Save), [this] { PressSave(); }},
       {"butPrint", tr("&Print"), help(CompareControl::Print), [this] { PressPrint(); }}},
      {"butClose", tr("&Close"), help(CompareControl::Close), [this] { PressClose(); }}));
  // Mouse moves over the window background itself show the background's help.
  OnBackgroundMove(this, [this] { Help(CompareControl::Background); });
  BuildMenus();
  resize(1000, 640);
  // Fills the path boxes, caption and grid from the controller before the window is first shown.
  Refresh();
}

QGridLayout* StaticComparisonView::BuildFileRows() {
  auto* files = new QGridLayout;
  // The two Browse buttons get different mnemonics, so Alt+B and Alt+W each reach their own row.
  const char* captions[2] = {"Bas&e Case", "&Alternative Case"};
  const char* browse[2] = {"&Browse", "Bro&wse"};
  for (int k = 0; k < 2; ++k) {
    // Row 0 is the base case and row 1 the alternative. Editing a box writes through to the
    // controller at once (SetPath), while Browse picks a path through a chooser and then
    // refreshes.
    const PathRow row = MakePathRow(
        tr(captions[k]), QString("Text1_%1").arg(k), controller_.Path(k), tr(browse[k]),
        QString("butBrowse_%1").arg(k), [this, k](const std::string& path) { controller_.SetPath(k, path); },
        [this, k] { Browse(k); }, [this] { Help(CompareControl::Path); }, [this] { Help(CompareControl::Browse); });
    // Kept so that Refresh can copy the controller's paths back into the boxes.
    paths_[k] = row.box;
    files->addWidget(row.label, k, 0);
    files->addWidget(row.box, k, 1);
    files->addWidget(row.browse, k, 2);
  }
  levels_ = new QRadioButton(tr("&Levels"), this);
  percent_ = new QRadioButton(tr("Pe&rcentages"), this);
  // Levels is the starting choice; the controller is told which one holds only when one of them is
  // clicked.
  levels_->setChecked(true);
  for (QRadioButton* option : {levels_, percent_}) {
    // Both buttons share one handler that reads percent_ alone, because the two radios share a
    // parent and checking one unchecks the other.
    connect(option, &QRadioButton::clicked, this, [this] {
      controller_.SelectPercentages(percent_->isChecked());
      Refresh();
    });
    OnHoverOrFocus(option, [this] { Help(CompareControl::Options); });
  }
  files->addWidget(levels_, 0, 3);
  files->addWidget(percent_, 1, 3);
  // Only the path column stretches, so the labels, Browse buttons and options keep their widths.
  files->setColumnStretch(1, 1);
  return files;
}

void StaticComparisonView::BuildMenus() {
  // The shared result File menu gets the two open items, Save Grid and the print callback; it
  // hands back its save and print actions for the list below.
  const ResultFileMenu file = BuildResultFileMenu(
      this, main_,
      {tr("&Open Files"),
       {{"mnuBaseCase", tr("&Base Case..."), "Ctrl+B", [this] { Browse(0); }},
        {"mnuAltCase", tr("&Alternative Case..."), "Ctrl+A", [this] { Browse(1); }}},
       {"mnuSaveGrid", tr("&Save Grid As.."), "Ctrl+S", [this] { PressSave(); }},
       tr("Select &Printer..."),
       tr("Select &Font..."),
       [this] { PressPrint(); }});
  // Copy takes the grid's selection, and the calculator is given the controller's current table.
  QMenu* edit = ResultEditMenu(this, bench_, [this] { Copy(); },
                               [this] { RunCalculator(bench_, kCompareCaption, &controller_.Current()); });
  auto* results = new QMenu(tr("&Results"), this);
  results->setObjectName("mnuResults");
  auto* more = new QMenu(tr("&More"), this);
  more->setObjectName("mnuMore");
  // Both menus list comparison pages; choosing one moves the controller to that page and redraws.
  AddPageItems(results, CompareResultsMenu(), [this](int page) { ShowPage(page); });
  AddPageItems(more, CompareMoreMenu(), [this](int page) { ShowPage(page); });
  // Save, print and the two page menus are the actions gathered as needing a compared result.
  needComparisonActions_ << file.save << file.print << results->menuAction() << more->menuAction();
  SetMenus({file.menu, edit, results, more}, [this] { PressPrint(); });
}

// Looks the name up across all of menus_, so page items can be found by their mnuComparePage
// names.
QAction* StaticComparisonView::Action(const QString& name) const { return FindAction(menus_, name); }

void StaticComparisonView::Refresh() {
  const bool compared = controller_.Compared();
  // Receives both the compared flag and the close caption, which decides whether the close button
  // runs the comparison or closes.
  EnableCompared(compared, controller_.CloseCaption());
  // The close button is the default only while it reads the OK caption, so Enter then runs the
  // comparison.
  close_->setDefault(controller_.CloseCaption() == kCompareOkCaption);
  for (int k = 0; k < 2; ++k)
    if (paths_[k]->text() != Q(controller_.Path(k))) paths_[k]->setText(Q(controller_.Path(k)));
  // Before a comparison the window keeps the fixed caption; afterwards it shows the controller's
  // caption.
  setWindowTitle(compared ? Q(controller_.Caption()) : QString(kCompareCaption));
  // The grid is pointed at the controller's current table on every refresh, because paging, the
  // levels choice and a new comparison all change which table is current.
  grid_->SetReadOnlyGrid(&controller_.Current(), false);
  grid_->SetFitRowHeadings(true);
  grid_->Refresh();
  UpdateChart();
}

void StaticComparisonView::UpdateChart() {
  // With nothing compared the chart is emptied rather than left showing old data.
  if (!controller_.Compared()) {
    chart_->SetData({});
    return;
  }
  const std::optional<GridSelection> chosen = grid_->UserSelection();
  // The charted column is the left edge of the user's selection, or column 0 when nothing is
  // selected; selecting columns 3 to 5 charts column 3.
  chart_->SetData(ComparisonChart(controller_, controller_.CurrentPage(), chosen ? chosen->left : 0));
}

void StaticComparisonView::Help(CompareControl control) {
  // The controller picks the text for the control; the label only shows it.
  controller_.SetStatus(control);
  status_->setText(Q(controller_.Status()));
}

void StaticComparisonView::PressClose() {
  // Any caption other than the OK one closes the window straight away.
  if (controller_.CloseCaption() != kCompareOkCaption) return CloseWindow();
  // The lambda passed to RunComparison returns true when the controller's Click reports Unload.
  RunComparison([this] { return controller_.Click() == StaticComparison::Outcome::Unload; });
}

void StaticComparisonView::ShowPage(int page) {
  controller_.ShowPage(page);
  Refresh();
}

void StaticComparisonView::PressBack() {
  controller_.Back();
  Refresh();
}

void StaticComparisonView::PressForward() {
  controller_.Forward();
  Refresh();
}

bool StaticComparisonView::PressSave() {
  // Save and print both return false before a comparison, when there is no result grid to write.
  if (!controller_.Compared()) return false;
  return SaveGridAs(bench_, kCompareCaption, this, controller_.Current(), Q(controller_.SaveGridTitle()));
}

bool StaticComparisonView::PressPrint() {
  if (!controller_.Compared()) return false;
  // The print subtitle is the two paths and the print date, separated by spaces.
  const std::string subtitle = controller_.Path(0) + " " + controller_.Path(1) + " " + PrintDate();
  return PrintGridWithDialog(bench_, this, controller_.Current(), controller_.Caption(), subtitle);
}

// The current table is combined with the grid's selection before it goes to the clipboard.
void StaticComparisonView::Copy() { CopyToClipboard(WithViewSelection(controller_.Current(), *grid_)); }

void StaticComparisonView::Browse(int k) {
  // The controller takes the path from the chooser for row k, and Refresh then shows it in the
  // box.
  controller_.Browse(k, ResultFileChooser(bench_, this));
  Refresh();
}

}  // namespace parvane::gui
