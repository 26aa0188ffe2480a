/*
 * Calibrates both governments' income taxes. The loops use g = 1 (Federal) and g = 2
 * (State/Local), and the store tables use g - 1. A linear tax keeps each household's marginal
 * rate, after any edited rates, and solves the intercept that reproduces its benchmark tax. A
 * polynomial tax is fitted and then gives every household's tax and marginal rate. Transfer shares
 * are computed once both governments are done, and the budget check then decides the outcome.
 */
#include "calibration/income_tax_calibration.h"

#include "calibration/calibration_support.h"
#include "calibration/transfer_shares.h"
#include "engine/income_tax.h"
#include "model/session.h"

namespace parvane {

double ComputeTaxableIncome(const ModelStore& store, int h, int g) {
  // The excluded saving quantity and excluded capital income are both valued at SavingGoodPrice
  // before being taken from gross income.
  const double excludedSaving =
      store.IncomeTaxFunction(g - 1, income_tax::kSavingExclusion) * store.ConsumerDemand(store.NumConsumerGoods + 1, h);
  const double excludedCapital =
      store.IncomeTaxFunction(g - 1, income_tax::kCapitalExclusion) * store.RateOfReturn * store.CapitalEndowment(h);
  return store.GrossIncome(h) - (excludedSaving + excludedCapital) * store.SavingGoodPrice;
}

void CalibrateLinearIncomeTax(ModelStore& store, int g) {
  // Each government's tax paid sits in the demand-table row just after the consumer goods and its
  // predecessor.
  const int taxRow = store.NumConsumerGoods + g + 1;
  for (int h = 1; h <= store.NumHouseholds; ++h) {
    store.IncomeTaxPaid(g - 1, h) = store.ConsumerDemand(taxRow, h);
    // The intercept applies to income divided by IncomeScale and its tax is scaled back.
    store.TaxIntercept(g - 1, h) =
        (store.IncomeTaxPaid(g - 1, h) - store.MarginalTaxRate(g - 1, h) * ComputeTaxableIncome(store, h, g)) /
        IncomeTaxScale(store);
  }
}

namespace {

void StoreEditedRates(ModelStore& store, const std::optional<EditedTaxRates>& edited) {
  // Ignored unless a household index within 1..NumHouseholds was edited.
  if (!edited || edited->household < 1 || edited->household > store.NumHouseholds) return;
  store.MarginalTaxRate(0, edited->household) = edited->federalRate;
  store.MarginalTaxRate(1, edited->household) = edited->stateRate;
}

/// Each household's tax and marginal rate from government g's fitted polynomial.
void ApplyTaxPolynomial(ModelStore& store, int g, int degree) {
  for (int h = 1; h <= store.NumHouseholds; ++h) {
    const TaxAndRate due = EvaluateTaxPolynomial(store, g - 1, ComputeTaxableIncome(store, h, g), degree);
    store.IncomeTaxPaid(g - 1, h) = due.tax;
    store.MarginalTaxRate(g - 1, h) = due.marginalRate;
  }
}

}  // namespace

IncomeTaxOutcome CalibrateIncomeTax(Session& session, const std::optional<EditedTaxRates>& edited,
                                    int& workingDegree) {
  ModelStore& store = session.model;
  // Edited rates apply only to a linear tax, since a polynomial tax recomputes every marginal
  // rate.
  if (!store.PolynomialIncomeTax) StoreEditedRates(store, edited);
  for (int g = 1; g <= 2; ++g) {
    if (!store.PolynomialIncomeTax) {
      CalibrateLinearIncomeTax(store, g);
      continue;
    }
    // workingDegree is shared by both governments, passed to the fit by reference and then used to
    // evaluate the polynomial.
    if (!FitIncomeTaxPolynomial(session, kCalibrationMessageTitle, g, workingDegree))
      return IncomeTaxOutcome::FitFailed;
    ApplyTaxPolynomial(store, g, workingDegree);
  }
  ComputeTransferShares(store);
  if (!CheckTransferBudgets(session)) return IncomeTaxOutcome::BudgetUnbalanced;
  WarnNegativeTransfers(session);
  return IncomeTaxOutcome::Calibrated;
}

}  // namespace parvane
