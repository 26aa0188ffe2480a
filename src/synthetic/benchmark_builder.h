#pragma once
// A benchmark economy described compactly, and the builder that turns it into the model
// store exactly as pre-calibration leaves it: composite goods with their purchaser prices,
// industry accounts, input coefficients, tax rates, consumer and government demands,
// endowments, foreign saving and benchmark GNP, ready for calibration.
//
// The description fixes technology, tax rates, final demands and household behaviour in
// shares; the builder solves for the gross outputs and household incomes that make every
// market clear at unit basic prices, so the result is a balanced benchmark by construction.
// All values are at basic prices unless said otherwise; tax rates are ad valorem on the
// flow they tax (destination principle).

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "model/session.h"

namespace parvane {

/// A composite good: its make-up of industry outputs and the sales taxes on them.
struct CompositeDesign {
  std::string name;
  std::vector<double> composition;  ///< by industry 1..n at index 0..n-1, sums to 1
  double federalTax = 0;            ///< Federal sales-tax rate on every component
  double stateTax = 0;              ///< State/Local sales-tax rate on every component
};

struct IndustryDesign {
  std::string name;
  std::vector<double> inputs;  ///< intermediate input of each industry's good per unit of output
  double federalInputTax = 0, stateInputTax = 0;  ///< sales taxes on those inputs
  double laborShare = 0.6;       ///< gross labor cost in value added (the rest is capital)
  double replacementShare = 0.2; ///< replacement in the gross cost of capital
  double federalLaborTax = 0, stateLaborTax = 0;      ///< on net labor income
  double federalCapitalTax = 0, stateCapitalTax = 0;  ///< on net capital income
  double propertyTax = 0;        ///< State/Local, on net capital income
  double outputTax = 0;          ///< State/Local, share of gross output
  double importShare = 0;        ///< imports in the domestic use of the good
  double importDuty = 0;         ///< Federal duty, share of the duty-inclusive import value
  double exports = 0;            ///< exports
  double exportTax = 0;          ///< Federal export tax rate
  double restOfWorldImports = 0; ///< rest-of-world industry only: its (factor) imports
};

struct HouseholdDesign {
  std::string name;
  double laborShare = 0;      ///< share of all labor supplied
  double capitalShare = 0;    ///< share of the capital households own
  double hoursRatio = 1.6;    ///< time endowment over labor supplied
  double consumptionRate = 0.9;  ///< goods spending out of income after income tax and transfers
  std::vector<double> budgetShares;  ///< over consumer goods, sums to 1
  double savingShare = 0;     ///< share of all household saving
  double federalIncomeTax = 0, stateIncomeTax = 0;  ///< average rates on gross income
  double stateTransfer = 0;   ///< State/Local transfer received, relative to gross income
};

struct EconomyDesign {
  std::vector<IndustryDesign> industries;
  std::vector<CompositeDesign> consumerGoods;   ///< C <= n
  CompositeDesign replacement;                  ///< capital good of every industry
  CompositeDesign fixedInvestment;
  CompositeDesign inventoryChange;
  std::array<CompositeDesign, 4> publicGoods;   ///< Defense, Non-Defense (Federal); Education, Other
  double fixedInvestmentValue = 0;            ///< at purchaser prices
  double inventoryChangeValue = 0;            ///< at purchaser prices
  std::array<double, 4> publicGoodValues{};   ///< at purchaser prices
  std::vector<HouseholdDesign> households;
  int tradeIndustry = 0;        ///< 1-based; 0 none
  int restOfWorldIndustry = 0;  ///< 1-based; 0 none
  int peRatio = 25;
};

/// Fills the session's model with the benchmark of `economy`. False, with a message through
/// the session's Ui, when the description cannot give a benchmark (negative value added,
/// household saving or capital, more consumer goods than industries...), titled `title`.
bool BuildBenchmark(Session& session, std::string_view title, const EconomyDesign& economy);

}  // namespace parvane
