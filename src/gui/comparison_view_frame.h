#pragma once
// What the two comparison windows (Compare Files and the dynamic comparison) share: the
// file boxes with their Browse buttons, the bottom row whose buttons wait for a comparison,
// the "&OK"/"&Close" button and the menu bar. Each window adds its own tables and charts.

#include <QList>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "gui/main_window.h"
#include "gui/workflow_view.h"

class QAction;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;

namespace parvane::gui {

class ChartPanel;
struct Workbench;

/// A path box with its label and Browse button.
struct PathRow {
  QLabel* label;
  QLineEdit* box;
  QPushButton* browse;
};

/// One button of the bottom row: its object name, caption, help and command.
struct BottomButton {
  const char* name;
  QString caption;
  std::function<void()> help;
  std::function<void()> run;
};

/// Base of the comparison windows. Invariant after the derived constructor: chart_,
/// close_ and status_ are set, and the buttons and menu items in needComparison_ and
/// needComparisonActions_ are enabled exactly while a comparison is shown (Refresh keeps
/// that through EnableCompared).
class ComparisonViewFrame : public WorkflowView, public MenuOwner {
  Q_OBJECT
 public:
  QList<QMenu*> Menus() const override { return menus_; }
  ChartPanel* ChartBeside() const { return chart_; }
  QPushButton* CloseButton() const { return close_; }

 protected:
  ComparisonViewFrame(MainWindow& main, WorkflowWindow kind);
  /// Tables beside their charts: most of the frame.
  QSize OpeningSize(QSize area) const override { return area * 0.9; }
  /// Redraws every control from the controller.
  virtual void Refresh() = 0;

  /// A labelled path box showing `path`, with its Browse button; both show their help on
  /// hover or focus.
  PathRow MakePathRow(const QString& caption, const QString& boxName, const std::string& path,
                      const QString& browseCaption, const QString& browseName,
                      const std::function<void(const std::string&)>& edited, const std::function<void()>& browse,
                      const std::function<void()>& boxHelp, const std::function<void()>& browseHelp);
  /// The status line named "Label2", then `needing` (enabled only with a comparison) and
  /// the close button.
  QLayout* BuildBottomRow(const std::vector<BottomButton>& needing, const BottomButton& close);
  /// The menu bar: `own` menus, the chart's and Help; "&Print" prints with `print`.
  void SetMenus(const QList<QMenu*>& own, const std::function<void()>& print);
  /// Enables or disables what needs a comparison and shows `closeCaption` on the close
  /// button.
  void EnableCompared(bool compared, const std::string& closeCaption);
  /// The close button's "&OK": runs `compare` (true when the window is to unload) under the
  /// busy pointer, then closes the window or redraws it.
  void RunComparison(const std::function<bool()>& compare);

  MainWindow& main_;
  Workbench& bench_;
  ChartPanel* chart_ = nullptr;
  QPushButton* close_ = nullptr;
  QLabel* status_ = nullptr;
  QList<QWidget*> needComparison_;
  QList<QAction*> needComparisonActions_;
  QList<QMenu*> menus_;
};

}  // namespace parvane::gui
