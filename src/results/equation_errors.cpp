/*
 * Builds one error row per industry from the accounts' final-demand, gross-output and
 * intermediate-use columns, and sums the first three figures into a closing total row.
 */
#include "results/equation_errors.h"

namespace parvane {

std::vector<EquationErrorRow> EquationErrors(const ModelStore& store) {
  std::vector<EquationErrorRow> rows;
  EquationErrorRow total;
  total.name = "TOTAL";
  for (int i = 1; i <= store.NumIndustries; ++i) {
    EquationErrorRow row;
    row.name = store.IndustryName(i);
    row.finalDemand = store.IndustryAccounts(i, account::kTotalFinalDemand);
    row.supplyToFinalDemand = store.IndustryAccounts(i, account::kGrossOutput) -
                              store.IndustryAccounts(i, account::kIntermediateUse);
    row.excessDemand = row.finalDemand - row.supplyToFinalDemand;
    // Example: final demand 102 and supply 100 give an excess of 2 and 2%. A zero supply leaves
    // the percentage unset.
    if (row.supplyToFinalDemand != 0) row.percentError = 100 * row.excessDemand / row.supplyToFinalDemand;
    total.finalDemand += row.finalDemand;
    total.supplyToFinalDemand += row.supplyToFinalDemand;
    total.excessDemand += row.excessDemand;
    rows.push_back(std::move(row));
  }
  // The total row never gets a percentage.
  rows.push_back(std::move(total));
  return rows;
}

}  // namespace parvane
