/*
 * Calibrates an agent's goods sub-utility. GoodsOf gathers the household's or government's goods
 * with their benchmark prices, quantities and reference good. StoreGoodsShares turns these into
 * share parameters that add up to 1. CalibrateGoodsDemand then evaluates the benchmark sub-utility
 * with those shares and, for a government, whose goods nest is its whole utility, its base utility
 * and incomes. Refused elasticities 1 and 0 fail without a message; other failures show one first.
 */
#include "calibration/goods_calibration.h"

#include <cmath>
#include <string>
#include <vector>

#include "calibration/calibration_support.h"
#include "calibration/ces.h"
#include "engine/power_chain.h"
#include "model/session.h"

namespace parvane {

using calibration_detail::ShowNotComputable;

namespace {

constexpr char kWhat[] = "sub-utility";

/// The goods of one agent's sub-utility, index 1..count, and the good whose price and
/// quantity the shares are first measured against.
struct AgentGoods {
  std::vector<double> price;
  std::vector<double> quantity;
  int count = 0;
  // Index of the good the shares are first measured against: 1 for households and the first
  // government, 3 for later governments.
  int reference = 1;
  std::string referenceName;
  int firstAgent = 1;                // first agent whose quantities are in `table`
  const Matrix* table = nullptr;     // ConsumerDemand or GovernmentDemand
};

AgentGoods GoodsOf(const ModelStore& store, int a) {
  AgentGoods goods;
  const int households = store.NumHouseholds;
  const bool household = a <= households;
  // Households have NumConsumerGoods goods; a government has four, priced in the last four good
  // columns.
  goods.count = household ? store.NumConsumerGoods : 4;
  // Agents 1..NumHouseholds are households. Government demand columns count from households + 1,
  // so with 3 households agent 5 reads column 2.
  goods.firstAgent = household ? 1 : households + 1;
  goods.table = household ? &store.ConsumerDemand : &store.GovernmentDemand;
  const int column = a - goods.firstAgent + 1;
  const int firstPriceColumn = household ? store.ConsumerGoodBase : store.NumGoodColumns - 4;
  // Sized count + 1 so goods index from 1; element 0 stays 0.
  goods.price.assign(static_cast<std::size_t>(goods.count) + 1, 0.0);
  goods.quantity.assign(static_cast<std::size_t>(goods.count) + 1, 0.0);
  for (int k = 1; k <= goods.count; ++k) {
    goods.price[k] = store.GoodCoefficients(0, firstPriceColumn + k);
    goods.quantity[k] = (*goods.table)(k, column);
  }
  if (household) {
    goods.referenceName = store.ConsumerGoodName(1);
  } else if (a == households + 1) {
    goods.referenceName = "Defense";
  } else {
    goods.reference = 3;
    goods.referenceName = "Education";
  }
  return goods;
}

/// Shares proportional to q_k (p_k / p_ref)^elasticity, scaled to add up to 1, into the
/// agent's column. False after a message when they cannot be computed.
bool StoreGoodsShares(Session& session, int a, double elasticity, const AgentGoods& goods) {
  ModelStore& store = session.model;
  const double referencePrice = goods.price[goods.reference];
  const double referenceQuantity = goods.quantity[goods.reference];
  // A zero reference price or quantity would divide by zero in every share.
  if (referencePrice == 0 || referenceQuantity == 0) {
    ShowNotComputable(session, kWhat, store.AgentName(a),
                      "it spends nothing on " + calibration_detail::Quoted(goods.referenceName) + ".");
    return false;
  }
  std::vector<double> shares(goods.price.size(), 0.0);
  double total = 0;
  for (int k = 1; k <= goods.count; ++k) {
    // A fresh chain per good, so a failed power is shown at once and stops the loop at that good.
    PowerChain power;
    // Unnormalized share q_k (p_k / p_ref)^elasticity relative to the reference quantity. For
    // example, elasticity 2, price ratio 2 and quantity ratio 0.5 give 4 * 0.5 = 2.
    shares[k] = power(goods.price[k] / referencePrice, elasticity) * goods.quantity[k] / referenceQuantity;
    if (ShowPowerError(session, kCalibrationMessageTitle, power)) return false;
    total += shares[k];
  }
  // A zero or non-finite total cannot be normalized, so nothing is stored.
  if (total == 0 || !std::isfinite(total)) {
    ShowNotComputable(session, kWhat, store.AgentName(a), "its goods shares do not add up.");
    return false;
  }
  // Dividing by the total makes the agent's goods shares add up to 1.
  for (int k = 1; k <= goods.count; ++k) store.AgentUtilityShares(k, a) = shares[k] / total;
  return true;
}

}  // namespace

RowOutcome CalibrateGoodsDemand(Session& session, int a, double elasticity) {
  ModelStore& store = session.model;
  // Elasticity 1 zeroes GoodsUtility, so the household's outer nests, which require it to be
  // positive, report the goods table incomplete.
  if (elasticity == 1) {
    store.GoodsUtility(a) = 0;
    RowOutcome outcome = FailedRow();
    outcome.clearResultCells = true;
    return outcome;
  }
  // Elasticity 0 is refused without a message and leaves GoodsUtility as it was.
  if (elasticity == 0) return FailedRow();

  const AgentGoods goods = GoodsOf(store, a);
  if (!StoreGoodsShares(session, a, elasticity, goods)) return FailedRow();
  PowerChain power;
  const double utility =
      CesGoodsUtility(power, goods.count, goods.firstAgent, a, elasticity, store.AgentUtilityShares, *goods.table);
  store.GoodsUtility(a) = utility;  // 0 after a failed power: the outer nests see it undone
  if (ShowPowerError(session, kCalibrationMessageTitle, power)) {
    // The chain's own message comes first, then the agent-specific hint.
    calibration_detail::ShowPlain(session, SuspectGoodsElasticityText(store.AgentName(a)));
    return FailedRow();
  }

  // Governments have no outer nests: the goods utility serves as base and goods-leisure utility,
  // and disposable income as both benchmark incomes.
  if (a > store.NumHouseholds) {
    store.BaseFullIncome(a) = store.DisposableIncome(a);
    store.BaseUtility(a) = utility;
    store.GoodsLeisureUtility(a) = utility;
    store.BaseGoodsLeisureIncome(a) = store.DisposableIncome(a);
  }
  // Set only on success; the household response's goods price index reads SubBeta as the goods
  // elasticity.
  store.SubBeta(a) = elasticity;
  return CalibratedRow();
}

}  // namespace parvane
