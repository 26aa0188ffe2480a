// The solution methods on a small grid of counterfactuals of the 126-industry example and of
// the sample model. Each repetition solves the case with the standard method, the Newton-type
// method and `auto` in turn (thread CPU time); "newton" and "auto" are each method's time over
// the standard one's in the same repetition, reported as the median over the repetitions with
// the smallest and largest value (_min, _max). A method that fails shows <method>_failed = 1
// (its time is then the time it took to give up).

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

#include "calibration/calibrate_model.h"
#include "common/null_ui.h"
#include "engine/accounts.h"
#include "engine/model_check.h"
#include "engine/solver.h"
#include "model/model_file.h"
#include "paired.h"
#include "synthetic/example_economies.h"

namespace parvane {
namespace {

constexpr int kRepetitions = 5;

const ModelStore& Calibrated(bool large) {
  static const ModelStore models[2] = {[] {
                                         NullUi ui;
                                         Session s(ui);
                                         ReadModelFile(s, std::string(PARVANE_SAMPLE_DATA) + "/SAMPLE.VZM");
                                         return s.model;
                                       }(),
                                       [] {
                                         NullUi ui;
                                         Session s(ui);
                                         BuildBenchmark(s, "Benchmark Generator", ExampleEconomy(ExampleShape::Large));
                                         CalibrateModel(s, ElasticityChoice());
                                         return s.model;
                                       }()};
  return models[large ? 1 : 0];
}

using Shock = std::function<void(ModelStore&)>;

/// Thread CPU seconds one method takes on the shocked model; `solved` tells whether it
/// converged. The model is prepared outside the timing.
double TimeSolve(bool large, const Shock& shock, SolveMethod method, bool& solved) {
  NullUi ui;
  Session s(ui);
  s.model = Calibrated(large);
  shock(s.model);
  BuildTaxFactors(s.model);
  CheckModel(s, "Simulation Error");
  SolverOptions options;
  options.tolerance = 1e-6;
  options.method = method;
  return bench::CpuSecondsOf([&] { solved = SolveEquilibrium(s, "Simulation Error", options); });
}

void Compare(benchmark::State& state, bool large, Shock shock) {
  bench::RatioSamples newtonRatio, autoRatio;
  double standardSeconds = 0;
  bool standardSolved = false, newtonSolved = false, autoSolved = false;
  for (auto _ : state) {
    for (int k = 0; k < kRepetitions; ++k) {
      const double standard = TimeSolve(large, shock, SolveMethod::kStandard, standardSolved);
      const double newton = TimeSolve(large, shock, SolveMethod::kNewton, newtonSolved);
      const double automatic = TimeSolve(large, shock, SolveMethod::kAuto, autoSolved);
      standardSeconds += standard;
      newtonRatio.Add(newton / standard);
      autoRatio.Add(automatic / standard);
    }
  }
  state.counters["standard_s"] = standardSeconds / (state.iterations() * kRepetitions);
  newtonRatio.Report(state, "newton");
  autoRatio.Report(state, "auto");
  state.counters["standard_failed"] = standardSolved ? 0 : 1;
  state.counters["newton_failed"] = newtonSolved ? 0 : 1;
  state.counters["auto_failed"] = autoSolved ? 0 : 1;
}

Shock ForIndustries(std::function<void(ModelStore&, int)> f) {
  return [f](ModelStore& m) {
    for (int i = 1; i <= m.NumIndustries; ++i) f(m, i);
  };
}

void RegisterGrid() {
  const struct {
    const char* name;
    Shock shock;
  } cases[] = {
      {"labor_tax_x1.1", ForIndustries([](ModelStore& m, int i) { m.FederalTaxRates(i, tax_item::kLabor) *= 1.1; })},
      {"labor_tax_x3", ForIndustries([](ModelStore& m, int i) { m.FederalTaxRates(i, tax_item::kLabor) *= 3; })},
      {"capital_tax_x0.5", ForIndustries([](ModelStore& m, int i) { m.FederalTaxRates(i, tax_item::kCapital) *= 0.5; })},
      {"armington_x2", ForIndustries([](ModelStore& m, int i) { m.ArmingtonParams(i, 2) *= 2; })},
      {"armington_x3", ForIndustries([](ModelStore& m, int i) { m.ArmingtonParams(i, 2) *= 3; })},
      {"exports_x2", ForIndustries([](ModelStore& m, int i) { m.ExportElasticity(i) *= 2; })},
      {"exports_x4", ForIndustries([](ModelStore& m, int i) { m.ExportElasticity(i) *= 4; })},
      {"production_x0.5", ForIndustries([](ModelStore& m, int i) { m.Sigma(i) *= 0.5; })},
      {"labor_tax_x3_income_tax_instruments", [](ModelStore& m) {
         for (int i = 1; i <= m.NumIndustries; ++i) m.FederalTaxRates(i, tax_item::kLabor) *= 3;
         m.EndogenousTaxFlags(0, m.NumTaxItems + 1) = 1;
         m.EndogenousTaxFlags(1, m.NumTaxItems + 1) = 1;
       }},
  };
  for (const bool large : {true, false}) {
    for (const auto& c : cases) {
      const std::string name = std::string(large ? "Large/" : "Sample/") + c.name;
      benchmark::RegisterBenchmark(name.c_str(), Compare, large, c.shock)->Unit(benchmark::kMillisecond)->Iterations(1);
    }
  }
}

const int kRegistered = (RegisterGrid(), 0);

}  // namespace
}  // namespace parvane
