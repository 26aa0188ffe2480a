#include "calibration/household_response.h"

#include <algorithm>
#include <cmath>

#include "calibration/calibration_support.h"
#include "engine/income_tax.h"
#include "engine/power_chain.h"
#include "engine/root_finding.h"
#include "model/session.h"

namespace parvane {

namespace {

constexpr int kMaxRounds = 100;
constexpr double kRateSettled = 1e-12;  // a marginal rate's change that counts as settled
constexpr char kUnstable[] = "Unstable elasticity combination.";

bool RateSettled(double previous, double current) { return std::fabs(previous - current) <= kRateSettled; }

/// CES price index of the household's consumer goods at benchmark prices; false after a
/// failed power's message.
bool GoodsPriceIndex(Session& session, int h, double& index) {
  ModelStore& store = session.model;
  const double exponent = 1 - store.SubBeta(h);
  PowerChain power;
  double sum = 0;
  for (int k = 1; k <= store.NumConsumerGoods; ++k) {
    const double share = store.AgentUtilityShares(k, h);
    if (share <= 0) continue;  // a good the household does not buy has no price weight
    sum += share * power(store.GoodCoefficients(0, store.ConsumerGoodBase + k), exponent);
    if (power.Failed()) break;
  }
  index = power(sum, 1 / exponent);
  return !ShowPowerError(session, kCalibrationMessageTitle, power) && std::isfinite(index);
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

/// The household's demand ratios at given marginal tax rates.
struct Ratios {
  double currentToSaving = 0;  // spending on goods and leisure relative to saving
  double leisureToGoods = 0;   // spending on leisure relative to goods
  double netWage = 0;
  double netReturn = 0;
};

/// False after a failed power's message.
bool RatiosAt(Session& session, int h, const Prices& prices, const double (&rate)[2], Ratios& ratios) {
  ModelStore& store = session.model;
  const int k = store.NumAgentGoods;
  const double savingShare = store.AgentUtilityShares(k + 1, h);
  const double leisureShare = store.AgentUtilityShares(k + 2, h);
  ratios.netWage = NetWage(prices.wageFactor, rate[0], rate[1]);
  ratios.netReturn = NetReturn(store, prices.returnFactor, rate[0], rate[1]);
  PowerChain power;
  ratios.currentToSaving =
      power(store.PERatio / ratios.netReturn, store.Beta(h) - 1) * (1 - savingShare) / savingShare;
  ratios.leisureToGoods =
      power(prices.goodsPrice / ratios.netWage, store.Omega(h) - 1) * leisureShare / (1 - leisureShare);
  return !ShowPowerError(session, kCalibrationMessageTitle, power);
}

/// The labor supply and saving (a value) chosen with disposable income `income`.
HouseholdResponse ChoiceAt(const ModelStore& store, int h, const Ratios& ratios, double income) {
  HouseholdResponse choice;
  const double goods = ratios.currentToSaving * income / (1 + ratios.currentToSaving + ratios.leisureToGoods);
  choice.saving = income - goods;
  choice.laborSupply = std::max(0.0, store.LaborEndowment(h) - goods * ratios.leisureToGoods / ratios.netWage);
  choice.netWage = ratios.netWage;
  choice.netReturn = ratios.netReturn;
  return choice;
}

AfterTax IncomeOf(const ModelStore& store, int h, const Prices& prices, const HouseholdResponse& choice) {
  return ApplyIncomeTaxes(store, h, prices.wageFactor * choice.laborSupply + prices.capitalIncome,
                          prices.capitalIncome, choice.saving);
}

/// The choice whose disposable income is the one it spends, at fixed marginal rates: an
/// exact root, whatever the feedback of leisure on income. False when none is positive.
bool ChooseConsistently(const ModelStore& store, int h, const Prices& prices, const Ratios& ratios,
                        double guess, HouseholdResponse& choice) {
  const auto incomeAt = [&](double y) { return IncomeOf(store, h, prices, ChoiceAt(store, h, ratios, y)).disposable; };
  const std::optional<double> income = FindIncomeFixedPoint(incomeAt, guess);
  if (!income) return false;
  choice = ChoiceAt(store, h, ratios, *income);
  return std::isfinite(choice.saving) && std::isfinite(choice.laborSupply);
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

  // Income and leisure are solved exactly at given marginal rates; only a polynomial tax's
  // rates, which move with income, are taken round until they settle.
  AfterTax after = IncomeOf(store, h, prices, choice);
  for (int round = 0;; ++round) {
    if (round > kMaxRounds) {
      calibration_detail::ShowWarning(session, kUnstable);
      return {};
    }
    Ratios ratios;
    if (!RatiosAt(session, h, prices, after.rate, ratios)) return {};
    if (!ChooseConsistently(store, h, prices, ratios, after.disposable, choice)) {
      calibration_detail::ShowWarning(session, kUnstable);
      return {};
    }
    const double rate[2] = {after.rate[0], after.rate[1]};
    after = IncomeOf(store, h, prices, choice);
    if (RateSettled(rate[0], after.rate[0]) && RateSettled(rate[1], after.rate[1])) break;
  }
  choice.ok = true;
  return choice;
}

}  // namespace parvane
