/*
 * Compares two ModelStore objects member by member and collects one readable line per difference.
 * ModelDifferences passes every array through Comparison::Array, which checks the bounds and then
 * each element, and every scalar through Comparison::Value. ExpectSameModel turns each collected
 * line into a non-fatal test failure, so all differences are reported at once.
 */
#include "support/model_compare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>
#include <type_traits>

namespace parvane::testing {

namespace {

// Accumulates difference texts in differences; tolerance_ applies only to double values, and every
// other type must compare equal with ==.
class Comparison {
 public:
  explicit Comparison(double tolerance) : tolerance_(tolerance) {}

  template <typename T>
  void Value(const T& e, const T& a, const std::string& name) {
    if (Agree(e, a)) return;
    std::ostringstream text;
    // Seventeen significant digits make doubles that differ only in their last bits print as
    // different texts.
    text.precision(17);
    text << name << ": " << e << " vs " << a;
    differences.push_back(text.str());
  }

  template <typename T>
  void Array(const Array1<T>& e, const Array1<T>& a, const char* name) {
    // When the bounds differ, no elements are compared, because an index of one array may not
    // exist in the other; a single "different bounds" line is recorded instead.
    if (e.Upper() != a.Upper()) return Mismatch(name);
    // Indexes run from 0 to Upper() inclusive, so element 0 is compared too.
    for (int i = 0; i <= e.Upper(); ++i) Value(e(i), a(i), std::string(name) + "(" + std::to_string(i) + ")");
  }

  template <typename T>
  void Array(const Array2<T>& e, const Array2<T>& a, const char* name) {
    if (e.UpperRow() != a.UpperRow() || e.UpperCol() != a.UpperCol()) return Mismatch(name);
    for (int r = 0; r <= e.UpperRow(); ++r)
      for (int c = 0; c <= e.UpperCol(); ++c)
        Value(e(r, c), a(r, c), std::string(name) + "(" + std::to_string(r) + "," + std::to_string(c) + ")");
  }

  std::vector<std::string> differences;

 private:
  template <typename T>
  bool Agree(const T& e, const T& a) const {
    if constexpr (std::is_same_v<T, double>) {
      // Bit equality lets two NaNs with the same bits agree; with zero tolerance, 0.0 and -0.0
      // disagree.
      if (std::memcmp(&e, &a, sizeof e) == 0) return true;
      // The tolerance is relative to the larger magnitude. With 1e-9, 1.0 and 1.0000000005 agree
      // (5e-10 ≤ 1e-9), while 1.0 and 1.000000002 do not.
      return tolerance_ > 0 && std::abs(e - a) <= tolerance_ * std::max(std::abs(e), std::abs(a));
    } else {
      return e == a;
    }
  }
  void Mismatch(const char* name) { differences.push_back(std::string(name) + ": different bounds"); }

  double tolerance_;
};

}  // namespace

std::vector<std::string> ModelDifferences(const ModelStore& e, const ModelStore& a, double relativeTolerance) {
  Comparison compare(relativeTolerance);
// Stringizing the member gives each difference its member name, followed by the element's indexes.
#define PARVANE_SAME(field) compare.Array(e.field, a.field, #field)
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
// The same macro is redefined for scalars, which go straight to Value with no bounds check.
#define PARVANE_SAME(field) compare.Value(e.field, a.field, #field)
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
  return compare.differences;
}

void ExpectSameModel(const ModelStore& expected, const ModelStore& actual) {
  for (const std::string& difference : ModelDifferences(expected, actual)) ADD_FAILURE() << difference;
}

}  // namespace parvane::testing
