#pragma once
// A tiny hand-filled benchmark for the calibration tests: 3 industries, 2 consumer goods and
// a chosen number of households, with non-unit prices so that values and quantities differ.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <algorithm>
#include <string>

#include "calibration/benchmark_incomes.h"
#include "model/session.h"
#include "support/fake_ui.h"

namespace parvane::testing {

inline constexpr char kTitle[] = "Calibration Error";

class CalibrationTest : public ::testing::Test {
 protected:
  FakeUi ui;
  Session session{ui};
  ModelStore& store = session.model;

  /// Allocates an empty model of the given size with the calibration window's settings.
  void Allocate(int industries, int consumerGoods, int households) {
    store.NumIndustries = industries;
    store.NumConsumerGoods = consumerGoods;
    store.NumHouseholds = households;
    ASSERT_TRUE(AllocateModel(store, ui));
    store.WageRate = 1;
    store.RateOfReturn = 1;
    store.AgentName(0) = "Inventories";
    for (int h = 1; h <= households; ++h) store.AgentName(h) = "Household " + std::to_string(h);
    store.AgentName(households + 1) = "Federal Govt.";
    store.AgentName(households + 2) = "State and Local";
    for (int i = 1; i <= industries; ++i) store.IndustryName(i) = "Industry " + std::to_string(i);
    for (int k = 1; k <= consumerGoods; ++k) store.ConsumerGoodName(k) = "Good " + std::to_string(k);
  }

  double& Price(int column) { return store.GoodCoefficients(0, column); }

  /// Households with labor, capital, goods, saving, income taxes and State/Local transfers;
  /// governments buying public goods; State/Local revenue leaving `stateSurplus` for the
  /// Federal government; Federal revenue that balances its budget.
  void FillHouseholdBenchmark(int households, double stateSurplus = 10) {
    Allocate(3, 2, households);
    const int n = store.NumIndustries;
    Price(n + 1) = 1.25;
    Price(n + 2) = 0.8;
    Price(store.FixedInvestmentColumn) = 1.1;
    const int firstPublic = store.NumGoodColumns - 4;
    const double publicPrices[] = {1.0, 1.05, 0.95, 1.0};
    for (int k = 1; k <= 4; ++k) Price(firstPublic + k) = publicPrices[k - 1];
    const int c = store.NumConsumerGoods;
    for (int h = 1; h <= households; ++h) {
      store.LaborEndowment(h) = 150 + 20 * h;
      store.LaborSupply(h) = 80 + 10 * h;
      store.Leisure(h) = store.LaborEndowment(h) - store.LaborSupply(h);
      store.CapitalEndowment(h) = 20 + 15 * h;
      store.ConsumerDemand(1, h) = 30 + 6 * h;
      store.ConsumerDemand(2, h) = 45 + 4 * h;
      store.ConsumerDemand(c + 1, h) = 8 + 3 * h;
      const double gross = store.LaborSupply(h) + 1.1 * store.CapitalEndowment(h);
      store.ConsumerDemand(c + 2, h) = 0.12 * gross + 0.4 * h * h;
      store.ConsumerDemand(c + 3, h) = 0.04 * gross + h;
      store.EndowmentExtra(1, h) = 2 + h;
      store.MarginalTaxRate(0, h) = 0.2 + 0.02 * h;
      store.MarginalTaxRate(1, h) = 0.05;
    }
    store.GovernmentDemand(1, 1) = 40;
    store.GovernmentDemand(2, 1) = 25;
    store.GovernmentDemand(3, 2) = 30;
    store.GovernmentDemand(4, 2) = 18;
    store.IncomeTaxFunction(0, income_tax::kSavingExclusion) = 0.25;
    store.IncomeTaxFunction(0, income_tax::kCapitalExclusion) = 0.1;
    store.IncomeTaxFunction(1, income_tax::kSavingExclusion) = 0.05;
    store.IncomeTaxFunction(1, income_tax::kCapitalExclusion) = 0.2;
    ComputeBenchmarkIncomes(store);

    double stateTransfers = 0;
    for (int h = 1; h <= households; ++h) stateTransfers += store.EndowmentExtra(1, h);
    store.AchievedRevenue(1) = store.DisposableIncome(households + 2) + stateTransfers + stateSurplus;
    store.AchievedRevenue(0) = BalancedFederalRevenue(stateSurplus);
  }

  /// The messages shown but the warnings of negative transfer shares: the fixture's
  /// households pay the Federal government lump-sum taxes (their budgets close that way),
  /// which calibration warns of.
  std::vector<std::string> MessagesBesideNegativeTransfers() const {
    std::vector<std::string> texts;
    for (const auto& message : ui.messages)
      if (message.text.find("transfer share =") == std::string::npos) texts.push_back(message.text);
    return texts;
  }

  /// The Federal revenue at which the Federal government pays out exactly what it receives
  /// when households pay their benchmark income taxes.
  double BalancedFederalRevenue(double stateSurplus) const {
    const int households = store.NumHouseholds;
    const int c = store.NumConsumerGoods;
    double outlays = store.DisposableIncome(households + 1) + std::max(-stateSurplus, 0.0);
    for (int h = 1; h <= households; ++h) {
      outlays += store.DisposableIncome(h) + store.ConsumerDemand(c + 2, h) +
                 store.ConsumerDemand(c + 3, h) - store.GrossIncome(h) -
                 store.EndowmentExtra(1, h);
    }
    return outlays - std::max(stateSurplus, 0.0);
  }
};

}  // namespace parvane::testing
