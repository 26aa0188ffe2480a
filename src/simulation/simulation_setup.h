#pragma once
// The "Simulation Setup" window without its drawing: the instrument check boxes, the error
// tolerance with its scroll bar, static or dynamic, the description and output file, and
// the run that OK starts (OK becomes "Abort" while it runs).

#include <functional>
#include <optional>
#include <string>

#include "common/step_work.h"
#include "engine/solve_status.h"
#include "simulation/dynamic_run.h"
#include "simulation/run_settings.h"
#include "simulation/simulation_state.h"

namespace parvane {

struct Session;
class DynamicSetup;

/// A save-file dialog the view shows: it returns the chosen path, or nothing when the
/// user cancelled.
struct SaveDialogRequest {
  std::string title;
  std::string filter;
  std::string defaultExtension;
  std::string initialName;
};
using SaveDialog = std::function<std::optional<std::string>(const SaveDialogRequest&)>;

/// Shows the dynamic setup dialog modally; true when the user accepted it.
using DynamicSetupRunner = std::function<bool(DynamicSetup&)>;

/// What the view does when a run has ended.
enum class SetupRunEnd {
  StayOpen,          ///< a setting was refused: the window stays open on it
  ShowResults,       ///< a static run solved: show the results, close the setup
  ShowSimulation,    ///< a base case ran and the model was read again: back to the shock tables
  Close,             ///< anything else: the setup closes
};

/// Index of the field the view selects and focuses after a refusal.
enum class SetupField { None, Tolerance, OutputFile };

class SimulationSetup {
 public:
  SimulationSetup(Session& session, SimulationState& state);

  /// Load: Dynamic is preselected while a base case waits for its scenario.
  void Load();
  /// Activate: the check boxes, description, output name and tolerance from the store; the
  /// method stays as its holder chose it.
  void Activate();

  /// The model type options.
  void ChooseStatic();
  void ChooseDynamic();
  bool StaticChosen() const { return static_; }

  /// The scroll bar (0..6) moved: the tolerance text becomes 1/10^value unless it says so.
  void ScrollChanged(int value);
  /// The tolerance text changed: the scroll bar follows the nearest power of ten.
  void ToleranceTextChanged();
  int Scroll() const { return scroll_; }

  /// "&Browse": proposes the output name and takes the chosen one.
  void Browse(const SaveDialog& dialog);

  /// OK (or File > Solve): runs the chosen run through `drive`. While it runs the button says
  /// "Abort" and the progress is visible; an Abort goes to the work through the driver, never
  /// through this handler again.
  SetupRunEnd Ok(const DynamicSetupRunner& dynamicDialog, const WorkDriver& drive = {});
  /// Cancel: the caption back, the normal pointer.
  void Cancel();

  /// The status-line text of a control (by its name in the window: "Label3", "Check1",
  /// "Check2", "Text1", "Text2", "Text3", "Option3", "Frame6", "butPrintSetup",
  /// "butOKSetup", "butCancelSetup", "butBrowse"); empty for any other.
  static std::string StatusText(const std::string& control);

  /// The controls' contents; the tolerance in them is read from `toleranceText` when OK
  /// starts a run (the method is a choice of its own).
  RunSettings settings;
  std::string toleranceText;  ///< the error tolerance box as typed
  std::string okCaption = "&OK";
  bool describeEnabled = true;    ///< Frame1
  bool outputEnabled = true;      ///< Frame3
  bool modelTypeEnabled = true;   ///< Frame6
  bool progressVisible = false;
  SetupField refused = SetupField::None;
  /// What the last solve of OK's run did (the method that solved it, passes, tolerance
  /// reached): the static solve's, or the last period's of a dynamic run; empty before one.
  SolverSummary lastSolve;
  /// Observer of the dynamic runs (the file label of the simulation window).
  DynamicRunObserver dynamicObserver;

 private:
  void Drive(const WorkDriver& drive, StepWork& work);
  /// dynamicObserver, with every period's summary kept in lastSolve as well.
  DynamicRunObserver RecordingObserver();
  SetupRunEnd RunStatic(const WorkDriver& drive);
  SetupRunEnd RunBaseCase(const DynamicSetupRunner& dynamicDialog, const WorkDriver& drive);
  SetupRunEnd RunScenario(const WorkDriver& drive);

  Session& session_;
  SimulationState& state_;
  bool static_ = true;
  int scroll_ = 3;
};

/// The tolerance text of scroll position `value`: Str(1/10^value).
std::string ToleranceTextForScroll(int value);
/// The scroll position of a tolerance text: the nearest integer to log10(1/x), within 0..6;
/// `current` when the text is not a positive number.
int ScrollForToleranceText(const std::string& text, int current);

}  // namespace parvane
