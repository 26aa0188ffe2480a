#pragma once
// The Compare Dynamic Simulation Results window: the folder of a dynamic run, the per-period
// details, the present values and the marginal cost of taxes in three grids, and beside
// them a chart of both paths or of the present values; drawn from and forwarded to the
// core's DynamicComparison.

#include "comparison/comparison_charts.h"
#include "comparison/dynamic_comparison.h"
#include "gui/comparison_view_frame.h"

class QComboBox;
class QHBoxLayout;
class QLineEdit;

namespace parvane::gui {

class GridView;

class DynamicComparisonView : public ComparisonViewFrame {
  Q_OBJECT
 public:
  explicit DynamicComparisonView(MainWindow& main);

  const DynamicComparison& Controller() const { return controller_; }
  QLineEdit* FolderBox() const { return folder_; }
  GridView* Table(int k) const { return grids_[k]; }
  /// Shows `view` in the chart.
  void ShowChart(DynamicChartView view);

  /// The close button: with "&OK" starts the comparison, else closes the window.
  void PressClose();
  bool PressSave();
  bool PressPrint();
  void Copy();
  void Browse();

 private:
  QHBoxLayout* BuildFolderRow();
  /// The details above, the present values and marginal costs below them.
  QWidget* BuildTables();
  /// The chart with the choice of what it shows above it.
  QWidget* BuildChartSide();
  void BuildMenus();
  void Refresh() override;
  void UpdateChart();
  void Help(DynamicCompareControl control);
  const Grid& GridOf(int k) const;

  DynamicComparison controller_;
  QLineEdit* folder_;
  GridView* grids_[3];
  QComboBox* chartView_;
};

}  // namespace parvane::gui
