#pragma once
// The equation errors of a solution: for every industry, the final demand for its good
// against what its output leaves for final demand after intermediate use. At an
// equilibrium the excess demands are zero within the solve's tolerance.

#include <optional>
#include <string>
#include <vector>

#include "model/model_store.h"

namespace parvane {

struct EquationErrorRow {
  std::string name;                  ///< the industry, or "TOTAL"
  double finalDemand = 0;            ///< IndustryAccounts(i, account::kTotalFinalDemand)
  double supplyToFinalDemand = 0;    ///< gross output less intermediate use
  double excessDemand = 0;           ///< final demand less supply to final demand
  std::optional<double> percentError;  ///< of the supply; none for a zero supply and the total
};

/// One row per industry, then the "TOTAL" row (sums of the first three columns).
std::vector<EquationErrorRow> EquationErrors(const ModelStore& store);

}  // namespace parvane
