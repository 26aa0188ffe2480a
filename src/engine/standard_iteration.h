#pragma once
// The standard iteration of the equilibrium solver: a fixed-point iteration over prices,
// household and government demands, the factor and foreign-exchange markets and the revenue
// targets, as a state machine that pauses at checkpoints. It is EquilibriumSolver's private
// part and is included by equilibrium_solver.cpp only; the Newton-type phase (newton_solve)
// drives it through MarketEvaluator.

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/accounts.h"
#include "engine/equilibrium_solver.h"
#include "engine/household_block.h"
#include "engine/household_price_powers.h"
#include "engine/income_tax.h"
#include "engine/instruments.h"
#include "engine/kernels.h"
#include "engine/market_evaluation.h"
#include "engine/nearby_factors.h"
#include "engine/sales_tax_terms.h"
#include "engine/stall_bound.h"
#include "engine/tolerance_schedule.h"

namespace parvane {

/// The iteration itself: a state machine whose states are the places a pass can be entered
/// (a new pass, the household loop, the stage end, the closing pass) and a pause at a
/// checkpoint, where Step returns and the next Step resumes.
class EquilibriumSolver::Iteration : public MarketEvaluator {
  static constexpr int kFederal = government::kFederal;
  static constexpr int kStateLocal = government::kStateLocal;
  /// The labor market and Walras' law are held to this many times the tolerance: their
  /// residuals gather those of every market the iteration tests one by one.
  static constexpr double kMarketCheckFactor = 2;

 public:
  Iteration(ModelStore& m, const SolverOptions& options) : m_(m), options_(options), n_(m.NumIndustries) {}

  void Start() {
    outcome_ = SolveOutcome();
    stats_ = SolverSummary();
    at_ = At::Pass;
    finalPass_ = false;
    stageTotal_ = 0;
    powerError_ = PowerError::kNone;
    m_.PriceModelMatrix.Redim(n_, n_);
    valueAddedCost_.Redim(n_);
    outputPerLabor_.Redim(n_);
    outputPerCapital_.Redim(n_);
    capitalLaborRatio_.Redim(n_);
    b_.Redim(n_, 1);
    leontief_.Redim(n_, n_);
    StartSchedule(m_, options_.tolerance);
    maxIterations_ = n_ * options_.roundsPerIndustryAndStage * (m_.CountDown + 1);
    targetBound_.Reset();
    m_.CapitalCost = m_.RateOfReturn * m_.SavingGoodPrice;
    progress_ = 0;
    priceFactors_.Forget();
    leontiefFactors_.Forget();
    pricePowers_.Forget();
    savingPowers_.assign(static_cast<std::size_t>(m_.NumHouseholds) + 1, PowerMemo());
    leisurePowers_.assign(static_cast<std::size_t>(m_.NumHouseholds) + 1, PowerMemo());
    afterNewton_ = false;
    priceFactorizations_ = leontiefFactorizations_ = 0;
  }

  void Step() {
    if (at_ == At::Done) return;
    if (at_ == At::Paused) at_ = Resume();
    Run();
  }

  /// Starts the closing stage at the requested tolerance from the store's current state,
  /// as after a Newton-type method brought the outer unknowns near the solution: the markets
  /// are tested once more, adjusted if need be, and the closing pass verifies them.
  void StartClosingStage() {
    evaluating_ = false;
    afterNewton_ = true;
    outcome_ = SolveOutcome();
    at_ = At::Pass;
    finalPass_ = false;
    powerError_ = PowerError::kNone;
    m_.CountDown = 0;
    m_.CurrentTolerance = options_.tolerance;
    maxIterations_ = n_ * options_.roundsPerIndustryAndStage;
    targetBound_.Reset();
    // The round limits apply to this stage; the evaluations' passes still count.
    const int passes = stats_.passes;
    stats_ = SolverSummary();
    stats_.passes = passes;
    progress_ = 90;
  }

  bool EvaluateMarkets(double innerTolerance, MarketResiduals& residuals) override {
    evaluating_ = true;
    innerRounds_ = 0;
    outcome_ = SolveOutcome();
    powerError_ = PowerError::kNone;
    m_.CurrentTolerance = innerTolerance;
    at_ = At::Pass;
    Run();
    evaluating_ = false;
    if (at_ != At::Evaluated) return false;
    at_ = At::Done;
    residuals = residuals_;
    return true;
  }

  // The inner state: the industries' basic prices, each household's leisure and saving,
  // each government's indirect revenue.
  std::vector<double> InnerState() const override {
    const int c = m_.NumConsumerGoods;
    std::vector<double> state;
    state.reserve(InnerStateSize());
    for (int i = 1; i <= n_; ++i) state.push_back(BasicPrice(i));
    for (int h = 1; h <= m_.NumHouseholds; ++h) {
      state.push_back(m_.Leisure(h));
      state.push_back(m_.ConsumerDemand(c + 1, h));
    }
    for (const int g : government::kBoth) state.push_back(m_.IndirectRevenue(g));
    return state;
  }

  void StartInnerLoopsAt(const std::vector<double>& state) override {
    if (state.size() != InnerStateSize()) return;
    const std::vector<double> ended = InnerState();
    SetBasicPrices(state);
    if (!UpdateImportShares(m_).Ok()) {
      SetBasicPrices(ended);
      UpdateImportShares(m_);  // as the last evaluation left them (it computed them there)
      return;
    }
    UpdateCompositePrices();
    const int c = m_.NumConsumerGoods;
    std::size_t k = static_cast<std::size_t>(n_);
    for (int h = 1; h <= m_.NumHouseholds; ++h, k += 2) {
      const double leisure = state[k], saving = state[k + 1];
      if (!(leisure > 0 && leisure < m_.LaborEndowment(h) && saving >= 0)) continue;
      m_.Leisure(h) = leisure;
      m_.LaborSupply(h) = m_.LaborEndowment(h) - leisure;
      m_.ConsumerDemand(c + 1, h) = saving;
    }
    for (const int g : government::kBoth) m_.IndirectRevenue(g) = state[k++];
  }

  void Abort() {
    if (at_ != At::Done) at_ = Finish(Failure(SolveStatus::kAborted));
  }

  bool Finished() const { return at_ == At::Done; }
  const SolveOutcome& Outcome() const { return outcome_; }
  const SolverSummary& Statistics() const { return stats_; }
  /// The LU factorizations of each matrix since Start, whichever way the passes solved.
  int PriceFactorizations() const { return priceFactorizations_ + priceFactors_.Factorizations(); }
  int LeontiefFactorizations() const { return leontiefFactorizations_ + leontiefFactors_.Factorizations(); }
  int Progress() const { return progress_; }
  int CountDown() const { return m_.CountDown; }

 private:
  /// Where the iteration goes next.
  enum class At { Pass, Households, StageEnd, Closing, Paused, Evaluated, Done };

  void Run() {
    while (at_ != At::Paused && at_ != At::Done && at_ != At::Evaluated) {
      switch (at_) {
        case At::Pass: at_ = Pass(); break;
        case At::Households: at_ = HouseholdsAndMarkets(); break;
        case At::StageEnd: at_ = StageEnd(); break;
        case At::Closing: at_ = Closing(); break;
        case At::Paused:
        case At::Evaluated:
        case At::Done: break;
      }
    }
  }

  /// In a market evaluation an inner loop goes round again at once, up to its limit.
  At InnerRound(At next) {
    if (++innerRounds_ > options_.innerRoundLimit) return Fail(SolveStatus::kTooManyIterations);
    return next;
  }
  /// The test that sent the iteration to its checkpoint.
  enum class Check { Prices, Households, Capital, Exchange, Revenues, Targets };

  // ------------------------------------------------------------------ helpers

  /// The basic price of industry i's output.
  double BasicPrice(int i) const { return m_.IndustryAccounts(i, account::kBasicPrice); }
  std::size_t InnerStateSize() const { return static_cast<std::size_t>(n_ + 2 * m_.NumHouseholds + 2); }
  /// The first n_ entries of `prices`, as the industries' basic prices.
  void SetBasicPrices(const std::vector<double>& prices) {
    for (int i = 1; i <= n_; ++i) m_.IndustryAccounts(i, account::kBasicPrice) = prices[static_cast<std::size_t>(i - 1)];
  }
  /// The price of composite good c (a consumer, capital or final-demand good column).
  double& CompositePrice(int c) { return m_.GoodCoefficients(0, c); }

  /// A power whose failure is remembered for the next test of the step that took it.
  double TrackedPower(double a, double b) {
    const PowerResult result = Power(a, b);
    if (result.error != PowerError::kNone && powerError_ == PowerError::kNone) powerError_ = result.error;
    return result.value;
  }
  bool PowerFailed() const { return powerError_ != PowerError::kNone; }
  /// TrackedPower(a, b), taken again only when a or b is not the one `memo` holds.
  double RememberedPower(PowerMemo& memo, double a, double b) {
    if (memo.filled && SameBits(memo.base, a) && SameBits(memo.exponent, b)) return memo.value;
    const double value = TrackedPower(a, b);
    if (!PowerFailed()) memo = PowerMemo{true, a, b, value};
    return value;
  }

  At Finish(SolveOutcome outcome) {
    outcome_ = outcome;
    return At::Done;
  }
  /// Ends the solve with `status` about `subject`, naming the failed power if there was one.
  At Fail(SolveStatus status, int subject = 0) { return Finish(Failure(status, subject, powerError_)); }

  // ------------------------------------------------------------------ prices

  At Pass() {
    ++stats_.passes;
    SplitInputCoefficients(m_);
    if (SolvesWithNearbyFactors()) {
      FillPriceModel(m_);
    } else {
      ++priceFactorizations_;
      if (!BuildPriceModel(m_)) return Fail(SolveStatus::kSingularPriceModel);
    }
    m_.CapitalCost = m_.RateOfReturn * m_.SavingGoodPrice;
    for (int i = 1; i <= n_; ++i)
      if (m_.NoValueAdded(i) == 0 && !UnitValueAdded(i)) return Fail(SolveStatus::kSuspectProduction, i);
    PriceRightHandSide();
    if (const LinearSolveStatus solved = SolvePriceModel(); solved != LinearSolveStatus::kSolved)
      return LinearSolveFailed(solved);
    bool moved = false;
    for (int i = 1; i <= n_; ++i) {
      if (std::fabs(BasicPrice(i) - b_(i, 1)) > m_.CurrentTolerance * BasicPrice(i)) moved = true;
      m_.IndustryAccounts(i, account::kBasicPrice) = b_(i, 1);
    }
    if (const SolveOutcome shares = UpdateImportShares(m_); !shares.Ok()) return Finish(shares);
    UpdateCompositePrices();
    if (moved) {
      ++stats_.priceRounds;
      return evaluating_ ? InnerRound(At::Pass) : Checkpoint(Check::Prices);
    }
    if (!BuildLeontief()) return Fail(SolveStatus::kSingularLeontief);
    salesTaxes_.Prepare(m_);
    return At::Households;
  }

  // The passes of the Newton-type method (its market evaluations and the closing stage
  // after it) change the price model and the Leontief matrix a little each time: they solve
  // with the factors of an earlier pass's matrix, refined, and factor only when that does
  // not settle. The standard method factors every matrix, as its results have always been
  // computed.
  bool SolvesWithNearbyFactors() const { return evaluating_ || afterNewton_; }
  LinearSolveStatus SolvePriceModel() {
    if (SolvesWithNearbyFactors()) return priceFactors_.Solve(n_, m_.PriceModelMatrix, b_);
    return SolveDecomposed(n_, 1, b_, m_.PriceModelMatrix);
  }
  LinearSolveStatus SolveLeontief() {
    if (SolvesWithNearbyFactors()) {
      // The rounds of households and revenues solve again with the pass's matrix.
      if (std::exchange(leontiefBuilt_, false)) return leontiefFactors_.Solve(n_, leontief_, b_);
      return leontiefFactors_.SolveUnchanged(n_, leontief_, b_);
    }
    return SolveDecomposed(n_, 1, b_, leontief_);
  }

  At LinearSolveFailed(LinearSolveStatus status) {
    SolveOutcome outcome = Failure(SolveStatus::kLinearSolveFailed);
    outcome.linear = status;
    return Finish(outcome);
  }

  /// Unit value-added cost of industry i from cost-minimising factor proportions; false when
  /// a power fails.
  bool UnitValueAdded(int i) {
    const double delta = m_.Delta(i), sigma = m_.Sigma(i), phi = m_.Phi(i);
    const double rc = m_.CapitalCost * m_.TaxFactors(i, tax_item::kCapital) +
                      CompositePrice(m_.CapitalGoodBase + i) * m_.IndustryAccounts(i, account::kReplacementPerCapital);
    const double wc = m_.WageRate * m_.TaxFactors(i, tax_item::kLabor);
    if (delta > 0 && delta < 1) {
      const double kl = TrackedPower(m_.ProductionConstant(i) * wc / rc, sigma);
      if (PowerFailed()) return false;
      const double yl = sigma != 1 ? phi * TrackedPower(delta + (1 - delta) * kl / TrackedPower(kl, 1 / sigma), m_.ProductionExponent(i))
                                   : phi * kl / TrackedPower(kl, delta);
      if (PowerFailed()) return false;
      capitalLaborRatio_(i) = kl;
      outputPerLabor_(i) = yl;
      outputPerCapital_(i) = yl / kl;
      valueAddedCost_(i) = (rc * kl + wc) / yl;
    } else if (delta >= 1) {
      outputPerLabor_(i) = phi;
      capitalLaborRatio_(i) = 0;
      valueAddedCost_(i) = wc / phi;
    } else {
      outputPerCapital_(i) = phi;
      valueAddedCost_(i) = rc / phi;
    }
    return true;
  }

  /// The tax factor an imported unit bears: the whole factor less the sales taxes of a
  /// government that applies the origin principle.
  double ImportedTaxFactor(int good, int item) const {
    return m_.TaxFactors(good, item) - m_.FederalTaxRates(good, item) * m_.BorderAdjustment(kFederal) -
           m_.StateTaxRates(good, item) * m_.BorderAdjustment(kStateLocal);
  }

  /// Unit value added plus imported inputs at their import cost and taxes.
  void PriceRightHandSide() {
    for (int i = 1; i <= n_; ++i) {
      const int item = m_.IntermediateTaxBase + i;
      double imported = 0;
      for (int j = 1; j <= n_; ++j)
        imported += m_.WorldImportCost(j) * m_.ImportedInputCoef(j, i) * ImportedTaxFactor(j, item);
      b_(i, 1) = valueAddedCost_(i) + m_.ExchangeRate * imported;
    }
  }

  void UpdateCompositePrices() {
    for (int c = n_ + 1; c <= m_.NumGoodColumns; ++c) {
      if (CompositePrice(c) == 0) continue;
      const int item = c + 6;
      double price = 0;
      for (int j = 1; j <= n_; ++j) {
        const double a = m_.GoodCoefficients(j, c);
        if (a == 0) continue;
        const double share = m_.ImportShare(j);
        price += a * (BasicPrice(j) * m_.TaxFactors(j, item) * (1 - share) + share * m_.ImportPrice(j) * ImportedTaxFactor(j, item));
      }
      CompositePrice(c) = price;
    }
    SyncSavingGoodPrice(m_);
  }

  /// I - D minus the domestic replacement that a unit of output needs through its capital,
  /// factored unless the pass solves with nearby factors (SolveLeontief).
  bool BuildLeontief() {
    for (int i = 1; i <= n_; ++i)
      for (int j = 1; j <= n_; ++j) leontief_(i, j) = -m_.DomesticInputCoef(i, j);
    for (int j = 1; j <= n_; ++j) {
      if (m_.IndustryAccounts(j, account::kCapital) <= 0 || outputPerCapital_(j) == 0) continue;
      const double r = m_.IndustryAccounts(j, account::kReplacementPerCapital) / outputPerCapital_(j);
      for (int i = 1; i <= n_; ++i)
        leontief_(i, j) -= r * (1 - m_.ImportShare(i)) * m_.GoodCoefficients(i, m_.CapitalGoodBase + j);
    }
    for (int i = 1; i <= n_; ++i) leontief_(i, i) += 1;
    leontiefBuilt_ = true;
    if (SolvesWithNearbyFactors()) return true;
    ++leontiefFactorizations_;
    return DecomposeMatrix(n_, leontief_);
  }

  // ------------------------------------------------------------------ households

  At HouseholdsAndMarkets() {
    ComputeIncomesAndIncomeTaxes(m_);
    if (const SolveOutcome incomes = ComputeDisposableIncomes(m_); !incomes.Ok()) return Finish(incomes);
    int changes = 0;
    m_.TotalLaborSupply = 0;
    for (int h = 1; h <= m_.NumHouseholds; ++h)
      if (const SolveStatus failed = HouseholdDemand(h, changes); failed != SolveStatus::kRunning) return Fail(failed, h);
    // The accounts follow the choices: incomes, taxes, and the transfers that the changed
    // income-tax revenue pays, which the next round's choices take up.
    ComputeIncomesAndIncomeTaxes(m_);
    if (const SolveOutcome incomes = ComputeDisposableIncomes(m_); !incomes.Ok()) return Finish(incomes);
    // The iteration tolerates a few changes per round; an evaluation settles them all.
    if (changes > (evaluating_ ? 0 : m_.NumHouseholds)) {
      ++stats_.householdRounds;
      return evaluating_ ? InnerRound(At::Households) : Checkpoint(Check::Households);
    }
    return GovernmentsAndOutputs();
  }

  /// Goods, saving and leisure of household h, its income consistent with the labor it
  /// supplies; what failed, or kRunning.
  SolveStatus HouseholdDemand(int h, int& changes) {
    const int c = m_.NumConsumerGoods;
    const HouseholdPricePowers::Powers* powers = PricePowers(h);
    if (!powers || PowerFailed()) return SolveStatus::kSuspectGoods;
    const double s = powers->sum, priceIndex = powers->priceIndex;

    HouseholdBudget budget;
    budget.netWage = NetWage(m_, h);
    if (budget.netWage <= 0) return SolveStatus::kNegativeNetWage;
    const double netReturn = NetReturn(m_, h);
    if (netReturn <= 0) return SolveStatus::kNegativeNetReturn;
    const std::size_t memo = static_cast<std::size_t>(h);
    budget.goodsToSaving = RememberedPower(savingPowers_[memo], m_.PERatio / netReturn, m_.Beta(h) - 1) * m_.SavingDemandConstant(h);
    if (PowerFailed()) return SolveStatus::kSuspectSaving;
    budget.leisureToGoods = RememberedPower(leisurePowers_[memo], priceIndex / budget.netWage, m_.Omega(h) - 1) * m_.LeisureDemandConstant(h);
    if (PowerFailed()) return SolveStatus::kSuspectLabor;
    budget.transfers = HouseholdTransfers(m_, h);

    const std::optional<HouseholdChoice> choice = SolveHouseholdBlock(m_, h, budget, m_.DisposableIncome(h));
    if (!choice) return SolveStatus::kNoDisposableIncome;
    const double saving = choice->saving, leisure = choice->leisure;
    if (std::fabs(saving - m_.ConsumerDemand(c + 1, h)) > m_.CurrentTolerance * (1 + saving)) ++changes;
    if (std::fabs(leisure - m_.Leisure(h)) > m_.CurrentTolerance * (1 + leisure)) ++changes;
    m_.DisposableIncome(h) = choice->income;
    m_.ConsumerDemand(c + 1, h) = saving;
    m_.Leisure(h) = leisure;
    m_.LaborSupply(h) = m_.LaborEndowment(h) - leisure;
    m_.TotalLaborSupply += m_.LaborSupply(h);
    for (int k = 1; k <= c; ++k)
      m_.ConsumerDemand(k, h) = m_.AgentUtilityShares(k, h) * (choice->goods / s) / powers->power[static_cast<std::size_t>(k - 1)];
    return SolveStatus::kRunning;
  }

  /// Household h's powers of the consumer-good prices as they stand, taken again only when
  /// the prices or its exponent changed; nullptr when a power fails.
  const HouseholdPricePowers::Powers* PricePowers(int h) {
    const int n = n_, c = m_.NumConsumerGoods;
    const double subBeta = m_.SubBeta(h);
    consumerPrices_.resize(static_cast<std::size_t>(c));
    for (int k = 1; k <= c; ++k) consumerPrices_[static_cast<std::size_t>(k - 1)] = CompositePrice(n + k);
    pricePowers_.AtPrices(consumerPrices_);
    if (const HouseholdPricePowers::Powers* kept = pricePowers_.Find(h, subBeta)) return kept;
    HouseholdPricePowers::Powers p;
    p.power.resize(static_cast<std::size_t>(c));
    for (int k = 1; k <= c; ++k) {
      const double power = TrackedPower(CompositePrice(n + k), subBeta);
      p.power[static_cast<std::size_t>(k - 1)] = power;
      p.sum += m_.AgentUtilityShares(k, h) * CompositePrice(n + k) / power;
    }
    p.priceIndex = TrackedPower(p.sum, 1 / (1 - subBeta));
    if (PowerFailed()) return nullptr;
    return &pricePowers_.Keep(h, subBeta, std::move(p));
  }

  // ------------------------------------------------------------------ governments, outputs

  /// Purchases of the public goods by both governments; the failing agent, or 0.
  int GovernmentDemands() {
    const int h = m_.NumHouseholds, g0 = m_.NumGoodColumns - 4;
    for (const int g : government::kBoth) {
      const int a = h + 1 + g;
      m_.DisposableIncome(a) = m_.TaxableIncome(g, 0) * m_.TransferShares(g, a);
      double spending = 0;
      for (int k = 1; k <= 4; ++k) {
        const double q = m_.AgentUtilityShares(k, a) / TrackedPower(CompositePrice(g0 + k), m_.SubBeta(a));
        m_.AgentUtilityShares(k, 0) = q;
        spending += CompositePrice(g0 + k) * q;
      }
      if (PowerFailed()) return a;
      for (int k = 1; k <= 4; ++k)
        m_.GovernmentDemand(k, g + 1) = m_.AgentUtilityShares(k, 0) * m_.DisposableIncome(a) / spending;
    }
    return 0;
  }

  /// Export demand at the tax-inclusive export price; the failing industry, or 0.
  int Exports() {
    exportValue_ = 0;
    for (int i = 1; i <= n_; ++i) {
      const double pe = BasicPrice(i) * m_.TaxFactors(i, tax_item::kExport);
      if (pe <= 0) continue;
      m_.IndustryAccounts(i, account::kExports) =
          m_.ExportScale(i) * TrackedPower(pe / (m_.WorldPrice(i) * m_.ExchangeRate), m_.ExportElasticity(i));
      if (PowerFailed()) return i;
      exportValue_ += pe * m_.IndustryAccounts(i, account::kExports);
    }
    return 0;
  }

  /// Imports of the rest-of-world industry follow its own import function; they leave its
  /// market at their value, so they are counted in units of its good.
  double RestOfWorldImports(int i) {
    const double quantity = m_.ArmingtonParams(i, 1) * TrackedPower(BasicPrice(i) / m_.ImportPrice(i), m_.ArmingtonParams(i, 2));
    return RestOfWorldImportsInOwnUnits(m_, quantity);
  }

  /// Government, household and investment demand for every good (the rest-of-world
  /// industry: its imports); the failing industry, or 0.
  int DomesticFinalDemand() {
    for (int i = 1; i <= n_; ++i) {
      double demand = 0;
      for (int col = account::kDefense; col <= account::kOtherStateLocal; ++col) demand += m_.IndustryAccounts(i, col);
      if (i == m_.RestOfWorldIndustry) {
        demand = -RestOfWorldImports(i);
        if (PowerFailed()) return i;
      } else {
        demand += m_.IndustryAccounts(i, account::kPersonalConsumption) + m_.IndustryAccounts(i, account::kSaving);
      }
      m_.IndustryAccounts(i, account::kDomesticFinalDemand) = demand;
    }
    return 0;
  }

  At GovernmentsAndOutputs() {
    if (const int agent = GovernmentDemands(); agent != 0) return Fail(SolveStatus::kSuspectGoods, agent);
    const int n = n_, c = m_.NumConsumerGoods, g = m_.NumGoodColumns;
    UpdateFinalDemandLevels(m_);
    IndustryDemandFromComposites(m_, account::kPersonalConsumption, n + 1, n + c);
    for (int k = 0; k < 4; ++k) IndustryDemandFromComposites(m_, account::kDefense + k, g - 3 + k, g - 3 + k);
    IndustryDemandFromComposites(m_, account::kSaving, 3 * n + 1, 3 * n + 2);
    if (const int i = Exports(); i != 0) return Fail(SolveStatus::kSuspectExports, i);
    if (const int i = DomesticFinalDemand(); i != 0) return Fail(SolveStatus::kSuspectArmington, i);
    for (int i = 1; i <= n; ++i)
      b_(i, 1) = (1 - m_.ImportShare(i)) * m_.IndustryAccounts(i, account::kDomesticFinalDemand) +
                 m_.IndustryAccounts(i, account::kExports);
    if (const LinearSolveStatus solved = SolveLeontief(); solved != LinearSolveStatus::kSolved)
      return LinearSolveFailed(solved);
    return CapitalMarket();
  }

  // ------------------------------------------------------------------ factor and foreign markets

  At CapitalMarket() {
    excessCapital_ = -m_.TotalCapitalSupply;
    for (int i = 1; i <= n_; ++i) {
      const double x = b_(i, 1);
      m_.IndustryAccounts(i, account::kGrossOutput) = x;
      if (m_.NoValueAdded(i) != 0) continue;
      double& labor = m_.IndustryAccounts(i, account::kLabor);
      double& capital = m_.IndustryAccounts(i, account::kCapital);
      if (m_.Delta(i) > 0) {
        labor = x / outputPerLabor_(i);
        capital = m_.Delta(i) < 1 ? x / outputPerCapital_(i) : 0;
      } else {
        labor = 0;
        capital = x / m_.Phi(i);
      }
      excessCapital_ += capital;
    }
    m_.IndustryAccounts(m_.TotalRow, account::kCapital) = excessCapital_ + m_.TotalCapitalSupply;
    if (!evaluating_ && std::fabs(excessCapital_) >= m_.CurrentTolerance * m_.TotalCapitalSupply) {
      ++stats_.capitalRounds;
      return Checkpoint(Check::Capital);
    }
    return ForeignExchange();
  }

  At ForeignExchange() {
    const int n = n_;
    UpdateReplacementLevels(m_);
    IndustryDemandFromComposites(m_, account::kCapitalConsumption, 2 * n + 1, 3 * n);
    for (int i = 1; i <= n; ++i) {
      double use = 0;
      for (int j = 1; j <= n; ++j)
        use += (m_.DomesticInputCoef(i, j) + m_.ImportedInputCoef(i, j)) * m_.IndustryAccounts(j, account::kGrossOutput);
      m_.IndustryAccounts(i, account::kIntermediateUse) = use;
    }
    double imports = 0;
    for (int i = 1; i <= n; ++i) {
      double q = 0;
      if (i == m_.RestOfWorldIndustry) {
        q = RestOfWorldImports(i);
        if (PowerFailed()) return Fail(SolveStatus::kSuspectArmington, i);
      } else {
        q = m_.ImportShare(i) * (m_.IndustryAccounts(i, account::kDomesticFinalDemand) +
                                 m_.IndustryAccounts(i, account::kIntermediateUse) +
                                 m_.IndustryAccounts(i, account::kCapitalConsumption));
      }
      m_.IndustryAccounts(i, account::kImports) = -q;
      // What is paid abroad: the import value less the duty the government keeps.
      imports += ImportValue(m_, i) * (1 - m_.FederalTaxRates(i, tax_item::kImport));
    }
    const double ps = m_.SavingGoodPrice;
    m_.ForeignSaving = (1 - m_.ExchangeRateRegime) * m_.ForeignSaving + m_.ExchangeRateRegime * (imports - exportValue_) / ps;
    const double demand = imports - m_.ForeignSaving * ps + m_.ForeignTransfers;
    excessExchange_ = demand - exportValue_;
    volumeExchange_ = demand + exportValue_;
    if (!evaluating_ && std::fabs(excessExchange_) >= m_.CurrentTolerance * volumeExchange_) {
      ++stats_.exchangeRounds;
      return Checkpoint(Check::Exchange);
    }
    return Revenues();
  }

  // ------------------------------------------------------------------ revenues, numeraire, targets

  At Revenues() {
    salesTaxes_.Collect(m_);
    bool changed = false;
    for (const int g : government::kBoth) {
      double revenue = 0;
      for (const int col : government::kRevenueColumns[g]) revenue += m_.IndustryAccounts(0, col);
      if (std::fabs(revenue - m_.IndirectRevenue(g)) >= m_.CurrentTolerance * (1 + revenue)) changed = true;
      m_.IndirectRevenue(g) = revenue;
      AddFactorAndTradeInstruments(g);
    }
    if (changed) {
      ++stats_.revenueRounds;
      return evaluating_ ? InnerRound(At::Households) : Checkpoint(Check::Revenues);
    }
    if (evaluating_) return Evaluated();
    Numeraire();
    return RevenueTargets();
  }

  At Evaluated() {
    MarketResiduals& r = residuals_;
    r.capitalSupply = m_.TotalCapitalSupply;
    r.capital = m_.TotalCapitalSupply > 0 ? excessCapital_ / m_.TotalCapitalSupply : 0;
    r.exchangeVolume = volumeExchange_;
    r.foreignExchange = volumeExchange_ > 0 ? excessExchange_ / volumeExchange_ : 0;
    m_.ComputedGNE = GrossNationalExpenditure();
    r.expenditure = m_.ComputedGNE / m_.BenchmarkGNP - 1;
    for (const int g : government::kBoth) {
      const double target = m_.TransferShares(g, 0);
      r.revenue[g] = target != 0 ? m_.AchievedRevenue(g) / target - 1 : 0;
    }
    return At::Evaluated;
  }

  /// Revenue of the instruments that ComputeTaxRevenues does not collect by good.
  void AddFactorAndTradeInstruments(int g) {
    const auto flagged = [&](int item) { return m_.EndogenousTaxFlags(g, item) == 1; };
    const auto total = [&](int col) { return m_.IndustryAccounts(0, col); };
    double& revenue = m_.InstrumentRevenue(g);
    const bool federal = g == kFederal;
    if (flagged(tax_item::kLabor)) revenue += total(federal ? account::kFederalLaborTaxes : account::kStateLaborTaxes);
    if (flagged(tax_item::kCapital))
      revenue += total(federal ? account::kFederalCapitalTaxes : account::kStateCapitalTaxes);
    if (federal) {
      if (flagged(tax_item::kExport)) revenue += total(account::kFederalExportTaxes);
      if (flagged(tax_item::kImport)) revenue += total(account::kFederalImportDuties);
    } else {
      if (flagged(tax_item::kProperty)) revenue += total(account::kStatePropertyTaxes);
      if (flagged(tax_item::kOutput)) revenue += total(account::kStateOutputTaxes);
    }
    if (flagged(m_.NumTaxItems + 1)) revenue += m_.IncomeTaxRevenue(g);
  }

  /// Rescales nominal values so that current expenditure stays at benchmark GNP.
  double GrossNationalExpenditure() {
    const int n = n_;
    double gne = -m_.ForeignSaving * m_.SavingGoodPrice;
    for (int c = n + 1; c <= 3 * n + 2; ++c) gne += m_.GoodCoefficients(m_.TotalRow, c) * CompositePrice(c);
    for (int c = m_.NumGoodColumns - 3; c <= m_.NumGoodColumns; ++c) gne += m_.GoodCoefficients(m_.TotalRow, c) * CompositePrice(c);
    return gne;
  }

  void Numeraire() {
    const int n = n_;
    const double gne = GrossNationalExpenditure();
    m_.ComputedGNE = gne;
    const double f = m_.BenchmarkGNP / gne;
    if (finalPass_ || options_.tolerance * options_.tolerance > std::fabs(f - 1)) return;
    m_.WageRate *= f;
    m_.RateOfReturn *= f;
    m_.ExchangeRate *= f;
    for (const int g : government::kBoth) {
      m_.AchievedRevenue(g) *= f;
      m_.InstrumentRevenue(g) *= f;
      m_.IndirectRevenue(g) *= f;
    }
    for (int col = account::kFederalImportDuties; col <= account::kStateOutputTaxes; ++col) m_.IndustryAccounts(0, col) *= f;
    for (int c = n + 1; c <= m_.NumGoodColumns; ++c) CompositePrice(c) *= f;
    SyncSavingGoodPrice(m_);
  }

  static int Sign(double x) { return (x > 0) - (x < 0); }

  At RevenueTargets() {
    int offTarget = 2;
    maxInstrument_ = 0;
    double miss = 0;  // the larger government's relative miss of its target
    for (const int g : government::kBoth) {
      const double target = m_.TransferShares(g, 0), achieved = m_.AchievedRevenue(g);
      // A government without revenue is on target when it has no target either; with a
      // target its rates cannot be scaled, and the round limit ends the solve.
      double f = achieved != 0 ? target / achieved : 1;
      const bool onTarget = achieved != 0 ? m_.CurrentTolerance > std::fabs(f - 1) : target == 0;
      if (onTarget) {
        --offTarget;
        continue;
      }
      miss = std::max(miss, achieved != 0 ? std::fabs(f - 1) : HUGE_VAL);
      const double instrument = m_.InstrumentRevenue(g);
      const double f2 = instrument > 0 ? 1 + (target - achieved) / instrument : 0;
      if (Sign(f2) == Sign(f)) f = f2;
      const int largest = LargestInstrument(m_, g);
      maxInstrument_ = std::max(maxInstrument_, largest);
      ScaleInstruments(m_, g, std::min(largest, m_.NumTaxItems), f);
    }
    if (offTarget > 0) {
      ++stats_.targetRounds;
      // Scaling the instruments no longer brings the targets nearer: the round limit would
      // only be reached later, at great cost on a large economy.
      if (targetBound_.Stalled(miss)) return Fail(SolveStatus::kTooManyTargetRounds);
      return Checkpoint(Check::Targets);
    }
    return At::StageEnd;
  }

  // ------------------------------------------------------------------ stages

  At StageEnd() {
    if (!finalPass_ && m_.CurrentTolerance > options_.tolerance) {
      stats_.toleranceReached = m_.CurrentTolerance;
      const int total = stats_.priceRounds + stats_.exchangeRounds + stats_.revenueRounds + stats_.targetRounds;
      if (m_.CountDown > 2 && total == stageTotal_) {
        m_.CurrentTolerance /= 2;
        --m_.CountDown;
      }
      stageTotal_ = total;
      m_.CurrentTolerance /= 2;
      --m_.CountDown;
      progress_ = ScheduleProgress(m_.CountDown);
      return At::Pass;
    }
    Numeraire();
    return At::Closing;
  }

  At Closing() {
    if (!finalPass_) {
      finalPass_ = true;
      return At::Pass;
    }
    if (!MarketsClear()) return Fail(SolveStatus::kMarketsDoNotClear);
    if (const SolveOutcome negative = FindNegativeQuantity(m_); !negative.Ok()) return Finish(negative);
    stats_.toleranceReached = m_.CurrentTolerance;
    ComputeSalesTaxBases(m_);
    progress_ = 100;
    return Finish(SolveOutcome{SolveStatus::kConverged});
  }

  /// The iteration adjusts no price for the labor market, which clears by Walras' law once
  /// every other market does and every budget closes. Both are verified before a solution
  /// is called one, so an accounting gap can never pass as an equilibrium.
  bool MarketsClear() {
    const MarketExcess excess = ComputeMarketExcess(m_);
    stats_.laborExcess = excess.labor;
    stats_.walrasValue = excess.walras;
    const double tolerance = kMarketCheckFactor * m_.CurrentTolerance;
    return std::fabs(excess.labor) <= tolerance * m_.TotalLaborSupply &&
           std::fabs(excess.walras) <= tolerance * m_.BenchmarkGNP;
  }

  // ------------------------------------------------------------------ checkpoints

  At Checkpoint(Check check) {
    pending_ = check;
    return At::Paused;
  }

  /// After the pause: ends the solve on too many rounds or on an exchange rate outside
  /// 0.1 .. 10, otherwise adjusts what the failed test asks for and goes on.
  At Resume() {
    if (stats_.priceRounds > maxIterations_ || stats_.exchangeRounds > maxIterations_ ||
        stats_.revenueRounds > maxIterations_ || stats_.householdRounds > maxIterations_ ||
        stats_.capitalRounds > maxIterations_)
      return Fail(SolveStatus::kTooManyIterations);
    if (m_.ExchangeRate > 10 || m_.ExchangeRate < 0.1) return Fail(SolveStatus::kUnrealisticExchangeRate);
    switch (pending_) {
      case Check::Prices: return At::Pass;
      case Check::Households:
      case Check::Revenues: return At::Households;
      case Check::Capital:
        m_.RateOfReturn *= 1 + excessCapital_ / m_.TotalCapitalSupply;
        return At::Pass;
      case Check::Exchange:
        m_.ExchangeRate *= 1 + excessExchange_ / volumeExchange_;
        return At::Pass;
      case Check::Targets:
        if (stats_.targetRounds > maxIterations_) return Fail(SolveStatus::kTooManyTargetRounds);
        if (maxInstrument_ < 1) return At::StageEnd;
        RefreshTaxes(m_);
        return At::Pass;
    }
    return At::Pass;
  }

  ModelStore& m_;
  const SolverOptions options_;
  const int n_;
  SolveOutcome outcome_;
  SolverSummary stats_;
  At at_ = At::Done;
  Check pending_ = Check::Prices;
  PowerError powerError_ = PowerError::kNone;
  int maxIterations_ = 0;
  int stageTotal_ = 0;
  int maxInstrument_ = 0;
  StallBound targetBound_;  ///< gives up on revenue targets the instruments no longer approach
  int progress_ = 0;
  bool finalPass_ = false;
  bool evaluating_ = false;  ///< a market evaluation: inner loops only, no outer adjustment
  bool afterNewton_ = false;  ///< the closing stage after the Newton-type method
  int priceFactorizations_ = 0, leontiefFactorizations_ = 0;  ///< done directly, since Start
  int innerRounds_ = 0;
  MarketResiduals residuals_;
  double exportValue_ = 0, excessCapital_ = 0, excessExchange_ = 0, volumeExchange_ = 0;
  Vector valueAddedCost_, outputPerLabor_, outputPerCapital_, capitalLaborRatio_;
  Matrix b_, leontief_;  ///< leontief_ is factored in place unless SolvesWithNearbyFactors()
  NearbyFactors priceFactors_, leontiefFactors_;  ///< an evaluation's solves
  bool leontiefBuilt_ = true;  ///< leontief_ was built since the last SolveLeontief
  SalesTaxTerms salesTaxes_;  ///< of the current pass: its revenue rounds change only quantities
  HouseholdPricePowers pricePowers_;  ///< of the prices the households last chose at
  std::vector<double> consumerPrices_;  ///< the consumer-good prices as they stand, for pricePowers_
  std::vector<PowerMemo> savingPowers_, leisurePowers_;  ///< by household, from 1
};

}  // namespace parvane
