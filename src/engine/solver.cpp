#include "engine/solver.h"

#include <algorithm>
#include <cmath>

#include "common/numbers.h"
#include "engine/accounts.h"
#include "engine/kernels.h"

namespace parvane {

void SplitInputCoefficients(ModelStore& m) {
  const int n = m.NumIndustries;
  for (int i = 1; i <= n; ++i) {
    const double share = m.ImportShare(i);
    for (int j = 1; j <= n; ++j) {
      const double total = m.DomesticInputCoef(i, j) + m.ImportedInputCoef(i, j);
      m.ImportedInputCoef(i, j) = share * total;
      m.DomesticInputCoef(i, j) = total - m.ImportedInputCoef(i, j);
    }
  }
}

bool BuildPriceModel(Session& s) {
  ModelStore& m = s.model;
  const int n = m.NumIndustries;
  Matrix& pm = m.PriceModelMatrix;
  if (pm.UpperRow() < n || pm.UpperCol() < n) pm.Redim(n, n);
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j)
      pm(i, j) = -m.DomesticInputCoef(j, i) * m.TaxFactors(j, m.IntermediateTaxBase + i);
    pm(i, i) = 1 + pm(i, i) - m.StateTaxRates(i, tax_item::kOutput);
  }
  if (DecomposeMatrix(n, pm)) return true;
  s.ui.Show("Singular Price Model Matrix", s.workspace.MessageTitle, MessageIcon::Warning);
  return false;
}

namespace {

constexpr int kFederal = 0, kState = 1;
constexpr int kFreshCountDown = 12;

/// The labor market and Walras' law are held to this many times the tolerance: their
/// residuals gather those of every market the iteration tests one by one.
constexpr double kMarketCheckFactor = 2;

constexpr char kMarketsDoNotClearText[] = "The solution does not clear every market at this tolerance:";

/// Revenue columns of IndustryAccounts for each government.
constexpr int kRevenueColumns[2][5] = {{16, 17, 18, 20, 22}, {24, 25, 19, 21, 23}};

class StaticSolver {
 public:
  StaticSolver(Session& s, SolveStatistics& stats)
      : s_(s), m_(s.model), stats_(stats), n_(m_.NumIndustries), busy_(s.ui, s.ui.Caption()) {}

  bool Solve() {
    Start();
    At at = At::Pass;
    for (;;) {
      switch (at) {
        case At::Pass: at = Pass(); break;
        case At::Households: at = HouseholdsAndMarkets(); break;
        case At::StageEnd: at = StageEnd(); break;
        case At::Closing: at = Closing(); break;
        case At::Success: return true;
        case At::Failure: return false;
      }
    }
  }

 private:
  /// Where the iteration goes next.
  enum class At { Pass, Households, StageEnd, Closing, Success, Failure };
  /// The market whose test failed, for the checkpoint.
  enum class Check { Prices, Households, Capital, Exchange, Revenues };

  // ------------------------------------------------------------------ helpers

  double P(int i) const { return m_.IndustryAccounts(i, account::kBasicPrice); }
  double& PC(int c) { return m_.GoodCoefficients(0, c); }
  double GP(double a, double b) { return GuardedPower(s_, a, b); }

  /// Shows the solver's message (plain, or with an icon and the window's title) and fails.
  bool Fail(const std::string& text, MessageIcon icon = MessageIcon::None, bool titled = false) {
    s_.ui.Show(text, titled ? s_.workspace.MessageTitle : std::string(), icon);
    return false;
  }
  At Stop(const std::string& text, MessageIcon icon = MessageIcon::None, bool titled = false) {
    Fail(text, icon, titled);
    return At::Failure;
  }

  static std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

  // ------------------------------------------------------------------ start

  void Start() {
    m_.MathError = false;
    m_.AbortRequested = false;  // an abort ends the solve it was asked for, not the next one
    m_.PriceModelMatrix.Redim(n_, n_);
    valueAddedCost_.Redim(n_);
    outputPerLabor_.Redim(n_);
    outputPerCapital_.Redim(n_);
    capitalLaborRatio_.Redim(n_);
    b_.Redim(n_, 1);
    leontief_.Redim(n_, n_);
    if (m_.CountDown != kFreshCountDown) {
      const double stages = std::floor((std::log(m_.CurrentTolerance) - std::log(m_.Tolerance)) / std::log(2.0));
      m_.CountDown = stages > 0 ? static_cast<int>(stages) : 0;
    }
    m_.CurrentTolerance = std::ldexp(m_.Tolerance, m_.CountDown);
    maxIterations_ = n_ * 16 * (m_.CountDown + 1);
    m_.CapitalCost = m_.RateOfReturn * m_.SavingGoodPrice;
  }

  // ------------------------------------------------------------------ prices

  At Pass() {
    ++stats_.passes;
    caption_.assign("Count down No.");  // reuses its buffer: no allocation per pass
    caption_ += Str(m_.CountDown);
    s_.ui.SetCaption(caption_);
    SplitInputCoefficients(m_);
    if (!BuildPriceModel(s_)) return At::Failure;
    m_.CapitalCost = m_.RateOfReturn * m_.SavingGoodPrice;
    for (int i = 1; i <= n_; ++i)
      if (m_.NoValueAdded(i) == 0 && !UnitValueAdded(i)) return At::Failure;
    PriceRightHandSide();
    if (!SolveDecomposed(s_.ui, n_, 1, b_, m_.PriceModelMatrix)) return At::Failure;
    bool moved = false;
    for (int i = 1; i <= n_; ++i) {
      if (std::fabs(P(i) - b_(i, 1)) > m_.CurrentTolerance * P(i)) moved = true;
      m_.IndustryAccounts(i, account::kBasicPrice) = b_(i, 1);
    }
    if (!UpdateImportShares(s_)) return At::Failure;
    UpdateCompositePrices();
    if (moved) {
      ++stats_.priceRounds;
      return Checkpoint(Check::Prices);
    }
    return BuildLeontief() ? At::Households : At::Failure;
  }

  /// Unit value-added cost of industry i from cost-minimising factor proportions.
  bool UnitValueAdded(int i) {
    const double delta = m_.Delta(i), sigma = m_.Sigma(i), phi = m_.Phi(i);
    const double rc = m_.CapitalCost * m_.TaxFactors(i, tax_item::kCapital) +
                      PC(m_.CapitalGoodBase + i) * m_.IndustryAccounts(i, account::kReplacementPerCapital);
    const double wc = m_.WageRate * m_.TaxFactors(i, tax_item::kLabor);
    if (delta > 0 && delta < 1) {
      const double kl = GP(m_.ProductionConstant(i) * wc / rc, sigma);
      if (m_.MathError) return Fail("Suspect elasticity of substitution in " + m_.IndustryName(i));
      double yl = 0;
      if (sigma != 1)
        yl = phi * GP(delta + (1 - delta) * kl / GP(kl, 1 / sigma), m_.ProductionExponent(i));
      else
        yl = phi * kl / GP(kl, delta);
      if (m_.MathError) return Fail("Suspect elasticity of substitution in " + m_.IndustryName(i));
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

  /// Unit value added plus imported inputs, which bear the user's taxes except where a
  /// government applies the origin principle.
  void PriceRightHandSide() {
    const double bf = m_.BorderAdjustment(kFederal), bs = m_.BorderAdjustment(kState);
    for (int i = 1; i <= n_; ++i) {
      const int item = m_.IntermediateTaxBase + i;
      double imported = 0;
      for (int j = 1; j <= n_; ++j)
        imported += m_.WorldImportCost(j) * m_.ImportedInputCoef(j, i) *
                    (m_.TaxFactors(j, item) - m_.FederalTaxRates(j, item) * bf - m_.StateTaxRates(j, item) * bs);
      b_(i, 1) = valueAddedCost_(i) + m_.ExchangeRate * imported;
    }
  }

  void UpdateCompositePrices() {
    const double bf = m_.BorderAdjustment(kFederal), bs = m_.BorderAdjustment(kState);
    for (int c = n_ + 1; c <= m_.NumGoodColumns; ++c) {
      if (PC(c) == 0) continue;
      const int item = c + 6;
      double price = 0;
      for (int j = 1; j <= n_; ++j) {
        const double a = m_.GoodCoefficients(j, c);
        if (a == 0) continue;
        const double m = m_.ImportShare(j), tf = m_.TaxFactors(j, item);
        price += a * (P(j) * tf * (1 - m) +
                      m * m_.ImportPrice(j) * (tf - m_.FederalTaxRates(j, item) * bf - m_.StateTaxRates(j, item) * bs));
      }
      PC(c) = price;
    }
    SyncSavingGoodPrice(m_);
  }

  /// I - D minus the domestic replacement that a unit of output needs through its capital.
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
    if (DecomposeMatrix(n_, leontief_)) return true;
    return Fail("Singular Leontief Matrix", MessageIcon::Error, true);
  }

  // ------------------------------------------------------------------ households

  At HouseholdsAndMarkets() {
    ComputeIncomesAndIncomeTaxes(m_);
    if (!ComputeDisposableIncomes(s_)) return At::Failure;
    int changes = 0;
    m_.TotalLaborSupply = 0;
    for (int h = 1; h <= m_.NumHouseholds; ++h)
      if (!HouseholdDemand(h, changes)) return At::Failure;
    if (changes > m_.NumHouseholds) {
      ++stats_.householdRounds;
      return Checkpoint(Check::Households);
    }
    return GovernmentsAndOutputs();
  }

  bool HouseholdDemand(int h, int& changes) {
    const int n = n_, c = m_.NumConsumerGoods;
    const std::string& name = m_.AgentName(h);
    const double y = m_.DisposableIncome(h), subBeta = m_.SubBeta(h);
    double s = 0;
    for (int k = 1; k <= c; ++k) s += m_.AgentUtilityShares(k, h) * PC(n + k) / GP(PC(n + k), subBeta);
    const double priceIndex = GP(s, 1 / (1 - subBeta));
    if (m_.MathError) return Fail("Suspect elasticity of goods substitution of " + name);

    const double mtrF = m_.MarginalTaxRate(kFederal, h), mtrS = m_.MarginalTaxRate(kState, h);
    const double netWage = m_.WageRate * (1 - mtrF - mtrS);
    if (netWage <= 0) return Fail(Quoted(name) + " has a negative wage after tax", MessageIcon::Error, true);
    const double netReturn = m_.RateOfReturn * (1 - (1 - m_.IncomeTaxFunction(kFederal, 11)) * mtrF -
                                                (1 - m_.IncomeTaxFunction(kState, 11)) * mtrS);
    if (netReturn <= 0)
      return Fail(Quoted(name) + " has a negative return to capital after tax", MessageIcon::Error, true);
    const double xs = GP(m_.PERatio / netReturn, m_.Beta(h) - 1) * m_.SavingDemandConstant(h);
    if (m_.MathError) return Fail("Suspect elasticity of substitution for savings in " + name);
    const double xl = GP(priceIndex / netWage, m_.Omega(h) - 1) * m_.LeisureDemandConstant(h);
    if (m_.MathError) return Fail("Suspect elasticity of substitution for labor in " + name);

    const double goods = xs * y / (1 + xs + xl);
    const double saving = (y - goods) / m_.SavingGoodPrice;
    if (std::fabs(saving - m_.ConsumerDemand(c + 1, h)) > m_.CurrentTolerance * (1 + saving)) ++changes;
    m_.ConsumerDemand(c + 1, h) = saving;
    double leisure = goods * xl / netWage;
    if (std::fabs(leisure - m_.Leisure(h)) > m_.CurrentTolerance * (1 + leisure)) ++changes;
    leisure = std::min(leisure, m_.LaborEndowment(h));
    m_.Leisure(h) = leisure;
    m_.LaborSupply(h) = m_.LaborEndowment(h) - leisure;
    m_.TotalLaborSupply += m_.LaborSupply(h);
    for (int k = 1; k <= c; ++k)
      m_.ConsumerDemand(k, h) = m_.AgentUtilityShares(k, h) * (goods / s) / GP(PC(n + k), subBeta);
    if (m_.MathError) return Fail("Suspect elasticity of goods substitution of " + name);
    return true;
  }

  // ------------------------------------------------------------------ governments, outputs

  bool GovernmentDemands() {
    const int h = m_.NumHouseholds, g0 = m_.NumGoodColumns - 4;
    for (int g = kFederal; g <= kState; ++g) {
      const int a = h + 1 + g;
      m_.DisposableIncome(a) = m_.TaxableIncome(g, 0) * m_.TransferShares(g, a);
      double spending = 0;
      for (int k = 1; k <= 4; ++k) {
        const double q = m_.AgentUtilityShares(k, a) / GP(PC(g0 + k), m_.SubBeta(a));
        m_.AgentUtilityShares(k, 0) = q;
        spending += PC(g0 + k) * q;
      }
      if (m_.MathError) return Fail("Suspect elasticity of goods substitution of " + m_.AgentName(a));
      for (int k = 1; k <= 4; ++k)
        m_.GovernmentDemand(k, g + 1) = m_.AgentUtilityShares(k, 0) * m_.DisposableIncome(a) / spending;
    }
    return true;
  }

  bool Exports() {
    exportValue_ = 0;
    for (int i = 1; i <= n_; ++i) {
      const double pe = P(i) * m_.TaxFactors(i, tax_item::kExport);
      if (pe <= 0) continue;
      m_.IndustryAccounts(i, account::kExports) =
          m_.ExportScale(i) * GP(pe / (m_.WorldPrice(i) * m_.ExchangeRate), m_.ExportElasticity(i));
      if (m_.MathError) return Fail("Suspect elasticity of demand for exports of " + m_.IndustryName(i));
      exportValue_ += pe * m_.IndustryAccounts(i, account::kExports);
    }
    return true;
  }

  /// Imports of the rest-of-world industry follow its own import function; they leave its
  /// market at their value, so they are counted in units of its good.
  double RestOfWorldImports(int i) {
    const double quantity = m_.ArmingtonParams(i, 1) * GP(P(i) / m_.ImportPrice(i), m_.ArmingtonParams(i, 2));
    return RestOfWorldImportsInOwnUnits(m_, quantity);
  }

  bool DomesticFinalDemand() {
    for (int i = 1; i <= n_; ++i) {
      double demand = 0;
      for (int col = account::kDefense; col <= account::kOtherStateLocal; ++col) demand += m_.IndustryAccounts(i, col);
      if (i == m_.RestOfWorldIndustry) {
        demand = -RestOfWorldImports(i);
        if (m_.MathError) return Fail("Suspect Armington elasticity for " + m_.IndustryName(i));
      } else {
        demand += m_.IndustryAccounts(i, account::kPersonalConsumption) + m_.IndustryAccounts(i, account::kSaving);
      }
      m_.IndustryAccounts(i, account::kDomesticFinalDemand) = demand;
    }
    return true;
  }

  At GovernmentsAndOutputs() {
    if (!GovernmentDemands()) return At::Failure;
    const int n = n_, c = m_.NumConsumerGoods, g = m_.NumGoodColumns;
    UpdateFinalDemandLevels(m_);
    IndustryDemandFromComposites(m_, account::kPersonalConsumption, n + 1, n + c);
    for (int k = 0; k < 4; ++k) IndustryDemandFromComposites(m_, account::kDefense + k, g - 3 + k, g - 3 + k);
    IndustryDemandFromComposites(m_, account::kSaving, 3 * n + 1, 3 * n + 2);
    if (!Exports() || !DomesticFinalDemand()) return At::Failure;
    for (int i = 1; i <= n; ++i)
      b_(i, 1) = (1 - m_.ImportShare(i)) * m_.IndustryAccounts(i, account::kDomesticFinalDemand) +
                 m_.IndustryAccounts(i, account::kExports);
    if (!SolveDecomposed(s_.ui, n, 1, b_, leontief_)) return At::Failure;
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
    if (std::fabs(excessCapital_) >= m_.CurrentTolerance * m_.TotalCapitalSupply) {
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
        if (m_.MathError) return Stop("Suspect Armington elasticity for " + m_.IndustryName(i));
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
    if (std::fabs(excessExchange_) >= m_.CurrentTolerance * volumeExchange_) {
      ++stats_.exchangeRounds;
      return Checkpoint(Check::Exchange);
    }
    return Revenues();
  }

  // ------------------------------------------------------------------ revenues, numeraire, targets

  At Revenues() {
    ComputeTaxRevenues(m_);
    bool changed = false;
    for (int g = kFederal; g <= kState; ++g) {
      double revenue = 0;
      for (int col : kRevenueColumns[g]) revenue += m_.IndustryAccounts(0, col);
      if (std::fabs(revenue - m_.IndirectRevenue(g)) >= m_.CurrentTolerance * (1 + revenue)) changed = true;
      m_.IndirectRevenue(g) = revenue;
      AddFactorAndTradeInstruments(g);
    }
    if (changed) {
      ++stats_.revenueRounds;
      return Checkpoint(Check::Revenues);
    }
    Numeraire();
    return RevenueTargets();
  }

  /// Revenue of the instruments that ComputeTaxRevenues does not collect by good.
  void AddFactorAndTradeInstruments(int g) {
    const auto flagged = [&](int item) { return m_.EndogenousTaxFlags(g, item) == 1; };
    const auto total = [&](int col) { return m_.IndustryAccounts(0, col); };
    double& revenue = m_.InstrumentRevenue(g);
    if (flagged(tax_item::kLabor)) revenue += total(g == kFederal ? 20 : 21);
    if (flagged(tax_item::kCapital)) revenue += total(g == kFederal ? 22 : 23);
    if (g == kFederal) {
      if (flagged(tax_item::kExport)) revenue += total(17);
      if (flagged(tax_item::kImport)) revenue += total(16);
    } else {
      if (flagged(tax_item::kProperty)) revenue += total(24);
      if (flagged(tax_item::kOutput)) revenue += total(25);
    }
    if (flagged(m_.NumTaxItems + 1)) revenue += m_.IncomeTaxRevenue(g);
  }

  /// Rescales nominal values so that current expenditure stays at benchmark GNP.
  void Numeraire() {
    const int n = n_;
    double gne = -m_.ForeignSaving * m_.SavingGoodPrice;
    for (int c = n + 1; c <= 3 * n + 2; ++c) gne += m_.GoodCoefficients(m_.TotalRow, c) * PC(c);
    for (int c = m_.NumGoodColumns - 3; c <= m_.NumGoodColumns; ++c) gne += m_.GoodCoefficients(m_.TotalRow, c) * PC(c);
    m_.ComputedGNE = gne;
    const double f = m_.BenchmarkGNP / gne;
    if (finalPass_ || m_.Tolerance * m_.Tolerance > std::fabs(f - 1)) return;
    m_.WageRate *= f;
    m_.RateOfReturn *= f;
    m_.ExchangeRate *= f;
    for (int g = kFederal; g <= kState; ++g) {
      m_.AchievedRevenue(g) *= f;
      m_.InstrumentRevenue(g) *= f;
      m_.IndirectRevenue(g) *= f;
    }
    for (int col = 16; col <= 25; ++col) m_.IndustryAccounts(0, col) *= f;
    for (int c = n + 1; c <= m_.NumGoodColumns; ++c) PC(c) *= f;
    SyncSavingGoodPrice(m_);
  }

  /// Largest flagged tax item of government g; the income tax counts too, since an income
  /// tax chosen as the only instrument must also be iterated to the target.
  int LargestInstrument(int g) const {
    for (int k = m_.NumTaxItems + 1; k >= 1; --k)
      if (m_.EndogenousTaxFlags(g, k) == 1) return k;
    return 0;
  }

  static int Sign(double x) { return (x > 0) - (x < 0); }

  At RevenueTargets() {
    int offTarget = 2, maxInstrument = 0;
    for (int g = kFederal; g <= kState; ++g) {
      const double target = m_.TransferShares(g, 0), achieved = m_.AchievedRevenue(g);
      // A government without revenue is on target when it has no target either; with a
      // target its rates cannot be scaled, and the round limit ends the solve.
      double f = achieved != 0 ? target / achieved : 1;
      const bool onTarget = achieved != 0 ? m_.CurrentTolerance > std::fabs(f - 1) : target == 0;
      if (onTarget) {
        --offTarget;
        continue;
      }
      const double instrument = m_.InstrumentRevenue(g);
      const double f2 = instrument > 0 ? 1 + (target - achieved) / instrument : 0;
      if (Sign(f2) == Sign(f)) f = f2;
      const int largest = LargestInstrument(g);
      maxInstrument = std::max(maxInstrument, largest);
      ScaleInstruments(g, std::min(largest, m_.NumTaxItems), f);
    }
    if (offTarget > 0) {
      ++stats_.targetRounds;
      return TargetsCheckpoint(maxInstrument);
    }
    return At::StageEnd;
  }

  void ScaleInstruments(int g, int lastItem, double f) {
    Matrix& rates = g == kFederal ? m_.FederalTaxRates : m_.StateTaxRates;
    for (int k = 1; k <= lastItem; ++k) {
      if (m_.EndogenousTaxFlags(g, k) != 1) continue;
      for (int i = 1; i <= n_; ++i) {
        double& rate = rates(i, k);
        if (rate > 0) rate *= f;
        else if (f != 0) rate /= f;  // subsidies shrink when taxes rise
      }
    }
    if (m_.EndogenousTaxFlags(g, m_.NumTaxItems + 1) != 1) return;
    if (m_.PolynomialIncomeTax) {
      for (int k = 0; k <= m_.IncomeTaxDegree; ++k) m_.IncomeTaxFunction(g, k) *= f;
    } else {
      for (int h = 1; h <= m_.NumHouseholds; ++h) m_.MarginalTaxRate(g, h) *= f;
    }
  }

  // ------------------------------------------------------------------ stages

  At StageEnd() {
    if (!finalPass_ && m_.CurrentTolerance > m_.Tolerance) {
      const int total = stats_.priceRounds + stats_.exchangeRounds + stats_.revenueRounds + stats_.targetRounds;
      if (m_.CountDown > 2 && total == stageTotal_) {
        m_.CurrentTolerance /= 2;
        --m_.CountDown;
      }
      stageTotal_ = total;
      m_.CurrentTolerance /= 2;
      --m_.CountDown;
      s_.ui.SetProgress(static_cast<int>((kFreshCountDown - m_.CountDown) / 0.12), 100);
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
    if (!MarketsClear()) return At::Failure;
    m_.Tolerance = m_.CurrentTolerance;
    ComputeSalesTaxBases(m_);
    s_.ui.SetProgress(100, 100);
    return At::Success;
  }

  /// The iteration adjusts no price for the labor market, which clears by Walras' law once
  /// every other market does and every budget closes. Both are verified before a solution
  /// is called one, so an accounting gap can never pass as an equilibrium.
  bool MarketsClear() {
    const MarketExcess excess = ComputeMarketExcess(m_);
    stats_.laborExcess = excess.labor;
    stats_.walrasValue = excess.walras;
    const double tolerance = kMarketCheckFactor * m_.CurrentTolerance;
    if (std::fabs(excess.labor) <= tolerance * m_.TotalLaborSupply &&
        std::fabs(excess.walras) <= tolerance * m_.BenchmarkGNP)
      return true;
    return Fail(std::string(kMarketsDoNotClearText) + kCR + "Excess demand for labor =" + Str(excess.labor) + kCR +
                    "Value of aggregate excess demand =" + Str(excess.walras),
                MessageIcon::Error, true);
  }

  // ------------------------------------------------------------------ checkpoints

  /// Lets the user interface run, then ends the solve on an abort, on too many rounds or
  /// on an exchange rate outside 0.1 .. 10.
  bool CheckpointPasses() {
    s_.ui.Yield();
    if (m_.AbortRequested) return false;
    if (stats_.priceRounds > maxIterations_ || stats_.exchangeRounds > maxIterations_ ||
        stats_.revenueRounds > maxIterations_ || stats_.householdRounds > maxIterations_ ||
        stats_.capitalRounds > maxIterations_)
      return Fail("Too many iterations", MessageIcon::Error, true);
    if (m_.ExchangeRate > 10 || m_.ExchangeRate < 0.1)
      return Fail("Unrealistic exchange rate = " + Str(m_.ExchangeRate), MessageIcon::Error, true);
    return true;
  }

  At Checkpoint(Check check) {
    if (!CheckpointPasses()) return At::Failure;
    switch (check) {
      case Check::Prices: return At::Pass;
      case Check::Households:
      case Check::Revenues: return At::Households;
      case Check::Capital:
        m_.RateOfReturn *= 1 + excessCapital_ / m_.TotalCapitalSupply;
        return At::Pass;
      case Check::Exchange:
        m_.ExchangeRate *= 1 + excessExchange_ / volumeExchange_;
        return At::Pass;
    }
    return At::Failure;
  }

  At TargetsCheckpoint(int maxInstrument) {
    if (!CheckpointPasses()) return At::Failure;
    if (stats_.targetRounds > maxIterations_)
      return Stop("Too many iterations to meet the revenue target", MessageIcon::Error, true);
    if (maxInstrument < 1) return At::StageEnd;
    BuildTaxFactors(m_);
    ComputeTaxRevenues(m_);
    SumIndirectRevenue(m_);
    return At::Pass;
  }

  Session& s_;
  ModelStore& m_;
  SolveStatistics& stats_;
  const int n_;
  BusyCaption busy_;
  int maxIterations_ = 0;
  int stageTotal_ = 0;
  bool finalPass_ = false;
  double exportValue_ = 0, excessCapital_ = 0, excessExchange_ = 0, volumeExchange_ = 0;
  std::string caption_;
  Vector valueAddedCost_, outputPerLabor_, outputPerCapital_, capitalLaborRatio_;
  Matrix b_, leontief_;
};

}  // namespace

bool SolveEquilibrium(Session& session, SolveStatistics& statistics) {
  statistics = SolveStatistics();
  return StaticSolver(session, statistics).Solve();
}

bool SolveEquilibrium(Session& session) {
  SolveStatistics statistics;
  return SolveEquilibrium(session, statistics);
}

}  // namespace parvane
