/*
 * Registers the synth command. It generates an economy from a seed, names its commodities, draws a
 * make structure of secondary products across the industries, and writes a benchmark workspace and
 * its aggregation schemes into a folder. CheckSizes runs before the folder is created, and the
 * session's data folder is pointed at the output before the writers run.
 */
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/batch/commands.h"
#include "synthetic/benchmark_generator.h"
#include "synthetic/example_economies.h"
#include "synthetic/reduction_schemes.h"
#include "shell/paths.h"

namespace parvane::batch {

namespace {

struct SynthOptions {
  int commodities = 0, industries = 12, pce = 8, households = 5;
  std::string output;
  // A fixed default seed means the same options always yield the same generated workspace.
  std::uint64_t seed = 2026;
};

constexpr char kSynthTitle[] = "Benchmark Generator";

bool Refuse(Session& session, const std::string& text) {
  session.ui.Show(text, kSynthTitle, MessageIcon::Warning);
  return false;
}

bool CheckSizes(Session& session, const SynthOptions& o, int commodities) {
  // The consumption scheme takes care of the aggregated industries; the economy itself
  // needs a commodity for every consumer good.
  if (o.pce > commodities) return Refuse(session, "There are more consumer goods than commodities.");
  return true;
}

int Synthesize(Session& session, const SynthOptions& o) {
  // A zero count means as many commodities as industries. For example, --industries 20 alone gives
  // 20 commodities.
  const int commodities = o.commodities != 0 ? o.commodities : o.industries;
  if (!CheckSizes(session, o, commodities)) return 1;
  const std::string folder = EnsureTrailingBackslash(o.output);
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  session.workspace.DataFolder = folder;

  EconomyDesign economy = GeneratedEconomy(commodities, o.pce, o.households, o.seed);
  // tradeIndustry is compared as a 1-based number, so its commodity keeps its generated name. For
  // example, with tradeIndustry 3, index 2 is left unrenamed.
  for (int k = 0; k < commodities; ++k)
    if (k + 1 != economy.tradeIndustry) economy.industries[k].name = "Commodity " + std::to_string(k + 1);
  // The make structure takes the commodity names, so the renaming above must come first.
  const MakeStructure make = SecondaryProducts(CommodityNames(economy), o.industries, 1, o.seed);
  ReducedSizes sizes;
  if (!WriteBenchmarkWorkspace(session, kSynthTitle, economy, make, folder) ||
      !WriteReductionSchemes(session, o.industries, 1, o.pce, o.households, sizes))
    return 1;
  std::cout << "Wrote a benchmark workspace of " << commodities << " commodities made by " << o.industries
            << " industries, " << o.pce << " consumption categories and " << o.households << " household classes in "
            << folder << '\n';
  // The second line is printed only when a scheme reduces at least one dimension below the size
  // that was asked for.
  if (sizes.industries < o.industries || sizes.consumerGoods < o.pce || sizes.households < o.households)
    std::cout << "Its aggregation schemes reduce it to " << sizes.industries << " industries, " << sizes.consumerGoods
              << " consumer goods and " << sizes.households << " households.\n";
  return 0;
}

}  // namespace

void AddSynthCommand(CLI::App& app, CommandRunner& run) {
  auto* command = app.add_subcommand("synth", "Write a consistent benchmark workspace of a generated economy");
  auto o = std::make_shared<SynthOptions>();
  // Ranges are checked while parsing, but the requirement that consumer goods fit within the
  // commodities is checked later, by CheckSizes.
  command->add_option("--commodities", o->commodities, "Commodities (default: as many as industries)")->check(CLI::Range(2, 3000));
  command->add_option("--industries", o->industries, "Industries")->check(CLI::Range(2, 3000));
  command->add_option("--pce", o->pce, "Personal consumption categories")->check(CLI::Range(1, 3000));
  command->add_option("--households", o->households, "Household classes")->check(CLI::Range(1, 3000));
  command->add_option("--seed", o->seed, "Seed of the deterministic draw");
  command->add_option("-o,--output", o->output, "Folder to write")->required()->check(kFileName);
  command->callback([&run, o] { run = [o](Session& s) { return Synthesize(s, *o); }; });
}

}  // namespace parvane::batch
