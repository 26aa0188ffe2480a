/*
 * Sizes every array of the model store from three dimensions: industries, households and consumer
 * goods. UpdateModelOffsets derives the column counts and bases from them. ModelBytes estimates
 * the memory a shape needs. AllocateModel sets the derived counts, checks the shape against the
 * limits and the budget, then dimensions the data, solution and solver sections. If any section
 * fails, it empties the whole store. SyncSavingGoodPrice and SetBorderAdjustmentFromCode derive
 * scalars after a data file is read.
 */
#include "model/model_store.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <new>
#include <stdexcept>

#include "common/texts.h"

namespace parvane {

// Arrays whose size does not depend on the dimensions are sized here. Redim takes the upper
// indices the layouts loop to: GovernmentDemand 1..4 by 1..2, IncomeTaxFunction 0..1 by 0..11.
ModelData::ModelData() {
  GovernmentDemand.Redim(4, 2);
  IncomeTaxFunction.Redim(1, 11);
  AchievedRevenue.Redim(1);
  BorderAdjustment.Redim(1);
}

SolutionFigures::SolutionFigures() {
  IndirectRevenue.Redim(1);
  IncomeTaxRevenue.Redim(1);
  InstrumentRevenue.Redim(1);
}

// Reads the derived counts in `shape`, so NumAgents and the offsets must already be set.
// AllocateModel does this before calling here.
void ModelData::Dimension(const ModelShape& shape) {
  const int n = shape.NumIndustries, c = shape.NumConsumerGoods, h = shape.NumHouseholds;
  const int a = shape.NumAgents, k = shape.NumAgentGoods, t = shape.NumTaxItems;
  IndustryName.Redim(n);
  AgentName.Redim(a);
  ConsumerGoodName.Redim(c);

  // Rows run to n + 1, the TotalRow that AllocateModel sets.
  GoodCoefficients.Redim(n + 1, shape.NumGoodColumns);
  IndustryAccounts.Redim(n + 1, account::kLast);
  DomesticInputCoef.Redim(n, n);
  ImportedInputCoef.Redim(n, n);
  FederalTaxRates.Redim(n, t);
  StateTaxRates.Redim(n, t);
  for (Vector* v : {&Sigma, &Delta, &Phi, &ExportElasticity, &ExportScale, &WorldPrice,
                    &ExportPriceFactor})
    v->Redim(n);
  NoValueAdded.Redim(n);
  ArmingtonParams.Redim(n, 2);

  // Goods 1..k+2 match the loop in layout::ModelBody.
  AgentUtilityShares.Redim(k + 2, a);
  for (Vector* v : {&Beta, &SubBeta, &Omega, &Leisure, &DisposableIncome, &BaseFullIncome,
                    &BaseUtility, &BaseGoodsLeisureIncome, &BaseGoodsLeisureUtility})
    v->Redim(a);
  for (Vector* v : {&LaborEndowment, &LaborSupply, &CapitalEndowment}) v->Redim(h);
  EndowmentExtra.Redim(1, h);
  // c + 3 by h + 1 matches the ConsumerDemand loops in layout::DataBody.
  ConsumerDemand.Redim(c + 3, h + 1);
  TransferShares.Redim(1, a);

  TaxIntercept.Redim(1, a);
  MarginalTaxRate.Redim(1, a);
  EndogenousTaxFlags.Redim(1, t + 1);
  AvailableInstruments.Redim(1, t + 1);
}

void SolutionFigures::Dimension(const ModelShape& shape) {
  const int h = shape.NumHouseholds, a = shape.NumAgents;
  for (Vector* v : {&GrossIncome, &AgentUtility, &GoodsLeisureUtility, &GoodsUtility,
                    &EquivalentVariation, &CompensatingVariation, &DynamicEquivalentVariation,
                    &DynamicCompensatingVariation})
    v->Redim(a);
  TaxableIncome.Redim(1, h);
  AverageTaxRate.Redim(1, h);
  IncomeTaxPaid.Redim(1, a);
}

void SolverWorkArrays::Dimension(const ModelShape& shape) {
  const int n = shape.NumIndustries;
  TaxFactors.Redim(n, shape.NumTaxItems);
  for (Vector* v : {&ProductionConstant, &ProductionExponent, &ArmingtonConstant, &ImportShare,
                    &WorldImportCost, &ImportPrice})
    v->Redim(n);
  SavingDemandConstant.Redim(shape.NumAgents);
  LeisureDemandConstant.Redim(shape.NumAgents);
  PriceModelMatrix.Redim(n, n);
}

// For n = 10: NumGoodColumns 38, NumTaxItems 44, FixedInvestmentColumn 31, ExportTaxColumn 39,
// ImportTaxColumn 40. NumAgentGoods is never below 4, so c = 2 gives 4.
void UpdateModelOffsets(ModelShape& s) {
  const int n = s.NumIndustries;
  s.NumAgentGoods = std::max(s.NumConsumerGoods, 4);
  s.NumGoodColumns = 3 * n + 8;
  s.NumTaxItems = 3 * n + 14;
  s.ConsumerGoodBase = n;
  s.CapitalGoodBase = 2 * n;
  s.FixedInvestmentColumn = 3 * n + 1;
  s.InventoryChangeColumn = 3 * n + 2;
  s.IntermediateTaxBase = 6;
  s.ConsumptionTaxBase = n + 6;
  s.ReplacementTaxBase = 2 * n + 6;
  s.InvestmentTaxBase = 3 * n + 5;
  s.ExportTaxColumn = 3 * n + 9;
  s.ImportTaxColumn = 3 * n + 10;
}

// Out-of-range dimensions give UINT64_MAX, so they exceed any budget. Counts are one past the
// upper indices, since arrays start at 0. With 8-byte doubles, n = c = h = 1 gives 476 doubles
// (3808 bytes), plus 144 small and 512 name bytes, 4464 in all.
std::uint64_t ModelBytes(std::int64_t n, std::int64_t c, std::int64_t h) {
  if (n < 0 || c < 0 || h < 0 || n > kMaxIndustries || c > kMaxConsumerGoods || h > kMaxHouseholds)
    return UINT64_MAX;
  const std::uint64_t rows = static_cast<std::uint64_t>(n) + 1;
  const std::uint64_t agents = static_cast<std::uint64_t>(h) + 3;
  const std::uint64_t k = static_cast<std::uint64_t>(std::max<std::int64_t>(c, 4));
  const std::uint64_t g = 3 * static_cast<std::uint64_t>(n) + 9;
  const std::uint64_t t = 3 * static_cast<std::uint64_t>(n) + 15;
  std::uint64_t doubles = (rows + 1) * g            // GoodCoefficients
                          + (rows + 1) * 27         // IndustryAccounts
                          + 3 * rows * rows         // input coefficients, price model matrix
                          + 3 * rows * t            // two rate tables and the tax factors
                          + (k + 3) * agents        // AgentUtilityShares
                          + (static_cast<std::uint64_t>(c) + 4) * (agents - 1)  // ConsumerDemand
                          + 34 * agents + 30 * rows;  // vectors and two-row tables
  std::uint64_t small = 4 * t * 2;                  // two 16-bit instrument tables
  std::uint64_t names = 64 * (rows + agents + static_cast<std::uint64_t>(c) + 1);
  return doubles * sizeof(double) + small + names;
}

namespace {

bool DimensionsFit(const ModelShape& s) {
  return s.NumIndustries >= 1 && s.NumIndustries <= kMaxIndustries && s.NumConsumerGoods >= 1 &&
         s.NumConsumerGoods <= kMaxConsumerGoods && s.NumHouseholds >= 1 &&
         s.NumHouseholds <= kMaxHouseholds &&
         ModelBytes(s.NumIndustries, s.NumConsumerGoods, s.NumHouseholds) <= kModelMemoryBudgetBytes;
}

/// The arrays dimensioned by AllocateModel, one group per section of the store.
std::vector<std::function<void()>> AllocationGroups(ModelStore& s) {
  // The lambdas hold references to `s`, so they must run while `s` lives. `shape` is its
  // ModelShape base, so each Dimension sees the counts just set.
  const ModelShape& shape = s;
  return {[&s, &shape] { static_cast<ModelData&>(s).Dimension(shape); },
          [&s, &shape] { static_cast<SolutionFigures&>(s).Dimension(shape); },
          [&s, &shape] { static_cast<SolverWorkArrays&>(s).Dimension(shape); }};
}

/// Replaces the store by an empty one, so a failed allocation leaves no model with arrays
/// of two different sizes. The file names survive: dialogs offer them again.
void ReleaseModel(ModelStore& s) {
  // Moved out before the reset and put back after it, since assigning a fresh ModelStore would
  // clear them.
  std::string modelFile = std::move(s.ModelFileName), dataFile = std::move(s.DataFileName);
  s = ModelStore();
  s.ModelFileName = std::move(modelFile);
  s.DataFileName = std::move(dataFile);
}

}  // namespace

bool AllocateModel(ModelStore& s, Ui& ui) {
  // These must precede DimensionsFit and the Dimension calls, which read them.
  s.TotalRow = s.NumIndustries + 1;
  s.NumAgents = s.NumHouseholds + 2;
  UpdateModelOffsets(s);

  bool failed = !DimensionsFit(s);
  std::string otherError;
  if (!failed) {
    // Every group is attempted; the outcome is judged once at the end.
    for (auto& group : AllocationGroups(s)) {
      try {
        // Out-of-memory and length errors mark a memory failure. Any other exception keeps only
        // the first message. Later groups still run either way.
        group();
      } catch (const std::bad_alloc&) {
        failed = true;
      } catch (const std::length_error&) {
        failed = true;
      } catch (const std::exception& e) {
        if (otherError.empty()) otherError = e.what();
      }
    }
  }
  if (!failed && otherError.empty()) return true;

  ReleaseModel(s);
  // A memory failure takes precedence over any other error message.
  ui.Show(failed ? kMemoryMessage : otherError, "", MessageIcon::None, MessageButtons::Ok);
  return false;
}

void SyncSavingGoodPrice(ModelStore& s) {
  // The price is read from row 0 at the fixed-investment column, so it needs the data body already
  // read. A rate of return of 0.05 and a price of 1.2 give a capital cost of 0.06.
  s.SavingGoodPrice = s.GoodCoefficients(0, s.FixedInvestmentColumn);
  s.CapitalCost = s.RateOfReturn * s.SavingGoodPrice;
}

void SetBorderAdjustmentFromCode(ModelData& s) {
  constexpr std::size_t kBorderDigit[2] = {5, 14};
  for (int g = 0; g <= 1; ++g) {
    const std::size_t at = kBorderDigit[g];
    // A code too short to reach the position gives 0. A code with '1' at index 5 but only 10
    // characters long sets government 0 to 1 and government 1 to 0.
    s.BorderAdjustment(g) = at < s.TaxSystemCode.size() && s.TaxSystemCode[at] == '1' ? 1 : 0;
  }
}

}  // namespace parvane
