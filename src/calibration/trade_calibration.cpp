#include "calibration/trade_calibration.h"

#include <cmath>

#include "calibration/calibration_support.h"
#include "engine/power_chain.h"
#include "model/session.h"

namespace parvane {

using calibration_detail::ShowNotComputable;

namespace {

int SignOf(double x) { return (x > 0) - (x < 0); }

/// Arc elasticity of imports for a 0.1 % rise of the import price, the total use of the good
/// staying at `absorption`.
std::optional<double> ImportDemandElasticity(Session& session, double share, double elasticity,
                                             double absorption, double imports) {
  PowerChain power;
  double factor = power((share / 1.001) / (1 - share), elasticity);
  if (ShowPowerError(session, kCalibrationMessageTitle, power)) return std::nullopt;
  factor /= 1 + factor;
  const double newImports = factor * absorption;
  // imports is stored negative, so newImports + imports is the change and
  // newImports - imports the sum of the two levels.
  const double value = 2001 * (newImports + imports) / (newImports - imports);
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

/// ArmingtonParams(i, 1) from the benchmark import share: the share parameter that gives
/// it at equal prices, or the share itself for an elasticity of 0 or less. An industry
/// supplied wholly by imports gets 1 and its typed elasticity is emptied. False after a
/// failed power.
bool StoreShareParameter(Session& session, int i, double elasticity, double importShare,
                         RowOutcome& outcome) {
  ModelStore& store = session.model;
  if (elasticity <= 0) {
    store.ArmingtonParams(i, 1) = importShare;
    return true;
  }
  if (importShare < 1 && store.IndustryAccounts(i, account::kGrossOutput) > 0) {
    PowerChain power;
    const double ratio = power(importShare / (1 - importShare), 1 / elasticity);
    if (ShowPowerError(session, kCalibrationMessageTitle, power)) return false;
    store.ArmingtonParams(i, 1) = ratio / (1 + ratio);
  } else if (importShare >= 1 && i != store.RestOfWorldIndustry) {
    store.ArmingtonParams(i, 1) = 1;
    outcome.clearTypedCell = true;
  } else {
    store.ArmingtonParams(i, 1) = 0;
  }
  return true;
}

}  // namespace

RowOutcome CalibrateExportDemand(Session& session, int i, double elasticity) {
  ModelStore& store = session.model;
  store.ExportElasticity(i) = -std::fabs(elasticity);
  store.WorldPrice(i) = 1 - store.FederalTaxRates(i, tax_item::kImport);
  // The factor the solver's export price carries: export-origin rates count only for a
  // government that applies the origin principle.
  store.ExportPriceFactor(i) = 1 + store.FederalTaxRates(i, tax_item::kExport) +
                               store.FederalTaxRates(i, store.ExportTaxColumn) * store.BorderAdjustment(0) +
                               store.StateTaxRates(i, store.ExportTaxColumn) * store.BorderAdjustment(1);
  PowerChain power;
  const double factor = power(store.ExportPriceFactor(i) / store.WorldPrice(i), store.ExportElasticity(i));
  if (ShowPowerError(session, kCalibrationMessageTitle, power)) return FailedRow();
  if (!std::isfinite(factor) || factor == 0) {  // both price factors zero
    ShowNotComputable(session, "export demand", store.IndustryName(i),
                      "its world price and export price are zero.");
    return FailedRow();
  }
  store.ExportScale(i) = store.IndustryAccounts(i, account::kExports) / factor;
  return CalibratedRow();
}

RowOutcome CalibrateImportDemand(Session& session, int i, double elasticity) {
  ModelStore& store = session.model;
  const double output = store.IndustryAccounts(i, account::kGrossOutput);
  if (SignOf(elasticity) != SignOf(output)) {
    RowOutcome outcome;
    outcome.status = RowStatus::NotComputed;
    return outcome;
  }
  const double imports = store.IndustryAccounts(i, account::kImports);  // negative
  const bool restOfWorld = i == store.RestOfWorldIndustry;
  store.ArmingtonParams(i, 2) = 0;
  const double absorption = output - store.IndustryAccounts(i, account::kExports) - imports;
  const double importShare = absorption == 0 ? 0 : -imports / absorption;
  RowOutcome outcome = CalibratedRow();
  if (!StoreShareParameter(session, i, elasticity, importShare, outcome)) return FailedRow();
  store.ArmingtonParams(i, 2) = elasticity;

  double demandElasticity = 0;
  if (restOfWorld) {
    store.ArmingtonParams(i, 1) = -imports;
    demandElasticity = -elasticity;
  }
  const double share = store.ArmingtonParams(i, 1);
  if (share <= 0) return outcome;
  if (!restOfWorld && elasticity > 0 && share < 1) {
    const auto arc = ImportDemandElasticity(session, share, elasticity, absorption, imports);
    if (!arc) return FailedRow();
    demandElasticity = *arc;
  }
  outcome.elasticity = demandElasticity;
  return outcome;
}

}  // namespace parvane
