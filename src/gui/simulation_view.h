#pragma once
// The simulation window ("Simulation"): a thin view of the core's Simulation. It shows
// the 32 shock tables one at a time in one grid with the option panel beside it, the file
// label, the formula box with "E&valuate", the paging and command buttons and the help line;
// its menus open, save and save the model under another name, list the recent models, copy
// and paste, choose a table ("&Shocks") and read or write a scenario file. "&Solve..." opens
// the simulation setup; a solved static run is handed on through ShowResults.

#include <QList>
#include <QMap>
#include <QHash>
#include <memory>
#include <optional>

#include "gui/document_view_parts.h"
#include "gui/main_window.h"
#include "gui/workflow_view.h"
#include "model/model_store.h"
#include "simulation/run_settings.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace parvane {
// Declared only: its help codes would meet other windows' in the Qt code generated for all
// views together.
class Simulation;
}  // namespace parvane

namespace parvane::gui {

class GridView;

class SimulationView : public WorkflowView, public MenuOwner {
  Q_OBJECT
 public:
  /// Over the model just read into the session's store.
  explicit SimulationView(MainWindow& main, QWidget* parent = nullptr);
  ~SimulationView() override;

  Simulation& Controller() { return *controller_; }
  QList<QMenu*> Menus() const override { return menus_; }
  QAction* Action(const QString& name) const { return actions_.value(name); }
  QPushButton* Button(const QString& name) const { return buttons_.value(name); }
  GridView* Grid() const { return grid_; }
  QLineEdit* FormulaBox() const { return formula_; }
  QGroupBox* OptionPanel() const { return options_; }
  QLabel* HelpLine() const { return help_; }
  QLabel* FileLabel() const { return fileLabel_; }

  /// "&Solve...": stores the table, checks the model and runs the setup modally.
  void Solve();
  /// File > Open Scenario...: applies a scenario file (the form of the batch tool's
  /// `solve --scenario`) to the model; the instruments, description, tolerance and method it
  /// names are proposed by the next setup.
  void OpenScenario();
  /// File > Save Scenario...: the changes to the model since it was read, as a scenario
  /// file. After a solve, the model as it was handed to the setup (the solve's own changes
  /// to the instruments' rates are not the analyst's), with that setup's settings.
  void SaveScenario();
  /// Redraws every control from the controller.
  void Refresh();

 signals:
  /// A static run solved: the results window shows `path` (empty: the unsaved case in
  /// memory). The frame connects it to the results window.
  void ShowResults(const QString& path);

 protected:
  bool QueryClose() override;
  void Reactivated() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void BuildTableFrame();
  void BuildOptionPanel();
  void LayOut();
  QWidget* BuildButtons();
  void BuildMenus();
  void AddRecentModels(QMenu* file, const CommandRunner& run);
  QMenu* BuildShocksMenu(const CommandRunner& run);
  void SaveTable();
  void Run(const std::function<void()>& command);
  /// The model just read becomes the base of Save Scenario.
  void TakeBaseline();
  void ShowHelp(int helpCode);
  void Track(QWidget* widget, int helpCode, bool onFocus);
  bool KeyOnGrid(QKeyEvent* event);
  void Print();
  void Delete();
  void FitToTable();
  std::optional<std::string> AskOpenName(const QString& title, const char* filter, const std::string& proposed);
  std::optional<std::string> AskSaveName(const QString& title, const char* filter, const std::string& proposed,
                                         const char* extension);

  MainWindow& main_;
  Workbench& bench_;
  std::unique_ptr<Simulation> controller_;
  QGroupBox* frame_ = nullptr;
  GridView* grid_ = nullptr;
  QGroupBox* options_ = nullptr;
  QLabel* optionLabel_ = nullptr;
  QRadioButton* first_ = nullptr;
  QRadioButton* second_ = nullptr;
  QLineEdit* formula_ = nullptr;
  QLabel* fileLabel_ = nullptr;
  QLabel* help_ = nullptr;
  QMap<QString, QPushButton*> buttons_;
  QList<QMenu*> menus_;
  QMap<QString, QAction*> actions_;
  QList<QAction*> recent_;
  HelpTracker helpTracker_;
  /// The model as read, the model as last handed to the setup and that setup's settings.
  std::unique_ptr<ModelStore> baseline_;
  std::unique_ptr<ModelStore> handedToSetup_;
  std::optional<RunSettings> setupSettings_;
  int shownTable_ = -1;
  bool refreshing_ = false;
  bool watchingActivation_ = false;
  bool active_ = true;
};

/// Lets Model > Simulate (F5) open the simulation window: the open dialog chooses a model,
/// which is read before the window opens; nothing opens when it was cancelled or could not
/// be read.
void RegisterSimulationView(MainWindow& main);

}  // namespace parvane::gui
