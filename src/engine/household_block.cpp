/*
 * Solves one household's demands at the prices the store holds. ChooseAtIncome splits a disposable
 * income into goods, saving and leisure, and IncomeOfChoice turns that choice back into the income
 * its labor, taxes and transfers yield. SolveHouseholdBlock searches for the income on which the
 * two agree.
 */
#include "engine/household_block.h"

#include <algorithm>

#include "engine/accounts.h"
#include "engine/root_finding.h"

namespace parvane {

double HouseholdTransfers(const ModelStore& m, int h) {
  return m.TransferShares(government::kFederal, h) * m.TaxableIncome(government::kFederal, 0) +
         m.TransferShares(government::kStateLocal, h) * m.TaxableIncome(government::kStateLocal, 0);
}

HouseholdChoice ChooseAtIncome(const ModelStore& m, int h, const HouseholdBudget& b, double income) {
  HouseholdChoice choice;
  choice.income = income;
  // With XS 2, XL 1 and income 100: goods 2*100/4 = 50, saving (100 - 50)/Ps.
  choice.goods = b.goodsToSaving * income / (1 + b.goodsToSaving + b.leisureToGoods);
  choice.saving = (income - choice.goods) / m.SavingGoodPrice;
  // The cap keeps the labor supplied, endowment less leisure, from going negative in
  // IncomeOfChoice.
  choice.leisure = std::min(choice.goods * b.leisureToGoods / b.netWage, m.LaborEndowment(h));
  return choice;
}

double IncomeOfChoice(const ModelStore& m, int h, const HouseholdBudget& b, const HouseholdChoice& choice) {
  const double gross = m.RateOfReturn * m.SavingGoodPrice * m.CapitalEndowment(h) +
                       m.WageRate * (m.LaborEndowment(h) - choice.leisure);
  const HouseholdIncomeTax taxes = ComputeHouseholdIncomeTax(m, h, gross, choice.saving);
  return gross - taxes.paid[0] - taxes.paid[1] + b.transfers;
}

std::optional<HouseholdChoice> SolveHouseholdBlock(const ModelStore& m, int h, const HouseholdBudget& b,
                                                   double guess) {
  const auto incomeAt = [&](double y) { return IncomeOfChoice(m, h, b, ChooseAtIncome(m, h, b, y)); };
  const std::optional<double> income = FindIncomeFixedPoint(incomeAt, guess);
  if (!income) return std::nullopt;
  return ChooseAtIncome(m, h, b, *income);
}

}  // namespace parvane
