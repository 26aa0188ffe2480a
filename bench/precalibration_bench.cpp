// Pre-calibration of a large raw benchmark: 400 commodities made by 300 industries, 150
// consumption categories and 200 household classes, aggregated by its schemes to 126
// industries, 126 consumer goods and 126 households — tax margins done, from the raw files
// to the benchmark in the model store (scheme preparation, benchmark preparation with the
// initial scratch files, pre-calibration). The counter peak_MB is the resident-set peak of a
// child process that does one whole pre-calibration, so the workspace generation of the
// benchmark's set-up is not in it.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "synthetic/benchmark_generator.h"
#include "synthetic/example_economies.h"
#include "building/precalibrate_workspace.h"
#include "synthetic/reduction_schemes.h"
#include "common/null_ui.h"

namespace parvane {
namespace {

constexpr int kCommodities = 400, kIndustries = 300, kGoods = 150, kHouseholds = 200;

/// The generated workspace, written once into a temporary folder.
const std::string& LargeWorkspace() {
  static const std::string folder = [] {
    const std::string path = (std::filesystem::temp_directory_path() / "parvane-precalibration-bench/").string();
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    NullUi ui;
    Session s(ui);
    s.workspace.DataFolder = path;
    const EconomyDesign economy = GeneratedEconomy(kCommodities, kGoods, kHouseholds, 2026);
    ReducedSizes sizes;
    if (!WriteBenchmarkWorkspace(s, "Benchmark Generator", economy, SecondaryProducts(CommodityNames(economy), kIndustries, 1, 2026), path) ||
        !WriteReductionSchemes(s, kIndustries, 1, kGoods, kHouseholds, sizes))
      std::abort();
    return path;
  }();
  return folder;
}

/// One whole pre-calibration with a fresh scratch folder; false when any step fails.
bool PreCalibrateOnce(Session& s) {
  const std::string scratch = LargeWorkspace() + "scratch/";
  std::filesystem::remove_all(scratch);
  std::filesystem::create_directories(scratch);
  s.workspace.DataFolder = LargeWorkspace();
  s.workspace.ScratchFolder = scratch;
  return PreCalibrateWorkspace(s, "Pre-Calibration", true).built;
}

/// Peak resident memory in MB of a child process that pre-calibrates once; 0 when it failed.
double PeakMegabytesOfOneRun() {
  const pid_t child = fork();
  if (child == 0) {
    NullUi ui;
    Session s(ui);
    _exit(PreCalibrateOnce(s) ? 0 : 1);
  }
  int status = 0;
  rusage usage{};
  if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return 0;
  return usage.ru_maxrss / 1024.0;  // kilobytes on Linux
}

void BM_PreCalibrate400By300To126(benchmark::State& state) {
  LargeWorkspace();
  NullUi ui;
  Session s(ui);
  for (auto _ : state)
    if (!PreCalibrateOnce(s)) state.SkipWithError("pre-calibration failed");
  state.counters["industries"] = s.model.NumIndustries;
  state.counters["peak_MB"] = PeakMegabytesOfOneRun();
}
BENCHMARK(BM_PreCalibrate400By300To126)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace parvane
