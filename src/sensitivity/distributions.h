#pragma once
// The distributions an uncertain elasticity is drawn from, as inverse cumulative
// distribution functions written out here, so that a draw's value depends on its uniform
// number alone and is the same with every compiler and standard library.

#include <optional>
#include <string>
#include <vector>

namespace parvane::sensitivity {

enum class DistributionKind { Uniform, Triangular, Normal, LogNormal, Grid };

/// One distribution. Invariants (checked by MakeDistribution): lower < upper; Triangular has
/// lower <= mode <= upper; Normal and LogNormal have spread > 0 and are truncated at
/// [lower, upper] (LogNormal: 0 < lower, location and spread are those of the logarithm);
/// Grid holds at least one value and no bounds.
struct Distribution {
  DistributionKind kind = DistributionKind::Uniform;
  double lower = 0, upper = 0;
  double mode = 0;               ///< Triangular
  double location = 0, spread = 0;  ///< Normal: mean, sd; LogNormal: mean and sd of the log
  std::vector<double> grid;      ///< Grid: the values in order
};

/// A distribution from its name and numbers as a sweep file writes them:
///   uniform LOWER UPPER | triangular LOWER MODE UPPER | normal MEAN SD LOWER UPPER |
///   lognormal MU SIGMA LOWER UPPER | grid V1 V2 ...
/// Nothing, with `error` saying why, for a wrong count or a broken invariant.
std::optional<Distribution> MakeDistribution(const std::string& name, const std::vector<double>& numbers,
                                             std::string& error);

/// The value at cumulative probability `u` (0 < u < 1); for a grid, not defined (grids are
/// enumerated, not drawn).
double Quantile(const Distribution& d, double u);

/// The standard normal distribution function and its inverse (0 < p < 1).
double NormalCdf(double x);
double InverseNormalCdf(double p);

/// Mean and standard deviation of a distribution symmetric about its mean (uniform, a
/// triangular with the mode in the middle, a normal truncated symmetrically); nothing for
/// another, whose quadrature points would not be those of its moments.
struct Moments {
  double mean = 0, sd = 0;
};
std::optional<Moments> SymmetricMoments(const Distribution& d);

}  // namespace parvane::sensitivity
