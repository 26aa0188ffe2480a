#pragma once
// Where a market evaluation's inner loops should start. The Newton-type method evaluates the
// economy at points a small step apart, and what the inner loops settle there (prices,
// household choices, revenues) moves almost linearly with the outer unknowns. Started from
// that state extrapolated along the step, the loops need fewer rounds than when they start
// from wherever the last evaluation ended.
//
// Model: x(u) ~ x(b) + S (u - b), where b is the evaluated point with the smallest residual
// so far and S the state's sensitivity to the unknowns, kept by Broyden's update from every
// evaluation (a forward-difference column sets its column of S exactly). S starts at zero,
// so the first predictions are the best point's state.

#include <vector>

namespace parvane {

class InnerStatePredictor {
 public:
  /// The state settled at `unknowns`, whose largest residual is `residual`. A state of
  /// another size than the ones before starts the model afresh.
  void Observe(const std::vector<double>& unknowns, const std::vector<double>& state, double residual);

  /// The state predicted at `unknowns`: empty before anything was observed. A predicted
  /// entry that would change by more than half from the best point's is that entry instead:
  /// far from the observations the model means nothing, and a price or a quantity must not
  /// change sign.
  std::vector<double> StateAt(const std::vector<double>& unknowns) const;

 private:
  /// u - b
  std::vector<double> StepFromBest(const std::vector<double>& unknowns) const;

  std::vector<double> bestUnknowns_, bestState_;
  double bestResidual_ = 0;
  std::vector<double> sensitivity_;  ///< S, state entries x unknowns, row by row
};

}  // namespace parvane
