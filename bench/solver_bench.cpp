// The static solve of the largest example economy (126 industries) after a 10 % rise of the
// Federal labor tax, at tolerance 1e-6, by each method, against the LU decompositions it
// actually does (the solver's count of each matrix's factorizations: the standard method
// factors the price model every pass and the Leontief matrix every pass whose prices
// settled; the Newton-type method's passes reuse earlier factors). Each repetition times the
// solve, then as many decompositions of each kind as the solve did (thread CPU time, the
// copies of the matrices before each outside the timing); "per_factorizations" is the solve
// over those decompositions, reported as the median over the repetitions with its smallest
// and largest value (_min, _max).

#include <benchmark/benchmark.h>

#include "synthetic/example_economies.h"
#include "calibration/calibrate_model.h"
#include "common/null_ui.h"
#include "engine/accounts.h"
#include "engine/kernels.h"
#include "engine/model_check.h"
#include "engine/solver.h"
#include "paired.h"

namespace parvane {
namespace {

using bench::CpuSecondsOf;
using bench::RatioSamples;

constexpr int kRepetitions = 9;

/// The calibrated large economy with the labor tax raised, checked and ready to solve.
const ModelStore& ShockedLargeModel() {
  static const ModelStore model = [] {
    NullUi ui;
    Session s(ui);
    BuildBenchmark(s, "Benchmark Generator", ExampleEconomy(ExampleShape::Large));
    CalibrateModel(s, ElasticityChoice());
    for (int i = 1; i <= s.model.NumIndustries; ++i) s.model.FederalTaxRates(i, tax_item::kLabor) *= 1.1;
    BuildTaxFactors(s.model);
    CheckModel(s, "Simulation Error");
    s.model.Tolerance = 1e-6;
    return s.model;
  }();
  return model;
}

/// The price and Leontief matrices of the benchmark, as one pass decomposes them.
struct PassMatrices {
  Matrix price, leontief;
};

const PassMatrices& BenchmarkPassMatrices() {
  static const PassMatrices matrices = [] {
    NullUi ui;
    Session s(ui);
    s.model = ShockedLargeModel();
    const ModelStore& m = s.model;
    const int n = m.NumIndustries;
    PassMatrices p{Matrix(n, n), Matrix(n, n)};
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= n; ++j) {
        p.price(i, j) = -m.DomesticInputCoef(j, i) * m.TaxFactors(j, m.IntermediateTaxBase + i);
        p.leontief(i, j) = (i == j) - m.DomesticInputCoef(i, j);
      }
    for (int i = 1; i <= n; ++i) p.price(i, i) += 1 - m.StateTaxRates(i, tax_item::kOutput);
    return p;
  }();
  return matrices;
}

/// Thread CPU seconds of `count` decompositions of `original`, each of a fresh copy.
double DecompositionSeconds(const Matrix& original, int count) {
  const int n = original.UpperRow();
  Matrix work = original;
  double seconds = 0;
  for (int k = 0; k < count; ++k) {
    work = original;
    seconds += CpuSecondsOf([&] { benchmark::DoNotOptimize(DecomposeMatrix(n, work)); });
  }
  return seconds;
}

void BM_StaticSolveLarge(benchmark::State& state, SolveMethod method) {
  const PassMatrices& matrices = BenchmarkPassMatrices();
  NullUi ui;
  Session s(ui);
  SolverSummary statistics;
  RatioSamples perFactorizations;
  SolverOptions options = AtModelTolerance(ShockedLargeModel());
  options.method = method;
  for (auto _ : state) {
    for (int k = 0; k < kRepetitions; ++k) {
      s.model = ShockedLargeModel();
      const double solve = CpuSecondsOf([&] {
        if (!SolveEquilibrium(s, "Simulation Error", options, &statistics)) state.SkipWithError("the solve failed");
      });
      const double floor = DecompositionSeconds(matrices.price, statistics.priceFactorizations) +
                           DecompositionSeconds(matrices.leontief, statistics.leontiefFactorizations);
      perFactorizations.Add(solve / floor);
    }
  }
  state.counters["passes"] = statistics.passes;
  state.counters["factorizations"] = statistics.priceFactorizations + statistics.leontiefFactorizations;
  state.counters["household_rounds"] = statistics.householdRounds;
  perFactorizations.Report(state, "per_factorizations");
}
BENCHMARK_CAPTURE(BM_StaticSolveLarge, standard, SolveMethod::kStandard)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_StaticSolveLarge, automatic, SolveMethod::kAuto)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_TwoDecompositions(benchmark::State& state) {
  const PassMatrices& original = BenchmarkPassMatrices();
  const int n = original.price.UpperRow();
  PassMatrices work = original;
  for (auto _ : state) {
    state.PauseTiming();
    work = original;
    state.ResumeTiming();
    benchmark::DoNotOptimize(DecomposeMatrix(n, work.price));
    benchmark::DoNotOptimize(DecomposeMatrix(n, work.leontief));
  }
}
BENCHMARK(BM_TwoDecompositions)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace parvane
