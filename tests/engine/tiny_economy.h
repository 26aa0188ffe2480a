/*
 * Test data for the account and check tests. FillTinyEconomy sets the three size counts on the
 * session's ModelStore and allocates it. Only then does it write names, composite columns,
 * industry accounts, coefficients, trade and tax parameters, agent shares, transfers, demands and
 * income-tax settings, through 1-based accessors whose indices the tiny constants name.
 * SetComposite fills one column of GoodCoefficients: row 0 holds the price, rows 1 and 2 the
 * shares from each industry. SyncSavingGoodPrice runs once every other value has been written.
 */
#pragma once
// A hand-filled economy of two industries, two consumer goods and two households whose
// parameters pass the model check, for the account and check tests. Column and item
// numbers for n = 2: consumer goods 3, 4; replacement goods 5, 6; fixed investment 7;
// inventory change 8; export and import compositions 9, 10; public goods 11..14. Tax items:
// intermediate inputs 7, 8; consumer goods 9, 10; replacement 11, 12; investment 13;
// inventory change 14; exports 15; imports (final-demand layout) 16; public goods 17..20.

#include <gtest/gtest.h>

#include <initializer_list>

#include "model/model_store.h"
#include "model/session.h"

namespace parvane::testing {

namespace tiny {
// Industries and consumer goods count from 1. Agent 0 is named Inventories, so renters and owners
// are agents 1 and 2, and the two governments follow at 3 and 4.
inline constexpr int kFarms = 1;
inline constexpr int kFactories = 2;
inline constexpr int kRenters = 1;
inline constexpr int kOwners = 2;
inline constexpr int kFederal = 3;  // agent index of the Federal government
inline constexpr int kState = 4;
inline constexpr int kFood = 3;  // composite columns
inline constexpr int kWares = 4;
inline constexpr int kFarmReplacement = 5;
inline constexpr int kFactoryReplacement = 6;
inline constexpr int kInvestment = 7;
inline constexpr int kInventory = 8;
inline constexpr int kExportMix = 9;
inline constexpr int kImportMix = 10;
// Only the first public-goods column has a name; FillTinyEconomy fills columns 11 to 14 by plain
// number.
inline constexpr int kDefense = 11;
inline constexpr int kExportItem = 15;
inline constexpr int kTaxItems = 20;
inline constexpr int kSavingRow = 3;  // ConsumerDemand row C + 1
inline constexpr int kAlphaSaving = 5;  // AgentUtilityShares row K + 1 (K = 4)
inline constexpr int kAlphaLeisure = 6;
}  // namespace tiny

// In every call below the two industry shares sum to 1, for example Food 0.6 + 0.4 and Farm
// replacement 0.0 + 1.0.
inline void SetComposite(ModelStore& m, int column, double price, double farms, double factories) {
  m.GoodCoefficients(0, column) = price;
  m.GoodCoefficients(1, column) = farms;
  m.GoodCoefficients(2, column) = factories;
}

inline void FillTinyEconomy(Session& session) {
  using namespace tiny;
  ModelStore& m = session.model;
  m.NumIndustries = 2;
  m.NumConsumerGoods = 2;
  m.NumHouseholds = 2;
  // ASSERT_TRUE returns from this void function on failure, so nothing below writes into an
  // unallocated store. The calling test itself keeps running unless it checks for a fatal failure.
  ASSERT_TRUE(AllocateModel(m, session.ui));

  m.IndustryName(kFarms) = "Farms";
  m.IndustryName(kFactories) = "Factories";
  m.ConsumerGoodName(1) = "Food";
  m.ConsumerGoodName(2) = "Wares";
  m.AgentName(0) = "Inventories";
  m.AgentName(kRenters) = "Renters";
  m.AgentName(kOwners) = "Owners";
  m.AgentName(kFederal) = "Federal Govt.";
  m.AgentName(kState) = "State and Local";

  SetComposite(m, kFood, 1.05, 0.6, 0.4);
  SetComposite(m, kWares, 1.1, 0.2, 0.8);
  SetComposite(m, kFarmReplacement, 1.15, 0.0, 1.0);
  SetComposite(m, kFactoryReplacement, 1.12, 0.1, 0.9);
  SetComposite(m, kInvestment, 1.2, 0.3, 0.7);
  SetComposite(m, kInventory, 1.08, 0.5, 0.5);
  SetComposite(m, 11, 1.01, 0.25, 0.75);
  SetComposite(m, 12, 1.02, 0.5, 0.5);
  SetComposite(m, 13, 1.03, 0.4, 0.6);
  SetComposite(m, 14, 1.04, 0.7, 0.3);

  // Slot 0 of each array is padding, so that index i matches the 1-based industry number.
  const double price[] = {0, 1.0, 1.2}, output[] = {0, 100, 200}, labor[] = {0, 40, 60};
  const double capital[] = {0, 30, 50}, replacement[] = {0, 0.1, 0.2};
  const double exports[] = {0, 10, 20}, imports[] = {0, 5, 15};
  for (int i = 1; i <= 2; ++i) {
    m.IndustryAccounts(i, account::kBasicPrice) = price[i];
    m.IndustryAccounts(i, account::kGrossOutput) = output[i];
    m.IndustryAccounts(i, account::kLabor) = labor[i];
    m.IndustryAccounts(i, account::kCapital) = capital[i];
    m.IndustryAccounts(i, account::kReplacementPerCapital) = replacement[i];
    m.IndustryAccounts(i, account::kExports) = exports[i];
    // Imports are stored as negative amounts: Farms -5, Factories -15.
    m.IndustryAccounts(i, account::kImports) = -imports[i];
  }
  m.DomesticInputCoef(1, 1) = 0.1;
  m.DomesticInputCoef(1, 2) = 0.2;
  m.DomesticInputCoef(2, 1) = 0.15;
  m.DomesticInputCoef(2, 2) = 0.1;
  m.ImportedInputCoef(1, 1) = 0.02;
  m.ImportedInputCoef(1, 2) = 0.03;
  m.ImportedInputCoef(2, 1) = 0.01;
  m.ImportedInputCoef(2, 2) = 0.04;

  const double sigma[] = {0, 0.8, 1.2}, delta[] = {0, 0.5, 0.4}, phi[] = {0, 1.5, 1.2};
  const double worldPrice[] = {0, 1.0, 0.9}, share[] = {0, 0.2, 0.3}, elasticity[] = {0, 1.5, 2};
  for (int i = 1; i <= 2; ++i) {
    m.Sigma(i) = sigma[i];
    m.Delta(i) = delta[i];
    m.Phi(i) = phi[i];
    m.ExportScale(i) = 10 * i;
    m.ExportElasticity(i) = -2;
    m.WorldPrice(i) = worldPrice[i];
    m.ArmingtonParams(i, 0) = 1;
    m.ArmingtonParams(i, 1) = share[i];
    m.ArmingtonParams(i, 2) = elasticity[i];
    // Distinct small rates on every item, so a wrong item number shows.
    for (int k = 1; k <= kTaxItems; ++k) {
      // For example, industry 2 on item 9 gets a federal rate of 0.001 * (9 + 20) = 0.029 and a
      // state rate of 0.0005 * (9 + 14) = 0.0115.
      m.FederalTaxRates(i, k) = 0.001 * (k + 10 * i);
      m.StateTaxRates(i, k) = 0.0005 * (k + 7 * i);
    }
  }

  // Each household's two goods shares sum to 1. The loop then gives household 1 saving 0.2,
  // leisure 0.3 and Beta 0.5, and household 2 saving 0.25, leisure 0.35 and Beta 0.6.
  const double goods[][2] = {{0.5, 0.5}, {0.3, 0.7}};
  for (int h = 1; h <= 2; ++h) {
    m.AgentUtilityShares(1, h) = goods[h - 1][0];
    m.AgentUtilityShares(2, h) = goods[h - 1][1];
    m.AgentUtilityShares(kAlphaSaving, h) = 0.15 + 0.05 * h;
    m.AgentUtilityShares(kAlphaLeisure, h) = 0.25 + 0.05 * h;
    m.Beta(h) = 0.4 + 0.1 * h;
    m.SubBeta(h) = 0.8;
    m.Omega(h) = 0.7;
    m.LaborEndowment(h) = 80 + 20 * h;
  }
  // Labor supplied, 40 + 60 = 100, matches the labor the two industries use. Capital endowments, 5
  // + 25 + 50 = 80, match industry capital, 30 + 50.
  m.LaborSupply(kRenters) = 40;
  m.LaborSupply(kOwners) = 60;
  m.CapitalEndowment(0) = 5;
  m.CapitalEndowment(kRenters) = 25;
  m.CapitalEndowment(kOwners) = 50;
  // Federal spreads over public goods 1 and 2, State and Local over 3 and 4, matching the
  // GovernmentDemand columns set below.
  m.AgentUtilityShares(1, kFederal) = 0.6;
  m.AgentUtilityShares(2, kFederal) = 0.4;
  m.AgentUtilityShares(3, kState) = 0.5;
  m.AgentUtilityShares(4, kState) = 0.5;
  m.SubBeta(kFederal) = m.SubBeta(kState) = 0.9;

  // Federal: 0.1 and 0.15 to the households, 0.55 own use, 0.2 grant to State/Local.
  m.TransferShares(0, kRenters) = 0.1;
  m.TransferShares(0, kOwners) = 0.15;
  m.TransferShares(0, kFederal) = 0.55;
  m.TransferShares(0, kState) = 0.2;
  // State/Local: 0.05 each to the households, 0.1 to Federal, 0.8 own use.
  m.TransferShares(1, kRenters) = 0.05;
  m.TransferShares(1, kOwners) = 0.05;
  m.TransferShares(1, kFederal) = 0.1;
  m.TransferShares(1, kState) = 0.8;

  // Renters spend 35 on goods and save 5; owners spend 70 and save 12.
  m.ConsumerDemand(1, kRenters) = 20;
  m.ConsumerDemand(2, kRenters) = 15;
  m.ConsumerDemand(1, kOwners) = 30;
  m.ConsumerDemand(2, kOwners) = 40;
  m.ConsumerDemand(kSavingRow, kRenters) = 5;
  m.ConsumerDemand(kSavingRow, kOwners) = 12;
  m.GovernmentDemand(1, 1) = 10;
  m.GovernmentDemand(2, 1) = 8;
  m.GovernmentDemand(3, 2) = 12;
  m.GovernmentDemand(4, 2) = 6;

  // g 0 is Federal and g 1 is State and Local. The federal marginal rate is 0.2 for renters and
  // 0.25 for owners, and the state rate is 0.05 for both.
  for (int g = 0; g <= 1; ++g) {
    m.IncomeTaxFunction(g, income_tax::kSavingExclusion) = 0.5;
    m.IncomeTaxFunction(g, income_tax::kCapitalExclusion) = 0.25;
    for (int h = 1; h <= 2; ++h) {
      m.TaxIntercept(g, h) = g == 0 ? -2 : -0.5;
      m.MarginalTaxRate(g, h) = g == 0 ? 0.15 + 0.05 * h : 0.05;
    }
  }
  m.FederalTaxRates(0, 0) = 60;
  m.StateTaxRates(0, 0) = 30;

  m.RateOfReturn = 0.08;
  m.WageRate = 1;
  m.ExchangeRate = 1;
  m.IncomeScale = 1;
  m.Tolerance = 0.001;
  m.PERatio = 25;
  m.ForeignSaving = 3;
  m.ForeignTransfers = 1;
  // Called last, once all prices, shares and scalars are in place.
  SyncSavingGoodPrice(m);
}

}  // namespace parvane::testing
