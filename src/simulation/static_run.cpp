#include "simulation/static_run.h"

#include <algorithm>
#include <cctype>

#include "engine/solver.h"
#include "model/model_file.h"
#include "model/session.h"
#include "shell/paths.h"

namespace parvane {

namespace {

constexpr char kSetupCaption[] = "Simulation Setup";

bool IsVzm(std::string_view extension) {
  return extension.size() == 3 && std::equal(extension.begin(), extension.end(), "VZM",
                                              [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; });
}

/// Checks the folder of the output and the overwrite question; creates missing folders.
bool AcceptOutputName(Session& session, const std::string& path) {
  std::string folder = FolderOf(path);
  if (!ValidatePath(folder)) {
    session.ui.Show("Invalid path for file " + path, session.workspace.MessageTitle, MessageIcon::Warning);
    return false;
  }
  if (!CreateFolders(folder, session.ui, session.workspace.MessageTitle)) return false;
  if (!FileExists(path)) return true;
  return session.ui.Show(path + " already exists." + kCR + "Do you want to replace it?", "Confirm action",
                         MessageIcon::Question, MessageButtons::YesNo) == MessageAnswer::Yes;
}

}  // namespace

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

StaticRunEnd RunStaticSimulation(Session& session, SimulationState& state, RunSettings& settings,
                                 SolveStatistics* statistics) {
  if (!ApplyRunSettings(session, settings)) return StaticRunEnd::ToleranceRefused;
  if (!settings.outputFileName.empty()) {
    settings.outputFileName = ResultFileName(settings.outputFileName, session.workspace.DataFolder);
    state.OutputFileName = settings.outputFileName;
    if (!AcceptOutputName(session, settings.outputFileName)) return StaticRunEnd::OutputRefused;
  }
  state.OutputFileName = settings.outputFileName;
  state.ModelChanged = true;
  StaticRunEnd end = StaticRunEnd::NotSolved;
  SolveStatistics done;
  const bool solved = SolveEquilibrium(session, done);
  if (statistics != nullptr) *statistics = done;
  if (solved) {
    end = StaticRunEnd::Solved;
    if (!settings.outputFileName.empty() && SaveModelFile(session, settings.outputFileName))
      state.ModelChanged = false;
  } else if (session.model.AbortRequested) {
    session.ui.Show("Static model solution was aborted by the user", "", MessageIcon::None);
  }
  session.ui.SetCaption(kSetupCaption);
  return end;
}

}  // namespace parvane
