// The two solution methods on a small grid of counterfactuals of the 126-industry example and
// of the sample model, timed in the same run: for each case the seconds of each method and
// the ratio newton / standard. A standard solve that fails shows standard_failed = 1 (its
// time is then the time it took to give up).

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <string>

#include "calibration/calibrate_model.h"
#include "common/null_ui.h"
#include "engine/accounts.h"
#include "engine/model_check.h"
#include "engine/solver.h"
#include "model/model_file.h"
#include "synthetic/example_economies.h"

namespace parvane {
namespace {

using Clock = std::chrono::steady_clock;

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
                                         BuildBenchmark(s, ExampleEconomy(ExampleShape::Large));
                                         CalibrateModel(s, ElasticityChoice());
                                         return s.model;
                                       }()};
  return models[large ? 1 : 0];
}

using Shock = std::function<void(ModelStore&)>;

/// Seconds one method takes on the shocked model; `solved` tells whether it converged.
double TimeSolve(bool large, const Shock& shock, SolveMethod method, bool& solved) {
  NullUi ui;
  Session s(ui);
  s.model = Calibrated(large);
  shock(s.model);
  BuildTaxFactors(s.model);
  CheckModel(s);
  s.model.Tolerance = 1e-6;
  s.model.Method = method;
  const Clock::time_point start = Clock::now();
  solved = SolveEquilibrium(s);
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void Compare(benchmark::State& state, bool large, Shock shock) {
  double standard = 0, newton = 0;
  bool standardSolved = false, newtonSolved = false;
  for (auto _ : state) {
    standard += TimeSolve(large, shock, SolveMethod::kStandard, standardSolved);
    newton += TimeSolve(large, shock, SolveMethod::kNewton, newtonSolved);
  }
  state.counters["standard_s"] = standard / state.iterations();
  state.counters["newton_s"] = newton / state.iterations();
  state.counters["ratio"] = newton / standard;
  state.counters["standard_failed"] = standardSolved ? 0 : 1;
  state.counters["newton_failed"] = newtonSolved ? 0 : 1;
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
