/*
 * Computes the two marginal-cost rows from each government's initial revenue, held in cell (0, 0)
 * of its rate table, and its achieved revenue. The rows are produced only when the total revenue
 * moved by more than twice the tolerance. The label names whichever government's revenue stayed
 * put.
 */
#include "engine/marginal_cost.h"

#include <cmath>

namespace parvane {

namespace {

// Compared with the size of the initial revenue, so that a government without revenue
// whose revenue stays at 0 counts as unchanged.
bool Unchanged(double achieved, double initial, double tolerance) {
  // Relative test: with initial 100 and tolerance 1e-3, any achieved revenue from 99.9 to 100.1
  // counts as unchanged.
  return std::fabs(achieved - initial) <= tolerance * std::fabs(initial);
}

}  // namespace

std::optional<MarginalCostRows> MarginalCostOfTaxes(const ModelStore& s, double welfareChange,
                                                    double termsOfTradeGain) {
  const double initialFederal = s.FederalTaxRates(0, 0);
  const double initialState = s.StateTaxRates(0, 0);
  const double initialTotal = initialFederal + initialState;
  // Positive when revenue fell, so both ratios are per unit of revenue lost.
  const double revenueChange = initialTotal - (s.AchievedRevenue(0) + s.AchievedRevenue(1));
  // Negated so that a NaN change also gives no rows. With an initial total of 200 and tolerance
  // 1e-4, the change must exceed 0.04.
  if (!(std::fabs(revenueChange) > 2 * s.Tolerance * std::fabs(initialTotal))) {
    return std::nullopt;
  }

  MarginalCostRows rows;
  // The state test comes first, so it decides the label whenever both revenues pass their own
  // test.
  if (Unchanged(s.AchievedRevenue(1), initialState, s.Tolerance)) {
    rows.costLabel = "Federal tax, MC";
  } else if (Unchanged(s.AchievedRevenue(0), initialFederal, s.Tolerance)) {
    rows.costLabel = "State/L tax, MC";
  } else {
    rows.costLabel = "MC of all taxes";
  }
  rows.cost = welfareChange / revenueChange;
  rows.efficiencyLabel = "Efficiency cost";
  rows.efficiencyCost = (welfareChange - termsOfTradeGain) / revenueChange;
  return rows;
}

}  // namespace parvane
