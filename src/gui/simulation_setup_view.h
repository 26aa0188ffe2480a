#pragma once
// The "Simulation Setup" window: a modal dialog over the core's SimulationSetup with the
// instrument check boxes of both governments, the error tolerance with its scroll bar, the
// solution method, static or dynamic, the description and the output file. OK runs the
// setup's run with the one step runner: the button says "Abort" and is the only control
// that takes input until the run ends; the progress bar and the status line show the stage
// (for a dynamic run the period and the time left).

#include <QDialog>
#include <QElapsedTimer>
#include <QHash>
#include <array>

#include "simulation/simulation_setup.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace parvane::gui {

class MainWindow;
struct Workbench;

class SimulationSetupView : public QDialog {
  Q_OBJECT
 public:
  SimulationSetupView(MainWindow& main, QWidget* parent);

  /// Load and Activate, then the dialog modally; how the run (if any) ended.
  SetupRunEnd Exec();
  SimulationSetup& Setup() { return setup_; }

  /// Controls by name ("butOKSetup", "butCancelSetup", "butPrintSetup", "butBrowse").
  QPushButton* Button(const QString& name) const;
  QCheckBox* Instrument(int government, int row) const { return boxes_[government][row]; }
  QLineEdit* ToleranceText() const { return tolerance_; }
  QScrollBar* ToleranceScroll() const { return scroll_; }
  QRadioButton* StaticOption() const { return static_; }
  QRadioButton* DynamicOption() const { return dynamic_; }
  QComboBox* MethodChoice() const { return method_; }
  /// The method and tolerance of the last solve of a run (a dynamic run's last period).
  QLabel* SolvedBy() const { return solvedBy_; }
  QLineEdit* DescriptionText() const { return description_; }
  QLineEdit* OutputText() const { return output_; }
  QProgressBar* Progress() const { return progress_; }
  QLabel* StatusLine() const { return status_; }

  /// OK (or File > Solve): takes the controls and runs.
  void PressOk();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void reject() override;

 private:
  QGroupBox* BuildInstruments();
  QWidget* BuildTolerance();
  QWidget* BuildModelType();
  QWidget* BuildDescription();
  QWidget* BuildButtons();
  void BuildMenus();
  void Refresh();
  /// The controls' contents into the setup's settings.
  void TakeControls();
  void Drive(StepWork& work);
  void ShowProgress(StepWork& work, const WorkProgress& progress);
  /// The label of the last solve, from the setup's summary of it.
  void ShowLastSolve();
  void Print();
  void Track(QWidget* widget, const char* control);

  MainWindow& main_;
  Workbench& bench_;
  SimulationSetup setup_;
  std::array<std::array<QCheckBox*, kInstrumentRows>, 2> boxes_{};
  std::array<QLabel*, kInstrumentRows> rowLabels_{};
  QGroupBox* describeFrame_ = nullptr;
  QGroupBox* outputFrame_ = nullptr;
  QGroupBox* typeFrame_ = nullptr;
  QLineEdit* tolerance_ = nullptr;
  QScrollBar* scroll_ = nullptr;
  QRadioButton* static_ = nullptr;
  QRadioButton* dynamic_ = nullptr;
  QComboBox* method_ = nullptr;
  QLabel* solvedBy_ = nullptr;
  QLineEdit* description_ = nullptr;
  QLineEdit* output_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QLabel* status_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* print_ = nullptr;
  QPushButton* browse_ = nullptr;
  QHash<QObject*, QString> tracked_;
  QElapsedTimer runClock_;
  SetupRunEnd end_ = SetupRunEnd::Close;
  bool refreshing_ = false;
  bool running_ = false;  ///< a run is under way: the status line shows its progress, not help
};

/// Which method solved, in how many passes and at which tolerance ("Solved by the
/// Newton-type method in 3 passes at tolerance 1E-06"), from a solve's summary: shown on the
/// simulation window's help line after a static solve (the setup has
/// closed by then).
QString SolvedByText(const SolverSummary& summary);

}  // namespace parvane::gui
