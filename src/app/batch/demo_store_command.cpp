/*
 * parvane-batch demo-store builds a demonstration model with the asked numbers of industries,
 * goods and households. It saves that model as a model file pair and prints the names of the two
 * files written.
 */
#include <iostream>
#include <memory>

#include "app/batch/commands.h"
#include "synthetic/demo_model.h"
#include "model/model_file.h"

namespace parvane::batch {

namespace {

struct DemoOptions {
  std::string output;
  // The defaults are 4, 3 and 2; the options limit them to 1..10000, 1..10000 and 1..30000.
  int industries = 4, goods = 3, households = 2;
};

int WriteDemo(Session& session, const DemoOptions& o) {
  if (!BuildDemonstrationModel(session, o.industries, o.goods, o.households)) return 1;
  // A failed build or save returns status 1, and nothing is printed to standard output.
  if (!SaveModelFile(session, o.output)) return 1;
  // Both names are taken from the session's model after the save, not from the --output text.
  std::cout << "Wrote " << session.model.ModelFileName << " and " << session.model.DataFileName
            << '\n';
  return 0;
}

}  // namespace

void AddDemoStoreCommand(CLI::App& app, CommandRunner& run) {
  auto* command = app.add_subcommand(
      "demo-store", "Write a model file pair whose every stored value is set (not an economy)");
  auto options = std::make_shared<DemoOptions>();
  command->add_option("-o,--output", options->output, "Model file to write (.VZM)")->required()->check(kFileName);
  command->add_option("--industries", options->industries, "n")->check(CLI::Range(1, 10000));
  command->add_option("--goods", options->goods, "C")->check(CLI::Range(1, 10000));
  command->add_option("--households", options->households, "H")->check(CLI::Range(1, 30000));
  command->callback([&run, options] { run = [options](Session& s) { return WriteDemo(s, *options); }; });
}

}  // namespace parvane::batch
