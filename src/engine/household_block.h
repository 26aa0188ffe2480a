#pragma once
// One household's response to prices and income in an equilibrium: goods, saving and
// leisure chosen at its disposable income, and that income made consistent with the labor
// the choice supplies. Labor income, and with it income taxes, depend on the leisure taken,
// and leisure on income; the pair is solved exactly as one root in disposable income
// (root_finding.h), so that households whose leisure is worth more than their income (a
// feedback above one, where alternating the two diverges) are solved too.
//
// The prices, the marginal tax rates (through the net wage and return) and the
// governments' transfers are held at the values the store has; the solver goes round when
// its changes move them.

#include <optional>

#include "model/model_store.h"

namespace parvane {

/// The ratios of household h's demands that do not depend on its income.
struct HouseholdBudget {
  double goodsToSaving = 0;   ///< XS: spending on goods relative to saving
  double leisureToGoods = 0;  ///< XL: spending on leisure relative to goods
  double netWage = 0;         ///< the wage after the marginal income-tax rates
  double transfers = 0;       ///< both governments' transfers to the household
};

/// What household h does with disposable income `income`.
struct HouseholdChoice {
  double income = 0;   ///< disposable income spent
  double goods = 0;    ///< spending on consumer goods
  double saving = 0;   ///< saving, a quantity of the saving good
  double leisure = 0;  ///< at most the labor endowment
};

/// Government transfers to household h: its shares of both governments' distributable
/// revenue (TaxableIncome(g, 0), as ComputeDisposableIncomes leaves it).
double HouseholdTransfers(const ModelStore& store, int h);

/// The choice at income y: goods = XS y / (1 + XS + XL), saving (y - goods) / Ps, leisure
/// goods XL / net wage capped at the endowment (a household that wants more takes all).
HouseholdChoice ChooseAtIncome(const ModelStore& store, int h, const HouseholdBudget& budget, double income);

/// The disposable income that `choice` yields: factor income with the labor it supplies,
/// less both income taxes (at its saving), plus the transfers.
double IncomeOfChoice(const ModelStore& store, int h, const HouseholdBudget& budget, const HouseholdChoice& choice);

/// The choice whose income is the one it spends, searched from `guess`; none when no
/// positive income is consistent (the household has no disposable income).
std::optional<HouseholdChoice> SolveHouseholdBlock(const ModelStore& store, int h, const HouseholdBudget& budget,
                                                   double guess);

}  // namespace parvane
