#include <filesystem>
#include <iostream>
#include <memory>

#include "app/batch/commands.h"
#include "building/benchmark_generator.h"
#include "building/example_economies.h"
#include "shell/paths.h"

namespace parvane::batch {

namespace {

struct SynthOptions {
  int commodities = 0, industries = 12, pce = 8, households = 5;
  std::string output;
  std::uint64_t seed = 2026;
};

int Synthesize(Session& session, const SynthOptions& o) {
  session.workspace.MessageTitle = "Benchmark Generator";
  if (o.commodities != 0 && o.commodities != o.industries) {
    session.ui.Show("The generator writes one commodity per industry: give --commodities equal to --industries.",
                    session.workspace.MessageTitle, MessageIcon::Warning);
    return 1;
  }
  if (o.pce > o.industries) {
    session.ui.Show("There are more consumer goods than industries.", session.workspace.MessageTitle,
                    MessageIcon::Warning);
    return 1;
  }
  const std::string folder = EnsureTrailingBackslash(o.output);
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const EconomySpec economy = GeneratedEconomy(o.industries, o.pce, o.households, o.seed);
  if (!WriteBenchmarkWorkspace(session, economy, folder)) return 1;
  std::cout << "Wrote a benchmark workspace of " << o.industries << " industries and commodities, " << o.pce
            << " consumption categories and " << o.households << " household classes in " << folder << '\n';
  return 0;
}

}  // namespace

void AddSynthCommand(CLI::App& app, CommandRunner& run) {
  auto* command = app.add_subcommand("synth", "Write a consistent benchmark workspace of a generated economy");
  auto o = std::make_shared<SynthOptions>();
  command->add_option("--commodities", o->commodities, "Commodities (equal to the industries)")->check(CLI::Range(1, 32767));
  command->add_option("--industries", o->industries, "Industries")->check(CLI::Range(2, 3000));
  command->add_option("--pce", o->pce, "Personal consumption categories")->check(CLI::Range(1, 3000));
  command->add_option("--households", o->households, "Household classes")->check(CLI::Range(1, 3000));
  command->add_option("--seed", o->seed, "Seed of the deterministic draw");
  command->add_option("-o,--output", o->output, "Folder to write")->required();
  command->callback([&run, o] { run = [o](Session& s) { return Synthesize(s, *o); }; });
}

}  // namespace parvane::batch
