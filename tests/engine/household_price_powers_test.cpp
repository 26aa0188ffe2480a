#include "engine/household_price_powers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace parvane {
namespace {

HouseholdPricePowers::Powers SomePowers() {
  HouseholdPricePowers::Powers powers;
  powers.power = {1.0, 1.07, 0.93};
  powers.sum = 2.5;
  powers.priceIndex = 3.75;
  return powers;
}

// Kept powers are given again only at the very prices and exponent they were taken at, bit
// for bit: a change in any one price, however small, or in the exponent, or another
// household, must take them again.
TEST(HouseholdPricePowers, AreGivenAgainOnlyForTheSamePricesAndExponent) {
  const std::vector<double> prices{1.0, 1.25, 0.8};
  const struct {
    const char* what;
    int household;
    std::vector<double> prices;
    double subBeta;
    bool found;
  } cases[] = {
      {"the same", 2, prices, 0.3, true},
      {"the last price one step up", 2, {1.0, 1.25, std::nextafter(0.8, 1.0)}, 0.3, false},
      {"the first price changed", 2, {1.5, 1.25, 0.8}, 0.3, false},
      {"fewer goods", 2, {1.0, 1.25}, 0.3, false},
      {"another exponent", 2, prices, 0.31, false},
      {"another household", 1, prices, 0.3, false},
      {"a household never kept", 7, prices, 0.3, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HouseholdPricePowers kept;
    kept.AtPrices(prices);
    EXPECT_EQ(kept.Find(2, 0.3), nullptr);
    EXPECT_EQ(kept.Keep(2, 0.3, SomePowers()).sum, 2.5);
    kept.AtPrices(c.prices);
    const HouseholdPricePowers::Powers* found = kept.Find(c.household, c.subBeta);
    ASSERT_EQ(found != nullptr, c.found);
    if (found) {
      EXPECT_EQ(found->power, SomePowers().power);
      EXPECT_EQ(found->priceIndex, 3.75);
    }
  }
}

// Prices that changed forget every household's powers, even when they change back; a power
// can tell 0 from -0, so they are other prices; Forget forgets.
TEST(HouseholdPricePowers, OtherPricesForgetEveryHousehold) {
  HouseholdPricePowers kept;
  kept.AtPrices({1.0, 2.0});
  kept.Keep(1, 0.3, SomePowers());
  kept.Keep(2, 0.5, SomePowers());
  kept.AtPrices({1.0, 2.5});
  kept.AtPrices({1.0, 2.0});
  EXPECT_EQ(kept.Find(1, 0.3), nullptr);
  EXPECT_EQ(kept.Find(2, 0.5), nullptr);

  kept.AtPrices({0.0, 1.0});
  kept.Keep(3, 0.3, SomePowers());
  kept.AtPrices({-0.0, 1.0});
  EXPECT_EQ(kept.Find(3, 0.3), nullptr);

  kept.Keep(3, 0.3, SomePowers());
  kept.Forget();
  kept.AtPrices({-0.0, 1.0});
  EXPECT_EQ(kept.Find(3, 0.3), nullptr);
}

}  // namespace
}  // namespace parvane
