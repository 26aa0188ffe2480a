#pragma once
// The Compare Files window: the base and alternative paths with their Browse buttons, levels
// or percentages, the 46 compared pages shown one at a time with the chart of the page's
// percentage changes beside it, paging, save, print and copy; drawn from and forwarded to
// the core's StaticComparison.

#include <QList>

#include "comparison/static_comparison.h"
#include "gui/main_window.h"
#include "gui/workflow_view.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace parvane::gui {

class ChartPanel;
class GridView;

class StaticComparisonView : public WorkflowView, public MenuOwner {
  Q_OBJECT
 public:
  explicit StaticComparisonView(MainWindow& main);
  QList<QMenu*> Menus() const override { return menus_; }

  const StaticComparison& Controller() const { return controller_; }
  GridView* Table() const { return grid_; }
  ChartPanel* ChartBeside() const { return chart_; }
  QLineEdit* PathBox(int k) const { return paths_[k]; }
  QRadioButton* Percentages() const { return percent_; }
  QPushButton* CloseButton() const { return close_; }
  QAction* Action(const QString& name) const;

  /// The close button: with "&OK" runs the comparison, else closes the window.
  void PressClose();
  void ShowPage(int page);
  void PressBack();
  void PressForward();
  bool PressSave();
  bool PressPrint();
  void Copy();
  void Browse(int k);

 protected:
  /// Tables beside their charts: most of the frame.
  QSize OpeningSize(QSize area) const override { return area * 0.9; }
 private:
  void Refresh();
  void UpdateChart();
  void Help(CompareControl control);

  MainWindow& main_;
  Workbench& bench_;
  StaticComparison controller_;
  QLineEdit* paths_[2];
  QRadioButton* levels_;
  QRadioButton* percent_;
  GridView* grid_;
  ChartPanel* chart_;
  QPushButton* close_;
  QList<QWidget*> needComparison_;
  QList<QAction*> needComparisonActions_;
  QLabel* status_;
  QList<QMenu*> menus_;
};

}  // namespace parvane::gui
