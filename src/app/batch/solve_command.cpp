#include <iostream>
#include <memory>

#include "app/batch/commands.h"
#include "app/batch/output_checks.h"
#include "engine/model_check.h"
#include "engine/solver.h"
#include "model/model_file.h"

namespace parvane::batch {

namespace {

struct SolveOptions {
  std::string model, output;
  double tolerance = 0;  ///< 0: the model's own
};

int Solve(Session& session, const SolveOptions& o) {
  session.workspace.MessageTitle = "Simulation Error";
  if (!ReadModelFile(session, o.model)) return 1;
  const std::string output = AbsolutePath(o.output);
  if (OutputReplacesInput(session, {output, DataFileNameFor(output)},
                          {{o.model, "the model file"}, {session.model.DataFileName, "the data file"}}))
    return 1;
  if (!CheckModel(session)) return 1;
  if (o.tolerance > 0) session.model.Tolerance = o.tolerance;
  SolveStatistics statistics;
  if (!SolveEquilibrium(session, statistics)) return 1;
  if (!SaveModelFile(session, o.output)) return 1;
  std::cout << "Solved in " << statistics.passes << " passes at tolerance " << session.model.Tolerance
            << "; wrote " << session.model.ModelFileName << " and " << session.model.DataFileName << '\n';
  return 0;
}

}  // namespace

void AddSolveCommand(CLI::App& app, CommandRunner& run) {
  auto* command = app.add_subcommand("solve", "Check and solve a model, and save the result file pair");
  auto options = std::make_shared<SolveOptions>();
  command->add_option("model", options->model, "Model file (.VZM)")->required();
  command->add_option("-o,--output", options->output, "Result file to write (.VZM)")->required();
  command->add_option("--tolerance", options->tolerance, "Error tolerance (default: the model's)")
      ->check(CLI::PositiveNumber);
  command->callback([&run, options] { run = [options](Session& s) { return Solve(s, *options); }; });
}

}  // namespace parvane::batch
