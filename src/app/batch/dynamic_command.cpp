#include <filesystem>
#include <iostream>
#include <memory>

#include "app/batch/commands.h"
#include "app/batch/progress_ui.h"
#include "app/batch/simulation_options.h"
#include "model/model_file.h"
#include "shell/paths.h"
#include "simulation/dynamic_run.h"
#include "simulation/dynamic_setup.h"
#include "simulation/period_advance.h"

namespace parvane::batch {

namespace {

struct DynamicOptions {
  bool scenario = false;  ///< the alternative scenario, not the base case
  std::string model, folder;
  int periods = 10;
  double ratio = 0.5;
  double growth = 0;
  bool growthGiven = false;
  bool exogenous = false;
  std::vector<std::string> constantTax;
  bool replace = false;
  ControlOptions controls;
};

/// The folder of the sequence files: valid, created, and free of an earlier run's model and
/// data files unless the user asked to replace them.
bool PrepareFolder(Session& session, const DynamicOptions& o) {
  std::string folder = EnsureTrailingBackslash(std::filesystem::absolute(o.folder).lexically_normal().string());
  if (!ValidatePath(folder)) {
    session.ui.Show("Invalid path for" + o.folder, session.workspace.MessageTitle, MessageIcon::Warning);
    return false;
  }
  if (!CreateFolders(folder, session.ui, session.workspace.MessageTitle)) return false;
  session.workspace.DynamicFolder = folder;
  if (o.scenario) return true;
  if (HoldsSequenceFiles(folder) && !o.replace) {
    session.ui.Show(folder + " holds the model files of an earlier run; give --replace to remove them",
                    session.workspace.MessageTitle, MessageIcon::Warning);
    return false;
  }
  EmptySequenceFolder(folder);
  return true;
}

bool ReadBaseSettings(Session& session, const DynamicOptions& o, DynamicSettings& d) {
  if (o.ratio < 0 || o.ratio > 1) {
    session.ui.Show("The biological growth ratio must be between 0 and 1", session.workspace.MessageTitle,
                    MessageIcon::Warning);
    return false;
  }
  d.NumPeriods = o.periods;
  d.BiologicalRatio = o.ratio;
  d.ExogenousGrowth = o.exogenous;
  d.InitialGrowthRate = o.growthGiven ? o.growth : NetInvestmentGrowthRate(session.model);
  for (const std::string& g : o.constantTax) d.ConstantTaxRates[g == "federal" ? 0 : 1] = true;
  return true;
}

DynamicRunObserver ProgressObserver(const char* what) {
  DynamicRunObserver observer;
  observer.periodStarted = [what](int p, int last) {
    std::cerr << what << ": period " << p << " of " << last << '\n';
  };
  return observer;
}

int RunDynamic(Session& terminalSession, const DynamicOptions& o) {
  ProgressUi progress(terminalSession.ui, std::cerr);
  Session session(progress);
  session.workspace = terminalSession.workspace;
  session.workspace.MessageTitle = "Simulation Error";
  SimulationControls controls;
  if (!CollectControls(session, o.controls, controls)) return 1;
  if (!ReadModelFile(session, o.model)) return 1;
  if (!PrepareFolder(session, o)) return 1;
  SimulationState state;
  if (o.scenario && !LoadBaseCaseRecord(session, state.dynamic, session.workspace.DynamicFolder)) return 1;
  if (!o.scenario && !ReadBaseSettings(session, o, state.dynamic)) return 1;
  RunSettings settings;
  if (!ApplyControls(session, state, controls, settings)) return 1;
  const bool done = o.scenario ? RunDynamicScenario(session, state, settings, ProgressObserver("Scenario"))
                               : RunDynamicBaseCase(session, state, settings, ProgressObserver("Base case"));
  return done ? 0 : 1;
}

void AddDynamicSubcommand(CLI::App& dynamic, CommandRunner& run, bool scenario) {
  auto* command = scenario ? dynamic.add_subcommand("scenario", "Run the alternative scenario of a base case")
                           : dynamic.add_subcommand("base", "Run a base case: BASE_000.VZM .. BASE_nnn.VZM");
  auto options = std::make_shared<DynamicOptions>();
  options->scenario = scenario;
  command->add_option("model", options->model, "Model file (.VZM) the sequence starts from")->required();
  command->add_option("--folder", options->folder, "Folder of the sequence files")->required();
  if (!scenario) {
    command->add_option("--periods", options->periods, "Last period N (0..125)")->check(CLI::Range(0, kMaxPeriods));
    command->add_option("--ratio", options->ratio, "Biological growth ratio n/(n+g), 0..1 (default 0.5)");
    command->add_option("--growth", options->growth, "Growth rate n+g of exogenous growth (default: net investment)")
        ->each([options](const std::string&) { options->growthGiven = true; });
    command->add_flag("--exogenous", options->exogenous, "Every period grows at the --growth rate");
    command->add_option("--constant-tax", options->constantTax,
                        "federal,state: keep that government's average income-tax rates over time")
        ->delimiter(',')
        ->check(CLI::IsMember({"federal", "state"}));
    command->add_flag("--replace", options->replace, "Remove the model files of an earlier run from the folder");
  }
  AddControlOptions(*command, options->controls);
  command->callback([&run, options] { run = [options](Session& s) { return RunDynamic(s, *options); }; });
}

}  // namespace

void AddDynamicCommand(CLI::App& app, CommandRunner& run) {
  auto* dynamic = app.add_subcommand("dynamic", "Dynamic runs: a base case, then an alternative scenario");
  dynamic->require_subcommand(1);
  AddDynamicSubcommand(*dynamic, run, false);
  AddDynamicSubcommand(*dynamic, run, true);
}

}  // namespace parvane::batch
