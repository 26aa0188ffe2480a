#include <iostream>
#include <memory>

#include "app/batch/commands.h"
#include "app/batch/output_checks.h"
#include "app/batch/progress_ui.h"
#include "app/batch/simulation_options.h"
#include "model/model_file.h"
#include "simulation/static_run.h"
#include "shell/workflow.h"

namespace parvane::batch {

namespace {

struct SolveOptions {
  std::string model, output;
  ControlOptions controls;
};

int Solve(Session& terminalSession, const SolveOptions& o) {
  // A solve of a large model can take a while: past a second, its stage goes to standard error.
  ProgressUi progress(terminalSession.ui, std::cerr, ProgressUi::Pace::kEverySecond);
  Session session(progress);
  session.workspace = terminalSession.workspace;
  SimulationControls controls;
  // A bad control is refused before the model is read, let alone solved.
  if (!CollectControls(session, kSimulationMessageTitle, o.controls, controls)) return 1;
  if (!ReadModelFile(session, o.model)) return 1;
  const std::string output = AbsolutePath(o.output);
  if (OutputReplacesInput(session, kSimulationMessageTitle, {output, DataFileNameFor(output)},
                          {{o.model, "the model file"}, {session.model.DataFileName, "the data file"},
                           {o.controls.scenario, "the scenario file"}}))
    return 1;
  SimulationState state;
  RunSettings settings;
  if (!ApplyControls(session, state, controls, settings)) return 1;
  SolverSummary summary;
  // The result is saved here, over an earlier result of the same name, as a batch tool does.
  if (RunStaticSimulation(session, state, settings, &summary) != StaticRunEnd::Solved) return 1;
  if (!SaveModelFile(session, o.output)) return 1;
  std::cout << "Solved by the " << (summary.method == SolveMethod::kStandard ? "standard iteration" : "Newton method")
            << " in " << summary.passes << " passes at tolerance " << summary.toleranceReached
            << "; wrote " << session.model.ModelFileName << " and " << session.model.DataFileName << '\n';
  return 0;
}

}  // namespace

void AddSolveCommand(CLI::App& app, CommandRunner& run) {
  auto* command = app.add_subcommand("solve", "Apply simulation controls to a model, solve it and save the result pair");
  auto options = std::make_shared<SolveOptions>();
  command->add_option("model", options->model, "Model file (.VZM)")->required()->check(kFileName);
  command->add_option("-o,--output", options->output, "Result file to write (.VZM)")->required()->check(kFileName);
  AddControlOptions(*command, options->controls);
  command->callback([&run, options] { run = [options](Session& s) { return Solve(s, *options); }; });
}

}  // namespace parvane::batch
