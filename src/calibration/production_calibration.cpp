/*
 * Calibrates one industry's labor-capital CES function: Delta follows from the first-order
 * condition at the gross factor prices, and Phi scales the aggregate to the gross output. Sigma(i)
 * is zeroed first and stored only on success, so a failed row keeps 0. An industry with one factor
 * gets Delta 0 or 1, and one with neither is marked NoValueAdded.
 */
#include "calibration/production_calibration.h"

#include <cmath>

#include "calibration/calibration_support.h"
#include "calibration/ces.h"
#include "engine/power_chain.h"
#include "model/session.h"

namespace parvane {

using calibration_detail::ShowNotComputable;

namespace {

constexpr char kWhat[] = "production function";

double GrossPriceOfCapital(const ModelStore& store, int i) {
  return store.SavingGoodPrice *
             (1 + store.FederalTaxRates(i, tax_item::kCapital) +
              store.StateTaxRates(i, tax_item::kCapital) +
              store.StateTaxRates(i, tax_item::kProperty)) +
         store.GoodCoefficients(0, store.CapitalGoodBase + i) *
             store.IndustryAccounts(i, account::kReplacementPerCapital);
}

double GrossWage(const ModelStore& store, int i) {
  return 1 + store.FederalTaxRates(i, tax_item::kLabor) + store.StateTaxRates(i, tax_item::kLabor);
}

}  // namespace

RowOutcome CalibrateProduction(Session& session, int i, double sigma) {
  // Returns before touching the store, so a zero sigma leaves every value as it was.
  if (sigma == 0) return FailedRow();
  ModelStore& store = session.model;
  // Any early return below leaves Sigma(i) at 0, marking the row as not calibrated.
  store.Sigma(i) = 0;
  const double labor = std::fabs(store.IndustryAccounts(i, account::kLabor));
  const double capital = std::fabs(store.IndustryAccounts(i, account::kCapital));
  const double output = std::fabs(store.IndustryAccounts(i, account::kGrossOutput));

  // Such an industry still gets Sigma stored and counts as calibrated.
  if (labor == 0 && capital == 0) {
    store.Delta(i) = 0;
    store.Phi(i) = 0;
    store.NoValueAdded(i) = static_cast<std::int16_t>(i);
    store.Sigma(i) = sigma;
    return CalibratedRow();
  }
  store.NoValueAdded(i) = 0;

  double valueAdded = 0;  // the CES aggregate of the benchmark inputs with scale 1
  if (labor > 0 && capital > 0) {
    const double priceOfCapital = GrossPriceOfCapital(store, i);
    const double wage = GrossWage(store, i);
    if (!(priceOfCapital > 0 && wage > 0)) {
      ShowNotComputable(session, kWhat, store.IndustryName(i),
                        "the gross price of labor or capital is not positive.");
      return FailedRow();
    }
    // Cost minimisation: Delta / (1 - Delta) = (PL / PK) (L / K)^(1 / sigma).
    PowerChain power;
    // Example: with equal gross prices, L/K = 4 and sigma = 1, ratio = 4 and Delta = 4 / 5 = 0.8.
    const double ratio = (wage / priceOfCapital) * power(labor / capital, 1 / sigma);
    if (ShowPowerError(session, kCalibrationMessageTitle, power)) return FailedRow();
    const double delta = ratio / (1 + ratio);
    if (!std::isfinite(delta)) {
      ShowNotComputable(session, kWhat, store.IndustryName(i), "the factor shares overflow.");
      return FailedRow();
    }
    store.Delta(i) = delta;
    valueAdded = CesValue(power, 1, delta, 1 - 1 / sigma, labor, capital);
    if (ShowPowerError(session, kCalibrationMessageTitle, power)) return FailedRow();
  } else if (labor == 0) {
    store.Delta(i) = 0;
    valueAdded = capital;
  } else {
    store.Delta(i) = 1;
    valueAdded = labor;
  }

  // Example: gross output 200 and value added 100 give Phi = 2; the check after this line catches
  // a zero or non-finite aggregate.
  const double phi = output / valueAdded;
  if (!(valueAdded > 0) || !std::isfinite(phi)) {
    ShowNotComputable(session, kWhat, store.IndustryName(i), "the inputs give no output.");
    return FailedRow();
  }
  store.Phi(i) = phi;
  store.Sigma(i) = sigma;
  return CalibratedRow();
}

}  // namespace parvane
