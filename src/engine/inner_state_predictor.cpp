/*
 * Predicts the inner state at new outer unknowns from a linear model about the lowest-residual
 * point seen. Observe first updates the sensitivity by Broyden's rule against the current best
 * point, and only then may move that point; StateAt extrapolates from it and damps large changes.
 */
#include "engine/inner_state_predictor.h"

#include <cmath>
#include <cstddef>

namespace parvane {

namespace {

/// Largest relative change of an entry that a prediction may make.
constexpr double kLargestChange = 0.5;

}  // namespace

std::vector<double> InnerStatePredictor::StepFromBest(const std::vector<double>& unknowns) const {
  std::vector<double> step(unknowns.size());
  for (std::size_t k = 0; k < step.size(); ++k) step[k] = unknowns[k] - bestUnknowns_[k];
  return step;
}

void InnerStatePredictor::Observe(const std::vector<double>& unknowns, const std::vector<double>& state,
                                  double residual) {
  // A change of either size zeroes S and makes this observation the best point, whatever its
  // residual.
  const bool fresh = bestState_.size() != state.size() || bestUnknowns_.size() != unknowns.size();
  if (fresh) {
    sensitivity_.assign(state.size() * unknowns.size(), 0.0);
  } else {
    // Broyden: S += (x - x(b) - S d) d' / d'd, the least change of S that reproduces x.
    const std::vector<double> step = StepFromBest(unknowns);
    double length = 0;
    for (const double d : step) length += d * d;
    const std::size_t m = step.size();
    // A zero step, such as the best point observed again, has length 0 and leaves S unchanged
    // rather than dividing by zero.
    for (std::size_t i = 0; i < state.size() && length > 0; ++i) {
      double* row = &sensitivity_[i * m];
      double predicted = bestState_[i];
      for (std::size_t k = 0; k < m; ++k) predicted += row[k] * step[k];
      // Dividing the miss by d'd makes S d, after the update, equal state - x(b) exactly.
      const double miss = (state[i] - predicted) / length;
      for (std::size_t k = 0; k < m; ++k) row[k] += miss * step[k];
    }
  }
  if (fresh || residual < bestResidual_) {
    bestUnknowns_ = unknowns;
    bestState_ = state;
    bestResidual_ = residual;
  }
}

std::vector<double> InnerStatePredictor::StateAt(const std::vector<double>& unknowns) const {
  if (bestState_.empty() || bestUnknowns_.size() != unknowns.size()) return {};
  const std::vector<double> step = StepFromBest(unknowns);
  const std::size_t m = step.size();
  std::vector<double> state(bestState_.size());
  for (std::size_t i = 0; i < state.size(); ++i) {
    const double* row = &sensitivity_[i * m];
    double change = 0;
    for (std::size_t k = 0; k < m; ++k) change += row[k] * step[k];
    const double best = bestState_[i];
    // With best 2, a change of 0.8 gives 2.8, while 1.2 exceeds 0.5*2 and keeps 2.
    state[i] = std::fabs(change) <= kLargestChange * std::fabs(best) ? best + change : best;
  }
  return state;
}

}  // namespace parvane
