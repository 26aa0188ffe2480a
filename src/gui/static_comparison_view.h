#pragma once
// The Compare Files window: the base and alternative paths with their Browse buttons, levels
// or percentages, the 46 compared pages shown one at a time with the chart of the page's
// percentage changes beside it, paging, save, print and copy; drawn from and forwarded to
// the core's StaticComparison.

#include "comparison/static_comparison.h"
#include "gui/comparison_view_frame.h"

class QGridLayout;
class QLineEdit;
class QRadioButton;

namespace parvane::gui {

class GridView;

class StaticComparisonView : public ComparisonViewFrame {
  Q_OBJECT
 public:
  explicit StaticComparisonView(MainWindow& main);

  const StaticComparison& Controller() const { return controller_; }
  GridView* Table() const { return grid_; }
  QLineEdit* PathBox(int k) const { return paths_[k]; }
  QRadioButton* Percentages() const { return percent_; }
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

 private:
  /// The two path rows and the levels-or-percentages choice.
  QGridLayout* BuildFileRows();
  void BuildMenus();
  void Refresh() override;
  void UpdateChart();
  void Help(CompareControl control);

  StaticComparison controller_;
  QLineEdit* paths_[2];
  QRadioButton* levels_;
  QRadioButton* percent_;
  GridView* grid_;
};

}  // namespace parvane::gui
