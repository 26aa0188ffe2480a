/*
 * Registers the example-model subcommand. Its options are kept in a shared ExampleOptions, and the
 * callback only stores a runner. That runner builds the chosen example economy as a benchmark,
 * calibrates it, gives it a description naming the shape and saves the model file. The steps run
 * in that order, and the first that fails ends the run with status 1.
 */
#include <iostream>
#include <memory>

#include "app/batch/commands.h"
#include "synthetic/example_economies.h"
#include "calibration/calibrate_model.h"
#include "calibration/calibration_support.h"
#include "model/model_file.h"

namespace parvane::batch {

namespace {

struct ExampleOptions {
  std::string shape = "small";
  std::string output;
};

int WriteExample(Session& session, const ExampleOptions& o) {
  const auto shape = ParseExampleShape(o.shape);
  if (!BuildBenchmark(session, kCalibrationMessageTitle, ExampleEconomy(*shape))) return 1;
  if (!CalibrateModel(session, ElasticityChoice())) return 1;
  session.model.ModelDescription = "Example economy (" + o.shape + "), calibrated";
  if (!SaveModelFile(session, o.output)) return 1;
  std::cout << "Wrote " << session.model.ModelFileName << " and " << session.model.DataFileName << '\n';
  return 0;
}

}  // namespace

void AddExampleModelCommand(CLI::App& app, CommandRunner& run) {
  auto* command = app.add_subcommand("example-model", "Build, calibrate and save one of the example economies");
  auto options = std::make_shared<ExampleOptions>();
  command->add_option("--shape", options->shape, "small, world (with a rest-of-world industry) or large")
      ->check(CLI::IsMember({"small", "world", "large"}));
  command->add_option("-o,--output", options->output, "Model file to write (.VZM)")->required()->check(kFileName);
  // The options live in a shared_ptr so the runner stored in run still holds them after this
  // function returns and the parse is over.
  command->callback([&run, options] { run = [options](Session& s) { return WriteExample(s, *options); }; });
}

}  // namespace parvane::batch
