/*
 * Solves a nonlinear system, one small unit of work per Step call, until the state leaves
 * kRunning. The start phase evaluates and tests the starting point. The Jacobian phase builds one
 * finite-difference column per Step. The trial phase evaluates u + lambda d and accepts it on
 * sufficient decrease of the squared residual norm, otherwise halving lambda. Accepted steps
 * update the Jacobian by Broyden's rank-one rule. When halving fails, the method either
 * re-differences or damps the direction towards steepest descent. StartWithJacobian must come
 * before the first Step to skip differencing.
 */
#include "engine/newton_method.h"

#include <algorithm>
#include <cmath>

#include "engine/kernels.h"

namespace parvane {

namespace {

// Acceptance needs |F_trial|^2 <= (1 - 2e-4 lambda) |F|^2; at lambda 1 that is 0.9998 of the old
// value.
constexpr double kSufficientDecrease = 1e-4;  // Armijo's constant
// Trials run at lambda 1, 1/2, ..., 1/256, which is nine at most for one direction.
constexpr double kShortestStep = 1.0 / 256;
constexpr double kLargestDamping = 1e8;

double SquaredNorm(const std::vector<double>& v) {
  double sum = 0;
  for (const double x : v) sum += x * x;
  return sum;
}

// A non-finite residual counts as a failed evaluation.
bool AllFinite(const std::vector<double>& v) {
  return std::all_of(v.begin(), v.end(), [](double x) { return std::isfinite(x); });
}

}  // namespace

// The unknowns are 0-based vectors, while the Jacobian uses rows and columns 1..m.
NewtonMethod::NewtonMethod(NonlinearSystem& system, std::vector<double> start, NewtonSettings settings)
    : system_(system), settings_(settings), m_(static_cast<int>(start.size())), u_(std::move(start)) {
  f_.assign(static_cast<std::size_t>(m_), 0.0);
  jacobian_.Redim(m_, m_);
}

double NewtonMethod::LargestResidual() const {
  double largest = 0;
  for (const double x : f_) largest = std::max(largest, std::fabs(x));
  return largest;
}

// Every call counts towards maxEvaluations, including difference columns and trials.
bool NewtonMethod::Evaluate(const std::vector<double>& u, std::vector<double>& f) {
  ++evaluations_;
  f.assign(static_cast<std::size_t>(m_), 0.0);
  return system_.Evaluate(u, f) && AllFinite(f);
}

void NewtonMethod::Step() {
  if (state_ != NewtonState::kRunning) return;
  // Tested before each Step; a difference column may still evaluate twice within one Step.
  if (evaluations_ >= settings_.maxEvaluations) {
    state_ = NewtonState::kTooManyEvaluations;
    return;
  }
  switch (phase_) {
    case Phase::kStart:
      // A handed-in Jacobian skips differencing only when it yields a direction.
      if (!Evaluate(u_, f_)) {
        state_ = NewtonState::kEvaluationFailed;
      } else if (Converged()) {
        state_ = NewtonState::kConverged;
      } else if (givenJacobian_ && ComputeDirection()) {
        phase_ = Phase::kTrial;
      } else {
        StartJacobian();
      }
      break;
    case Phase::kJacobian: JacobianColumn(); break;
    case Phase::kTrial: Trial(); break;
  }
}

void NewtonMethod::StartWithJacobian(const Matrix& jacobian) {
  // Ignored unless it is exactly m by m.
  if (jacobian.UpperRow() != m_ || jacobian.UpperCol() != m_) return;
  jacobian_ = jacobian;
  givenJacobian_ = hasJacobian_ = true;
}

void NewtonMethod::StartJacobian() {
  givenJacobian_ = false;
  phase_ = Phase::kJacobian;
  column_ = 0;
}

void NewtonMethod::JacobianColumn() {
  const double h = settings_.differenceStep;
  std::vector<double> u = u_;
  u[column_] += h;
  if (!Evaluate(u, trialF_)) {
    // A step back may still be inside the region where the system can be evaluated.
    u[column_] = u_[column_] - h;
    if (!Evaluate(u, trialF_)) {
      state_ = NewtonState::kEvaluationFailed;
      return;
    }
    for (int i = 0; i < m_; ++i) jacobian_(i + 1, column_ + 1) = (f_[i] - trialF_[i]) / h;
  } else {
    for (int i = 0; i < m_; ++i) jacobian_(i + 1, column_ + 1) = (trialF_[i] - f_[i]) / h;
  }
  // After the last column, damping restarts at 0.
  if (++column_ < m_) return;
  freshJacobian_ = hasJacobian_ = true;
  damping_ = 0;
  if (!ComputeDirection()) {
    state_ = NewtonState::kStalled;
    return;
  }
  phase_ = Phase::kTrial;
}

bool NewtonMethod::ComputeDirection() {
  const int m = m_;
  Matrix a(m, m);
  Matrix b(m, 1);
  if (damping_ == 0) {
    for (int i = 1; i <= m; ++i) {
      for (int j = 1; j <= m; ++j) a(i, j) = jacobian_(i, j);
      b(i, 1) = -f_[i - 1];
    }
  } else {
    // (J'J + damping diag(J'J)) d = -J'F: a shorter step turned towards steepest descent.
    for (int i = 1; i <= m; ++i) {
      for (int j = 1; j <= m; ++j) {
        double s = 0;
        for (int k = 1; k <= m; ++k) s += jacobian_(k, i) * jacobian_(k, j);
        a(i, j) = s;
      }
      double g = 0;
      for (int k = 1; k <= m; ++k) g += jacobian_(k, i) * f_[k - 1];
      b(i, 1) = -g;
    }
    // The 1e-12 floor still damps a diagonal entry that is zero.
    for (int i = 1; i <= m; ++i) a(i, i) += damping_ * std::max(a(i, i), 1e-12);
  }
  if (!DecomposeMatrix(m, a) || SolveDecomposed(m, 1, b, a) != LinearSolveStatus::kSolved) {
    if (damping_ >= kLargestDamping) return false;
    // Damping goes 1e-6, 1e-4, ..., 1e8; a failure at 1e8 returns false.
    damping_ = damping_ == 0 ? 1e-6 : damping_ * 100;
    return ComputeDirection();
  }
  d_.assign(static_cast<std::size_t>(m), 0.0);
  double longest = 0;
  for (int i = 0; i < m; ++i) {
    d_[i] = b(i + 1, 1);
    longest = std::max(longest, std::fabs(d_[i]));
  }
  if (!std::isfinite(longest)) return false;
  // The whole direction is scaled, keeping its orientation: with maxStep 0.5 and largest component
  // 2, every component is multiplied by 0.25.
  if (longest > settings_.maxStep)
    for (double& x : d_) x *= settings_.maxStep / longest;
  lambda_ = 1;
  return true;
}

void NewtonMethod::Trial() {
  trialU_ = u_;
  for (int i = 0; i < m_; ++i) trialU_[i] += lambda_ * d_[i];
  const bool evaluated = Evaluate(trialU_, trialF_);
  // A failed evaluation backtracks, just like too small a decrease.
  if (evaluated && SquaredNorm(trialF_) <= (1 - 2 * kSufficientDecrease * lambda_) * SquaredNorm(f_)) {
    Accept(trialU_, trialF_);
    return;
  }
  Backtrack();
}

void NewtonMethod::Accept(const std::vector<double>& trialU, const std::vector<double>& trialF) {
  std::vector<double> du(static_cast<std::size_t>(m_)), df(static_cast<std::size_t>(m_));
  for (int i = 0; i < m_; ++i) {
    du[i] = trialU[i] - u_[i];
    df[i] = trialF[i] - f_[i];
  }
  // Recorded before u_ changes.
  const bool fullStep = lambda_ == 1;
  u_ = trialU;
  f_ = trialF;
  givenJacobian_ = false;
  // Updated before the test, so that the Jacobian handed on holds the last step too.
  BroydenUpdate(du, df);
  if (Converged()) {
    state_ = NewtonState::kConverged;
    return;
  }
  damping_ = 0;
  // A Jacobian that needed a shorter step is no longer trusted: differences again.
  if (!fullStep || !ComputeDirection()) StartJacobian();
}

// Rank-one update J += (df - J du) du' / |du|^2, so that afterwards J du = df. A zero step leaves
// the Jacobian marked fresh.
void NewtonMethod::BroydenUpdate(const std::vector<double>& du, const std::vector<double>& df) {
  const double dd = SquaredNorm(du);
  if (dd == 0) return;
  for (int i = 1; i <= m_; ++i) {
    double jdu = 0;
    for (int j = 1; j <= m_; ++j) jdu += jacobian_(i, j) * du[j - 1];
    const double r = (df[i - 1] - jdu) / dd;
    for (int j = 1; j <= m_; ++j) jacobian_(i, j) += r * du[j - 1];
  }
  freshJacobian_ = false;
}

void NewtonMethod::Backtrack() {
  // A Jacobian handed in that does not give a full step is not worth the halvings.
  if (givenJacobian_) {
    StartJacobian();
    return;
  }
  lambda_ /= 2;
  if (lambda_ >= kShortestStep) return;
  // An updated Jacobian is refreshed by differences before any damping is tried.
  if (!freshJacobian_) {
    StartJacobian();
    return;
  }
  // With a fresh Jacobian the direction itself fails: damp it towards steepest descent.
  damping_ = damping_ == 0 ? 1e-3 : damping_ * 10;
  if (damping_ > kLargestDamping || !ComputeDirection()) state_ = NewtonState::kStalled;
}

}  // namespace parvane
