/*
 * Tests the CES helpers against closed forms. CesValue is checked at the Cobb-Douglas limit, with
 * equal inputs and on overflow. CesNestUtility and CesGoodsUtility are evaluated at demands built
 * from a CES price index, and each must return income over that index. Each test starts with a
 * fresh PowerChain and checks its error state or the fixture's ui.messages afterwards.
 * SuspectGoodsElasticityText supplies the follow-up message that names the agent.
 */
#include "calibration/ces.h"

#include <gtest/gtest.h>

#include <cmath>

#include "calibration_fixture.h"

namespace parvane::testing {
namespace {

class CesTest : public CalibrationTest {
 protected:
  void SetUp() override { Allocate(2, 3, 2); }
  // Each test gets its own fixture object, so an error recorded by one test's exponentiation never
  // carries into the next.
  PowerChain power;
};

TEST_F(CesTest, CesValueIsContinuousAtTheCobbDouglasLimit) {
  for (double weight : {0.2, 0.5, 0.9}) {
    const double cobbDouglas = CesValue(power, 2, weight, 0, 100, 50);
    // At exponent 0 the value is the Cobb-Douglas form: scale times 100^w times 50^(1-w). For
    // example, w = 0.5 gives 2 * 10 * 7.071 = 141.42.
    EXPECT_NEAR(cobbDouglas, 2 * std::pow(100, weight) * std::pow(50, 1 - weight), 1e-9 * cobbDouglas);
    // Exponents of 1e-7 on either side of zero must agree with the zero case to a relative 1e-6,
    // so the special case joins the general formula without a jump.
    EXPECT_NEAR(CesValue(power, 2, weight, 1e-7, 100, 50), cobbDouglas, 1e-6 * cobbDouglas);
    EXPECT_NEAR(CesValue(power, 2, weight, -1e-7, 100, 50), cobbDouglas, 1e-6 * cobbDouglas);
  }
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(CesTest, CesValueOfEqualInputsIsScaleTimesInput) {
  for (double exponent : {-3.0, -0.5, 0.0, 0.5, 0.9}) {
    // With both inputs at 40 the weight drops out for every exponent, leaving scale times input:
    // 1.5 * 40 = 60.
    EXPECT_NEAR(CesValue(power, 1.5, 0.3, exponent, 40, 40), 60, 1e-9) << exponent;
  }
}

TEST_F(CesTest, CesValueOverflowFailsTheChainAndReturnsZero) {
  // An input of 1e10 under an exponent of 200 leaves the double range, so the chain must record
  // kOverflow and the value must come back as exactly 0.
  EXPECT_EQ(CesValue(power, 1, 0.5, 200, 1e10, 1), 0.0);
  EXPECT_EQ(power.Error(), PowerError::kOverflow);
}

// Demands of a CES household with share w on v, at prices pu and pv and income y, have the
// quantity index y / P, P being the CES price index.
TEST_F(CesTest, NestUtilityOfCesDemandsIsIncomeOverPriceIndex) {
  const double pu = 1.3, pv = 0.7, income = 250;
  for (double elasticity : {0.3, 0.8, 1.5, 4.0}) {
    for (double share : {0.1, 0.6}) {
      // P = ((1-w) pu^(1-s) + w pv^(1-s))^(1/(1-s)). The elasticities listed avoid 1, where
      // 1/(1-s) divides by zero.
      const double index = std::pow((1 - share) * std::pow(pu, 1 - elasticity) +
                                        share * std::pow(pv, 1 - elasticity),
                                    1 / (1 - elasticity));
      // These are the CES demands. The next check confirms that they exhaust income before the
      // utility is compared.
      const double u = (1 - share) * std::pow(pu / index, -elasticity) * income / index;
      const double v = share * std::pow(pv / index, -elasticity) * income / index;
      EXPECT_NEAR(pu * u + pv * v, income, 1e-9 * income);
      EXPECT_NEAR(CesNestUtility(power, share, elasticity, u, v), income / index, 1e-9 * income)
          << elasticity << " " << share;
    }
  }
  EXPECT_FALSE(power.Failed());
}

TEST_F(CesTest, GoodsUtilityOfCesDemandsIsIncomeOverPriceIndexAndSkipsUnweightedGoods) {
  // Government agents read their quantities from the column agent - firstAgent + 1.
  const int government = store.NumHouseholds + 2;
  // With firstAgent one below government, the column read is 2, which is the GovernmentDemand
  // column filled below.
  const int firstAgent = store.NumHouseholds + 1;
  // Index 0 is unused and goods run from 1 to 4. Good 3 has share 0, so it is left out of the
  // index sum.
  const double prices[] = {0, 1.2, 0.9, 5.0, 1.0};
  const double shares[] = {0, 0.5, 0.3, 0.0, 0.2};
  const double elasticity = 0.6, income = 80;
  double sum = 0;
  for (int k = 1; k <= 4; ++k) sum += shares[k] * std::pow(prices[k], 1 - elasticity);
  const double index = std::pow(sum, 1 / (1 - elasticity));
  for (int k = 1; k <= 4; ++k) {
    store.AgentUtilityShares(k, government) = shares[k];
    // The zero-share good gets an arbitrary demand of 7. If the utility counted it, the result
    // would drift away from income / index.
    store.GovernmentDemand(k, 2) =
        shares[k] == 0 ? 7 : shares[k] * std::pow(prices[k] / index, -elasticity) * income / index;
  }
  EXPECT_NEAR(CesGoodsUtility(power, 4, firstAgent, government, elasticity, store.AgentUtilityShares,
                              store.GovernmentDemand),
              income / index, 1e-9 * income);
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(CesTest, GoodsUtilityFailureIsOneErrorAndTheAgentIsNamedAfterIt) {
  store.AgentUtilityShares(1, 1) = 1;
  // A demand of 1e-300 must push the goods utility's exponentiation out of range, giving kOverflow
  // and a result of 0.
  store.ConsumerDemand(1, 1) = 1e-300;
  EXPECT_EQ(CesGoodsUtility(power, 3, 1, 1, 0.5, store.AgentUtilityShares, store.ConsumerDemand), 0.0);
  EXPECT_EQ(power.Error(), PowerError::kOverflow);
  // The follow-up text names the agent through AgentName, here "Household 1".
  EXPECT_EQ(SuspectGoodsElasticityText(store.AgentName(1)), "Suspect elasticity of goods substitution in Household 1");
}

}  // namespace
}  // namespace parvane::testing
