#pragma once
// The static equilibrium solver: a nested fixed-point iteration driven by market excess
// demands. Prices follow from unit costs (the price model), quantities from the Leontief
// system of final demands; the rate of return clears the capital market, the exchange rate
// the foreign-exchange market, and chosen tax rates are scaled until each government meets
// its revenue target. The tolerance starts at 4096 times the requested one and is halved
// stage by stage (the count-down) until it reaches it; one closing pass follows.
//
// Preconditions: `CheckModel` succeeded on the session's model (derived constants, levels,
// tax factors, import shares and revenues are current; `CountDown` and `CurrentTolerance`
// are preset).

#include "shell/session.h"

namespace parvane {

/// Solves the model in the session's store. True: converged at `Tolerance` (which then
/// holds the tolerance reached), the store holds the solution with current sales-tax bases.
/// False: a message has been shown, or the user aborted (no message); the store holds the
/// last iterate, `Tolerance` is unchanged, and the model must not be saved as a result.
bool SolveEquilibrium(Session& session);

/// Re-splits every input coefficient between domestic and imported supply by the current
/// import share of the supplying good.
void SplitInputCoefficients(ModelStore& store);

/// Builds and decomposes `PriceModelMatrix`; shows "Singular Price Model Matrix" on failure.
bool BuildPriceModel(Session& session);

/// What a solve did, for progress displays and benchmarks.
struct SolveStatistics {
  int passes = 0;
  int priceRounds = 0, exchangeRounds = 0, revenueRounds = 0, targetRounds = 0;
  int householdRounds = 0, capitalRounds = 0;
  double laborExcess = 0;  ///< labor demanded less supplied at the end (0 before)
  double walrasValue = 0;  ///< value of aggregate excess demand at the end (0 before)
};

/// SolveEquilibrium that also reports its statistics.
bool SolveEquilibrium(Session& session, SolveStatistics& statistics);

}  // namespace parvane
