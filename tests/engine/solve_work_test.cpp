// The work a solve saves itself: the sales-tax terms a pass fixes once for its revenue
// rounds, and the starting point `auto` keeps to fall back on. Both must change nothing:
// the figures are those of the full computation, bit for bit.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/accounts.h"
#include "engine/equilibrium_solver.h"
#include "engine/model_check.h"
#include "engine/sales_tax_terms.h"
#include "engine/solve_starting_point.h"
#include "engine/solver.h"
#include "model/model_file.h"
#include "support/example_models.h"
#include "support/fake_ui.h"
#include "support/model_compare.h"

namespace parvane {
namespace {

void LoadSample(Session& s) { ASSERT_TRUE(ReadModelFile(s, std::string(PARVANE_SAMPLE_DATA) + "/SAMPLE.VZM")); }

/// Every sales tax of good 1 of both governments, and the labor tax, become instruments.
void SalesTaxInstruments(ModelStore& m) {
  for (int g = 0; g <= 1; ++g) {
    for (int item = m.IntermediateTaxBase + 1; item <= m.ExportTaxColumn; ++item) m.EndogenousTaxFlags(g, item) = 1;
    m.EndogenousTaxFlags(g, tax_item::kLabor) = 1;
  }
}

TEST(SalesTaxTerms, ARevenueRoundGivesTheFullComputationsFigures) {
  testing::FakeUi ui;
  Session s(ui);
  LoadSample(s);
  ModelStore& m = s.model;
  SalesTaxInstruments(m);
  ASSERT_TRUE(CheckModel(s, "Simulation Error"));
  SalesTaxTerms terms;
  terms.Prepare(m);
  // A revenue round changes quantities only: composite levels, outputs, exports.
  for (int c = m.NumIndustries + 1; c <= m.NumGoodColumns; ++c) m.GoodCoefficients(m.TotalRow, c) *= 1.37;
  for (int i = 1; i <= m.NumIndustries; ++i) {
    m.IndustryAccounts(i, account::kGrossOutput) *= 0.91 + 0.01 * i;
    m.IndustryAccounts(i, account::kExports) *= 1.13;
  }
  ModelStore full = m;
  ComputeTaxRevenues(full);
  terms.Collect(m);
  testing::ExpectSameModel(full, m);
  for (int g = 0; g <= 1; ++g) EXPECT_EQ(full.InstrumentRevenue(g), m.InstrumentRevenue(g)) << g;
  EXPECT_GT(m.InstrumentRevenue(0) + m.InstrumentRevenue(1), 0);
}

struct FallBackCase {
  const char* name;
  std::function<void(Session&)> load;
};

/// The Newton-type method runs on the model for a few evaluations, as before it gives up,
/// and is undone; the model must be the model as taken, and the standard iteration from it must reach the same figures as from the
/// original, bit for bit (the values it reads but the comparison does not hold included).
TEST(SolveStartingPoint, RestoresEveryValueASolveReads) {
  const FallBackCase cases[] = {
      {"sample, labor tax x1.1",
       [](Session& s) {
         LoadSample(s);
         for (int i = 1; i <= s.model.NumIndustries; ++i) s.model.FederalTaxRates(i, tax_item::kLabor) *= 1.1;
       }},
      {"large, labor tax x3 with revenue instruments",
       [](Session& s) {
         testing::MakeCalibratedModel(s, ExampleShape::Large);
         ModelStore& m = s.model;
         for (int i = 1; i <= m.NumIndustries; ++i) m.FederalTaxRates(i, tax_item::kLabor) *= 3;
         m.EndogenousTaxFlags(0, m.NumTaxItems + 1) = 1;
         m.EndogenousTaxFlags(1, m.NumTaxItems + 1) = 1;
         SalesTaxInstruments(m);
       }},
  };
  for (const FallBackCase& c : cases) {
    SCOPED_TRACE(c.name);
    testing::FakeUi ui;
    Session s(ui);
    c.load(s);
    BuildTaxFactors(s.model);
    ASSERT_TRUE(CheckModel(s, "Simulation Error"));
    s.model.Tolerance = 1e-6;
    const ModelStore original = s.model;

    const SolveStartingPoint point(s.model);
    SolverOptions options = AtModelTolerance(s.model);
    options.method = SolveMethod::kNewton;
    {
      EquilibriumSolver newton(s.model, options);
      newton.Start();
      for (int step = 0; step < 8 && !newton.Finished(); ++step) newton.Step();
      EXPECT_GT(newton.Summary().newtonEvaluations, 4);
    }
    EXPECT_NE(s.model.WageRate, original.WageRate);
    point.Restore(s.model);
    testing::ExpectSameModel(original, s.model);

    options.method = SolveMethod::kStandard;
    ASSERT_TRUE(SolveEquilibrium(s, "Simulation Error", options));
    Session fresh(ui);
    fresh.model = original;
    ASSERT_TRUE(SolveEquilibrium(fresh, "Simulation Error", options));
    testing::ExpectSameModel(fresh.model, s.model);
  }
}

}  // namespace
}  // namespace parvane
