#pragma once
// The one in-memory model of the economy: dimensions, names, benchmark data, calibrated
// parameters, policy settings and the current equilibrium, kept in sections by what they
// are (`ModelShape`, `ModelData`, `SolutionFigures`, `SolverWorkArrays`, `RunState`). Every
// array has lower bound 0 and inclusive upper bounds; index 0 is never an industry, consumer
// good or household but holds nothing, a total, or the special member named at the field.
//
// Symbols used in the bounds below: n industries, C consumer goods, H households,
// A = H + 2 agents, K = max(C, 4), G = 3n + 8, T = 3n + 14.
//
// Invariants after a successful `AllocateModel`:
//  - NumAgents == NumHouseholds + 2 and TotalRow == NumIndustries + 1;
//  - every array has exactly the bounds documented at its declaration, all values zero;
//  - the offsets agree with n and C (see `UpdateModelOffsets`).
// Invariants the writers keep:
//  - AgentName(0) == "Inventories";
//  - SavingGoodPrice == GoodCoefficients(0, FixedInvestmentColumn) and
//    CapitalCost == RateOfReturn * SavingGoodPrice after every change of prices;
//  - LaborSupply(h) + Leisure(h) == LaborEndowment(h), Leisure(h) <= LaborEndowment(h);
//  - NumConsumerGoods <= NumIndustries (consumer good k is column n + k of GoodCoefficients).

#include <cstdint>
#include <string>

#include "common/matrix.h"
#include "common/ui.h"

namespace parvane {

using NameList = Array1<std::string>;

/// Columns of `IndustryAccounts`.
namespace account {
inline constexpr int kDomesticFinalDemand = 0;  // solver work column
inline constexpr int kLabor = 1;
inline constexpr int kCapital = 2;
inline constexpr int kGrossOutput = 3;
inline constexpr int kIntermediateUse = 4;
inline constexpr int kPersonalConsumption = 5;
inline constexpr int kCapitalConsumption = 6;
inline constexpr int kSaving = 7;
inline constexpr int kExports = 8;
inline constexpr int kImports = 9;  // stored as a negative quantity; the rest-of-world
                                    // industry's in units of its own good (see ImportValue)
inline constexpr int kDefense = 10;
inline constexpr int kNonDefense = 11;
inline constexpr int kEducation = 12;
inline constexpr int kOtherStateLocal = 13;
inline constexpr int kTotalFinalDemand = 14;
inline constexpr int kBasicPrice = 15;
inline constexpr int kFederalImportDuties = 16;
inline constexpr int kFederalExportTaxes = 17;
inline constexpr int kFederalSalesTaxes = 18;
inline constexpr int kStateSalesTaxes = 19;
inline constexpr int kFederalLaborTaxes = 20;
inline constexpr int kStateLaborTaxes = 21;
inline constexpr int kFederalCapitalTaxes = 22;
inline constexpr int kStateCapitalTaxes = 23;
inline constexpr int kStatePropertyTaxes = 24;
inline constexpr int kStateOutputTaxes = 25;
inline constexpr int kReplacementPerCapital = 26;  // depreciation rate x PERatio
inline constexpr int kLast = 26;
}  // namespace account

/// Fixed tax items (columns of the rate tables) that do not depend on n.
namespace tax_item {
inline constexpr int kLabor = 1;
inline constexpr int kCapital = 2;
inline constexpr int kProperty = 3;  // State/Local only
inline constexpr int kOutput = 4;    // State/Local output tax
inline constexpr int kExport = 5;    // Federal export tax
inline constexpr int kImport = 6;    // Federal import duty
}  // namespace tax_item

/// The two governments, as rows of the two-row government tables (`TransferShares`,
/// `IncomeTaxFunction`, `MarginalTaxRate`, `EndogenousTaxFlags`, `BorderAdjustment`, ...).
/// The agent index of government g is NumHouseholds + 1 + g.
namespace government {
inline constexpr int kFederal = 0;
inline constexpr int kStateLocal = 1;
inline constexpr int kBoth[] = {kFederal, kStateLocal};

/// `IndustryAccounts` revenue columns of each government, in the order its revenue table
/// lists them: Federal import duties, export taxes, sales, labor and capital taxes;
/// State/Local property, output, sales, labor and capital taxes.
inline constexpr int kRevenueColumns[2][5] = {
    {account::kFederalImportDuties, account::kFederalExportTaxes, account::kFederalSalesTaxes,
     account::kFederalLaborTaxes, account::kFederalCapitalTaxes},
    {account::kStatePropertyTaxes, account::kStateOutputTaxes, account::kStateSalesTaxes,
     account::kStateLaborTaxes, account::kStateCapitalTaxes}};
}  // namespace government

/// Columns of `IncomeTaxFunction` beyond the polynomial's coefficients 0..IncomeTaxDegree.
namespace income_tax {
inline constexpr int kSavingExclusion = 10;   ///< share of saving left out of the tax base
inline constexpr int kCapitalExclusion = 11;  ///< share of capital income left out of it
}  // namespace income_tax

/// Largest counts the 16-bit indices of the file format can address: the last tax item
/// index T + 1 = 3n + 15 and the agent index H + 2 must stay within a 16-bit integer.
inline constexpr int kMaxIndustries = (32767 - 15) / 3;
inline constexpr int kMaxHouseholds = 32767 - 3;
inline constexpr int kMaxConsumerGoods = 32767 - 3;

/// The model's dimensions and the column offsets derived from them.
/// Invariant: the offsets agree with NumIndustries and NumConsumerGoods (`UpdateModelOffsets`).
struct ModelShape {
  // ---- Dimensions (set before AllocateModel) ----
  int NumIndustries = 0;     ///< n
  int NumConsumerGoods = 0;  ///< C
  int NumHouseholds = 0;     ///< H
  int NumAgents = 0;         ///< A = H + 2
  int NumAgentGoods = 0;     ///< K = max(C, 4)
  int NumGoodColumns = 0;    ///< G = 3n + 8
  int NumTaxItems = 0;       ///< T = 3n + 14
  int TotalRow = 0;          ///< n + 1 (n + 4 only inside pre-calibration)

  // ---- Column offsets, derived from n by UpdateModelOffsets ----
  int ConsumerGoodBase = 0;       ///< n: consumer good k is column n + k
  int CapitalGoodBase = 0;        ///< 2n: replacement good of industry j is column 2n + j
  int FixedInvestmentColumn = 0;  ///< 3n + 1: the saving good
  int InventoryChangeColumn = 0;  ///< 3n + 2
  int IntermediateTaxBase = 0;    ///< 6: input to industry j is tax item 6 + j
  int ConsumptionTaxBase = 0;     ///< n + 6: consumer good k is tax item n + 6 + k
  int ReplacementTaxBase = 0;     ///< 2n + 6
  int InvestmentTaxBase = 0;      ///< 3n + 5: final-demand tax items follow
  int ExportTaxColumn = 0;        ///< 3n + 9
  int ImportTaxColumn = 0;        ///< 3n + 10
};

/// The model as its files keep it: names, the benchmark and its current equilibrium
/// quantities and prices, calibrated parameters, the tax system and the closure. A few
/// settings here are derived from saved ones when a model is read (`PolynomialIncomeTax`,
/// `AvailableInstruments`, `BorderAdjustment`, `ExchangeRateRegime`).
struct ModelData {
  ModelData();
  /// Dimensions every array of this section from `shape`, discarding all contents.
  void Dimension(const ModelShape& shape);

  // ---- Names ----
  NameList IndustryName;      ///< 0..n (entry 0 empty)
  NameList ConsumerGoodName;  ///< 0..C
  NameList AgentName;         ///< 0..A: 0 "Inventories", 1..H households, H+1, H+2 governments

  // ---- Production side ----
  Matrix GoodCoefficients;   ///< (0..n+1, 0..G): row 0 price, rows 1..n composition, row n+1 level
  Matrix IndustryAccounts;   ///< (0..n+1, 0..26), columns in namespace `account`
  Matrix DomesticInputCoef;  ///< (0..n, 0..n), row = supplier, column = user
  Matrix ImportedInputCoef;  ///< (0..n, 0..n)
  Matrix FederalTaxRates;    ///< (0..n, 0..T); (0,0) benchmark revenue, (i,0) per-good base
  Matrix StateTaxRates;      ///< (0..n, 0..T)

  Vector Sigma;              ///< 0..n, labor-capital substitution elasticity
  Vector Delta;              ///< 0..n, CES distribution parameter of labor
  Vector Phi;                ///< 0..n, CES efficiency parameter
  IntVector NoValueAdded;    ///< 0..n, the industry's own index when it uses no labor or capital
  Vector ExportElasticity;   ///< 0..n, negative
  Vector ExportScale;        ///< 0..n
  Vector WorldPrice;         ///< 0..n, in foreign currency
  Vector ExportPriceFactor;  ///< 0..n
  Matrix ArmingtonParams;    ///< (0..n, 0..2): world import price, import share, elasticity

  // ---- Households and governments ----
  Matrix AgentUtilityShares;      ///< (0..K+2, 0..A): goods 1..K, K+1 saving, K+2 leisure
  Vector Beta;                    ///< 0..A
  Vector SubBeta;                 ///< 0..A
  Vector Omega;                   ///< 0..A
  Vector LaborEndowment;          ///< 0..H
  Vector LaborSupply;             ///< 0..H
  Vector Leisure;                 ///< 0..A
  Vector CapitalEndowment;        ///< 0..H; entry 0 is capital held as inventories
  Matrix EndowmentExtra;          ///< (0..1, 0..H); (1, h) benchmark State/Local transfer
  Matrix ConsumerDemand;          ///< (0..C+3, 0..H+1): goods, C+1 saving, C+2/C+3 income taxes
  Vector DisposableIncome;        ///< 0..A
  Matrix TransferShares;          ///< (0..1, 0..A); (g, 0) revenue target of government g
  Matrix GovernmentDemand;        ///< (0..4, 0..2): public good k bought by government 1 or 2
  Vector BaseFullIncome;          ///< 0..A
  Vector BaseUtility;             ///< 0..A
  Vector BaseGoodsLeisureIncome;  ///< 0..A
  Vector BaseGoodsLeisureUtility; ///< 0..A

  // ---- Income tax (government g = 0 Federal, 1 State/Local) ----
  int IncomeTaxDegree = 0;
  bool PolynomialIncomeTax = false;  ///< IncomeTaxDegree > 1
  Matrix IncomeTaxFunction;  ///< (0..1, 0..11): coefficients 0..9, 10 saving, 11 capital excluded
  Matrix TaxIntercept;       ///< (0..1, 0..A)
  Matrix MarginalTaxRate;    ///< (0..1, 0..A)

  // ---- Revenues and instruments ----
  Vector AchievedRevenue;          ///< 0..1
  IntMatrix EndogenousTaxFlags;    ///< (0..1, 0..T+1); T+1 is the income tax
  IntMatrix AvailableInstruments;  ///< (0..1, 0..T+1)
  IntVector BorderAdjustment;      ///< 0..1: 0 destination, 1 origin principle

  // ---- Closure and scalar settings ----
  double ExchangeRate = 0;
  int ExchangeRateRegime = 0;  ///< 0 flexible, 1 fixed
  double ForeignSaving = 0;
  double ForeignTransfers = 0;
  int PERatio = 25;
  double WageRate = 0;
  double RateOfReturn = 0;
  double BaseSavingGoodPrice = 0;
  double IncomeScale = 0;
  double BenchmarkGNP = 0;
  double CalibrationSetting = 0;
  std::string TaxSystemCode = std::string(18, ' ');
  std::string ModelDescription;
  std::string ModelDate;
  int TradeIndustry = 0;
  int RestOfWorldIndustry = 0;
};

/// What each solve derives from the equilibrium for the accounts, the revenue tables and the
/// result views. Never saved: a model read from its files gets them from its next solve or
/// accounts pass.
struct SolutionFigures {
  SolutionFigures();
  /// Dimensions every array of this section from `shape`, discarding all contents.
  void Dimension(const ModelShape& shape);

  // ---- Incomes, taxes paid and utility ----
  Vector GrossIncome;          ///< 0..A
  Matrix TaxableIncome;        ///< (0..1, 0..H)
  Matrix IncomeTaxPaid;        ///< (0..1, 0..A)
  Matrix AverageTaxRate;       ///< (0..1, 0..H)
  Vector AgentUtility;         ///< 0..A
  Vector GoodsLeisureUtility;  ///< 0..A
  Vector GoodsUtility;         ///< 0..A

  // ---- Revenues of each government ----
  Vector IndirectRevenue;    ///< 0..1
  Vector IncomeTaxRevenue;   ///< 0..1
  Vector InstrumentRevenue;  ///< 0..1

  // ---- Prices and totals of the equilibrium ----
  double CapitalCost = 0;      ///< RateOfReturn * SavingGoodPrice
  double SavingGoodPrice = 0;  ///< GoodCoefficients(0, FixedInvestmentColumn)
  double ComputedGNE = 0;
  double TotalLaborSupply = 0;
  double TotalCapitalSupply = 0;

  // ---- Welfare, derived for the result views ----
  Vector EquivalentVariation;           ///< 0..A, static
  Vector CompensatingVariation;         ///< 0..A, static
  Vector DynamicEquivalentVariation;    ///< 0..A, goods-and-leisure nest of households
  Vector DynamicCompensatingVariation;  ///< 0..A
  double TermsOfTradeGain = 0;
};

/// Derived constants and work arrays of the solver, rebuilt before each solve, never saved.
struct SolverWorkArrays {
  /// Dimensions every array of this section from `shape`, discarding all contents.
  void Dimension(const ModelShape& shape);

  Matrix TaxFactors;             ///< (0..n, 0..T)
  Vector ProductionConstant;     ///< 0..n
  Vector ProductionExponent;     ///< 0..n
  Vector ArmingtonConstant;      ///< 0..n
  Vector SavingDemandConstant;   ///< 0..A
  Vector LeisureDemandConstant;  ///< 0..A
  Vector ImportShare;            ///< 0..n
  Vector WorldImportCost;        ///< 0..n
  Vector ImportPrice;            ///< 0..n
  Matrix PriceModelMatrix;       ///< (0..n, 0..n)
};

/// Where the model came from and the state of the run in progress.
struct RunState {
  std::string ModelFileName;
  std::string DataFileName;
  /// The model file's "Error Tolerance": set by a run to the tolerance requested before it
  /// solves and to the tolerance reached before it saves. The solver takes its own from
  /// `SolverOptions` and never reads this.
  double Tolerance = 0;
  double CurrentTolerance = 0;
  int CountDown = 0;
  int CurrentPeriod = 0;
};

/// The one model in memory, in its sections. Code that only reads a section may take it
/// alone, as a const reference.
struct ModelStore : ModelShape, ModelData, SolutionFigures, SolverWorkArrays, RunState {};

/// Recomputes every column offset, K, G and T from NumIndustries and NumConsumerGoods.
void UpdateModelOffsets(ModelShape& shape);

/// Upper limit of memory one model may take. A model larger than this is refused with the
/// memory message instead of being allocated, because on systems that overcommit memory an
/// oversized allocation is not refused but ends the process later.
inline constexpr std::uint64_t kModelMemoryBudgetBytes = 2ull << 30;

/// Bytes the arrays of a model of these dimensions take (saturating, never overflows).
std::uint64_t ModelBytes(std::int64_t n, std::int64_t c, std::int64_t h);

/// Dimensions every array from the set dimensions, discarding all contents. On failure
/// (dimensions outside the 16-bit limits or the memory budget, or memory exhausted) shows
/// the memory message once through `ui`, empties the whole store (keeping only the model and
/// data file names) so that no partial model can be used, and returns false.
bool AllocateModel(ModelStore& store, Ui& ui);

/// `SavingGoodPrice` and `CapitalCost` from the current fixed-investment price.
void SyncSavingGoodPrice(ModelStore& store);

/// `BorderAdjustment` of both governments from the border digits of `TaxSystemCode`
/// (characters 6 and 15): 1 where the digit is 1 (origin principle), otherwise 0
/// (destination). Whoever puts a tax-system code into the store calls this, so that the
/// accounts and the solver always tax as the code says.
void SetBorderAdjustmentFromCode(ModelData& data);

}  // namespace parvane
