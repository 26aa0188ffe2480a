#pragma once
// A damped Newton method for a small system of equations F(u) = 0 whose every evaluation is
// expensive (here: the prices and quantities of a whole economy at given factor prices,
// exchange rate and tax scales). It is driven one evaluation per Step, so a window can show
// progress and take an Abort between evaluations.
//
// Method: a forward-difference Jacobian, refreshed whenever it fails to give progress and
// otherwise kept current by Broyden's update; the step solves J d = -F (Levenberg-Marquardt
// damping when J is singular or the step fails), is capped in size, and is shortened by
// halving until the residual norm falls enough (Armijo). Unknowns are best given in logarithms,
// so that one unit of step is a change by a factor e.
//
// Usage:
//   NewtonMethod newton(system, start, settings);
//   while (newton.State() == NewtonState::kRunning) newton.Step();
// On kConverged the system's last evaluation was at Unknowns(), where every residual is
// within settings.tolerance in absolute value.

#include <vector>

#include "common/matrix.h"

namespace parvane {

/// The equations: residuals of the unknowns.
class NonlinearSystem {
 public:
  virtual ~NonlinearSystem() = default;
  /// Computes `residuals` (resized by the caller to the number of unknowns) at `u`; false
  /// when they cannot be computed there (the method then tries a shorter step).
  virtual bool Evaluate(const std::vector<double>& u, std::vector<double>& residuals) = 0;
};

struct NewtonSettings {
  double tolerance = 1e-6;          ///< largest residual accepted, in absolute value
  double differenceStep = 1e-6;     ///< step of the forward differences
  double maxStep = 1.0;             ///< largest change of any unknown in one step
  int maxEvaluations = 200;
};

enum class NewtonState {
  kRunning,
  kConverged,           ///< every residual within the tolerance
  kStalled,             ///< no step reduces the residuals any more
  kEvaluationFailed,    ///< the system cannot be evaluated at the start or near it
  kTooManyEvaluations,  ///< the evaluation limit was reached first
};

class NewtonMethod {
 public:
  /// Preconditions: `start` is not empty; `system` outlives the method.
  NewtonMethod(NonlinearSystem& system, std::vector<double> start, NewtonSettings settings);

  /// Does one evaluation of the system (nothing once the method has ended).
  void Step();

  NewtonState State() const { return state_; }
  /// The best point so far and its residuals.
  const std::vector<double>& Unknowns() const { return u_; }
  const std::vector<double>& Residuals() const { return f_; }
  /// Largest residual in absolute value at Unknowns() (0 before the first evaluation).
  double LargestResidual() const;
  int Evaluations() const { return evaluations_; }
  /// Changes the step of the forward differences (for a system evaluated less exactly far
  /// from the solution).
  void SetDifferenceStep(double h) { settings_.differenceStep = h; }

  /// Before the first Step: the first direction comes from `jacobian` (m x m, that of a nearby
  /// system, as a sequence of related solves has it) instead of forward differences; the
  /// differences are taken as soon as a step along it fails.
  void StartWithJacobian(const Matrix& jacobian);
  /// The Jacobian as it stands (Broyden-updated through the last accepted step); none when
  /// the start was already a solution.
  bool HasJacobian() const { return hasJacobian_; }
  const Matrix& Jacobian() const { return jacobian_; }

 private:
  enum class Phase { kStart, kJacobian, kTrial };

  void StartJacobian();
  void JacobianColumn();
  void Trial();
  /// Computes the direction from J with the current damping; false when none exists.
  bool ComputeDirection();
  /// After a trial failed to reduce the residuals enough.
  void Backtrack();
  void Accept(const std::vector<double>& trialU, const std::vector<double>& trialF);
  void BroydenUpdate(const std::vector<double>& du, const std::vector<double>& df);
  bool Converged() const { return LargestResidual() <= settings_.tolerance; }
  bool Evaluate(const std::vector<double>& u, std::vector<double>& f);

  NonlinearSystem& system_;
  NewtonSettings settings_;
  const int m_;
  std::vector<double> u_, f_, d_, trialU_, trialF_;
  Matrix jacobian_;  ///< (1..m, 1..m)
  bool freshJacobian_ = false;
  bool givenJacobian_ = false;  ///< the direction comes from a Jacobian handed in, not yet tried
  bool hasJacobian_ = false;    ///< jacobian_ holds one, handed in or taken by differences
  int column_ = 0;
  double lambda_ = 1;
  double damping_ = 0;
  Phase phase_ = Phase::kStart;
  NewtonState state_ = NewtonState::kRunning;
  int evaluations_ = 0;
};

}  // namespace parvane
