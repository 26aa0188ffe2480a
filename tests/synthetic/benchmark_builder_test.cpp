/*
 * Tests the benchmark builder on the example economies. A built benchmark's spending plus
 * depreciation must equal its benchmark GNP, and each industry's output must equal its uses. A
 * design with more consumer goods than industries must be refused with one message.
 */
#include "synthetic/benchmark_builder.h"

#include <gtest/gtest.h>

#include "synthetic/example_economies.h"
#include "support/fake_ui.h"

namespace parvane {
namespace {

/// Spending of households, inventories and governments must equal the incomes they come
/// from (factor incomes and indirect taxes): the benchmark is balanced by construction.
TEST(BenchmarkBuilder, ExpenditureEqualsIncomeForEveryShape) {
  for (const ExampleShape shape : {ExampleShape::Small, ExampleShape::World, ExampleShape::Large}) {
    testing::FakeUi ui;
    Session s(ui);
    // Putting OnlyMessage in the failure text shows the builder's refusal, and it fails the test
    // again if none or several messages were shown.
    ASSERT_TRUE(BuildBenchmark(s, "Benchmark Generator", ExampleEconomy(shape))) << ui.OnlyMessage();
    const ModelStore& m = s.model;
    const int n = m.NumIndustries, c = m.NumConsumerGoods, h = m.NumHouseholds;
    // Spending starts with CapitalEndowment(0) valued at the saving good price. Households then
    // add consumer goods at their composite prices plus their saving, and the two governments add
    // the four public goods.
    double spending = m.CapitalEndowment(0) * m.SavingGoodPrice, depreciation = 0;
    for (int a = 1; a <= h; ++a) {
      for (int k = 1; k <= c; ++k) spending += m.ConsumerDemand(k, a) * m.GoodCoefficients(0, n + k);
      spending += m.ConsumerDemand(c + 1, a) * m.SavingGoodPrice;
    }
    for (int k = 1; k <= 4; ++k)
      spending += (m.GovernmentDemand(k, 1) + m.GovernmentDemand(k, 2)) * m.GoodCoefficients(0, 3 * n + 4 + k);
    for (int i = 1; i <= n; ++i)
      depreciation += m.IndustryAccounts(i, account::kReplacementPerCapital) *
                          m.IndustryAccounts(i, account::kCapital) * m.GoodCoefficients(0, 2 * n + i);
    EXPECT_NEAR(spending + depreciation, m.BenchmarkGNP, 1e-9 * m.BenchmarkGNP);

    // Every good's output meets intermediate and final demand (which counts exports and,
    // negatively, imports).
    for (int i = 1; i <= n; ++i) {
      const double uses = m.IndustryAccounts(i, account::kIntermediateUse) +
                          m.IndustryAccounts(i, account::kTotalFinalDemand);
      // Adding 1 to uses keeps the tolerance nonzero when an industry has no uses.
      EXPECT_NEAR(m.IndustryAccounts(i, account::kGrossOutput), uses, 1e-9 * (1 + uses)) << i;
    }
  }
}

TEST(BenchmarkBuilder, RefusesMoreConsumerGoodsThanIndustries) {
  EconomyDesign e = ExampleEconomy(ExampleShape::Small);
  while (e.consumerGoods.size() <= e.industries.size()) e.consumerGoods.push_back(e.consumerGoods[0]);
  for (auto& hh : e.households) hh.budgetShares.resize(e.consumerGoods.size(), 0);
  testing::FakeUi ui;
  Session s(ui);
  EXPECT_FALSE(BuildBenchmark(s, "Benchmark Generator", e));
  EXPECT_EQ(ui.OnlyMessage(), "There are more consumer goods than industries.");
}

}  // namespace
}  // namespace parvane
