#pragma once
// The derived accounts of an equilibrium: tax factors and import prices, import shares, the
// levels of the composite goods, industry demand by final-demand category, incomes and
// income taxes, the government budgets with their mutual transfers, tax revenues and the
// sales-tax bases. Everything reads and writes the model store only; the solver and the
// model check call these inside their iterations, the result windows after reading a file.
//
// Symbols in the comments: P(i), X(i), L(i), K(i) the basic price, output, labor and capital
// of industry i (`IndustryAccounts` columns 15, 3, 1, 2); Q(c), PC(c), a(i, c) the level,
// price and composition of composite column c (`GoodCoefficients` rows n+1, 0 and i);
// m(i), PM(i) the import share and import price; CC = RateOfReturn x SavingGoodPrice.

#include <string_view>

#include "engine/solve_status.h"
#include "model/model_store.h"

namespace parvane {

struct Session;

/// TaxFactors(i, k) = 1 + Federal + State/Local rate for k = 1..T, with the property rate
/// added to the capital factor and the origin-principle export rates to the export factor;
/// then WorldImportCost (world price over one minus the import duty) and ImportPrice.
/// An import duty of 1 or more leaves WorldImportCost and ImportPrice at 0: no finite price
/// buys such imports, and UpdateImportShares refuses them.
void BuildTaxFactors(ModelStore& store);

/// What the buyers of good i's imports pay for them, import duty included. Imports are a
/// quantity at ImportPrice, except those of the rest-of-world industry: they are taken out
/// of its own market and so are counted in units of its good, at its basic price. Either
/// way one valuation serves the goods market, the duty (the value times the duty rate) and
/// the foreign-exchange market (the value less the duty), so every budget closes.
double ImportValue(const ModelStore& store, int i);

/// Good i's imports as a quantity bought at ImportPrice (for the rest-of-world industry,
/// the quantity its import function gave, whatever units column 9 counts them in).
double ImportQuantity(const ModelStore& store, int i);

/// Imports of the rest-of-world industry in units of its own good, from the quantity its
/// import function gives at the import price: their value at the import price divided by
/// the good's basic price (the quantity itself when that price is not positive).
double RestOfWorldImportsInOwnUnits(const ModelStore& store, double quantity);

/// ImportPrice at the current exchange rate and the Armington import shares at current
/// prices: 1 for an industry without output, 0 for the rest-of-world industry. Fails when an
/// import price is not positive (exchange rate, world price or an import duty of 1 or more)
/// or the Armington function cannot be evaluated, naming the industry.
SolveOutcome UpdateImportShares(ModelStore& store);

/// UpdateImportShares that shows the failure's message; false then.
bool UpdateImportShares(Session& session, std::string_view title);

/// Q(2n + i) = replacement per unit of capital x K(i): levels of the replacement goods.
void UpdateReplacementLevels(ModelStore& store);

/// Household sums of consumer demand and saving (column 0 of ConsumerDemand), and the levels
/// of the consumer goods, fixed investment (household plus foreign saving), inventory change
/// (when its price is positive) and the four public goods.
void UpdateFinalDemandLevels(ModelStore& store);

/// IndustryAccounts(i, column) = sum over c = first..last of Q(c) x a(i, c).
void IndustryDemandFromComposites(ModelStore& store, int column, int first, int last);

/// Household h's income taxes of both governments at gross income `gross` and saving
/// `saving` (a quantity of the saving good): the taxable incomes (the excluded shares of
/// saving and of capital income taken off, never below 0) and the taxes in money
/// (IncomeScale applied), with the marginal rates: the polynomial's at that income, else
/// the household's own.
struct HouseholdIncomeTax {
  double taxable[2] = {0, 0};
  double paid[2] = {0, 0};
  double marginalRate[2] = {0, 0};
};
HouseholdIncomeTax ComputeHouseholdIncomeTax(const ModelStore& store, int h, double gross, double saving);

/// Household factor incomes, taxable incomes and income taxes of both governments,
/// IncomeTaxRevenue and AchievedRevenue (indirect plus income-tax revenue).
void ComputeIncomesAndIncomeTaxes(ModelStore& store);

/// Total incomes of both governments with their mutual transfers, the Federal distributable
/// revenue, and household disposable incomes. Fails when the mutual transfers have no
/// solution or a household has no disposable income (naming it).
SolveOutcome ComputeDisposableIncomes(ModelStore& store);

/// ComputeDisposableIncomes that shows the failure's message; false then.
bool ComputeDisposableIncomes(Session& session, std::string_view title);

/// Tax revenue columns 16..25 of IndustryAccounts (row 0 their sums) and the revenue of the
/// sales-type taxes chosen as instruments (InstrumentRevenue restarts from 0).
void ComputeTaxRevenues(ModelStore& store);

/// IndirectRevenue of both governments from row 0 of the revenue columns.
void SumIndirectRevenue(ModelStore& store);

/// The value of the taxable sales of every good, for each government at its own border
/// principle, into column 0 (rows 1..n) of its rate table.
void ComputeSalesTaxBases(ModelStore& store);

/// The sales-tax revenue of every good (IndustryAccounts columns 18 and 19) and the
/// sales-tax bases, at the solution the store holds (a model or result just read, or one
/// solved): tax factors, import prices, the import shares its imports imply and the
/// composite levels are rebuilt first. The average sales-tax rate of a good is the one over
/// the other. Fails, without a message, when an import price is not positive.
SolveOutcome RefreshSalesTaxAccounts(ModelStore& store);

/// TotalLaborSupply, TotalCapitalSupply (inventories included) and Leisure of every
/// household from the endowments and labor supplies.
void ComputeFactorSupplyTotals(ModelStore& store);

/// Excess demands of the markets that no single step of the solver clears by construction,
/// and their sum valued at current prices (Walras' law: zero when every market clears and
/// every budget closes, so a value that belongs to nobody shows up here).
struct MarketExcess {
  double labor = 0;     ///< labor demanded by industries less labor supplied
  double capital = 0;   ///< capital demanded less the endowments (inventories included)
  double exchange = 0;  ///< foreign exchange asked for less foreign exchange earned
  double walras = 0;    ///< every market's excess demand valued at its price, summed
};

/// The excess demands at the prices and quantities in the store (outputs, factor inputs,
/// final demands by industry, imports, exports, supplies), as the solver leaves them.
MarketExcess ComputeMarketExcess(const ModelStore& store);

/// The first quantity of the store's solution that is negative beyond rounding (by more
/// than Tolerance x BenchmarkGNP / NumIndustries, the tolerance on an average industry's
/// scale): an industry's gross output, capital or labor input
/// (kNegativeOutput), or the level of a composite good (kNegativeLevel); an outcome that is
/// Ok when there is none. Markets can clear with such quantities, but they are no economy.
SolveOutcome FindNegativeQuantity(const ModelStore& store);

/// The whole account rebuild after a result file was read, which stores prices, quantities
/// and parameters but not the derived accounts. False, after a message, when the accounts
/// cannot be built (see ComputeDisposableIncomes).
bool RebuildSolutionAccounts(Session& session, std::string_view title);

}  // namespace parvane
