#include "simulation/period_advance.h"

#include "calibration/income_tax_calibration.h"
#include "engine/accounts.h"
#include "engine/income_tax.h"
#include "engine/power_chain.h"
#include "model/session.h"
#include "shell/workflow.h"

namespace parvane {

namespace {

double Level(const ModelStore& m, int column) { return m.GoodCoefficients(m.TotalRow, column); }

bool IncomeTaxIsInstrument(const ModelStore& m, int g) {
  return m.EndogenousTaxFlags(g, m.NumTaxItems + 1) == 1;
}

void RecordAverageTaxRates(ModelStore& m, int p) {
  for (const int g : government::kBoth)
    if (p == 0 || IncomeTaxIsInstrument(m, g)) StoreAverageTaxRates(m, g);
}

void AccumulateCapital(ModelStore& m) {
  const double pe = m.PERatio;
  m.CapitalEndowment(0) += Level(m, m.InventoryChangeColumn) / pe;
  for (int h = 1; h <= m.NumHouseholds; ++h) m.CapitalEndowment(h) += m.ConsumerDemand(m.NumConsumerGoods + 1, h) / pe;
}

void Grow(ModelStore& m, double b) {
  for (int h = 1; h <= m.NumHouseholds; ++h) {
    m.LaborEndowment(h) *= b;
    m.LaborSupply(h) *= b;
  }
  for (int i = 1; i <= m.NumIndustries; ++i) {
    m.ExportScale(i) *= b;
    for (int c = account::kLabor; c <= account::kImports; ++c) m.IndustryAccounts(i, c) *= b;
  }
}

/// The rest of the world's import function is scaled so that, at unchanged prices, it
/// imports last period's grown imports plus the return on this period's foreign saving.
bool RescaleForeignAssets(Session& session) {
  ModelStore& m = session.model;
  const int r = m.RestOfWorldIndustry;
  if (r < 1 || r > m.NumIndustries || !(m.ForeignSaving > 0) || !(m.IndustryAccounts(r, account::kCapital) > 0))
    return true;
  const double price = m.IndustryAccounts(r, account::kBasicPrice);
  if (!(price > 0)) return true;
  const double quantity = m.ForeignSaving / m.PERatio + ImportQuantity(m, r);
  PowerChain power;
  const double scale = power(m.ImportPrice(r) / price, m.ArmingtonParams(r, 2));
  if (ShowPowerError(session, kSimulationMessageTitle, power)) return false;
  m.ArmingtonParams(r, 1) = scale * quantity;
  return true;
}

/// Government g's income tax fitted again so that every household with taxable income
/// pays its recorded average rate of that income.
bool RefitIncomeTax(Session& session, int g, int& degree) {
  ModelStore& m = session.model;
  const int taxRow = m.NumConsumerGoods + 2 + g;
  for (int h = 1; h <= m.NumHouseholds; ++h)
    if (m.TaxableIncome(g, h) > 0) m.ConsumerDemand(taxRow, h) = m.AverageTaxRate(g, h) * m.TaxableIncome(g, h);
  if (!m.PolynomialIncomeTax) {
    CalibrateLinearIncomeTax(m, g + 1);
    return true;
  }
  return FitIncomeTaxPolynomial(session, kSimulationMessageTitle, g + 1, degree);
}

bool KeepIncomeTaxRates(Session& session, const DynamicSettings& settings) {
  int degree = session.model.IncomeTaxDegree;  // the Federal fit sets it, State/Local takes it on
  for (const int g : government::kBoth) {
    if (!settings.ConstantTaxRates[g]) continue;
    if (!RefitIncomeTax(session, g, degree)) {
      session.ui.Show("Error while updating tax rates", kSimulationMessageTitle, MessageIcon::Error);
      return false;
    }
  }
  return true;
}

}  // namespace

double NetInvestmentGrowthRate(const ModelStore& m) {
  double capital = 0;
  for (int i = 1; i <= m.NumIndustries; ++i) capital += m.IndustryAccounts(i, account::kCapital);
  const double stock = m.PERatio * capital;
  if (!(stock > 0)) return 0;
  // Fixed investment less foreign saving is the households' saving, and inventory change
  // spends the income of the capital held as inventories. Taken from those, the figure is
  // the same for a model just read, whose composite levels are not rebuilt yet, as for a
  // solved one.
  double saving = 0;
  for (int h = 1; h <= m.NumHouseholds; ++h) saving += m.ConsumerDemand(m.NumConsumerGoods + 1, h);
  const double inventoryPrice = m.GoodCoefficients(0, m.InventoryChangeColumn);
  const double inventories = inventoryPrice > 0
                                 ? m.RateOfReturn * m.SavingGoodPrice * m.CapitalEndowment(0) / inventoryPrice
                                 : Level(m, m.InventoryChangeColumn);
  return (saving + inventories) / stock;
}

void StoreAverageTaxRates(ModelStore& m, int g) {
  for (int h = 1; h <= m.NumHouseholds; ++h) {
    const double income = m.TaxableIncome(g, h);
    m.AverageTaxRate(g, h) = income > 0 ? m.IncomeTaxPaid(g, h) / income : 0;
  }
}

bool PrepareBasePeriod(Session& session, DynamicSettings& settings, int p) {
  ModelStore& m = session.model;
  RecordAverageTaxRates(m, p);
  const double growth = settings.ExogenousGrowth ? settings.InitialGrowthRate : NetInvestmentGrowthRate(m);
  settings.GrowthRate.at(p) = growth;
  for (const int g : government::kBoth) {
    settings.BaseRevenue(p, g) = m.AchievedRevenue(g);
    m.TransferShares(g, 0) *= 1 + growth;
  }
  return AdvancePeriod(session, settings, p);
}

bool PrepareScenarioPeriod(Session& session, const DynamicSettings& settings, int p) {
  ModelStore& m = session.model;
  RecordAverageTaxRates(m, p);
  for (const int g : government::kBoth)
    m.TransferShares(g, 0) = settings.BaseRevenue(p, g) * (1 + settings.GrowthRate.at(p));
  return AdvancePeriod(session, settings, p);
}

bool AdvancePeriod(Session& session, const DynamicSettings& settings, int p) {
  ModelStore& m = session.model;
  const double growth = settings.GrowthRate.at(p);
  const double b = 1 + growth;
  AccumulateCapital(m);
  Grow(m, b);
  if (!RescaleForeignAssets(session)) return false;
  m.ForeignSaving *= b;
  m.BenchmarkGNP *= b;
  m.IncomeScale = IncomeTaxScale(m) * (1 + settings.BiologicalRatio * growth);
  return KeepIncomeTaxRates(session, settings);
}

}  // namespace parvane
