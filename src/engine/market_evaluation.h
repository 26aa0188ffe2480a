#pragma once
// The markets of the economy at given factor prices, exchange rate and tax rates: what the
// outer unknowns of a solve leave to clear. A Newton-type method adjusts those unknowns; each
// of its evaluations brings prices, household demands and revenues to their own consistency
// (the inner loops of a pass) and reports what is left.

#include <vector>

namespace parvane {

/// Relative excesses after an evaluation; each is 0 in an equilibrium.
struct MarketResiduals {
  double capital = 0;          ///< capital demanded less supplied, over the supply
  double foreignExchange = 0;  ///< foreign exchange demanded less earned, over the volume
  double expenditure = 0;      ///< gross national expenditure over benchmark GNP, less 1
  double revenue[2] = {0, 0};  ///< each government's revenue over its target, less 1
  double capitalSupply = 0;    ///< the supply the capital excess is relative to
  double exchangeVolume = 0;   ///< the volume the foreign-exchange excess is relative to
};

class MarketEvaluator {
 public:
  virtual ~MarketEvaluator() = default;
  /// Computes the markets at the store's current outer unknowns with every inner loop held to
  /// `innerTolerance`. False when the computation fails there (a power, a singular system)
  /// or an inner loop does not settle.
  virtual bool EvaluateMarkets(double innerTolerance, MarketResiduals& residuals) = 0;

  /// What the last evaluation's inner loops settled: the state the next one may start from
  /// (the same size after every evaluation of a solve).
  virtual std::vector<double> InnerState() const = 0;
  /// The next evaluation's inner loops start from `state` (an InnerState, perhaps
  /// extrapolated), where the store can take it; where it cannot (a price at which the
  /// import shares cannot be computed), they start where the last evaluation ended.
  virtual void StartInnerLoopsAt(const std::vector<double>& state) = 0;
};

}  // namespace parvane
