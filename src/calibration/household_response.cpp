#include "calibration/household_response.h"

#include <algorithm>
#include <cmath>

#include "calibration/calibration_support.h"
#include "engine/income_tax.h"
#include "engine/guarded_power.h"
#include "model/session.h"

namespace parvane {

using calibration_detail::TakeMathError;

namespace {

constexpr int kMaxRounds = 10;
constexpr double kSettled = 0.0005;  // relative change that counts as settled
constexpr char kUnstable[] = "Unstable elasticity combination.";

/// |previous / current - 1| <= kSettled, written so that a current value of 0 settles when
/// the previous one was 0 too instead of dividing by zero.
bool Settled(double previous, double current) {
  return std::fabs(previous - current) <= kSettled * std::fabs(current);
}

/// CES price index of the household's consumer goods at benchmark prices; false after a
/// guarded power's message.
bool GoodsPriceIndex(Session& session, int h, double& index) {
  ModelStore& store = session.model;
  const double exponent = 1 - store.SubBeta(h);
  double sum = 0;
  for (int k = 1; k <= store.NumConsumerGoods; ++k) {
    const double share = store.AgentUtilityShares(k, h);
    if (share <= 0) continue;  // a good the household does not buy has no price weight
    sum += share * GuardedPower(session, store.GoodCoefficients(0, store.ConsumerGoodBase + k), exponent);
    if (store.MathError) break;
  }
  if (!store.MathError) index = GuardedPower(session, sum, 1 / exponent);
  return !TakeMathError(store) && std::isfinite(index);
}

/// Marginal income-tax rates and disposable income at gross income `income`, capital income
/// `capitalIncome` and saving `saving`, transfers included.
struct AfterTax {
  double disposable = 0;
  double rate[2] = {0, 0};
};

AfterTax ApplyIncomeTaxes(const ModelStore& store, int h, double income, double capitalIncome,
                          double saving) {
  AfterTax after;
  after.disposable = income;
  for (int g = 0; g <= 1; ++g) {
    const double taxable = income - store.IncomeTaxFunction(g, income_tax::kCapitalExclusion) * capitalIncome -
                           store.IncomeTaxFunction(g, income_tax::kSavingExclusion) * saving;
    if (store.PolynomialIncomeTax) {
      // Coefficients above a government's fitted degree are 0, so the model's degree serves both.
      const TaxAndRate due = EvaluateTaxPolynomial(store, g, taxable, store.IncomeTaxDegree);
      after.rate[g] = due.marginalRate;
      after.disposable -= due.tax;
    } else {
      after.rate[g] = store.MarginalTaxRate(g, h);
      after.disposable -= after.rate[g] * taxable + store.TaxIntercept(g, h);
    }
    after.disposable += store.TransferShares(g, h) * store.GrossIncome(store.NumHouseholds + 1 + g);
  }
  return after;
}

/// The prices the household faces while it is re-solved.
struct Prices {
  double wageFactor = 1;
  double returnFactor = 1;
  double capitalIncome = 0;
  double goodsPrice = 0;  // price index of the consumer goods
};

/// One round: the household's choice at the income its current labor supply and saving
/// give, into `choice`. False after a failed power, or with "Unstable elasticity
/// combination." when the choice is no longer a finite number.
bool ChooseOnce(Session& session, int h, const Prices& prices, HouseholdResponse& choice) {
  ModelStore& store = session.model;
  const int k = store.NumAgentGoods;
  const double savingShare = store.AgentUtilityShares(k + 1, h);
  const double leisureShare = store.AgentUtilityShares(k + 2, h);
  const AfterTax after = ApplyIncomeTaxes(
      store, h, prices.wageFactor * choice.laborSupply + prices.capitalIncome, prices.capitalIncome,
      choice.saving);
  choice.netWage = NetWage(prices.wageFactor, after.rate[0], after.rate[1]);
  choice.netReturn = NetReturn(store, prices.returnFactor, after.rate[0], after.rate[1]);

  // Spending on goods and leisure relative to saving, and on leisure relative to goods.
  const double currentToSaving =
      GuardedPower(session, store.PERatio / choice.netReturn, store.Beta(h) - 1) * (1 - savingShare) /
      savingShare;
  if (TakeMathError(store)) return false;
  const double leisureToGoods =
      GuardedPower(session, prices.goodsPrice / choice.netWage, store.Omega(h) - 1) * leisureShare /
      (1 - leisureShare);
  if (TakeMathError(store)) return false;

  const double goods = currentToSaving * after.disposable / (1 + currentToSaving + leisureToGoods);
  const double saving = after.disposable - goods;
  const double labor = store.LaborEndowment(h) - goods * leisureToGoods / choice.netWage;
  if (!std::isfinite(saving) || !std::isfinite(labor)) {
    calibration_detail::ShowWarning(session, kUnstable);
    return false;
  }
  choice.saving = saving;
  choice.laborSupply = std::max(0.0, labor);
  return true;
}

}  // namespace

HouseholdResponse SimulateHouseholdResponse(Session& session, int h, double wageFactor,
                                            double returnFactor, bool incomeTaxDone) {
  if (!incomeTaxDone) return {};
  ModelStore& store = session.model;
  HouseholdResponse choice;
  choice.saving = store.SavingGoodPrice * store.ConsumerDemand(store.NumConsumerGoods + 1, h);
  choice.laborSupply = store.LaborSupply(h);
  if (!(choice.saving > 0 && choice.laborSupply > 0)) return {};
  Prices prices;
  prices.wageFactor = wageFactor;
  prices.returnFactor = returnFactor;
  prices.capitalIncome = returnFactor * store.CapitalEndowment(h) * store.SavingGoodPrice;
  if (!GoodsPriceIndex(session, h, prices.goodsPrice)) return {};

  double previousSaving = 0, previousLabor = 0;
  for (int round = 0;; ++round) {
    if (round > kMaxRounds) {
      calibration_detail::ShowWarning(session, kUnstable);
      return {};
    }
    if (Settled(previousSaving, choice.saving) && Settled(previousLabor, choice.laborSupply)) break;
    previousSaving = choice.saving;
    previousLabor = choice.laborSupply;
    if (!ChooseOnce(session, h, prices, choice)) return {};
  }
  choice.ok = true;
  return choice;
}

}  // namespace parvane
