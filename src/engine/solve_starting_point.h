#pragma once
// What a solve changes in the model store, taken before it starts, so that `auto` can start
// the standard iteration again from the model as the solve found it when the Newton-type
// method fails. Only the values the iteration and the Newton-type method write are kept:
// prices, quantities, incomes, revenues, the split of the input coefficients and the
// schedule; the tax rates and tax factors only when a government has revenue instruments,
// the only case in which they are scaled. A restored store is the store as taken, bit for
// bit, in every value a solve reads.

#include "model/model_store.h"

namespace parvane {

class SolveStartingPoint {
 public:
  /// Takes the values from `store` (before the solve's Start).
  explicit SolveStartingPoint(const ModelStore& store);

  /// Puts them back into the store they were taken from.
  void Restore(ModelStore& store) const;

 private:
  /// The rows of GoodCoefficients a solve writes: the composite prices (row 0) and levels.
  Vector compositePrices_, compositeLevels_;
  Matrix industryAccounts_, domesticInputCoef_, importedInputCoef_;
  Matrix agentUtilityShares_, consumerDemand_, governmentDemand_;
  Matrix taxableIncome_, incomeTaxPaid_, marginalTaxRate_;
  Vector grossIncome_, disposableIncome_, leisure_, laborSupply_;
  Vector achievedRevenue_, indirectRevenue_, incomeTaxRevenue_, instrumentRevenue_;
  Vector importShare_, importPrice_;
  /// Scaled with the instruments: kept only when `instruments_`.
  bool instruments_ = false;
  Matrix federalTaxRates_, stateTaxRates_, taxFactors_, incomeTaxFunction_;
  Vector worldImportCost_;
  double exchangeRate_, foreignSaving_, wageRate_, rateOfReturn_, capitalCost_, savingGoodPrice_;
  double computedGNE_, currentTolerance_, totalLaborSupply_;
  int countDown_;
};

}  // namespace parvane
