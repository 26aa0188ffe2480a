/*
 * parvane-batch dynamic base and dynamic scenario run a sequence of model files, one per period,
 * from a model file into a folder. RunDynamic wraps the terminal Ui in a ProgressUi and collects
 * the controls; for a base case it also reads the period, ratio and growth settings. It then reads
 * the model, makes the folder absolute and creates it, and for a scenario loads the base case
 * record. It refuses a run whose outputs would replace an input, and a base case without --replace
 * whose folder holds an earlier run. Only then are the controls applied and the base case or
 * scenario run, with each period's start printed on standard error.
 */
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/batch/commands.h"
#include "app/batch/output_checks.h"
#include "app/batch/progress_ui.h"
#include "app/batch/simulation_options.h"
#include "common/file_lookup.h"
#include "model/model_file.h"
#include "shell/paths.h"
#include "simulation/dynamic_run.h"
#include "simulation/dynamic_run_files.h"
#include "simulation/dynamic_setup.h"
#include "simulation/period_advance.h"
#include "shell/workflow.h"

namespace parvane::batch {

namespace {

// periods, ratio and growth stay text until ReadBaseSettings reads them, and only a base case
// calls it; an empty growth means the growth rate comes from the model's net investment.
struct DynamicOptions {
  bool scenario = false;  ///< the alternative scenario, not the base case
  std::string model, folder;
  std::string periods = "10", ratio = "0.5", growth;
  bool exogenous = false;
  std::vector<std::string> constantTax;
  bool replace = false;
  ControlOptions controls;
};

/// The folder of the sequence files, valid and created; empty after a message.
std::string PrepareFolder(Session& session, const DynamicOptions& o) {
  std::error_code error;
  // absolute reports failure through error instead of throwing. The result is normalised and given
  // the trailing backslash that ValidatePath and the sequence file names are built on.
  const std::filesystem::path absolute = std::filesystem::absolute(o.folder, error);
  std::string folder = EnsureTrailingBackslash(absolute.lexically_normal().string());
  if (error || !ValidatePath(folder)) {
    session.ui.Show("Invalid path for" + o.folder, kSimulationMessageTitle, MessageIcon::Warning);
    return {};
  }
  // DynamicFolder is set only once the folder exists, and every later step reads the folder from
  // there.
  if (!CreateFolders(folder, session.ui, kSimulationMessageTitle)) return {};
  session.workspace.DynamicFolder = folder;
  return folder;
}

/// Every file the run removes or writes: the earlier run's files of the kinds it replaces
/// and its own periods 0..last. None may be the model it starts from or the scenario file.
bool RunReplacesInput(Session& session, const DynamicOptions& o, const std::string& folder, int last) {
  const char* prefix = o.scenario ? kScenarioPrefix : kBasePrefix;
  std::vector<std::string> outputs;
  // A base case counts every file SequenceInputs lists in the folder as an output. A scenario
  // counts only the files whose upper-cased name starts with the first five letters of
  // kScenarioPrefix, since the base files stay.
  for (const CommandInput& file : SequenceInputs(folder)) {
    const std::string name = ToUpperAscii(std::filesystem::path(file.path).filename().string());
    if (!o.scenario || name.compare(0, 5, kScenarioPrefix) == 0) outputs.push_back(file.path);
  }
  // Periods 0 to last are inclusive: with last 10, that is 11 model pairs, and each adds every
  // path ModelPairOutputs names.
  for (int p = 0; p <= last; ++p)
    for (const std::string& path : ModelPairOutputs(SequenceFileName(folder, prefix, p))) outputs.push_back(path);
  std::vector<CommandInput> inputs = ModelPairInputs(o.model, "the model file");
  inputs.push_back({session.model.DataFileName, "the model's data file"});
  inputs.push_back({o.controls.scenario, "the scenario file"});
  return OutputReplacesInput(session, kSimulationMessageTitle, outputs, inputs);
}

bool ReadBaseSettings(Session& session, const DynamicOptions& o, DynamicSettings& d) {
  // All three values are read as doubles within ranges: periods 0..kMaxPeriods, ratio 0..1, and
  // growth -1..1e6 only when --growth is given.
  double periods = 0, ratio = 0, growth = 0;
  // A growth rate of -1 or less would leave nothing to grow from.
  if (!ReadNumberOption(session, kSimulationMessageTitle, "--periods", o.periods, 0, kMaxPeriods, periods) ||
      !ReadNumberOption(session, kSimulationMessageTitle, "--ratio", o.ratio, 0, 1, ratio,
                        "The biological growth ratio must be between 0 and 1") ||
      (!o.growth.empty() && !ReadNumberOption(session, kSimulationMessageTitle, "--growth", o.growth, -1, 1e6, growth)))
    return false;
  // A growth of exactly -1 is refused here, whatever the range read allowed.
  if (growth <= -1) {
    session.ui.Show("--growth must be above -1, not " + o.growth, kSimulationMessageTitle, MessageIcon::Warning);
    return false;
  }
  // A fractional count such as 2.5 is refused, while 10.0 passes because it equals its integer
  // part.
  if (periods != static_cast<int>(periods)) {
    session.ui.Show("--periods must be a whole number from 0 to " + std::to_string(kMaxPeriods) + ", not " + o.periods,
                    kSimulationMessageTitle, MessageIcon::Warning);
    return false;
  }
  d.NumPeriods = static_cast<int>(periods);
  d.BiologicalRatio = ratio;
  d.ExogenousGrowth = o.exogenous;
  d.InitialGrowthRate = growth;  // without --growth, the model's net investment (once it is read)
  // federal sets flag 0 and state sets flag 1; the option admits only those two names, and a
  // repeated name sets the same flag again.
  for (const std::string& g : o.constantTax) d.ConstantTaxRates[g == "federal" ? 0 : 1] = true;
  return true;
}

// what must outlive the observer, as the string literals passed here do. Each period prints a line
// such as "Base case: period 3 of 10".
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
  SimulationControls controls;
  if (!CollectControls(session, kSimulationMessageTitle, o.controls, controls)) return 1;
  SimulationState state;
  // The settings are read before the model, so a bad option stops the run before any file is read;
  // a scenario skips them and passes state.dynamic to LoadBaseCaseRecord instead.
  if (!o.scenario && !ReadBaseSettings(session, o, state.dynamic)) return 1;
  if (!ReadModelFile(session, o.model)) return 1;
  // Net investment can give the growth rate only once the model has been read.
  if (!o.scenario && o.growth.empty()) state.dynamic.InitialGrowthRate = NetInvestmentGrowthRate(session.model);
  const std::string folder = PrepareFolder(session, o);
  if (folder.empty()) return 1;
  // A scenario follows one finished base case, checked file by file before anything changes.
  if (o.scenario && !LoadBaseCaseRecord(session, state.dynamic, folder)) return 1;
  // NumPeriods is the last period written; for a scenario it is whatever LoadBaseCaseRecord left
  // in state.dynamic.
  if (RunReplacesInput(session, o, folder, state.dynamic.NumPeriods)) return 1;
  // Only a base case can meet this check, because the scenario subcommand has no --replace option.
  if (!o.scenario && HoldsRunFiles(folder) && !o.replace) {
    session.ui.Show(folder + " holds the files of an earlier run; give --replace to remove them",
                    kSimulationMessageTitle, MessageIcon::Warning);
    return 1;
  }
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
  command->add_option("model", options->model, "Model file (.VZM) the sequence starts from")->required()->check(kFileName);
  command->add_option("--folder", options->folder, "Folder of the sequence files")->required()->check(kFileName);
  // Only the base case gets the settings options; both subcommands share the model, folder and
  // control options.
  if (!scenario) {
    command->add_option("--periods", options->periods, "Last period N (0..125)");
    command->add_option("--ratio", options->ratio, "Biological growth ratio n/(n+g), 0..1 (default 0.5)");
    command->add_option("--growth", options->growth,
                        "Growth rate n+g of exogenous growth, above -1 (default: net investment)");
    command->add_flag("--exogenous", options->exogenous, "Every period grows at the --growth rate");
    // "federal,state" splits at the comma into two entries, and each entry is checked on its own.
    command->add_option("--constant-tax", options->constantTax,
                        "federal,state: keep that government's average income-tax rates over time")
        ->delimiter(',')
        ->check(CLI::IsMember({"federal", "state"}));
    command->add_flag("--replace", options->replace,
                      "Remove the files of an earlier run (BASE_nnn, SCEN_nnn and the run records) from the folder");
  }
  AddControlOptions(*command, options->controls);
  command->callback([&run, options] { run = [options](Session& s) { return RunDynamic(s, *options); }; });
}

}  // namespace

void AddDynamicCommand(CLI::App& app, CommandRunner& run) {
  auto* dynamic = app.add_subcommand("dynamic", "Dynamic runs: a base case, then an alternative scenario");
  // A bare dynamic is rejected by the parser; exactly one of base or scenario must follow it.
  dynamic->require_subcommand(1);
  AddDynamicSubcommand(*dynamic, run, false);
  AddDynamicSubcommand(*dynamic, run, true);
}

}  // namespace parvane::batch
