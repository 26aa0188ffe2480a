/*
 * Calibrates a household's outer nests in order. CalibrateLeisureDemand needs a positive goods
 * utility and sets the goods-leisure utility, and CalibrateSavingDemand needs that utility to set
 * the total base utility. Each share comes from the CES demand ratio of the nest's two inputs at
 * their relative price, and the nest's utility is then evaluated with CesNestUtility. When both
 * outer shares are positive, the household is re-solved with a 1 % higher wage or return and the
 * implied arc elasticity is reported. A failed re-solve still counts as calibrated, just without
 * an elasticity.
 */
#include "calibration/household_calibration.h"

#include <cmath>
#include <string>

#include "calibration/calibration_support.h"
#include "calibration/ces.h"
#include "calibration/household_response.h"
#include "engine/power_chain.h"
#include "engine/income_tax.h"
#include "model/session.h"

namespace parvane {

using calibration_detail::ShowNotComputable;
using calibration_detail::ShowPlain;
using calibration_detail::ShowWarning;

namespace {

// The row fails and its derived cells are emptied; used for elasticity 1.
RowOutcome RefusedUnitElasticity() {
  RowOutcome outcome = FailedRow();
  outcome.clearResultCells = true;
  return outcome;
}

// Fails with stopPage set after a warning; used when an inner nest's utility is not positive.
RowOutcome IncompleteTable(Session& session, const char* text) {
  ShowWarning(session, text);
  RowOutcome outcome = FailedRow();
  outcome.stopPage = true;
  return outcome;
}

double NetOfMarginalTaxes(const ModelStore& store, int h) {
  // Net wage for one unit of gross wage after both governments' marginal rates.
  return NetWage(1.0, store.MarginalTaxRate(government::kFederal, h), store.MarginalTaxRate(government::kStateLocal, h));
}

/// Arc elasticity (b0 + b1)(a1 - a0) / ((a0 + a1)(b1 - b0)) of a with respect to b.
std::optional<double> ArcElasticity(double a0, double a1, double b0, double b1) {
  // For example, a rising from 100 to 102 while b goes from 1 to 1.01 gives 2.01 * 2 / (202 *
  // 0.01) ≈ 1.99. When b does not move the value is not finite and no elasticity is given.
  const double value = (b0 + b1) * (a1 - a0) / ((a0 + a1) * (b1 - b0));
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

bool BothOuterSharesPositive(const ModelStore& store, int h) {
  const int k = store.NumAgentGoods;
  // The saving share (k + 1) and leisure share (k + 2) follow the NumAgentGoods goods shares.
  return store.AgentUtilityShares(k + 1, h) > 0 && store.AgentUtilityShares(k + 2, h) > 0;
}

/// Leisure share and goods-leisure utility for a household with leisure; false after a message.
bool CalibrateLeisureShare(Session& session, int h, double elasticity, double netWage,
                           double goodsSpending) {
  ModelStore& store = session.model;
  const double goodsUtility = store.GoodsUtility(h);
  const double leisure = store.Leisure(h);
  // Leisure against goods at the net wage and the goods price index E0 / GoodsUtility.
  PowerChain ratioPower;
  // goodsSpending / goodsUtility is the goods price index, so this is (net wage / price
  // index)^elasticity. Times leisure / goodsUtility it becomes the ratio of the leisure share to
  // the goods share.
  double ratio = ratioPower(netWage * goodsUtility / goodsSpending, elasticity);
  if (ShowPowerError(session, kCalibrationMessageTitle, ratioPower)) return false;
  ratio *= leisure / goodsUtility;
  // Maps a ratio into a share below 1; ratio 1 gives 0.5. An infinite ratio gives inf / inf = NaN,
  // caught below.
  const double share = ratio / (1 + ratio);
  if (!std::isfinite(share)) {
    ShowNotComputable(session, "goods-leisure choice", store.AgentName(h), "the leisure share overflows.");
    return false;
  }
  const int k = store.NumAgentGoods;
  store.AgentUtilityShares(k + 2, h) = share;
  PowerChain power;
  const double utility = CesNestUtility(power, share, elasticity, goodsUtility, leisure);
  if (ShowPowerError(session, kCalibrationMessageTitle, power)) {
    ShowPlain(session, "Suspect elasticity of labor substitution in " + store.AgentName(h));
    return false;
  }
  store.GoodsLeisureUtility(h) = utility;
  store.BaseGoodsLeisureUtility(h) = utility;
  return true;
}

/// Saving share and benchmark total utility for a household whose saving buys `future`
/// units of future consumption; false after a message.
bool CalibrateSavingShare(Session& session, int h, double elasticity, double netReturn,
                          double future) {
  ModelStore& store = session.model;
  const double goodsLeisureUtility = store.GoodsLeisureUtility(h);
  // Future consumption costs PERatio / r0 units of the goods-leisure composite.
  PowerChain ratioPower;
  // Same construction as the leisure share, with PERatio / netReturn as the price of future
  // consumption relative to the composite.
  double ratio = ratioPower(store.PERatio / netReturn, elasticity);
  if (ShowPowerError(session, kCalibrationMessageTitle, ratioPower)) return false;
  ratio *= future / goodsLeisureUtility;
  const double share = ratio / (1 + ratio);
  if (!std::isfinite(share)) {
    ShowNotComputable(session, "saving choice", store.AgentName(h), "the saving share overflows.");
    return false;
  }
  store.AgentUtilityShares(store.NumAgentGoods + 1, h) = share;
  PowerChain power;
  const double utility = CesNestUtility(power, share, elasticity, goodsLeisureUtility, future);
  if (ShowPowerError(session, kCalibrationMessageTitle, power)) {
    ShowPlain(session, "Suspect elasticity of saving substitution in " + store.AgentName(h));
    return false;
  }
  store.BaseUtility(h) = utility;
  return true;
}

}  // namespace

RowOutcome CalibrateLeisureDemand(Session& session, int h, double elasticity, bool incomeTaxDone) {
  ModelStore& store = session.model;
  // The goods nest must be calibrated first, and a GoodsUtility of 0 marks it undone.
  if (store.GoodsUtility(h) <= 0) return IncompleteTable(session, "Table 5 is incomplete");
  // Omega is set to the elasticity only after success, so every failed or refused row leaves it 0.
  store.Omega(h) = 0;
  const int k = store.NumAgentGoods;
  if (elasticity == 1) {
    // Zeroing the goods-leisure utility makes a later saving calibration report "Table 6 is
    // incomplete".
    store.AgentUtilityShares(k + 2, h) = 0;
    store.GoodsLeisureUtility(h) = 0;
    store.BaseGoodsLeisureUtility(h) = 0;
    return RefusedUnitElasticity();
  }
  if (elasticity == 0) return FailedRow();

  const double netWage = store.WageRate * NetOfMarginalTaxes(store, h);
  // Saving is the demand for the good after the consumer goods, valued at SavingGoodPrice.
  const double saving = store.ConsumerDemand(store.NumConsumerGoods + 1, h) * store.SavingGoodPrice;
  const double goodsSpending = store.DisposableIncome(h) - saving;
  // Written as !(x > 0) so that a NaN spending fails too.
  if (!(goodsSpending > 0)) {
    ShowNotComputable(session, "goods-leisure choice", store.AgentName(h),
                      "it spends nothing on goods.");
    return FailedRow();
  }
  // The nest's benchmark income: goods spending plus leisure valued at the net wage.
  store.BaseGoodsLeisureIncome(h) = goodsSpending + netWage * store.Leisure(h);

  if (store.Leisure(h) > 0) {
    if (!CalibrateLeisureShare(session, h, elasticity, netWage, goodsSpending)) return FailedRow();
  } else {
    // Without leisure the nest holds goods alone and its utility is the goods utility.
    store.AgentUtilityShares(k + 2, h) = 0;
    store.GoodsLeisureUtility(h) = store.GoodsUtility(h);
    store.BaseGoodsLeisureUtility(h) = store.GoodsUtility(h);
  }
  store.Omega(h) = elasticity;

  if (!BothOuterSharesPositive(store, h)) return CalibratedRow();
  // Wage raised by 1 %, return kept; labor supply's arc elasticity is taken against the net wage.
  const HouseholdResponse response = SimulateHouseholdResponse(session, h, 1.01, 1, incomeTaxDone);
  if (!response.ok) return CalibratedRow();
  return CalibratedRow(ArcElasticity(store.LaborSupply(h), response.laborSupply, netWage, response.netWage));
}

RowOutcome CalibrateSavingDemand(Session& session, int h, double elasticity, bool incomeTaxDone) {
  ModelStore& store = session.model;
  const int k = store.NumAgentGoods;
  if (elasticity == 1) {
    store.AgentUtilityShares(k + 1, h) = 0;
    store.BaseUtility(h) = 0;
    return RefusedUnitElasticity();
  }
  if (elasticity == 0) return FailedRow();
  // Checked after the elasticity cases, so a refused 1 still zeroes the saving share and base
  // utility when inner nests are undone.
  if (store.GoodsUtility(h) <= 0) return IncompleteTable(session, "Table 5 is incomplete");
  if (store.GoodsLeisureUtility(h) <= 0) return IncompleteTable(session, "Table 6 is incomplete");

  // Beta stays 0 until the saving share is calibrated.
  store.Beta(h) = 0;
  store.BaseFullIncome(h) = store.DisposableIncome(h) + store.Leisure(h) * NetOfMarginalTaxes(store, h);
  const double saving = store.SavingGoodPrice * store.ConsumerDemand(store.NumConsumerGoods + 1, h);
  const double netReturn = NetReturn(store, h);
  const double currentSpending = store.BaseFullIncome(h) - saving;
  if (!(currentSpending > 0)) {
    ShowNotComputable(session, "saving choice", store.AgentName(h),
                      "it spends nothing on goods and leisure.");
    return FailedRow();
  }
  const double goodsLeisureUtility = store.GoodsLeisureUtility(h);
  // Future consumption bought by the saving, in units of the goods-leisure composite.
  const double future = netReturn * saving / (currentSpending / goodsLeisureUtility) / store.PERatio;
  if (!std::isfinite(future)) {
    ShowNotComputable(session, "saving choice", store.AgentName(h), "its future consumption overflows.");
    return FailedRow();
  }

  // Without future consumption the saving share is 0 and total utility is the goods-leisure
  // utility.
  if (future <= 0) {
    store.BaseUtility(h) = goodsLeisureUtility;
    store.AgentUtilityShares(k + 1, h) = 0;
  } else if (!CalibrateSavingShare(session, h, elasticity, netReturn, future)) {
    return FailedRow();
  }
  store.Beta(h) = elasticity;

  if (!BothOuterSharesPositive(store, h)) return CalibratedRow();
  // Return raised by 1 %, wage kept; saving's arc elasticity is taken against the net return.
  const HouseholdResponse response = SimulateHouseholdResponse(session, h, 1, 1.01, incomeTaxDone);
  if (!response.ok) return CalibratedRow();
  return CalibratedRow(ArcElasticity(saving, response.saving, netReturn, response.netReturn));
}

}  // namespace parvane
