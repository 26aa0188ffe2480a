#pragma once
// The step from one period of a dynamic run to the next: what the base case records of a
// solved period, the revenue targets of the next, and the growth of the economy (capital
// accumulated from saving, labor, exports and foreign saving grown, income-tax brackets
// moved with the population, income-tax rates kept where the analyst asked for it).

#include "simulation/simulation_state.h"

namespace parvane {

struct Session;
struct ModelStore;

/// Net domestic investment over the value of the capital stock: (fixed investment +
/// inventory change - foreign saving) / (PERatio x the industries' capital inputs), the
/// investment taken from what finances it (household saving, the inventories' capital
/// income), so that a model just read gives the growth its own solution implies; 0 when
/// the economy has no capital.
double NetInvestmentGrowthRate(const ModelStore& store);

/// Every household's average income-tax rate of government g: tax paid over taxable income
/// (0 for a household without taxable income, which pays none).
void StoreAverageTaxRates(ModelStore& store, int g);

/// After period p of the base case was saved: average tax rates (in period 0, and in every
/// period for a government whose income tax is an instrument), the growth rate and the
/// revenues recorded in `settings`, the revenue targets grown, then AdvancePeriod. False
/// after a message.
bool PrepareBasePeriod(Session& session, DynamicSettings& settings, int p);

/// After period p of the alternative scenario was saved: the targets become what the base
/// case raised in period p grown by its growth rate, then AdvancePeriod with that rate.
bool PrepareScenarioPeriod(Session& session, const DynamicSettings& settings, int p);

/// Moves the model from period p to p + 1 with growth factor 1 + GrowthRate(p). False after
/// "Error while updating tax rates" (or a power's message) when a kept income-tax schedule
/// cannot be fitted again.
bool AdvancePeriod(Session& session, const DynamicSettings& settings, int p);

}  // namespace parvane
