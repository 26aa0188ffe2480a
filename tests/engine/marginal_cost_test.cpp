/*
 * Checks MarginalCostOfTaxes, which turns a welfare change and its terms-of-trade part into a cost
 * per unit of tax revenue change, and returns no rows when revenue hardly moved. Revenues builds a
 * model with no industries whose initial revenues sit in cell (0, 0) of the two tax-rate tables,
 * and whose achieved revenues are AchievedRevenue(0) for Federal and (1) for State/Local.
 */
#include "engine/marginal_cost.h"

#include <gtest/gtest.h>

#include <string>

namespace parvane {
namespace {

// Initial revenues 60 (Federal) and 40 (State/Local), tolerance 0.001: revenue changes up
// to 2 x 0.001 x 100 = 0.2 are noise.
ModelStore Revenues(double federal, double state) {
  ModelStore m;
  m.NumIndustries = 0;
  // Upper bounds of 0 leave each table a single cell that holds the initial revenue.
  m.FederalTaxRates.Redim(0, 0);
  m.StateTaxRates.Redim(0, 0);
  m.FederalTaxRates(0, 0) = 60;
  m.StateTaxRates(0, 0) = 40;
  m.Tolerance = 0.001;
  m.AchievedRevenue(0) = federal;
  m.AchievedRevenue(1) = state;
  return m;
}

TEST(MarginalCostOfTaxes, SmallRevenueChangesLeaveTheRowsEmpty) {
  EXPECT_FALSE(MarginalCostOfTaxes(Revenues(60, 40), 5, 1).has_value());
  // The two governments' changes partly cancel: -0.15 + 0.01 = -0.14, within 0.2.
  EXPECT_FALSE(MarginalCostOfTaxes(Revenues(59.85, 40.01), 5, 1).has_value());  // change 0.14
  EXPECT_FALSE(MarginalCostOfTaxes(Revenues(59.9, 40.1), 5, 1).has_value());    // change 0
  EXPECT_TRUE(MarginalCostOfTaxes(Revenues(59.7, 40), 5, 1).has_value());       // change 0.3
}

TEST(MarginalCostOfTaxes, LabelNamesTheGovernmentWhoseRevenueChanged) {
  struct Case {
    double federal, state;
    const char* label;
  };
  const Case cases[] = {
      {50, 40, "Federal tax, MC"},
      {50, 40.03, "Federal tax, MC"},  // State/Local within its tolerance of 0.04
      {60, 35, "State/L tax, MC"},
      {60.05, 35, "State/L tax, MC"},
      {55, 35, "MC of all taxes"},
  };
  for (const Case& c : cases) {
    const auto rows = MarginalCostOfTaxes(Revenues(c.federal, c.state), 2, 0.5);
    ASSERT_TRUE(rows.has_value()) << c.label;
    // A change within a government's own tolerance leaves the label to the other government; only
    // when both move does the label cover all taxes.
    EXPECT_EQ(rows->costLabel, c.label) << c.federal << ", " << c.state;
    EXPECT_EQ(rows->efficiencyLabel, "Efficiency cost");
  }
}

TEST(MarginalCostOfTaxes, CostIsWelfareChangePerUnitOfRevenueChange) {
  // Revenue falls by 10: welfare +2 of which 0.5 from the terms of trade.
  const auto rows = MarginalCostOfTaxes(Revenues(50, 40), 2, 0.5);
  ASSERT_TRUE(rows.has_value());
  // Cost is welfare over the revenue fall, 2 / 10; the efficiency cost leaves out terms of trade,
  // (2 - 0.5) / 10.
  EXPECT_DOUBLE_EQ(rows->cost, 2.0 / 10);
  EXPECT_DOUBLE_EQ(rows->efficiencyCost, 1.5 / 10);
  // A revenue rise gives the opposite sign.
  const auto rise = MarginalCostOfTaxes(Revenues(70, 40), 2, 0.5);
  ASSERT_TRUE(rise.has_value());
  EXPECT_DOUBLE_EQ(rise->cost, -2.0 / 10);
}

TEST(MarginalCostOfTaxes, AGovernmentWithoutRevenueThatStaysWithoutCountsAsUnchanged) {
  ModelStore m = Revenues(50, 0);
  // State/Local starts at 0 and ends at 0, so only Federal moved and the label stays Federal.
  m.StateTaxRates(0, 0) = 0;
  const auto rows = MarginalCostOfTaxes(m, 1, 0);
  ASSERT_TRUE(rows.has_value());
  EXPECT_EQ(rows->costLabel, "Federal tax, MC");
}

}  // namespace
}  // namespace parvane
