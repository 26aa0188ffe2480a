/*
 * Computes a solution's welfare measures into the model store and turns them into table lines.
 * PrepareResults writes the terms-of-trade gain, the final-demand totals and the utility levels of
 * every agent. It then computes compensating and equivalent variations against the stored
 * benchmark levels. StaticWelfareLines and DynamicWelfareLines only read those vectors, so they
 * reflect a solution only after PrepareResults has run on it. A failed CES power is shown to the
 * user and makes that utility 0, which in turn makes its variations 0.
 */
#include "results/welfare.h"

#include "calibration/ces.h"
#include "common/ui.h"
#include "engine/accounts.h"
#include "engine/income_tax.h"

namespace parvane {

namespace {

using government::kFederal;
using government::kStateLocal;

/// Exports at their calibrated tax-inclusive prices less imports at world prices, plus
/// foreign saving: what the rest of the world gives up; its fall is the country's gain.
void TermsOfTrade(ModelStore& m) {
  // Starts from foreign saving valued at the benchmark saving-good price, less foreign transfers.
  double t = m.ForeignSaving * m.BaseSavingGoodPrice - m.ForeignTransfers;
  for (int i = 1; i <= m.NumIndustries; ++i) {
    // Side effect: an industry with no gross output has its basic price set to 0.
    if (m.IndustryAccounts(i, account::kGrossOutput) == 0) m.IndustryAccounts(i, account::kBasicPrice) = 0;
    t += m.IndustryAccounts(i, account::kExports) * m.ExportPriceFactor(i) -
         ImportQuantity(m, i) * m.ArmingtonParams(i, 0);
  }
  m.TermsOfTradeGain = -t;
}

void FinalDemandTotals(ModelStore& m) {
  const int n = m.NumIndustries;
  for (int i = 1; i <= n; ++i) {
    double total = 0;
    // Relies on the final-demand columns lying contiguously from personal consumption to other
    // state-local.
    for (int col = account::kPersonalConsumption; col <= account::kOtherStateLocal; ++col)
      total += m.IndustryAccounts(i, col);
    m.IndustryAccounts(i, account::kTotalFinalDemand) = total;
  }
  for (int col = 1; col <= account::kStateOutputTaxes; ++col) {
    double total = 0;
    for (int i = 1; i <= n; ++i) total += m.IndustryAccounts(i, col);
    m.IndustryAccounts(m.TotalRow, col) = total;
  }
  // The total row carries no basic price, whatever the column loop left in that cell.
  m.IndustryAccounts(m.TotalRow, account::kBasicPrice) = 0;
}

/// An agent's CES index of goods; after a failed power, shown with the agent whose elasticity
/// is suspect, the level is not measurable (0).
double MeasuredGoodsUtility(Session& s, std::string_view title, int count, int firstAgent, int agent,
                            const Matrix& quantities) {
  ModelStore& m = s.model;
  PowerChain power;
  const double level = CesGoodsUtility(power, count, firstAgent, agent, m.SubBeta(agent), m.AgentUtilityShares, quantities);
  // ShowPowerError is true after a failure. In that case a second message names the agent whose
  // goods elasticity is suspect.
  if (!ShowPowerError(s, title, power)) return level;
  s.ui.Show(SuspectGoodsElasticityText(m.AgentName(agent)), "", MessageIcon::None, MessageButtons::Ok);
  return 0;
}

/// A two-input CES index; after a failed power, shown, the level is not measurable (0).
double MeasuredNestUtility(Session& s, std::string_view title, double share, double elasticity, double u, double v) {
  PowerChain power;
  const double level = CesNestUtility(power, share, elasticity, u, v);
  return ShowPowerError(s, title, power) ? 0 : level;
}

void HouseholdUtilities(Session& s, std::string_view title) {
  ModelStore& m = s.model;
  // Rows k+2 and k+1 of the utility shares hold each household's goods-leisure and present-future
  // nest shares.
  const int c = m.NumConsumerGoods, k = m.NumAgentGoods;
  for (int h = 1; h <= m.NumHouseholds; ++h) {
    m.GoodsUtility(h) = MeasuredGoodsUtility(s, title, c, 1, h, m.ConsumerDemand);
    m.GoodsLeisureUtility(h) =
        MeasuredNestUtility(s, title, m.AgentUtilityShares(k + 2, h), m.Omega(h), m.GoodsUtility(h), m.Leisure(h));
    // Saving is the quantity in row c+1 of the consumer demand, valued at the saving-good price.
    const double savingValue = m.ConsumerDemand(c + 1, h) * m.SavingGoodPrice;
    // Full income less saving, per unit of the goods-leisure index; it is 0 when the index is not
    // positive, which avoids dividing by zero.
    const double goodsLeisurePrice = m.GoodsLeisureUtility(h) > 0
        ? (m.DisposableIncome(h) - savingValue + NetWage(m, h) * m.Leisure(h)) / m.GoodsLeisureUtility(h)
        : 0;
    const double netReturn = NetReturn(m, h);
    const double futureConsumption = goodsLeisurePrice > 0 ? netReturn * savingValue / goodsLeisurePrice / m.PERatio : 0;
    m.AgentUtility(h) =
        MeasuredNestUtility(s, title, m.AgentUtilityShares(k + 1, h), m.Beta(h), m.GoodsLeisureUtility(h),
                            futureConsumption);
  }
}

/// (current - base) scaled by an income, as a variation; 0 where a level is not measurable.
double Variation(double current, double base, double income, double divisor) {
  // For example, current 110, base 100, income 500 and divisor 110 give 10 * 500 / 110 ≈ 45.45. A
  // non-positive level marks a failed measure and gives 0.
  if (current <= 0 || base <= 0 || divisor == 0) return 0;
  return (current - base) * income / divisor;
}

}  // namespace

void PrepareResults(Session& s, std::string_view title) {
  ModelStore& m = s.model;
  const int h = m.NumHouseholds, c = m.NumConsumerGoods;
  TermsOfTrade(m);
  FinalDemandTotals(m);
  HouseholdUtilities(s, title);
  // The two governments follow the households as agents h+1 and h+2, each measured over four goods
  // of the government demand.
  for (int a = h + 1; a <= h + 2; ++a)
    m.AgentUtility(a) = MeasuredGoodsUtility(s, title, 4, h + 1, a, m.GovernmentDemand);
  // Agent 0, the inventories line, has no utility nest: its income is the return on capital
  // endowment 0, and its level is read from the coefficients' total row.
  m.DisposableIncome(0) = m.RateOfReturn * m.SavingGoodPrice * m.CapitalEndowment(0);
  m.AgentUtility(0) = m.GoodCoefficients(m.TotalRow, m.InventoryChangeColumn);

  for (int a = 0; a <= m.NumAgents; ++a) {
    // Only households earn a wage, so for other agents the income term is disposable income alone.
    const double netWage = a >= 1 && a <= h ? NetWage(m, a) : 0;
    const double u = m.AgentUtility(a), u0 = m.BaseUtility(a);
    // Compensating variation scales the current income by the current level; equivalent variation
    // scales the benchmark full income by the benchmark level.
    m.CompensatingVariation(a) = Variation(u, u0, netWage * m.Leisure(a) + m.DisposableIncome(a), u);
    m.EquivalentVariation(a) = Variation(u, u0, m.BaseFullIncome(a), u0);
  }
  // The dynamic measures use the goods-leisure nest, with saving taken out of the income.
  for (int a = 1; a <= h; ++a) {
    const double u = m.GoodsLeisureUtility(a), u0 = m.BaseGoodsLeisureUtility(a);
    const double income = NetWage(m, a) * m.Leisure(a) + m.DisposableIncome(a) -
                          m.ConsumerDemand(c + 1, a) * m.SavingGoodPrice;
    m.DynamicCompensatingVariation(a) = Variation(u, u0, income, u);
    m.DynamicEquivalentVariation(a) = Variation(u, u0, m.BaseGoodsLeisureIncome(a), u0);
  }
  // The governments have no leisure nest, so their dynamic variations copy the static ones. Agent
  // 0 gets none, because the dynamic table starts at agent 1.
  for (int a = h + 1; a <= h + 2; ++a) {
    m.DynamicCompensatingVariation(a) = m.CompensatingVariation(a);
    m.DynamicEquivalentVariation(a) = m.EquivalentVariation(a);
  }
}

namespace {

/// Agent lines from `first` on with their variations, then the total, the terms-of-trade
/// gain and the efficiency gain, each with its share of GNP.
std::vector<WelfareLine> WelfareLines(const ModelStore& m, int first, const Vector& compensating,
                                      const Vector& equivalent) {
  std::vector<WelfareLine> lines;
  double cv = 0, ev = 0;
  for (int a = first; a <= m.NumAgents; ++a) {
    lines.push_back({m.AgentName(a), compensating(a), equivalent(a), 0});
    cv += compensating(a);
    ev += equivalent(a);
  }
  const double gnp = m.BenchmarkGNP;
  // A zero benchmark GNP gives shares of 0 rather than a division by zero.
  const auto percent = [gnp](double x) { return gnp != 0 ? 100 * x / gnp : 0; };
  lines.push_back({"TOTAL", cv, ev, percent(ev)});
  lines.push_back({"-terms of trade gain", 0, m.TermsOfTradeGain, percent(m.TermsOfTradeGain)});
  // The efficiency gain is the total equivalent variation less the terms-of-trade gain; for
  // example, 300 - 50 = 250.
  lines.push_back({"=efficiency gain", 0, ev - m.TermsOfTradeGain, percent(ev - m.TermsOfTradeGain)});
  return lines;
}

}  // namespace

std::vector<WelfareLine> StaticWelfareLines(const ModelStore& m) {
  return WelfareLines(m, 0, m.CompensatingVariation, m.EquivalentVariation);
}

std::vector<WelfareLine> DynamicWelfareLines(const ModelStore& m) {
  return WelfareLines(m, 1, m.DynamicCompensatingVariation, m.DynamicEquivalentVariation);
}

}  // namespace parvane
