// The static solve of the largest example economy (126 industries) after a 10 % rise of the
// Federal labor tax, at tolerance 1e-6, against the two LU decompositions every pass needs.
// The share of the solve that is not that linear algebra is
//   solve time / (passes x BM_TwoDecompositions net of BM_CopyBoth).

#include <benchmark/benchmark.h>

#include "synthetic/example_economies.h"
#include "calibration/calibrate_model.h"
#include "common/null_ui.h"
#include "engine/accounts.h"
#include "engine/kernels.h"
#include "engine/model_check.h"
#include "engine/solver.h"

namespace parvane {
namespace {

/// The calibrated large economy with the labor tax raised, checked and ready to solve.
const ModelStore& ShockedLargeModel() {
  static const ModelStore model = [] {
    NullUi ui;
    Session s(ui);
    BuildBenchmark(s, ExampleEconomy(ExampleShape::Large));
    CalibrateModel(s, ElasticityChoice());
    for (int i = 1; i <= s.model.NumIndustries; ++i) s.model.FederalTaxRates(i, tax_item::kLabor) *= 1.1;
    BuildTaxFactors(s.model);
    CheckModel(s);
    s.model.Tolerance = 1e-6;
    return s.model;
  }();
  return model;
}

void BM_StaticSolveLarge(benchmark::State& state) {
  NullUi ui;
  Session s(ui);
  SolveStatistics statistics;
  for (auto _ : state) {
    state.PauseTiming();
    s.model = ShockedLargeModel();
    state.ResumeTiming();
    if (!SolveEquilibrium(s, statistics)) state.SkipWithError("the solve failed");
  }
  state.counters["passes"] = statistics.passes;
  state.counters["household_rounds"] = statistics.householdRounds;
}
BENCHMARK(BM_StaticSolveLarge)->Unit(benchmark::kMillisecond);

/// The price and Leontief matrices of the benchmark, as one pass decomposes them.
struct PassMatrices {
  Matrix price, leontief;
};

const PassMatrices& BenchmarkPassMatrices() {
  static const PassMatrices matrices = [] {
    NullUi ui;
    Session s(ui);
    s.model = ShockedLargeModel();
    BuildPriceModel(s.model);  // leaves the decomposed matrix; rebuild it undecomposed below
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

void BM_CopyBoth(benchmark::State& state) {
  const PassMatrices& original = BenchmarkPassMatrices();
  PassMatrices work = original;
  for (auto _ : state) {
    work = original;
    benchmark::DoNotOptimize(work.price(1, 1));
  }
}
BENCHMARK(BM_CopyBoth)->Unit(benchmark::kMicrosecond);

void BM_TwoDecompositions(benchmark::State& state) {
  const PassMatrices& original = BenchmarkPassMatrices();
  const int n = original.price.UpperRow();
  PassMatrices work = original;
  for (auto _ : state) {
    work = original;
    benchmark::DoNotOptimize(DecomposeMatrix(n, work.price));
    benchmark::DoNotOptimize(DecomposeMatrix(n, work.leontief));
  }
}
BENCHMARK(BM_TwoDecompositions)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace parvane
