// A base case of 125 periods (126 files) on the largest example economy (126 industries),
// and of 6 periods on the sample model (in the seventh the sample's foreign saving would
// turn its rest-of-world industry's output negative, which stops a run). Reported per run: seconds per period, and the share of the run
// that is not solving: 1 - (sum of the periods' model checks and solves) / (whole run), the
// rest being the period files' saves and the step from one period to the next.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "calibration/calibrate_model.h"
#include "common/null_ui.h"
#include "model/model_file.h"
#include "simulation/dynamic_run.h"
#include "synthetic/example_economies.h"

namespace parvane {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPeriods = 125;
constexpr int kSamplePeriods = 6;

void LoadSample(Session& s) { ReadModelFile(s, std::string(PARVANE_SAMPLE_DATA) + "/SAMPLE.VZM"); }

void LoadLarge(Session& s) {
  BuildBenchmark(s, ExampleEconomy(ExampleShape::Large));
  CalibrateModel(s, ElasticityChoice());
}

void RunBaseCase(benchmark::State& state, void (*load)(Session&), int periods) {
  const std::string folder = std::string(PARVANE_BENCH_SCRATCH) + "/dynamic_bench_runs/";
  std::filesystem::create_directories(folder);
  double solving = 0, whole = 0;
  for (auto _ : state) {
    state.PauseTiming();
    NullUi ui;
    Session s(ui);
    load(s);
    s.workspace.DynamicFolder = folder;
    SimulationState simulation;
    simulation.dynamic.NumPeriods = periods;
    simulation.dynamic.BiologicalRatio = 0.5;
    RunSettings settings;
    settings.toleranceText = "1e-6";
    Clock::time_point periodStart;
    DynamicRunObserver observer;
    observer.periodStarted = [&](int, int) { periodStart = Clock::now(); };
    observer.periodSolved = [&](int) { solving += std::chrono::duration<double>(Clock::now() - periodStart).count(); };
    state.ResumeTiming();
    const Clock::time_point start = Clock::now();
    if (!RunDynamicBaseCase(s, simulation, settings, observer)) state.SkipWithError("the base case failed");
    whole += std::chrono::duration<double>(Clock::now() - start).count();
  }
  state.counters["s_per_period"] = whole / state.iterations() / (periods + 1);
  state.counters["not_solving"] = whole > 0 ? 1 - solving / whole : 0;
}

void BM_BaseCaseSample(benchmark::State& state) { RunBaseCase(state, LoadSample, kSamplePeriods); }
void BM_BaseCaseLarge(benchmark::State& state) { RunBaseCase(state, LoadLarge, kPeriods); }
BENCHMARK(BM_BaseCaseSample)->Unit(benchmark::kSecond)->Iterations(3);
BENCHMARK(BM_BaseCaseLarge)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace parvane
