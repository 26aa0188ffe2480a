#pragma once
// An equilibrium test that does not trust the solver: from the prices, quantities and
// parameters in the store it recomputes every market-clearing, zero-profit and budget
// condition and lists those violated by more than `relative` of their scale.

#include <string>
#include <vector>

#include "model/model_store.h"

namespace parvane::testing {

/// Each solution is checked at a few times the tolerance it was solved to, at a loose and at
/// a tight tolerance: a residual that does not shrink with the tolerance is an accounting
/// gap, not an unfinished iteration.
inline constexpr double kTolerances[] = {1e-6, 1e-9};
inline constexpr double kCheckFactor = 20;

std::vector<std::string> EquilibriumViolations(const ModelStore& store, double relative);

/// The level of composite good (column) `c` counted from the agents that demand it:
/// households (consumer goods, saving with foreign saving), the capital that needs
/// replacement, the inventories' income, and both governments.
double CompositeLevelFromAgents(const ModelStore& store, int c);

/// Expects the prices of a calibrated model solved unchanged: every basic price, the wage
/// and the rate of return at 1 within `tolerance`.
void ExpectBenchmarkPrices(const ModelStore& store, double tolerance);

/// Expects two solutions of the same equilibrium: the factor prices, the exchange rate and
/// every basic price agree within `slack` of their size.
void ExpectSameEquilibrium(const ModelStore& a, const ModelStore& b, double slack);

/// Quantities of the solution that are negative by more than `slack` of their scale:
/// industries' factor inputs, outputs, uses and final demands (imports, stored negative,
/// the other way), household labor, leisure, goods and saving, composite levels.
std::vector<std::string> NegativeQuantities(const ModelStore& store, double slack);

}  // namespace parvane::testing
