// A base case of 125 periods (126 files) on the largest example economy (126 industries),
// and of 6 periods on the sample model (in the seventh the sample's foreign saving would
// turn its rest-of-world industry's output negative, which stops a run). Each repetition
// runs into a new, empty folder (made and removed outside the timing, so no earlier run's
// files are deleted inside it) and reports the run over the sum of its periods' model checks
// and solves, both measured within the run: in wall time ("run_per_solves", the files'
// syncs are waited for) and in thread CPU time ("cpu_run_per_solves"), and the run's own
// thread CPU seconds ("cpu_s"). "cpu_beyond_solves_per_bare_write" is the run's thread CPU
// time beyond its solves over that of writing every file the run left, read back beforehand,
// once more the bare way (zeros as "0", other numbers with std::to_chars, into one buffer
// and one write per file, then one flush of the file system, see write_floor.h): what
// saving, syncing and recording the files cost over writing their bytes durably.
// Each figure is the median over the repetitions with the smallest and largest value (_min,
// _max).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "calibration/calibrate_model.h"
#include "common/null_ui.h"
#include "common/text_file.h"
#include "model/model_file.h"
#include "paired.h"
#include "write_floor.h"
#include "simulation/dynamic_run.h"
#include "synthetic/example_economies.h"

namespace parvane {
namespace {

using bench::CpuSecondsOf;
using bench::FileFields;
using bench::RatioSamples;
using bench::ThreadCpuSeconds;
using bench::WallSeconds;

constexpr int kPeriods = 125;
constexpr int kSamplePeriods = 6;

void LoadSample(Session& s) { ReadModelFile(s, std::string(PARVANE_SAMPLE_DATA) + "/SAMPLE.VZM"); }

void LoadLarge(Session& s) {
  BuildBenchmark(s, "Benchmark Generator", ExampleEconomy(ExampleShape::Large));
  CalibrateModel(s, ElasticityChoice());
}

/// Thread CPU seconds of writing every file in `folder` once more the bare way, each read
/// back beforehand, as new files of the same names in `copies` (made afresh), and of one
/// flush of their file system.
double BareWriteSeconds(const std::filesystem::path& folder, const std::filesystem::path& copies) {
  std::filesystem::remove_all(copies);
  std::filesystem::create_directories(copies);
  double seconds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    const FileFields fields(entry.path().string());
    const std::string copy = (copies / entry.path().filename()).string();
    seconds += CpuSecondsOf([&] { fields.WriteTo(copy); });
  }
  return seconds + CpuSecondsOf([&] { SyncFileSystem(copies.string()); });
}

void RunBaseCase(benchmark::State& state, void (*load)(Session&), int periods, int repetitions) {
  const std::filesystem::path scratch = std::string(PARVANE_BENCH_SCRATCH) + "/dynamic_bench_runs";
  const std::filesystem::path bareCopies = std::string(PARVANE_BENCH_SCRATCH) + "/dynamic_bench_bare_copies";
  RatioSamples wallRatio, cpuRatio, cpuSeconds, beyondSolves;
  double wholeWall = 0;
  for (auto _ : state) {
    for (int k = 0; k < repetitions; ++k) {
      state.PauseTiming();
      std::filesystem::remove_all(scratch);
      std::filesystem::create_directories(scratch);
      NullUi ui;
      Session s(ui);
      load(s);
      s.workspace.DynamicFolder = scratch.string() + "/";
      SimulationState simulation;
      simulation.dynamic.NumPeriods = periods;
      simulation.dynamic.BiologicalRatio = 0.5;
      RunSettings settings;
      settings.solver.tolerance = 1e-6;
      double periodWall = 0, periodCpu = 0, solvingWall = 0, solvingCpu = 0;
      DynamicRunObserver observer;
      observer.periodStarted = [&](int, int) {
        periodWall = WallSeconds();
        periodCpu = ThreadCpuSeconds();
      };
      observer.periodSolved = [&](int) {
        solvingWall += WallSeconds() - periodWall;
        solvingCpu += ThreadCpuSeconds() - periodCpu;
      };
      state.ResumeTiming();
      const double startWall = WallSeconds(), startCpu = ThreadCpuSeconds();
      if (!RunDynamicBaseCase(s, simulation, settings, observer)) state.SkipWithError("the base case failed");
      const double runWall = WallSeconds() - startWall, runCpu = ThreadCpuSeconds() - startCpu;
      wholeWall += runWall;
      wallRatio.Add(runWall / solvingWall);
      cpuRatio.Add(runCpu / solvingCpu);
      cpuSeconds.Add(runCpu);
      state.PauseTiming();
      beyondSolves.Add((runCpu - solvingCpu) / BareWriteSeconds(scratch, bareCopies));
      state.ResumeTiming();
    }
  }
  std::filesystem::remove_all(scratch);
  std::filesystem::remove_all(bareCopies);
  state.counters["s_per_period"] = wholeWall / (state.iterations() * repetitions) / (periods + 1);
  wallRatio.Report(state, "run_per_solves");
  cpuRatio.Report(state, "cpu_run_per_solves");
  cpuSeconds.Report(state, "cpu_s");
  beyondSolves.Report(state, "cpu_beyond_solves_per_bare_write");
}

void BM_BaseCaseSample(benchmark::State& state) { RunBaseCase(state, LoadSample, kSamplePeriods, 7); }
void BM_BaseCaseLarge(benchmark::State& state) { RunBaseCase(state, LoadLarge, kPeriods, 3); }
BENCHMARK(BM_BaseCaseSample)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_BaseCaseLarge)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace parvane
