/*
 * Rebuilds the derived accounts of an equilibrium from the prices, quantities and parameters the
 * model store holds, and measures how far a solution is from clearing. Tax factors and world
 * import costs come first, then import prices (checked positive), then import shares, taken either
 * from the Armington function or recovered from the imports a result file holds. After those come
 * composite levels, tax revenues, household incomes and taxes, and the two governments' budgets.
 * The store overloads return a SolveOutcome for the caller to report, while the Session overloads
 * show the failure's message. ComputeMarketExcess and FindNegativeQuantity only read the store.
 */
#include "engine/accounts.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/numbers.h"
#include "common/ui.h"
#include "engine/account_texts.h"
#include "engine/solve_messages.h"
#include "engine/income_tax.h"
#include "engine/kernels.h"
#include "engine/model_check.h"
#include "model/session.h"

namespace parvane {

namespace {

// CC, the income of one unit of capital: the rate of return valued at the price of the saving
// good. Household incomes, inventory change and the market excess all use it.
double CapitalIncomePerUnit(const ModelStore& s) { return s.RateOfReturn * s.SavingGoodPrice; }

// A writable reference to the level Q(c) of composite column c, held in the total row of
// GoodCoefficients.
double& Level(ModelStore& s, int column) { return s.GoodCoefficients(s.TotalRow, column); }

// An import price that is not positive would turn the Armington ratio P / PM and every
// import value into infinities; the cause is named instead.
SolveOutcome SetImportPrices(ModelStore& s) {
  // The negated test also fails on a NaN rate.
  if (!(s.ExchangeRate > 0)) return Failure(SolveStatus::kNonPositiveExchangeRate);
  for (int i = 1; i <= s.NumIndustries; ++i) {
    s.ImportPrice(i) = s.WorldImportCost(i) * s.ExchangeRate;
    if (s.ImportPrice(i) > 0) continue;
    // BuildTaxFactors leaves WorldImportCost at 0 for a duty of 1 or more, so a non-positive price
    // then comes from the duty, and otherwise from the world price. The negated test counts a NaN
    // duty as excessive.
    const bool dutyTooHigh = !(s.FederalTaxRates(i, tax_item::kImport) < 1);
    return Failure(dutyTooHigh ? SolveStatus::kExcessiveImportDuty : SolveStatus::kNonPositiveWorldPrice, i);
  }
  return {};
}

// Result files do not hold the import shares, but the imports they hold are the share times
// the domestic use of the good (intermediate, consumption, replacement, saving and public
// use), so the solution's shares follow from them. Without this the sales taxes would be
// rebuilt as if every good were bought at home.
void RecoverImportShares(ModelStore& s) {
  for (int i = 1; i <= s.NumIndustries; ++i) {
    // An industry without output has all of its supply imported.
    if (s.IndustryAccounts(i, account::kGrossOutput) == 0) {
      s.ImportShare(i) = 1;
      continue;
    }
    if (i == s.RestOfWorldIndustry) {
      s.ImportShare(i) = 0;
      continue;
    }
    // The imports column holds imports as a negative number. Example: use 200 and an imports
    // column of -50 give share 0.25. A use of 0 or less gives share 0 instead of a division by it.
    double use = 0;
    for (int column : {account::kIntermediateUse, account::kPersonalConsumption,
                       account::kCapitalConsumption, account::kSaving, account::kDefense,
                       account::kNonDefense, account::kEducation, account::kOtherStateLocal}) {
      use += s.IndustryAccounts(i, column);
    }
    const double imports = -s.IndustryAccounts(i, account::kImports);
    s.ImportShare(i) = use > 0 ? imports / use : 0;
  }
}

}  // namespace

namespace {

/// The price of a unit of good i's imports as column 9 counts them.
double ImportUnitPrice(const ModelStore& s, int i) {
  const double ownPrice = s.IndustryAccounts(i, account::kBasicPrice);
  // Only the rest-of-world industry with a positive basic price values its imports at that price.
  // At a price of 0 or less it falls back to ImportPrice, like every other good.
  return i == s.RestOfWorldIndustry && ownPrice > 0 ? ownPrice : s.ImportPrice(i);
}

}  // namespace

double ImportValue(const ModelStore& s, int i) {
  // The imports column is negative, so the sign makes the value positive.
  return -s.IndustryAccounts(i, account::kImports) * ImportUnitPrice(s, i);
}

double ImportQuantity(const ModelStore& s, int i) {
  const double value = ImportValue(s, i);
  // For any other industry the value over ImportPrice gives back the column's quantity. For the
  // rest-of-world industry it converts units of its good into import-price units. Without a
  // positive import price the column's quantity is returned as it is.
  return s.ImportPrice(i) > 0 ? value / s.ImportPrice(i) : -s.IndustryAccounts(i, account::kImports);
}

double RestOfWorldImportsInOwnUnits(const ModelStore& s, double quantity) {
  const int r = s.RestOfWorldIndustry;
  const double price = s.IndustryAccounts(r, account::kBasicPrice);
  // Example: quantity 10 at an import price of 2 is worth 20, which at a basic price of 4 is 5
  // units of the good.
  return price > 0 ? quantity * s.ImportPrice(r) / price : quantity;
}

void BuildTaxFactors(ModelStore& s) {
  const int n = s.NumIndustries, t = s.NumTaxItems;
  const double borderF = s.BorderAdjustment(0), borderS = s.BorderAdjustment(1);
  s.TaxFactors.Redim(n, t);
  for (int i = 1; i <= n; ++i) {
    for (int k = 1; k <= t; ++k) {
      s.TaxFactors(i, k) = 1 + s.FederalTaxRates(i, k) + s.StateTaxRates(i, k);
    }
    // The State/Local property tax falls on capital, so it is added to the capital factor.
    s.TaxFactors(i, tax_item::kCapital) += s.StateTaxRates(i, tax_item::kProperty);
    // The export factor also carries each government's rate in ExportTaxColumn, scaled by its
    // border adjustment (index 0 for the Federal rates, 1 for the State/Local ones).
    s.TaxFactors(i, tax_item::kExport) += s.FederalTaxRates(i, s.ExportTaxColumn) * borderF +
                                          s.StateTaxRates(i, s.ExportTaxColumn) * borderS;
    const double dutyFree = 1 - s.FederalTaxRates(i, tax_item::kImport);
    // Example: a world price of 1 under a duty of 0.2 costs 1 / 0.8 = 1.25 before conversion at
    // the exchange rate.
    s.WorldImportCost(i) = dutyFree > 0 ? s.WorldPrice(i) / dutyFree : 0;
    s.ImportPrice(i) = s.WorldImportCost(i) * s.ExchangeRate;
  }
}

SolveOutcome UpdateImportShares(ModelStore& s) {
  // Prices are checked first, so the division by ImportPrice below never meets a price of 0 or
  // less.
  if (const SolveOutcome prices = SetImportPrices(s); !prices.Ok()) return prices;
  for (int i = 1; i <= s.NumIndustries; ++i) {
    if (s.IndustryAccounts(i, account::kGrossOutput) == 0) {
      s.ImportShare(i) = 1;  // nothing is produced at home
      continue;
    }
    if (i == s.RestOfWorldIndustry) {
      s.ImportShare(i) = 0;  // its imports follow their own import function
      continue;
    }
    // The import-to-domestic ratio is the Armington constant times (P / PM) raised to the second
    // parameter, and the share is ratio / (1 + ratio). Example: constant 0.5 at P / PM = 1 gives
    // ratio 0.5 and share 1/3.
    const double relativePrice = s.IndustryAccounts(i, account::kBasicPrice) / s.ImportPrice(i);
    const PowerResult power = Power(relativePrice, s.ArmingtonParams(i, 2));
    const double ratio = s.ArmingtonConstant(i) * power.value;
    const double share = ratio / (1 + ratio);
    // A failed power, or an infinite or NaN share, stops the update and names the industry and the
    // power error. The shares of earlier industries stay written.
    if (power.error != PowerError::kNone || !std::isfinite(share))
      return Failure(SolveStatus::kSuspectArmington, i, power.error);
    s.ImportShare(i) = share;
  }
  return {};
}

bool UpdateImportShares(Session& session, std::string_view title) {
  return ReportSolveOutcome(session, title, UpdateImportShares(session.model));
}

void UpdateReplacementLevels(ModelStore& s) {
  for (int i = 1; i <= s.NumIndustries; ++i) {
    Level(s, s.CapitalGoodBase + i) = s.IndustryAccounts(i, account::kReplacementPerCapital) *
                                      s.IndustryAccounts(i, account::kCapital);
  }
}

void UpdateFinalDemandLevels(ModelStore& s) {
  const int c = s.NumConsumerGoods;
  // Row c + 1 is saving, so the household sums in column 0 cover the consumer goods and saving.
  // ConsumerDemand must already hold every household's demands.
  for (int k = 1; k <= c + 1; ++k) {
    double sum = 0;
    for (int h = 1; h <= s.NumHouseholds; ++h) sum += s.ConsumerDemand(k, h);
    s.ConsumerDemand(k, 0) = sum;
  }
  for (int k = 1; k <= c; ++k) Level(s, s.ConsumerGoodBase + k) = s.ConsumerDemand(k, 0);
  Level(s, s.FixedInvestmentColumn) = s.ConsumerDemand(c + 1, 0) + s.ForeignSaving;
  // The income of the capital held as inventories is spent on inventory change.
  const double inventoryPrice = s.GoodCoefficients(0, s.InventoryChangeColumn);
  // When the inventory price is 0 or less, the inventory-change level keeps whatever value it had.
  if (inventoryPrice > 0) {
    Level(s, s.InventoryChangeColumn) =
        CapitalIncomePerUnit(s) * s.CapitalEndowment(0) / inventoryPrice;
  }
  // The last four good columns are the public goods, each the sum of the two governments' demands.
  for (int k = 1; k <= 4; ++k) {
    Level(s, s.NumGoodColumns - 4 + k) = s.GovernmentDemand(k, 1) + s.GovernmentDemand(k, 2);
  }
}

void IndustryDemandFromComposites(ModelStore& s, int column, int first, int last) {
  for (int i = 1; i <= s.NumIndustries; ++i) {
    double sum = 0;
    for (int c = first; c <= last; ++c) sum += Level(s, c) * s.GoodCoefficients(i, c);
    s.IndustryAccounts(i, column) = sum;
  }
}

HouseholdIncomeTax ComputeHouseholdIncomeTax(const ModelStore& s, int h, double gross, double saving) {
  const double capital = CapitalIncomePerUnit(s) * s.CapitalEndowment(h);
  // 0 is the store's unset value; dividing by it would make every tax infinite.
  const double scale = IncomeTaxScale(s);
  HouseholdIncomeTax result;
  for (int g = 0; g <= 1; ++g) {
    // Shares of saving and of capital income are excluded from the tax base.
    double taxable = (gross - s.IncomeTaxFunction(g, income_tax::kSavingExclusion) * saving * s.SavingGoodPrice -
                      s.IncomeTaxFunction(g, income_tax::kCapitalExclusion) * capital) /
                     scale;
    // The base is worked in units of the scale and clamped at 0. A household whose exclusions
    // exceed its income therefore pays the tax at a base of 0.
    if (taxable < 0) taxable = 0;
    // Example with scale 1: gross 100 and saving 10 at price 1, with saving exclusion 0.5 and no
    // capital exclusion, give taxable 95. A linear tax with intercept -5 and rate 0.2 then gives
    // 14.
    double tax;
    if (s.PolynomialIncomeTax) {
      const TaxAndRate due = EvaluateTaxPolynomial(s, g, taxable, s.IncomeTaxDegree);
      tax = due.tax;
      result.marginalRate[g] = due.marginalRate;
    } else {
      tax = s.TaxIntercept(g, h) + s.MarginalTaxRate(g, h) * taxable;
      result.marginalRate[g] = s.MarginalTaxRate(g, h);
    }
    result.taxable[g] = taxable * scale;
    result.paid[g] = tax * scale;
  }
  return result;
}

void ComputeIncomesAndIncomeTaxes(ModelStore& s) {
  const int savingRow = s.NumConsumerGoods + 1;
  const double capitalIncome = CapitalIncomePerUnit(s);
  // The revenues are accumulated below, so they restart from 0 on each call.
  s.IncomeTaxRevenue(0) = s.IncomeTaxRevenue(1) = 0;
  for (int h = 1; h <= s.NumHouseholds; ++h) {
    s.GrossIncome(h) = capitalIncome * s.CapitalEndowment(h) + s.WageRate * s.LaborSupply(h);
    const HouseholdIncomeTax taxes = ComputeHouseholdIncomeTax(s, h, s.GrossIncome(h), s.ConsumerDemand(savingRow, h));
    for (int g = 0; g <= 1; ++g) {
      // Writing the rates back keeps MarginalTaxRate at the polynomial's rate for the current
      // income. In the linear case the same rate is read back and stored again.
      s.MarginalTaxRate(g, h) = taxes.marginalRate[g];
      s.TaxableIncome(g, h) = taxes.taxable[g];
      s.IncomeTaxPaid(g, h) = taxes.paid[g];
      s.IncomeTaxRevenue(g) += taxes.paid[g];
    }
  }
  for (int g = 0; g <= 1; ++g) {
    // AchievedRevenue reads IndirectRevenue, so SumIndirectRevenue must run before this.
    s.AchievedRevenue(g) = s.IndirectRevenue(g) + s.IncomeTaxRevenue(g);
  }
}

SolveOutcome ComputeDisposableIncomes(ModelStore& s) {
  const int h = s.NumHouseholds;
  const double ownFederal = s.AchievedRevenue(0), ownState = s.AchievedRevenue(1);
  // TransferShares row 0 holds the Federal shares and row 1 the State/Local ones. Column h + 1 is
  // the Federal government as recipient, h + 2 the State/Local government, and columns 1..h the
  // households.
  const double stateToFederal = s.TransferShares(1, h + 1);
  const double federalToState = s.TransferShares(0, h + 2);
  const double abroad = s.ForeignTransfers;

  // Each government's total includes its share of the other's: solved together.
  const double circularity = 1 - federalToState * stateToFederal;
  if (circularity == 0) return Failure(SolveStatus::kCircularTransfers);
  // With F = ownF + s2f x S and S = ownS + f2s x (F - abroad), substituting S gives this formula.
  // Example: ownF 100, ownS 50, s2f 0.1, f2s 0.2, abroad 10 give F = (100 + 0.1 x 48) / 0.98 =
  // 106.94 and distributable revenue 96.94. Then S = 50 + 0.2 x 96.94 = 69.39, and 100 + 0.1 x
  // 69.39 reproduces F.
  s.GrossIncome(h + 1) =
      (ownFederal + stateToFederal * (ownState - federalToState * abroad)) / circularity;
  s.TaxableIncome(0, 0) = s.GrossIncome(h + 1) - abroad;  // Federal distributable revenue
  s.GrossIncome(h + 2) = ownState + federalToState * s.TaxableIncome(0, 0);
  // Both distributable sums are kept in column 0 of TaxableIncome for the households' transfers
  // below.
  s.TaxableIncome(1, 0) = s.GrossIncome(h + 2);

  for (int a = 1; a <= h; ++a) {
    const double disposable = s.GrossIncome(a) - s.IncomeTaxPaid(0, a) - s.IncomeTaxPaid(1, a) +
                              s.TransferShares(0, a) * s.TaxableIncome(0, 0) +
                              s.TransferShares(1, a) * s.TaxableIncome(1, 0);
    // The negated test also stops on a NaN. Households before a are already written.
    if (!(disposable > 0)) return Failure(SolveStatus::kNoDisposableIncome, a);
    s.DisposableIncome(a) = disposable;
  }
  return {};
}

bool ComputeDisposableIncomes(Session& session, std::string_view title) {
  return ReportSolveOutcome(session, title, ComputeDisposableIncomes(session.model));
}

void ComputeFactorSupplyTotals(ModelStore& s) {
  s.TotalLaborSupply = 0;
  // Capital supply starts from CapitalEndowment(0), the capital held as inventories.
  s.TotalCapitalSupply = s.CapitalEndowment(0);
  for (int h = 1; h <= s.NumHouseholds; ++h) {
    s.TotalLaborSupply += s.LaborSupply(h);
    s.TotalCapitalSupply += s.CapitalEndowment(h);
    s.Leisure(h) = s.LaborEndowment(h) - s.LaborSupply(h);
  }
}

namespace {

/// Demand for the domestic supply of good i less its output: final use (replacement too)
/// net of its imported share, exports and domestic intermediate use. The rest-of-world
/// industry's final demand is its imports, already net, in units of its good.
double GoodsExcess(const ModelStore& s, int i) {
  const auto& a = s.IndustryAccounts;
  const double share = i == s.RestOfWorldIndustry ? 0 : s.ImportShare(i);
  double demand = (1 - share) * (a(i, account::kDomesticFinalDemand) + a(i, account::kCapitalConsumption)) +
                  a(i, account::kExports);
  // Only the domestic input coefficients count, since imported inputs are no demand for home
  // output.
  for (int j = 1; j <= s.NumIndustries; ++j) demand += s.DomesticInputCoef(i, j) * a(j, account::kGrossOutput);
  return demand - a(i, account::kGrossOutput);
}

}  // namespace

MarketExcess ComputeMarketExcess(const ModelStore& s) {
  const auto& a = s.IndustryAccounts;
  MarketExcess excess;
  double goodsValue = 0, paidAbroad = 0, earnedAbroad = 0;
  // Supplies enter negated, so adding every industry's input leaves demand less supply.
  excess.labor = -s.TotalLaborSupply;
  excess.capital = -s.TotalCapitalSupply;
  for (int i = 1; i <= s.NumIndustries; ++i) {
    excess.labor += a(i, account::kLabor);
    excess.capital += a(i, account::kCapital);
    goodsValue += a(i, account::kBasicPrice) * GoodsExcess(s, i);
    // The import value less its duty is what goes abroad; the duty stays at home.
    paidAbroad += ImportValue(s, i) * (1 - s.FederalTaxRates(i, tax_item::kImport));
    earnedAbroad += a(i, account::kExports) * a(i, account::kBasicPrice) * s.TaxFactors(i, tax_item::kExport);
  }
  // Foreign saving, at the saving-good price, is subtracted from the exchange asked for, while
  // ForeignTransfers are added to it.
  excess.exchange = paidAbroad - s.ForeignSaving * s.SavingGoodPrice + s.ForeignTransfers - earnedAbroad;
  excess.walras = goodsValue + s.WageRate * excess.labor + CapitalIncomePerUnit(s) * excess.capital + excess.exchange;
  return excess;
}

SolveOutcome FindNegativeQuantity(const ModelStore& s) {
  // Rounding at the tolerance, on the scale of an average industry's flows.
  const double slack = -s.Tolerance * std::fabs(s.BenchmarkGNP) / std::max(1, s.NumIndustries);
  for (int i = 1; i <= s.NumIndustries; ++i)
    for (const int col : {account::kGrossOutput, account::kCapital, account::kLabor})
      if (s.IndustryAccounts(i, col) < slack) return Failure(SolveStatus::kNegativeOutput, i);
  for (int c = s.NumIndustries + 1; c <= s.NumGoodColumns; ++c)
    if (s.GoodCoefficients(s.TotalRow, c) < slack && CompositeLabel(s, c)) return Failure(SolveStatus::kNegativeLevel, c);
  return {};
}

SolveOutcome RefreshSalesTaxAccounts(ModelStore& s) {
  s.CapitalCost = CapitalIncomePerUnit(s);
  BuildTaxFactors(s);
  // A failed price check returns before any share, level or revenue is touched, with no message.
  if (const SolveOutcome prices = SetImportPrices(s); !prices.Ok()) return prices;
  RecoverImportShares(s);
  UpdateReplacementLevels(s);
  UpdateFinalDemandLevels(s);
  ComputeTaxRevenues(s);
  SumIndirectRevenue(s);
  ComputeSalesTaxBases(s);
  return {};
}

bool RebuildSolutionAccounts(Session& session, std::string_view title) {
  ModelStore& s = session.model;
  // Consumer good k sits in column n + k ahead of the replacement goods, so more consumer goods
  // than industries would overlap them.
  if (s.NumConsumerGoods > s.NumIndustries) {
    session.ui.Show(kTooManyConsumerGoodsText, title, MessageIcon::Error);
    return false;
  }
  ComputeFactorSupplyTotals(s);
  s.CapitalCost = CapitalIncomePerUnit(s);
  UpdateReplacementLevels(s);
  UpdateFinalDemandLevels(s);
  // BuildTaxFactors must precede the import prices because it writes the WorldImportCost they come
  // from. SumIndirectRevenue must precede the incomes because AchievedRevenue adds
  // IndirectRevenue.
  BuildTaxFactors(s);
  if (!ReportSolveOutcome(session, title, SetImportPrices(s))) return false;
  RecoverImportShares(s);
  ComputeTaxRevenues(s);
  SumIndirectRevenue(s);
  ComputeIncomesAndIncomeTaxes(s);
  return ComputeDisposableIncomes(session, title);
}

}  // namespace parvane
