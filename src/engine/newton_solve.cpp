#include "engine/newton_solve.h"

#include <algorithm>
#include <cmath>

#include "engine/instruments.h"
#include "engine/inner_state_predictor.h"

namespace parvane {

namespace {

/// The markets are brought this far inside the tolerance, so that the closing stage finds
/// them clear at once.
constexpr double kToleranceShare = 0.25;
/// Inner loops settle this much tighter than the outer markets, so that differences of
/// nearby evaluations are not noise.
constexpr double kInnerShare = 1e-3;
constexpr double kSmallestInnerTolerance = 1e-13;
/// Far from the solution the inner loops need not settle as tightly: their tolerance is this
/// share of the largest outer excess (an inexact Newton method), never looser than kLoosest
/// and never looser than before, so that the point a step starts from was evaluated at
/// least as exactly as the trials that are compared with it, give or take that share.
constexpr double kForcing = 1e-3;
constexpr double kLoosestInnerTolerance = 1e-4;
/// The standard iteration gives up outside this range of the exchange rate, and so does
/// the Newton-type method's line search.
constexpr double kLowestExchangeRate = 0.1, kHighestExchangeRate = 10;

/// Differences over a step of the square root of the evaluation's precision balance the
/// error of the evaluation against that of the linearisation.
double DifferenceStep(double innerTolerance) { return std::clamp(std::sqrt(innerTolerance), 1e-7, 1e-2); }

enum class Unknown { kWage, kReturn, kExchangeRate, kFederalScale, kStateScale };

}  // namespace

/// The outer unknowns and markets as a NonlinearSystem over the store.
class NewtonSolve::Equations : public NonlinearSystem {
 public:
  Equations(ModelStore& m, MarketEvaluator& evaluator, double tolerance) : m_(m), evaluator_(evaluator) {
    wage0_ = m.WageRate;
    return0_ = m.RateOfReturn;
    exchange0_ = m.ExchangeRate;
    unknowns_.push_back(Unknown::kWage);
    markets_.push_back(kExpenditureMarket);
    if (m.TotalCapitalSupply > 0) {
      unknowns_.push_back(Unknown::kReturn);
      markets_.push_back(kCapitalMarket);
    }
    if (m.ExchangeRateRegime == 0) {
      unknowns_.push_back(Unknown::kExchangeRate);
      markets_.push_back(kForeignExchangeMarket);
    }
    for (const int g : government::kBoth) {
      if (LargestInstrument(m, g) == 0 || m.TransferShares(g, 0) == 0) continue;
      unknowns_.push_back(g == government::kFederal ? Unknown::kFederalScale : Unknown::kStateScale);
      markets_.push_back(g == government::kFederal ? kFederalRevenue : kStateRevenue);
    }
    finalInnerTolerance_ = std::max(kInnerShare * tolerance, kSmallestInnerTolerance);
    innerTolerance_ = kLoosestInnerTolerance;
  }

  /// The inner tolerance for evaluations near a point whose largest excess is `residual`.
  void FollowResidual(double residual) {
    innerTolerance_ = std::min(innerTolerance_, std::clamp(kForcing * residual, finalInnerTolerance_, kLoosestInnerTolerance));
  }

  std::vector<double> Start() const {
    std::vector<double> u;
    for (const Unknown k : unknowns_) {
      switch (k) {
        case Unknown::kWage: u.push_back(std::log(m_.WageRate)); break;
        case Unknown::kReturn: u.push_back(std::log(m_.RateOfReturn)); break;
        case Unknown::kExchangeRate: u.push_back(std::log(m_.ExchangeRate)); break;
        default: u.push_back(0); break;  // instrument scales start at 1
      }
    }
    return u;
  }

  double InnerTolerance() const { return innerTolerance_; }
  int MarketOf(int index) const { return markets_.at(static_cast<std::size_t>(index)); }
  const std::vector<int>& Markets() const { return markets_; }

  bool Evaluate(const std::vector<double>& u, std::vector<double>& residuals) override {
    if (!Apply(u)) return false;
    if (const std::vector<double> start = innerStates_.StateAt(u); !start.empty()) evaluator_.StartInnerLoopsAt(start);
    MarketResiduals r;
    if (!evaluator_.EvaluateMarkets(innerTolerance_, r)) return false;
    double largest = 0;
    for (std::size_t k = 0; k < markets_.size(); ++k) {
      residuals[k] = Residual(r, markets_[k]);
      largest = std::max(largest, std::fabs(residuals[k]));
    }
    innerStates_.Observe(u, evaluator_.InnerState(), largest);
    return true;
  }

 private:
  /// Puts the unknowns into the store; false outside the range the model allows.
  bool Apply(const std::vector<double>& u) {
    double wage = m_.WageRate;
    bool taxesChanged = false;
    for (std::size_t k = 0; k < unknowns_.size(); ++k) {
      const double value = std::exp(u[k]);
      if (!std::isfinite(value) || value <= 0) return false;
      switch (unknowns_[k]) {
        case Unknown::kWage: wage = value; break;
        case Unknown::kReturn: m_.RateOfReturn = value; break;
        case Unknown::kExchangeRate: m_.ExchangeRate = value; break;
        case Unknown::kFederalScale: taxesChanged |= ScaleTo(government::kFederal, value); break;
        case Unknown::kStateScale: taxesChanged |= ScaleTo(government::kStateLocal, value); break;
      }
    }
    m_.WageRate = wage;
    // What has no market of its own moves with the price level, as the numeraire moves it.
    if (m_.TotalCapitalSupply <= 0) m_.RateOfReturn = return0_ * wage / wage0_;
    if (m_.ExchangeRateRegime != 0) m_.ExchangeRate = exchange0_ * wage / wage0_;
    if (taxesChanged) RefreshTaxes(m_);
    return m_.ExchangeRate >= kLowestExchangeRate && m_.ExchangeRate <= kHighestExchangeRate;
  }

  bool ScaleTo(int g, double scale) {
    double& current = scale_[g];
    if (scale == current) return false;
    ScaleInstruments(m_, g, std::min(LargestInstrument(m_, g), m_.NumTaxItems), scale / current);
    current = scale;
    return true;
  }

  static double Residual(const MarketResiduals& r, int market) {
    switch (market) {
      case kCapitalMarket: return r.capital;
      case kForeignExchangeMarket: return r.foreignExchange;
      case kFederalRevenue: return r.revenue[government::kFederal];
      case kStateRevenue: return r.revenue[government::kStateLocal];
      default: return r.expenditure;
    }
  }

  ModelStore& m_;
  MarketEvaluator& evaluator_;
  InnerStatePredictor innerStates_;  ///< where each evaluation's inner loops start
  std::vector<Unknown> unknowns_;
  std::vector<int> markets_;
  double wage0_ = 1, return0_ = 1, exchange0_ = 1;
  double scale_[2] = {1, 1};
  double finalInnerTolerance_ = 1e-9;
  double innerTolerance_ = 1e-9;
};

NewtonSolve::NewtonSolve(ModelStore& store, MarketEvaluator& evaluator, const SolverOptions& options,
                         const NewtonJacobian* previous)
    : equations_(std::make_unique<Equations>(store, evaluator, options.tolerance)),
      tolerance_(kToleranceShare * options.tolerance) {
  NewtonSettings settings;
  settings.tolerance = tolerance_;
  settings.differenceStep = DifferenceStep(equations_->InnerTolerance());
  settings.maxStep = 0.5;
  settings.maxEvaluations = options.newtonEvaluationLimit;
  method_ = std::make_unique<NewtonMethod>(*equations_, equations_->Start(), settings);
  if (previous != nullptr && previous->markets == equations_->Markets()) {
    method_->StartWithJacobian(previous->jacobian);
    // The first step is taken from the start's evaluation alone. At the loosest inner
    // tolerance, which may not be much below a start this near, the loops' own error would
    // bias that step and every state extrapolated from it.
    equations_->FollowResidual(previous->startResidual);
    method_->SetDifferenceStep(DifferenceStep(equations_->InnerTolerance()));
  }
}

std::optional<NewtonJacobian> NewtonSolve::Jacobian() const {
  if (!method_->HasJacobian()) return std::nullopt;
  return NewtonJacobian{equations_->Markets(), method_->Jacobian(), startResidual_};
}

NewtonSolve::~NewtonSolve() = default;

void NewtonSolve::Step() {
  if (method_->Evaluations() > 0) {
    equations_->FollowResidual(method_->LargestResidual());
    method_->SetDifferenceStep(DifferenceStep(equations_->InnerTolerance()));
  }
  method_->Step();
  if (method_->Evaluations() == 1) startResidual_ = method_->LargestResidual();
}

bool NewtonSolve::Finished() const { return method_->State() != NewtonState::kRunning; }
bool NewtonSolve::Converged() const { return method_->State() == NewtonState::kConverged; }
int NewtonSolve::Evaluations() const { return method_->Evaluations(); }
double NewtonSolve::LargestResidual() const { return method_->LargestResidual(); }

SolveOutcome NewtonSolve::Failure() const {
  const std::vector<double>& f = method_->Residuals();
  int largest = 0;
  for (int k = 1; k < static_cast<int>(f.size()); ++k)
    if (std::fabs(f[k]) > std::fabs(f[largest])) largest = k;
  return parvane::Failure(SolveStatus::kNewtonStalled, equations_->MarketOf(largest));
}

int NewtonSolve::Progress() const {
  const double now = method_->LargestResidual();
  if (startResidual_ <= tolerance_ || now <= 0) return Converged() ? 100 : 0;
  const double done = std::log(startResidual_ / std::max(now, tolerance_)) / std::log(startResidual_ / tolerance_);
  progress_ = std::max(progress_, static_cast<int>(std::clamp(100 * done, 0.0, 100.0)));
  return progress_;
}

}  // namespace parvane
