/*
 * Fills every agent's benchmark incomes from the loaded data at the current saving-good price. A
 * household's disposable income is its saving at that price plus its consumer-goods demand at
 * row-0 prices; a government's is its public-goods spending.
 */
#include "calibration/benchmark_incomes.h"

#include "model/model_store.h"

namespace parvane {

void ComputeBenchmarkIncomes(ModelStore& store) {
  SyncSavingGoodPrice(store);
  const int n = store.NumIndustries;
  const int c = store.NumConsumerGoods;
  const int households = store.NumHouseholds;
  const double savingPrice = store.SavingGoodPrice;

  for (int h = 1; h <= households; ++h) {
    store.GrossIncome(h) = store.CapitalEndowment(h) * savingPrice + store.LaborSupply(h);
    double spending = store.ConsumerDemand(c + 1, h) * savingPrice;
    for (int k = 1; k <= c; ++k) {
      spending += store.ConsumerDemand(k, h) * store.GoodCoefficients(0, n + k);
    }
    store.DisposableIncome(h) = spending;
  }

  // The public goods are the last four good columns: with 20 columns, public good k sits at column
  // 16+k.
  const int firstPublicGood = store.NumGoodColumns - 4;
  for (int government = 1; government <= 2; ++government) {
    double spending = 0;
    for (int k = 1; k <= 4; ++k) {
      spending += store.GovernmentDemand(k, government) *
                  store.GoodCoefficients(0, firstPublicGood + k);
    }
    store.DisposableIncome(households + government) = spending;
  }
}

}  // namespace parvane
