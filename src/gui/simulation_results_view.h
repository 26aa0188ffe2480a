#pragma once
// The Simulation Results window: the thirteen result tables of the solution in the model
// store, paged one at a time in a grid inside a frame captioned with the table's title, the
// chart of the table beside it, the input, output and description labels and the status
// line; drawn from and forwarded to the core's SimulationResults.

#include <QList>
#include <QString>

#include "gui/main_window.h"
#include "gui/workflow_view.h"
#include "results/simulation_results.h"

class QGroupBox;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace parvane::gui {

class ChartPanel;
class GridView;

class SimulationResultsView : public WorkflowView, public MenuOwner {
  Q_OBJECT
 public:
  /// Shows the solution the store holds; `outputFileName` is the file it was saved to (empty
  /// when none was named).
  SimulationResultsView(MainWindow& main, const std::string& outputFileName);
  QList<QMenu*> Menus() const override { return menus_; }

  const SimulationResults& Controller() const { return controller_; }
  GridView* Table() const { return grid_; }
  ChartPanel* ChartBeside() const { return chart_; }
  QAction* Action(const QString& name) const;

  void ShowPage(int page);
  void PressBack();
  void PressAhead();
  bool PressSave();
  bool PressPrint();
  void Copy();
  /// "&Open File...": another result, shown from table 0.
  bool OpenFile();

 protected:
  /// Tables beside their charts: most of the frame.
  QSize OpeningSize(QSize area) const override { return area * 0.9; }
  void Reactivated() override;

 private:
  /// The input, output and description lines at the top.
  void BuildLabels(QVBoxLayout* layout);
  /// The framed table beside its chart.
  QWidget* BuildTableArea();
  QHBoxLayout* BuildBottomRow();
  void BuildMenus();
  void Activate();
  void Refresh();
  void UpdateChart();
  void Help(ResultsControl control);

  MainWindow& main_;
  Workbench& bench_;
  SimulationResults controller_;
  QGroupBox* frame_;
  GridView* grid_;
  ChartPanel* chart_;
  QLabel* labels_[3];
  QLabel* status_;
  QList<QMenu*> menus_;
};

/// The open dialog of the result windows ("Open File ...", *.vzm), proposing a name.
OpenFileChooser ResultFileChooser(Workbench& bench, QWidget* parent);

/// Opens the Simulation Results window on the solution the store holds (after a solve that
/// saved it to `outputFileName`, empty when none was named), closing the other workflow
/// windows first. False when one of them stayed open.
bool ShowSimulationResultsView(MainWindow& main, const QString& outputFileName);

/// Reads the result file `path` and opens the Simulation Results window on it: the frame's
/// entry point for a result chosen or just written. False, after the reader's message,
/// when it could not be read.
bool OpenResultFile(MainWindow& main, const QString& path);

/// Makes Model > View Results, Compare and Compare Dynamic open their windows.
void RegisterResultWindows(MainWindow& main);

}  // namespace parvane::gui
