/*
 * Checks a model's parameters before a solve and prepares the solver's constants. CheckModel first
 * runs FindProblems, which collects one line per problem in a fixed order: the composite column
 * sums, each industry, each agent, the transfer shares and the capital endowment. If any line was
 * collected, all of them are shown in one warning and nothing else is derived. FindProblems has
 * already written the column sums into the level row and the factor supply totals by then.
 * Otherwise a later period only presets the tolerance schedule. A fresh solve presets its
 * schedule, marks the revenue instruments, derives the industry and household constants and builds
 * the accounts, in that order.
 */
#include "engine/model_check.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "common/numbers.h"
#include "common/ui.h"
#include "engine/account_texts.h"
#include "engine/accounts.h"
#include "engine/income_tax.h"
#include "engine/power_chain.h"
#include "engine/tolerance_schedule.h"
#include "model/session.h"

namespace parvane {

namespace {

// A sum within 1e-5 of one passes: 0.99999 passes, 0.99998 fails.
constexpr double kShareSlack = 1e-5;

// Written so that a NaN (which the number reader accepts) counts as a problem too.
bool SumsToOne(double sum) { return std::fabs(sum - 1) <= kShareSlack; }
// The negated comparison also rejects NaN.
bool OutsideUnitInterval(double x) { return !(x >= 0 && x <= 1); }
// Fails for zero, negative values, NaN, and exactly 1.
bool NotPositiveOrOne(double x) { return !(x > 0) || x == 1; }

// Each line ends with kCR, so the warning shows one problem per line.
class ProblemList {
 public:
  void Add(const std::string& line) { text_ += line + kCR; }
  bool Empty() const { return text_.empty(); }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};


// The column sums stay in the level row while the check runs; the preparation below
// rebuilds the levels of every composite good that has one.
void CheckCompositeColumns(ModelStore& s, ProblemList& problems) {
  // Composite columns run from NumIndustries + 1 to NumGoodColumns, and each sums its coefficients
  // over industry rows 1..n.
  for (int c = s.NumIndustries + 1; c <= s.NumGoodColumns; ++c) {
    double sum = 0;
    for (int i = 1; i <= s.NumIndustries; ++i) sum += s.GoodCoefficients(i, c);
    // Written whether or not the sum passes the check.
    s.GoodCoefficients(s.TotalRow, c) = sum;
    if (sum == 0 || SumsToOne(sum)) continue;  // a good that nothing uses is fine
    // Columns that have no label are still summed, but a bad sum in one is never reported.
    if (const auto label = CompositeLabel(s, c)) {
      problems.Add(*label + ": sum of input coefficients =" + Str(sum));
    }
  }
}

void CheckIndustry(const ModelStore& s, int i, ProblemList& problems) {
  const std::string& name = s.IndustryName(i);
  const auto report = [&](bool failed, const char* text) {
    if (failed) problems.Add(text + name);
  };
  // Phi, Delta and Sigma are tested only when NoValueAdded(i) is 0.
  if (s.NoValueAdded(i) == 0) {
    report(!(s.Phi(i) > 0), "Phi ");
    report(OutsideUnitInterval(s.Delta(i)), "Delta ");
    report(!(s.Sigma(i) > 0), "Sigma ");
  }
  // Only the industry's own diagonal coefficient is tested; it must be below 1.
  report(!(1 - s.DomesticInputCoef(i, i) > 0), "Violated Hawkins-Simon conditions ");
  report(!(s.ExportScale(i) >= 0), "Export scalar ");
  const double share = s.ArmingtonParams(i, 1);
  const double elasticity = s.ArmingtonParams(i, 2);
  // Only industries with positive gross output must have a domestic share below 1 and a nonzero
  // elasticity, and the rest-of-world industry is exempt from the share test.
  if (s.IndustryAccounts(i, account::kGrossOutput) > 0) {
    report(share >= 1 && i != s.RestOfWorldIndustry,
           "Armington share: There is domestic output but no domestic share of demand.");
    report(elasticity == 0,
           "Armington elasticity: There is domestic output but no import demand elasticity ");
  }
  report(!(elasticity >= 0), "Negative Armington elasticity ");
  report(!(s.WorldPrice(i) > 0), kWorldPriceText);
  // A duty rate of 1 or more, or NaN, is reported.
  report(!(s.FederalTaxRates(i, tax_item::kImport) < 1), kExcessiveImportDutyText);
}

void CheckAgent(const ModelStore& s, int a, ProblemList& problems) {
  // Agents 1..h are households; h + 1 and h + 2 are the two governments.
  const int h = s.NumHouseholds, k = s.NumAgentGoods;
  const bool household = a <= h;
  const std::string& name = s.AgentName(a);
  const auto report = [&](bool failed, const char* text) {
    if (failed) problems.Add(text + name);
  };
  // Households choose among the consumer goods, governments among the four public goods.
  const int goods = household ? s.NumConsumerGoods : 4;
  double sum = 0;
  for (int good = 1; good <= goods; ++good) sum += s.AgentUtilityShares(good, a);
  if (!SumsToOne(sum)) problems.Add(name + ": Alphas add up to" + Str(sum));
  report(NotPositiveOrOne(s.SubBeta(a)), "SubBeta ");
  if (!household) return;
  // For households, rows k + 1 and k + 2 of the utility shares hold the saving and leisure shares.
  report(OutsideUnitInterval(s.AgentUtilityShares(k + 1, a)), "Saving by ");
  report(OutsideUnitInterval(s.AgentUtilityShares(k + 2, a)), "Leisure demanded by ");
  report(NotPositiveOrOne(s.Beta(a)), "Beta ");
  report(NotPositiveOrOne(s.Omega(a)), "Omega ");
  report(!(s.LaborEndowment(a) > 0), "Labor endowment of ");
  report(!(s.LaborSupply(a) >= 0), "Negative labor supply by ");
}

void CheckTransfers(const ModelStore& s, ProblemList& problems) {
  const int h = s.NumHouseholds;
  for (int g = 0; g <= 1; ++g) {
    double sum = 0;
    // Column 0 is left out of the sum, because FindAvailableInstruments reads it separately.
    for (int a = 1; a <= h + 2; ++a) sum += s.TransferShares(g, a);
    if (!SumsToOne(sum)) {
      problems.Add("Transfers paid by " + s.AgentName(h + 1 + g) + " Shares add up to " +
                   Str(sum));
    }
  }
}

std::string FindProblems(ModelStore& s) {
  ProblemList problems;
  if (s.NumConsumerGoods > s.NumIndustries) problems.Add(kTooManyConsumerGoodsText);
  CheckCompositeColumns(s, problems);
  for (int i = 1; i <= s.NumIndustries; ++i) CheckIndustry(s, i, problems);
  for (int a = 1; a <= s.NumHouseholds + 2; ++a) CheckAgent(s, a, problems);
  CheckTransfers(s, problems);
  // Runs even when problems were found, so the supply totals are set on every path.
  ComputeFactorSupplyTotals(s);
  if (!(s.TotalCapitalSupply > 0)) problems.Add("Zero capital endowment");
  return problems.Text();
}

bool HasIncomeTax(const ModelStore& s, int g) {
  if (s.PolynomialIncomeTax) {
    // Any nonzero coefficient up to the capped degree counts as an income tax.
    const int degree = std::min(s.IncomeTaxDegree, kMaxIncomeTaxDegree);
    for (int k = 0; k <= degree; ++k) {
      if (s.IncomeTaxFunction(g, k) != 0) return true;
    }
    return false;
  }
  // Without the polynomial form, any household's nonzero marginal rate counts as an income tax.
  for (int h = 1; h <= s.NumHouseholds; ++h) {
    if (s.MarginalTaxRate(g, h) != 0) return true;
  }
  return false;
}

// A tax can be scaled to meet a government's revenue target only when the government has
// a target and levies the tax somewhere.
void FindAvailableInstruments(ModelStore& s) {
  const int n = s.NumIndustries, t = s.NumTaxItems;
  s.AvailableInstruments.Redim(1, t + 1);
  for (int g = 0; g <= 1; ++g) {
    // A zero in column 0 of the government's transfer shares leaves its row of instruments
    // unmarked.
    if (s.TransferShares(g, 0) == 0) continue;
    const Matrix& rates = g == 0 ? s.FederalTaxRates : s.StateTaxRates;
    for (int k = 1; k <= t; ++k) {
      for (int i = 1; i <= n; ++i) {
        // The first industry that levies tax k is enough to mark it.
        if (rates(i, k) != 0) {
          s.AvailableInstruments(g, k) = 1;
          break;
        }
      }
    }
    if (HasIncomeTax(s, g)) s.AvailableInstruments(g, t + 1) = 1;
  }
}

bool DeriveIndustryConstants(Session& session, std::string_view title) {
  ModelStore& s = session.model;
  for (int i = 1; i <= s.NumIndustries; ++i) {
    // For example, Delta 0.25 gives 3. When Delta is 0, which the check accepts, the constant is
    // left as it was.
    if (s.Delta(i) > 0) s.ProductionConstant(i) = (1 - s.Delta(i)) / s.Delta(i);
    // Sigma = 1 is the Cobb-Douglas case; 0 (an industry without a production function)
    // is the limit of the exponent, 0 too.
    const double sigma = s.Sigma(i);
    // Otherwise sigma / (sigma - 1): sigma 2 gives 2, sigma 0.5 gives -1.
    s.ProductionExponent(i) = sigma == 1 || sigma == 0 ? 0 : 1 / (1 - 1 / sigma);
    const double share = s.ArmingtonParams(i, 1);
    // For example, share 0.8 and elasticity 2 give 4^2 = 16. A failed power reports its error,
    // then names the industry and stops the preparation.
    if (share < 1) {
      PowerChain power;
      s.ArmingtonConstant(i) = power(share / (1 - share), s.ArmingtonParams(i, 2));
      if (ShowPowerError(session, title, power)) {
        session.ui.Show(kSuspectArmingtonText + s.IndustryName(i), "", MessageIcon::None,
                        MessageButtons::Ok);
        return false;
      }
    } else if (share == 1 && i != s.RestOfWorldIndustry) {
      s.ArmingtonConstant(i) = 1;
    }
  }
  return true;
}

void DeriveHouseholdConstants(ModelStore& s) {
  const int k = s.NumAgentGoods;
  for (int h = 1; h <= s.NumHouseholds; ++h) {
    const double saving = s.AgentUtilityShares(k + 1, h);
    const double leisure = s.AgentUtilityShares(k + 2, h);
    // Saving 0.2 gives 4, and leisure 0.5 gives 1. A zero saving share or a leisure share of 1
    // leaves its constant unchanged.
    if (saving > 0) s.SavingDemandConstant(h) = (1 - saving) / saving;
    if (leisure < 1) s.LeisureDemandConstant(h) = leisure / (1 - leisure);
  }
}

bool PrepareAccounts(Session& session, std::string_view title) {
  ModelStore& s = session.model;
  s.CapitalCost = s.RateOfReturn * s.SavingGoodPrice;
  UpdateReplacementLevels(s);
  UpdateFinalDemandLevels(s);
  BuildTaxFactors(s);
  // If the import shares fail, the revenues are not computed.
  if (!UpdateImportShares(session, title)) return false;
  ComputeTaxRevenues(s);
  SumIndirectRevenue(s);
  return true;
}

}  // namespace

// With n industries and C consumer goods (n = 10, C = 6): columns 11..16 are consumer goods 1..6,
// columns 17..20 have no name, 21..30 are industries 1..10, 31 and 32 are investment and
// inventories, 35..38 are the four public goods, and 33 and 34 have no name.
std::optional<std::string> CompositeLabel(const ModelStore& s, int c) {
  const int n = s.NumIndustries;
  if (c <= n + s.NumConsumerGoods) return s.ConsumerGoodName(c - n);
  if (c <= 2 * n) return std::nullopt;
  if (c <= 3 * n) return s.IndustryName(c - 2 * n);
  switch (c - 3 * n) {
    case 1: return "Fixed Investment";
    case 2: return "Inventory Change";
    case 5: return "Defense";
    case 6: return "Non-Defense";
    case 7: return "Education";
    case 8: return "Other State and Local";
    default: return std::nullopt;
  }
}

bool CheckModel(Session& session, std::string_view title) {
  ModelStore& s = session.model;
  const std::string problems = FindProblems(s);
  if (!problems.empty()) {
    session.ui.Show(problems, title, MessageIcon::Warning,
                    MessageButtons::Ok);
    return false;
  }
  // This return comes before the instruments and constants are touched, so the first period's
  // values stay.
  if (s.CurrentPeriod >= 1) {
    // Later periods of a dynamic run start near the previous solution and keep the first
    // period's constants, instruments and accounts.
    PresetLaterPeriodSchedule(s);
    return true;
  }
  PresetFreshSchedule(s);
  FindAvailableInstruments(s);
  // A failed Armington constant stops here, leaving the household constants and the accounts
  // underived.
  if (!DeriveIndustryConstants(session, title)) return false;
  DeriveHouseholdConstants(s);
  return PrepareAccounts(session, title);
}

}  // namespace parvane
