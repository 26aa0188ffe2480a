/*
 * Runs one static equilibrium solve as stepped work. Start applies the run settings, rewrites and
 * checks the output name, then creates and starts an EquilibriumSolver. Step and Abort drive that
 * solver until Finish reports the outcome, records the tolerance and saves the result. Finished
 * depends only on end_ being set, so a refusal in Start ends the run before any solver exists, and
 * Step and Abort never reach the null solver_.
 */
#include "simulation/static_run.h"

#include <algorithm>
#include <cctype>

#include "common/numbers.h"
#include "engine/equilibrium_solver.h"
#include "engine/solve_messages.h"
#include "model/model_file.h"
#include "model/session.h"
#include "shell/paths.h"
#include "shell/workflow.h"

namespace parvane {

namespace {


// Compares case-insensitively, so "vZm" matches; "VZMX" fails on length before any character is
// compared.
bool IsVzm(std::string_view extension) {
  return extension.size() == 3 && std::equal(extension.begin(), extension.end(), "VZM",
                                              [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; });
}

/// Checks the folder of the output and the overwrite question; creates missing folders.
bool AcceptOutputName(Session& session, const std::string& path) {
  std::string folder = FolderOf(path);
  if (!ValidatePath(folder)) {
    session.ui.Show("Invalid path for file " + path, kSimulationMessageTitle, MessageIcon::Warning);
    return false;
  }
  if (!CreateFolders(folder, session.ui, kSimulationMessageTitle)) return false;
  if (!FileExists(path)) return true;
  return session.ui.Show(path + " already exists." + kCR + "Do you want to replace it?", "Confirm action",
                         MessageIcon::Question, MessageButtons::YesNo) == MessageAnswer::Yes;
}

}  // namespace

// Example: "out.txt" with no folder becomes dataFolder + "out.VZM". "a.b.vzm" splits at the first
// dot, so its extension "b.vzm" is not VZM and the result is "a.VZM".
std::string ResultFileName(const std::string& typed, const std::string& dataFolder) {
  std::string folder = FolderOf(typed);
  std::string name = typed.substr(folder.size());
  const std::size_t dot = name.find('.');
  if (dot == std::string::npos) {
    name += ".VZM";
  } else if (!IsVzm(std::string_view(name).substr(dot + 1))) {
    name = name.substr(0, dot) + ".VZM";
  }
  if (folder.empty()) folder = dataFolder;
  return folder + name;
}

StaticRun::StaticRun(Session& session, SimulationState& state, RunSettings& settings)
    : session_(session), state_(state), settings_(settings) {}

StaticRun::~StaticRun() = default;

void StaticRun::Start() {
  end_.reset();
  summary_ = {};
  if (!ApplyRunSettings(session_, settings_)) {
    end_ = StaticRunEnd::ToleranceRefused;
    return;
  }
  if (!settings_.outputFileName.empty()) {
    settings_.outputFileName = ResultFileName(settings_.outputFileName, session_.workspace.DataFolder);
    // The rewritten name is recorded before the check, so a refused name is still proposed at the
    // next run.
    state_.OutputFileName = settings_.outputFileName;
    if (!AcceptOutputName(session_, settings_.outputFileName)) {
      end_ = StaticRunEnd::OutputRefused;
      return;
    }
  }
  state_.OutputFileName = settings_.outputFileName;
  // Set before solving, because the solve alters the model.
  state_.ModelChanged = true;
  solver_ = std::make_unique<EquilibriumSolver>(session_.model, settings_.solver);
  solver_->Start();
}

void StaticRun::Step() {
  if (Finished()) return;
  solver_->Step();
  if (solver_->Finished()) Finish();
}

void StaticRun::Abort() {
  if (Finished()) return;
  solver_->Abort();
  Finish();
}

WorkProgress StaticRun::Progress() const {
  if (!solver_) return {};
  return {solver_->Progress(), 100, "Count down No." + Str(solver_->CountDown())};
}

void StaticRun::Finish() {
  summary_ = solver_->Summary();
  const SolveOutcome& outcome = solver_->Outcome();
  // A run is NotSolved unless the reported outcome is a success.
  end_ = StaticRunEnd::NotSolved;
  if (ReportSolveOutcome(session_, kSimulationMessageTitle, outcome, summary_)) {
    end_ = StaticRunEnd::Solved;
    // The tolerance is stored before the save, so the file holds it; ModelChanged is cleared only
    // when the save succeeds.
    session_.model.Tolerance = summary_.toleranceReached;
    if (!settings_.outputFileName.empty() && SaveModelFile(session_, settings_.outputFileName))
      state_.ModelChanged = false;
  } else if (outcome.status == SolveStatus::kAborted) {
    session_.ui.Show("Static model solution was aborted by the user", "", MessageIcon::None);
  }
  // The caption is reset on every end, whether solved, failed or aborted.
  session_.ui.SetCaption(WorkflowCaption(WorkflowWindow::SimSetup));
}

StaticRunEnd RunStaticSimulation(Session& session, SimulationState& state, RunSettings& settings,
                                 SolverSummary* summary) {
  StaticRun run(session, state, settings);
  RunToEnd(run, session.ui);
  // After an early refusal, the summary copied out is the empty one Start set.
  if (summary != nullptr) *summary = run.Summary();
  return run.Outcome();
}

}  // namespace parvane
