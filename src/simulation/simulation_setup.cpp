/*
 * Drives the simulation setup window's state: which run type is chosen, the tolerance text and its
 * scroll bar, the output file, and the run that OK starts. Load fixes the initial type from
 * whether a base case has been solved, and Activate fills instruments, description, output name
 * and tolerance from the model and SimulationState. Ok reads the tolerance, then starts a static
 * run, a dynamic scenario or a dynamic base case through a WorkDriver, with Drive switching the
 * button to Abort and showing progress for the duration. Each run reports back as a SetupRunEnd,
 * and every result other than StayOpen restores the caption and normal pointer through Cancel.
 */
#include "simulation/simulation_setup.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "common/numbers.h"
#include "model/model_file.h"
#include "model/session.h"
#include "simulation/dynamic_run.h"
#include "simulation/dynamic_setup.h"
#include "simulation/static_run.h"
#include "shell/workflow.h"

namespace parvane {

namespace {

constexpr char kOkCaption[] = "&OK";
constexpr char kAbortCaption[] = "Abort";
// The scroll bar runs from 0 to kMaxScroll, i.e. tolerances from 1 down to 1e-6.
constexpr int kMaxScroll = 6;

}  // namespace

// Example: value 3 gives Str(0.001).
std::string ToleranceTextForScroll(int value) { return Str(std::pow(10.0, -value)); }

int ScrollForToleranceText(const std::string& text, int current) {
  const std::optional<double> x = ParseNumber(text);
  if (!x || *x <= 0) return current;
  // Examples: "0.0005" gives log10(2000) = 3.3, rounded to 3; "5" gives -0.7, rounded to -1 and
  // clamped to 0; "1e-9" gives 9, clamped to 6.
  const double k = std::round(std::log10(1 / *x));
  return static_cast<int>(std::clamp(k, 0.0, static_cast<double>(kMaxScroll)));
}

SimulationSetup::SimulationSetup(Session& session, SimulationState& state) : session_(session), state_(state) {}

void SimulationSetup::Load() {
  // The static type is preselected unless a base case is waiting for its scenario.
  static_ = !state_.BaseCaseDone;
  session_.ui.SetCaption(WorkflowCaption(WorkflowWindow::SimSetup));
}

void SimulationSetup::Activate() {
  const ModelStore& m = session_.model;
  settings.instruments = ShowInstrumentChoices(m);
  if (static_) {
    outputEnabled = true;
    settings.description = m.ModelDescription;
    settings.outputFileName = state_.OutputFileName;
  } else if (state_.BaseCaseDone) {
    modelTypeEnabled = true;
    ChooseDynamic();
    // modelTypeEnabled is switched on only for the ChooseDynamic call and off again right after
    // it.
    modelTypeEnabled = false;  // the type stays Dynamic until the scenario has run
  }
  toleranceText = Str(m.Tolerance);
  // Keeps the scroll bar in step with the model's tolerance just written into the text.
  ToleranceTextChanged();
}

void SimulationSetup::ChooseStatic() {
  static_ = true;
  describeEnabled = true;
  outputEnabled = true;
}

void SimulationSetup::ChooseDynamic() {
  static_ = false;
  const std::string& folder = session_.workspace.DynamicFolder;
  describeEnabled = state_.BaseCaseDone;
  settings.description = state_.BaseCaseDone ? "Alternative scenario" : "Base Case";
  // Sequence number 0, with the scenario prefix after a base case and the base prefix before one;
  // the output box is disabled because dynamic runs name their own files.
  settings.outputFileName = SequenceFileName(folder, state_.BaseCaseDone ? kScenarioPrefix : kBasePrefix, 0);
  outputEnabled = false;
}

void SimulationSetup::ScrollChanged(int value) {
  scroll_ = std::clamp(value, 0, kMaxScroll);
  const std::optional<double> shown = ParseNumber(toleranceText);
  // The text is rewritten only when it does not already read as 10^-scroll, so "1e-3" typed at
  // position 3 stays as typed.
  if (!shown || *shown != std::pow(10.0, -scroll_)) toleranceText = ToleranceTextForScroll(scroll_);
}

void SimulationSetup::ToleranceTextChanged() { scroll_ = ScrollForToleranceText(toleranceText, scroll_); }

void SimulationSetup::Browse(const SaveDialog& dialog) {
  // With no name yet, the dialog starts at TEST_OUT.VZM in the data folder.
  const std::string start = settings.outputFileName.empty() ? session_.workspace.DataFolder + "TEST_OUT.VZM"
                                                            : settings.outputFileName;
  const std::optional<std::string> chosen =
      dialog({"Save Output As ...", "Simulation results (*.vzm)|*.vzm", "vzm", start});
  if (!chosen) return;  // cancelled: nothing to report
  settings.outputFileName = *chosen;
  // Also kept in the shared state, so a later Activate of a static setup offers this name again.
  state_.OutputFileName = *chosen;
}

SetupRunEnd SimulationSetup::Ok(const DynamicSetupRunner& dynamicDialog, const WorkDriver& drive) {
  // Without a driver, the work runs to its end through RunToEnd with the session's ui.
  const WorkDriver driver = drive ? drive : WorkDriver([this](StepWork& work) { RunToEnd(work, session_.ui); });
  refused = SetupField::None;
  // Cleared so a refusal or a cancelled run does not report a previous run's solve.
  lastSolve = {};
  // The number typed goes to the solver as read, never through another text form.
  if (!ReadTolerance(session_, toleranceText, settings.solver.tolerance)) {
    refused = SetupField::Tolerance;
    return SetupRunEnd::StayOpen;
  }
  SetupRunEnd end;
  if (static_) {
    end = RunStatic(driver);
  } else if (state_.BaseCaseDone) {
    end = RunScenario(driver);
  } else {
    end = RunBaseCase(dynamicDialog, driver);
  }
  if (end != SetupRunEnd::StayOpen) Cancel();
  return end;
}

DynamicRunObserver SimulationSetup::RecordingObserver() {
  DynamicRunObserver observer = dynamicObserver;
  // The outer summary callback is copied when the observer is built, so a later change to
  // dynamicObserver does not reach a run already started.
  observer.solveSummary = [this, outer = dynamicObserver.solveSummary](const SolverSummary& summary) {
    lastSolve = summary;
    if (outer) outer(summary);
  };
  return observer;
}

void SimulationSetup::Cancel() {
  session_.ui.SetCaption(WorkflowCaption(WorkflowWindow::SimSetup));
  session_.ui.SetBusy(false);
}

/// The OK button says "Abort" and the progress shows while `work` runs.
void SimulationSetup::Drive(const WorkDriver& drive, StepWork& work) {
  okCaption = kAbortCaption;
  progressVisible = true;
  // drive runs the work to its end before returning; only then are the button and progress
  // restored.
  drive(work);
  progressVisible = false;
  okCaption = kOkCaption;
}

SetupRunEnd SimulationSetup::RunStatic(const WorkDriver& drive) {
  StaticRun run(session_, state_, settings);
  Drive(drive, run);
  // Called after drive returns, so a run the driver left unfinished is aborted before its outcome
  // is read.
  if (!run.Finished()) run.Abort();  // a driver that gave up counts as an Abort
  lastSolve = run.Summary();
  switch (run.Outcome()) {
    case StaticRunEnd::Solved:
      return SetupRunEnd::ShowResults;
    case StaticRunEnd::ToleranceRefused:
      refused = SetupField::Tolerance;
      return SetupRunEnd::StayOpen;
    case StaticRunEnd::OutputRefused:
      refused = SetupField::OutputFile;
      return SetupRunEnd::StayOpen;
    // An unsolved run falls out of the switch and closes the setup.
    case StaticRunEnd::NotSolved:
      break;
  }
  return SetupRunEnd::Close;
}

SetupRunEnd SimulationSetup::RunScenario(const WorkDriver& drive) {
  // Cleared before the run, so after any scenario the next dynamic setup asks for a new base case.
  state_.BaseCaseDone = false;
  DynamicRun run(session_, state_, settings, DynamicRun::Kind::kScenario, RecordingObserver());
  Drive(drive, run);
  if (!run.Finished()) run.Abort();
  modelTypeEnabled = true;
  outputEnabled = true;
  settings.description.clear();
  settings.outputFileName.clear();
  state_.ModelChanged = false;
  return SetupRunEnd::Close;
}

SetupRunEnd SimulationSetup::RunBaseCase(const DynamicSetupRunner& dynamicDialog, const WorkDriver& drive) {
  DynamicSetup dialog(session_, state_);
  dialog.Load();
  // A missing runner is treated like a refused dialog: nothing runs and the cancel flag is reset.
  if (!dynamicDialog || !dynamicDialog(dialog)) {
    session_.workspace.DialogCancelled = false;
    return SetupRunEnd::Close;
  }
  SetupRunEnd end = SetupRunEnd::Close;
  DynamicRun run(session_, state_, settings, DynamicRun::Kind::kBaseCase, RecordingObserver());
  Drive(drive, run);
  if (!run.Finished()) run.Abort();
  state_.BaseCaseDone = run.Succeeded();
  if (!state_.BaseCaseDone && !run.StartedFrom().empty()) {
    // The periods solved left the model in a later period, in no file and not marked as
    // changed: the model the run started from is read again, as after a whole base case.
    ReadModelFile(session_, run.StartedFrom());
  } else if (state_.BaseCaseDone) {
    const std::string startedFrom = session_.model.ModelFileName;
    // After a successful base case the model is read again from its own file before the shock
    // tables are shown; if that read fails the base case is treated as not done.
    if (ReadModelFile(session_, startedFrom)) {
      modelTypeEnabled = false;
      end = SetupRunEnd::ShowSimulation;
    } else {
      session_.ui.Show("Could not read file " + startedFrom + kCR + "Dynamic simulation is aborted",
                       kSimulationMessageTitle, MessageIcon::Error);
      state_.BaseCaseDone = false;
    }
  }
  // Set on every path that ran, whichever way the base case ended.
  state_.ModelChanged = false;
  return end;
}

std::string SimulationSetup::StatusText(const std::string& control) {
  static const std::map<std::string, std::string> kTexts = {
      {"Label3", "The tax rate is non-zero when the check box is enabled"},
      {"Check1", "This federal tax rate is endogenous when checked"},
      {"Check2", "This State/Local tax rate is endogenous when checked"},
      {"Text3", "Enter the convergence criterion"},
      {"Option3", "Select the model type"},
      {"Frame6", "Select the model type"},
      {"butPrintSetup", "Print this form to document the model setup"},
      {"butOKSetup", "Accept the model setup and solve"},
      {"butCancelSetup", "Cancel the model setup, do not solve"},
      {"Text1", "Enter a short description of the simulation"},
      {"Text2", "Enter the path and name of the output file"},
      {"butBrowse", "Search for an output file named *.VZM"},
  };
  const auto found = kTexts.find(control);
  // Unknown control names give an empty string rather than an error.
  return found == kTexts.end() ? std::string() : found->second;
}

}  // namespace parvane
