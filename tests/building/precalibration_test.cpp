#include "building/precalibration.h"

#include <gtest/gtest.h>

#include <cmath>

#include "building/example_economies.h"
#include "support/fake_ui.h"
#include "support/scratch_files.h"
#include "support/temp_folder.h"

namespace parvane {
namespace {

void ExpectNearArray(const Matrix& expected, const Matrix& actual, int rows, int cols, const char* name) {
  for (int r = 0; r <= rows; ++r)
    for (int c = 0; c <= cols; ++c)
      EXPECT_NEAR(actual(r, c), expected(r, c), 1e-9 * (1 + std::fabs(expected(r, c))))
          << name << "(" << r << "," << c << ")";
}

/// Pre-calibration of the scratch tables of a built benchmark gives that benchmark back.
TEST(PreCalibration, ReproducesTheBenchmarkItsTablesCameFrom) {
  for (const ExampleShape shape : {ExampleShape::Small, ExampleShape::World}) {
    testing::FakeUi ui;
    testing::TempFolder folder;
    Session built(ui);
    built.workspace.DataFolder = built.workspace.ScratchFolder = folder.Path();
    ASSERT_TRUE(BuildBenchmark(built, ExampleEconomy(shape)));
    testing::WriteScratchFilesFor(built);

    Session s(ui);
    s.workspace = built.workspace;
    s.model.TradeIndustry = built.model.TradeIndustry;
    s.model.RestOfWorldIndustry = built.model.RestOfWorldIndustry;
    ASSERT_TRUE(PreCalibrate(s, true)) << ui.messages.back().text;
    const ModelStore &e = built.model, &m = s.model;
    const int n = e.NumIndustries;
    ASSERT_EQ(m.NumIndustries, n);
    ASSERT_EQ(m.NumConsumerGoods, e.NumConsumerGoods);
    ASSERT_EQ(m.NumHouseholds, e.NumHouseholds);
    Matrix accounts = e.IndustryAccounts;
    for (int col = 0; col <= account::kLast; ++col) accounts(n + 1, col) = m.IndustryAccounts(n + 1, col);
    ExpectNearArray(accounts, m.IndustryAccounts, n + 1, account::kLast, "IndustryAccounts");
    ExpectNearArray(e.DomesticInputCoef, m.DomesticInputCoef, n, n, "DomesticInputCoef");
    ExpectNearArray(e.ImportedInputCoef, m.ImportedInputCoef, n, n, "ImportedInputCoef");
    ExpectNearArray(e.FederalTaxRates, m.FederalTaxRates, n, m.NumTaxItems, "FederalTaxRates");
    ExpectNearArray(e.StateTaxRates, m.StateTaxRates, n, m.NumTaxItems, "StateTaxRates");
    for (int c = n + 1; c <= m.NumGoodColumns; ++c)
      for (int j = 0; j <= n; ++j)
        EXPECT_NEAR(m.GoodCoefficients(j, c), e.GoodCoefficients(j, c), 1e-9) << "GoodCoefficients " << j << "," << c;
    ExpectNearArray(e.ConsumerDemand, m.ConsumerDemand, e.NumConsumerGoods + 3, e.NumHouseholds, "ConsumerDemand");
    ExpectNearArray(e.GovernmentDemand, m.GovernmentDemand, 4, 2, "GovernmentDemand");
    for (int h = 0; h <= e.NumHouseholds; ++h) {
      EXPECT_NEAR(m.CapitalEndowment(h), e.CapitalEndowment(h), 1e-9 * e.CapitalEndowment(h) + 1e-12);
      EXPECT_NEAR(m.LaborSupply(h), e.LaborSupply(h), 1e-9 * (1 + e.LaborSupply(h)));
      EXPECT_NEAR(m.LaborEndowment(h), e.LaborEndowment(h), 1e-9 * (1 + e.LaborEndowment(h)));
    }
    EXPECT_NEAR(m.ForeignSaving, e.ForeignSaving, 1e-9 * (1 + std::fabs(e.ForeignSaving)));
    EXPECT_NEAR(m.BenchmarkGNP, e.BenchmarkGNP, 1e-9 * e.BenchmarkGNP);
    for (int g = 0; g <= 1; ++g) EXPECT_NEAR(m.AchievedRevenue(g), e.AchievedRevenue(g), 1e-9 * e.AchievedRevenue(g));
  }
}

}  // namespace
}  // namespace parvane
