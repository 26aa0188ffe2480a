// Sensitivity sweeps on the sample's labor-tax sweep: throughput with N jobs over one job
// (the two runs back to back in each iteration, so that both see the same machine), and the
// overhead of a draw beyond its calibration and its two solves (timed piece by piece right
// after the whole draw). On N idle cores the speedup should approach N.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "calibration/calibrate_model.h"
#include "calibration/calibration.h"
#include "common/null_ui.h"
#include "sensitivity/sweep_runner.h"
#include "simulation/static_run.h"

namespace parvane::sensitivity {
namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

const PreparedSweep& Sample() {
  static const PreparedSweep sweep = [] {
    NullUi ui;
    Session s(ui);
    PreparedSweep p;
    PrepareSweep(s, std::string(PARVANE_SAMPLE_DATA) + "/LABOR_TAX.SWEEP", p);
    return p;
  }();
  return sweep;
}

double TimeDraws(int draws, int jobs) {
  std::vector<int> pending;
  for (int d = 1; d <= draws; ++d) pending.push_back(d);
  const Clock::time_point start = Clock::now();
  RunDraws(Sample(), pending, jobs, [](const FinishedDraw&) { return true; });
  return Since(start);
}

void Throughput(benchmark::State& state) {
  const int jobs = static_cast<int>(state.range(0));
  const int draws = 4 * jobs;
  double one = 0, many = 0;
  for (auto _ : state) {
    one += TimeDraws(draws, 1);
    many += TimeDraws(draws, jobs);
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["draws_per_s_1_job"] = draws * iterations / one;
  state.counters["draws_per_s_N_jobs"] = draws * iterations / many;
  state.counters["speedup"] = one / many;
  state.counters["speedup_over_N"] = one / many / jobs;
}
BENCHMARK(Throughput)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

/// Seconds of the calibration and the two solves of draw 1 alone, as RunDraw makes them.
double TimePieces(const PreparedSweep& p, const std::vector<double>& values) {
  NullUi ui;
  Session s(ui);
  CalibrationAssumptions assumptions = p.model.assumptions;
  ApplyDraw(p.dimensions, values, assumptions);
  double seconds = 0;
  Clock::time_point start = Clock::now();
  {
    Calibration workbench(s);
    workbench.OpenAggregatedData(p.model.dataPath);
    workbench.UseAssumptions(assumptions, "");
  }
  FinishCalibratedModel(s.model);
  seconds += Since(start);
  const ModelStore calibrated = s.model;
  for (const SimulationControls* controls : {&p.model.base, &p.model.policy}) {
    s.model = calibrated;  // not timed: RunDraw's own copy is part of its overhead
    SimulationState simulation;
    RunSettings settings;
    start = Clock::now();
    ApplyControls(s, simulation, *controls, settings);
    RunStaticSimulation(s, simulation, settings);
    seconds += Since(start);
  }
  return seconds;
}

void DrawOverhead(benchmark::State& state) {
  const PreparedSweep& p = Sample();
  const std::vector<double> values = DrawValues(p.plan, p.dimensions, 1);
  double whole = 0, pieces = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    benchmark::DoNotOptimize(RunDraw(p.model, p.dimensions, values));
    whole += Since(start);
    pieces += TimePieces(p, values);
  }
  state.counters["overhead_share"] = (whole - pieces) / pieces;
  state.counters["draw_ms"] = 1000 * whole / static_cast<double>(state.iterations());
}
BENCHMARK(DrawOverhead)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace parvane::sensitivity
