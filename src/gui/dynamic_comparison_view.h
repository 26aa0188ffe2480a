#pragma once
// The Compare Dynamic Simulation Results window: the folder of a dynamic run, the per-period
// details, the present values and the marginal cost of taxes in three grids, and beside
// them a chart of both paths or of the present values; drawn from and forwarded to the
// core's DynamicComparison.

#include <QList>

#include "comparison/comparison_charts.h"
#include "comparison/dynamic_comparison.h"
#include "gui/main_window.h"
#include "gui/workflow_view.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace parvane::gui {

class ChartPanel;
class GridView;

class DynamicComparisonView : public WorkflowView, public MenuOwner {
  Q_OBJECT
 public:
  explicit DynamicComparisonView(MainWindow& main);
  QList<QMenu*> Menus() const override { return menus_; }

  const DynamicComparison& Controller() const { return controller_; }
  QLineEdit* FolderBox() const { return folder_; }
  GridView* Table(int k) const { return grids_[k]; }
  ChartPanel* ChartBeside() const { return chart_; }
  QPushButton* CloseButton() const { return close_; }
  /// Shows `view` in the chart.
  void ShowChart(DynamicChartView view);

  /// The close button: with "&OK" starts the comparison, else closes the window.
  void PressClose();
  bool PressSave();
  bool PressPrint();
  void Copy();
  void Browse();

 protected:
  /// Tables beside their charts: most of the frame.
  QSize OpeningSize(QSize area) const override { return area * 0.9; }
 private:
  void Refresh();
  void UpdateChart();
  void Help(DynamicCompareControl control);
  const Grid& GridOf(int k) const;

  MainWindow& main_;
  Workbench& bench_;
  DynamicComparison controller_;
  QLineEdit* folder_;
  GridView* grids_[3];
  ChartPanel* chart_;
  QComboBox* chartView_;
  QPushButton* close_;
  QList<QWidget*> needComparison_;
  QList<QAction*> needComparisonActions_;
  QLabel* status_;
  QList<QMenu*> menus_;
};

}  // namespace parvane::gui
