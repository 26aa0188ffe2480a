/*
 * Tests that AllocateModel sizes every array of a ModelStore from its industry, household and
 * consumer-good counts and drops the previous model's values. Sizes beyond the limits are refused
 * with one memory message, which clears the model but keeps fixed tables and the file name.
 */
#include "model/model_store.h"

#include <gtest/gtest.h>

#include "common/texts.h"
#include "support/fake_ui.h"

namespace parvane {
namespace {

// With n=5, C=2, H=3: TotalRow is n+1 = 6, coefficient columns 3n+8 = 23, tax columns 3n+14 = 29,
// flag columns 30, utility rows max(C,4)+2 = 6, consumer demand 5 by 4.
TEST(AllocateModel, GivesEveryArrayItsBounds) {
  testing::FakeUi ui;
  ModelStore s;
  s.NumIndustries = 5;
  s.NumConsumerGoods = 2;  // C < 4: the agent utility table still reaches the public goods
  s.NumHouseholds = 3;
  ASSERT_TRUE(AllocateModel(s, ui));
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(s.NumAgents, 5);
  EXPECT_EQ(s.TotalRow, 6);
  EXPECT_EQ(s.GoodCoefficients.UpperRow(), 6);
  EXPECT_EQ(s.GoodCoefficients.UpperCol(), 3 * 5 + 8);
  EXPECT_EQ(s.FederalTaxRates.UpperCol(), 3 * 5 + 14);
  EXPECT_EQ(s.EndogenousTaxFlags.UpperCol(), 3 * 5 + 15);
  EXPECT_EQ(s.AgentUtilityShares.UpperRow(), 4 + 2);
  EXPECT_EQ(s.AgentUtilityShares.UpperCol(), 5);
  EXPECT_EQ(s.ConsumerDemand.UpperRow(), 2 + 3);
  EXPECT_EQ(s.ConsumerDemand.UpperCol(), 3 + 1);
  EXPECT_EQ(s.AgentName.Upper(), 5);
  EXPECT_EQ(s.FixedInvestmentColumn, 16);
  EXPECT_EQ(s.ExportTaxColumn, 24);
}

TEST(AllocateModel, SecondModelKeepsNothingOfTheFirst) {
  testing::FakeUi ui;
  ModelStore s;
  s.NumIndustries = 4;
  s.NumConsumerGoods = 4;
  s.NumHouseholds = 2;
  ASSERT_TRUE(AllocateModel(s, ui));
  // The value is set so the test can see that reallocating does not carry it over.
  s.GoodCoefficients(1, 5) = 7;
  s.NumIndustries = 3;
  ASSERT_TRUE(AllocateModel(s, ui));
  // With n=3 there are 3*3+8 = 17 columns, and the old value reads as 0.
  EXPECT_EQ(s.GoodCoefficients.UpperCol(), 17);
  EXPECT_EQ(s.GoodCoefficients(1, 5), 0.0);
}

TEST(AllocateModel, TooLargeShowsTheMemoryMessageOnceAndLeavesNoModel) {
  struct Case { int n, c, h; };
  // Exactly kMaxIndustries with 4 goods and 4 households is already refused, as are 40000
  // households, zero industries and negative industries.
  for (const Case dims : {Case{kMaxIndustries, 4, 4}, Case{kMaxIndustries + 1, 4, 4},
                          Case{5, 3, 40000}, Case{0, 3, 3}, Case{-3, 3, 3}}) {
    testing::FakeUi ui;
    ModelStore s;
    s.NumIndustries = 3;
    s.NumConsumerGoods = 2;
    s.NumHouseholds = 2;
    // A valid first allocation, so the test can see the failed one clear it.
    ASSERT_TRUE(AllocateModel(s, ui));
    s.ModelFileName = "/tmp/m.VZM";
    s.NumIndustries = dims.n;
    s.NumConsumerGoods = dims.c;
    s.NumHouseholds = dims.h;
    EXPECT_FALSE(AllocateModel(s, ui));
    EXPECT_EQ(ui.OnlyMessage(), kMemoryMessage);
    EXPECT_TRUE(s.GoodCoefficients.Empty());
    EXPECT_TRUE(s.AgentName.Empty());
    // The failure resets the industry count to 0 but keeps the model file name.
    EXPECT_EQ(s.NumIndustries, 0);
    EXPECT_EQ(s.ModelFileName, "/tmp/m.VZM");
    EXPECT_EQ(s.GovernmentDemand.UpperRow(), 4);  // fixed tables stay
  }
}

}  // namespace
}  // namespace parvane
