#include "support/model_compare.h"

#include <gtest/gtest.h>

#include <cstring>

namespace parvane::testing {

namespace {

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

template <typename T>
void ExpectSameArray(const Array1<T>& a, const Array1<T>& b, const char* name) {
  ASSERT_EQ(a.Upper(), b.Upper()) << name;
  for (int i = 0; i <= a.Upper(); ++i) {
    if constexpr (std::is_same_v<T, double>)
      EXPECT_TRUE(SameBits(a(i), b(i))) << name << "(" << i << "): " << a(i) << " vs " << b(i);
    else
      EXPECT_EQ(a(i), b(i)) << name << "(" << i << ")";
  }
}

template <typename T>
void ExpectSameArray(const Array2<T>& a, const Array2<T>& b, const char* name) {
  ASSERT_EQ(a.UpperRow(), b.UpperRow()) << name;
  ASSERT_EQ(a.UpperCol(), b.UpperCol()) << name;
  for (int r = 0; r <= a.UpperRow(); ++r)
    for (int c = 0; c <= a.UpperCol(); ++c) {
      if constexpr (std::is_same_v<T, double>)
        EXPECT_TRUE(SameBits(a(r, c), b(r, c)))
            << name << "(" << r << "," << c << "): " << a(r, c) << " vs " << b(r, c);
      else
        EXPECT_EQ(a(r, c), b(r, c)) << name << "(" << r << "," << c << ")";
    }
}

}  // namespace

void ExpectSameModel(const ModelStore& e, const ModelStore& a) {
#define PARVANE_SAME(field) ExpectSameArray(e.field, a.field, #field)
  PARVANE_SAME(IndustryName); PARVANE_SAME(ConsumerGoodName); PARVANE_SAME(AgentName);
  PARVANE_SAME(GoodCoefficients); PARVANE_SAME(IndustryAccounts);
  PARVANE_SAME(DomesticInputCoef); PARVANE_SAME(ImportedInputCoef);
  PARVANE_SAME(FederalTaxRates); PARVANE_SAME(StateTaxRates); PARVANE_SAME(TaxFactors);
  PARVANE_SAME(Sigma); PARVANE_SAME(Delta); PARVANE_SAME(Phi); PARVANE_SAME(NoValueAdded);
  PARVANE_SAME(ExportElasticity); PARVANE_SAME(ExportScale); PARVANE_SAME(WorldPrice);
  PARVANE_SAME(ExportPriceFactor); PARVANE_SAME(ArmingtonParams);
  PARVANE_SAME(AgentUtilityShares); PARVANE_SAME(Beta); PARVANE_SAME(SubBeta);
  PARVANE_SAME(Omega); PARVANE_SAME(LaborEndowment); PARVANE_SAME(LaborSupply);
  PARVANE_SAME(Leisure); PARVANE_SAME(CapitalEndowment); PARVANE_SAME(EndowmentExtra);
  PARVANE_SAME(ConsumerDemand); PARVANE_SAME(DisposableIncome); PARVANE_SAME(TransferShares);
  PARVANE_SAME(GovernmentDemand); PARVANE_SAME(BaseFullIncome); PARVANE_SAME(BaseUtility);
  PARVANE_SAME(BaseGoodsLeisureIncome); PARVANE_SAME(BaseGoodsLeisureUtility);
  PARVANE_SAME(IncomeTaxFunction); PARVANE_SAME(TaxIntercept); PARVANE_SAME(MarginalTaxRate);
  PARVANE_SAME(AchievedRevenue); PARVANE_SAME(EndogenousTaxFlags);
#undef PARVANE_SAME
#define PARVANE_SAME(field) EXPECT_EQ(e.field, a.field) << #field
  PARVANE_SAME(NumIndustries); PARVANE_SAME(NumConsumerGoods); PARVANE_SAME(NumHouseholds);
  PARVANE_SAME(NumAgents); PARVANE_SAME(NumAgentGoods); PARVANE_SAME(NumTaxItems);
  PARVANE_SAME(RateOfReturn); PARVANE_SAME(WageRate); PARVANE_SAME(ExchangeRate);
  PARVANE_SAME(CalibrationSetting); PARVANE_SAME(BaseSavingGoodPrice);
  PARVANE_SAME(ForeignTransfers); PARVANE_SAME(Tolerance); PARVANE_SAME(PERatio);
  PARVANE_SAME(IncomeScale); PARVANE_SAME(IncomeTaxDegree); PARVANE_SAME(PolynomialIncomeTax);
  PARVANE_SAME(ForeignSaving); PARVANE_SAME(TradeIndustry); PARVANE_SAME(RestOfWorldIndustry);
  PARVANE_SAME(BenchmarkGNP); PARVANE_SAME(ComputedGNE); PARVANE_SAME(SavingGoodPrice);
  PARVANE_SAME(TaxSystemCode); PARVANE_SAME(ModelDescription);
#undef PARVANE_SAME
}

}  // namespace parvane::testing
