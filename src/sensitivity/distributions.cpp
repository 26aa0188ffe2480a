/*
 * Turns a distribution's name and numbers into a checked Distribution, and maps a probability in
 * (0, 1) to a value of it through its inverse distribution function. Normal and lognormal draws go
 * through a truncated standard normal quantile on standardised or log-scale bounds.
 * SymmetricMoments gives a closed-form mean and standard deviation for the symmetric cases only.
 * The functions keep no state; the only output besides return values is the error text
 * MakeDistribution writes.
 */
#include "sensitivity/distributions.h"

#include <algorithm>
#include <cmath>

namespace parvane::sensitivity {

namespace {

constexpr double kSqrt2 = 1.41421356237309504880;
constexpr double kPi = 3.14159265358979323846;

double NormalDensity(double x) { return std::exp(-0.5 * x * x) / std::sqrt(2 * kPi); }

// True when middle is halfway between the bounds, within a tolerance scaled by the larger bound's
// size (at least 1), so large bounds are not refused for rounding; 0, 1, 2 gives a difference of
// 0.
bool Symmetric(double lower, double middle, double upper) {
  const double scale = std::max({std::fabs(lower), std::fabs(upper), 1.0});
  return std::fabs((middle - lower) - (upper - middle)) <= 1e-12 * scale;
}

/// Inverse of the normal distribution truncated at [a, b] (standardised bounds).
double TruncatedNormalQuantile(double a, double b, double u) {
  // Maps u onto the slice [Phi(a), Phi(b)] of the full normal, so the result follows the normal
  // conditioned on [a, b]; with a = -1, b = 1 and u = 0.5, p is 0.1587 + 0.5 * 0.6827, about 0.5,
  // and the value is 0. p is kept off 0 and 1 so the inverse's logarithms stay finite, and the
  // clamp undoes rounding past the bounds.
  const double pa = NormalCdf(a), pb = NormalCdf(b);
  const double p = std::clamp(pa + u * (pb - pa), 1e-300, 1 - 1e-16);
  return std::clamp(InverseNormalCdf(p), a, b);
}

std::optional<Distribution> Refuse(std::string& error, std::string text) {
  error = std::move(text);
  return std::nullopt;
}

}  // namespace

// erfc of the negated argument keeps relative precision in the lower tail, where 1 - erf would
// cancel.
double NormalCdf(double x) { return 0.5 * std::erfc(-x / kSqrt2); }

double InverseNormalCdf(double p) {
  // Acklam's rational approximation (relative error 1.2e-9), then one Halley step on the
  // distribution function, which brings it to full double precision.
  static constexpr double a[] = {-3.969683028665376e+01, 2.209460984245205e+02, -2.759285104469687e+02,
                                 1.383577518672690e+02, -3.066479806614716e+01, 2.506628277459239e+00};
  static constexpr double b[] = {-5.447609879822406e+01, 1.615858368580409e+02, -1.556989798598866e+02,
                                 6.680131188771972e+01, -1.328068155288572e+01};
  static constexpr double c[] = {-7.784894002430293e-03, -3.223964580411365e-01, -2.400758277161838e+00,
                                 -2.549732539343734e+00, 4.374664141464968e+00, 2.938163982698783e+00};
  static constexpr double d[] = {7.784695709041462e-03, 3.224671290700398e-01, 2.445134137142996e+00,
                                 3.754408661907416e+00};
  constexpr double low = 0.02425;
  double x;
  // Below 0.02425 and above 1 - 0.02425 a tail form in q = sqrt(-2 log tail) is used, the upper
  // one through log1p so a p near 1 keeps its digits; p = 0.01 takes this branch.
  if (p < low) {
    const double q = std::sqrt(-2 * std::log(p));
    x = (((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5]) /
        ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1);
  } else if (p <= 1 - low) {
    const double q = p - 0.5, r = q * q;
    x = (((((a[0] * r + a[1]) * r + a[2]) * r + a[3]) * r + a[4]) * r + a[5]) * q /
        (((((b[0] * r + b[1]) * r + b[2]) * r + b[3]) * r + b[4]) * r + 1);
  } else {
    const double q = std::sqrt(-2 * std::log1p(-p));
    x = -(((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5]) /
        ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1);
  }
  const double e = NormalCdf(x) - p;
  const double u = e * std::sqrt(2 * kPi) * std::exp(0.5 * x * x);
  return x - u / (1 + 0.5 * x * u);
}

std::optional<Distribution> MakeDistribution(const std::string& name, const std::vector<double>& n, std::string& error) {
  Distribution d;
  // Writes the expected form into error when the count is wrong, so each branch needs one test.
  const auto needs = [&](std::size_t count, const char* form) -> bool {
    if (n.size() == count) return true;
    error = name + " takes " + form;
    return false;
  };
  if (name == "uniform") {
    if (!needs(2, "LOWER UPPER")) return std::nullopt;
    d.kind = DistributionKind::Uniform;
    d.lower = n[0], d.upper = n[1];
  } else if (name == "triangular") {
    if (!needs(3, "LOWER MODE UPPER")) return std::nullopt;
    d.kind = DistributionKind::Triangular;
    d.lower = n[0], d.mode = n[1], d.upper = n[2];
    if (d.mode < d.lower || d.mode > d.upper) return Refuse(error, "the mode must lie between the bounds");
  } else if (name == "normal" || name == "lognormal") {
    if (!needs(4, name == "normal" ? "MEAN SD LOWER UPPER" : "MU SIGMA LOWER UPPER (of the logarithm: MU, SIGMA)"))
      return std::nullopt;
    d.kind = name == "normal" ? DistributionKind::Normal : DistributionKind::LogNormal;
    d.location = n[0], d.spread = n[1], d.lower = n[2], d.upper = n[3];
    // Written negated so that a NaN is refused too, as in the bound checks.
    if (!(d.spread > 0)) return Refuse(error, "the standard deviation must be positive");
    if (d.kind == DistributionKind::LogNormal && !(d.lower > 0))
      return Refuse(error, "a lognormal's lower bound must be positive");
  } else if (name == "grid") {
    // A grid returns early: it has no bounds, so the lower-below-upper check must not reach it.
    if (n.empty()) return Refuse(error, "grid takes one value or more");
    d.kind = DistributionKind::Grid;
    d.grid = n;
    return d;
  } else {
    return Refuse(error, "unknown distribution \"" + name + "\" (uniform, triangular, normal, lognormal or grid)");
  }
  if (!(d.lower < d.upper)) return Refuse(error, "the lower bound must be below the upper bound");
  return d;
}

double Quantile(const Distribution& d, double u) {
  switch (d.kind) {
    case DistributionKind::Uniform:
      return d.lower + u * (d.upper - d.lower);
    case DistributionKind::Triangular: {
      const double width = d.upper - d.lower;
      // atMode is the cumulative probability at the mode. For 0, 1, 4 and u = 0.1, atMode is 0.25
      // and the value is sqrt(0.1 * 4 * 1) = 0.632.
      const double atMode = (d.mode - d.lower) / width;
      return u < atMode ? d.lower + std::sqrt(u * width * (d.mode - d.lower))
                        : d.upper - std::sqrt((1 - u) * width * (d.upper - d.mode));
    }
    case DistributionKind::Normal:
      return d.location + d.spread * TruncatedNormalQuantile((d.lower - d.location) / d.spread,
                                                             (d.upper - d.location) / d.spread, u);
    case DistributionKind::LogNormal: {
      // The bounds are standardised on the log scale; exp brings the draw back, and the clamp
      // keeps rounding inside [lower, upper].
      const double z = TruncatedNormalQuantile((std::log(d.lower) - d.location) / d.spread,
                                               (std::log(d.upper) - d.location) / d.spread, u);
      return std::clamp(std::exp(d.location + d.spread * z), d.lower, d.upper);
    }
    case DistributionKind::Grid:
      break;
  }
  // A grid has no inverse; its first value, or 0 when empty, comes back.
  return d.grid.empty() ? 0 : d.grid.front();
}

std::optional<Moments> SymmetricMoments(const Distribution& d) {
  switch (d.kind) {
    case DistributionKind::Uniform:
      return Moments{(d.lower + d.upper) / 2, (d.upper - d.lower) / std::sqrt(12.0)};
    case DistributionKind::Triangular:
      if (!Symmetric(d.lower, d.mode, d.upper)) return std::nullopt;
      // A symmetric triangular's variance is width^2 / 24.
      return Moments{d.mode, (d.upper - d.lower) / std::sqrt(24.0)};
    case DistributionKind::Normal: {
      if (!Symmetric(d.lower, d.location, d.upper)) return std::nullopt;
      // The variance of a normal truncated at mean +- beta sd shrinks by the mass cut off.
      const double beta = (d.upper - d.location) / d.spread;
      const double kept = 2 * NormalCdf(beta) - 1;
      // With beta = 1 the factor is sqrt(1 - 2 * 0.2420 / 0.6827), about 0.539.
      return Moments{d.location, d.spread * std::sqrt(1 - 2 * beta * NormalDensity(beta) / kept)};
    }
    case DistributionKind::LogNormal:
    case DistributionKind::Grid:
      break;
  }
  return std::nullopt;
}

}  // namespace parvane::sensitivity
