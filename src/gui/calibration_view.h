#pragma once
// The calibration window ("Calibration"): a thin view of the core's Calibration.
// It shows the seven calibration tables one at a time, the income-tax page's list of
// functional forms and price/earnings box, the status line and the page buttons; it asks
// for file names and the description, and forwards keys, clicks, selections, clipboard
// commands and menu commands to the controller.

#include <QHash>
#include <QList>
#include <QMap>
#include <array>
#include <memory>
#include <optional>

#include "calibration/calibration.h"
#include "gui/document_view_parts.h"
#include "gui/main_window.h"
#include "gui/workflow_view.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QScrollBar;
class QStackedWidget;

namespace parvane::gui {

class GridView;

class CalibrationView : public WorkflowView, public MenuOwner {
  Q_OBJECT
 public:
  explicit CalibrationView(MainWindow& main, QWidget* parent = nullptr);
  ~CalibrationView() override;

  Calibration& Controller() { return *controller_; }
  QList<QMenu*> Menus() const override { return menus_; }
  QAction* Action(const QString& name) const { return actions_.value(name); }

  GridView* PageView(int page) const { return pageViews_.at(static_cast<std::size_t>(page)); }
  GridView* TaxRateView() const { return taxRates_; }
  GridView* StateExclusionView() const { return stateExclusions_; }
  QListWidget* FunctionalForms() const { return forms_; }
  QGroupBox* PERatioFrame() const { return peFrame_; }
  QLineEdit* PERatioText() const { return peText_; }
  QScrollBar* PERatioScroll() const { return peScroll_; }
  QLabel* HelpLine() const { return help_; }
  QPushButton* Button(const QString& name) const;

  /// Redraws every control from the controller.
  void Refresh();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // The commands; menu items and buttons run them.
  void OpenData();
  void OpenAssumptions();
  void SaveAssumptions();
  void SaveCalibratedModel();
  void Print();
  void StartCalculator();

  QWidget* BuildPage(int page);
  QWidget* BuildIncomeTaxPage();
  QWidget* BuildFunctionalForms(QWidget* parent);
  void BuildPERatioBox(QWidget* parent);
  QWidget* BuildButtons();
  void BuildMenus();
  QMenu* BuildEditMenu(const CommandRunner& run);
  void Connect(GridView* view, CalibrationGridId id);
  bool KeyOnGrid(CalibrationGridId id, QKeyEvent* event);
  bool MouseOnGrid(GridView* view, CalibrationGridId id, QEvent* event);
  void SelectionOnGrid(CalibrationGridId id, GridSelection selection);
  std::optional<CalibrationGridId> FocusedGrid() const;
  void ScheduleRefresh();
  void Track(QWidget* widget, CalibrationControl control, bool onFocus);
  /// Runs a command unless long work is under way, then redraws.
  void Run(const std::function<void()>& command);
  void Work(const std::function<void()>& work);
  std::optional<QString> AskSaveName(const QString& title, const char* filter, const std::string& proposed,
                                     const char* extension);
  std::optional<QString> AskOpenName(const QString& title, const char* filter, const std::string& proposed);
  void FitToTables();

  MainWindow& main_;
  Workbench& bench_;
  std::unique_ptr<Calibration> controller_;
  QStackedWidget* pages_ = nullptr;
  std::array<GridView*, kCalibrationPageCount> pageViews_{};
  GridView* taxRates_ = nullptr;
  GridView* stateExclusions_ = nullptr;
  QListWidget* forms_ = nullptr;
  QGroupBox* peFrame_ = nullptr;
  QLineEdit* peText_ = nullptr;
  QScrollBar* peScroll_ = nullptr;
  QLabel* dataLabel_ = nullptr;
  QLabel* assumptionsLabel_ = nullptr;
  QLabel* help_ = nullptr;
  QMap<QString, QPushButton*> buttons_;
  QList<QMenu*> menus_;
  QMap<QString, QAction*> actions_;
  QMenu* calibrateMenu_ = nullptr;
  HelpTracker helpTracker_;
  QHash<QObject*, CalibrationGridId> gridOf_;
  bool refreshing_ = false;
  bool working_ = false;
  bool refreshPending_ = false;
  bool pressing_ = false;
  bool sized_ = false;
};

/// Lets Model > Calibrate open the calibration window.
void RegisterCalibrationView(MainWindow& main);

}  // namespace parvane::gui
