#include "engine/root_finding.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace parvane {

namespace {

constexpr double kEpsilon = std::numeric_limits<double>::epsilon();
constexpr double kLargestIncome = 1e300;
constexpr double kSmallestIncome = 1e-300;
constexpr int kMaxBracketSteps = 64;  // the widening factor squares each step
constexpr int kMaxBrentSteps = 2000;  // bisection alone needs fewer over any bracket found

/// An interval [low, high] (in either order) whose ends give excesses of opposite signs.
struct Bracket {
  double low = 0, high = 0;
  double excessLow = 0, excessHigh = 0;
};

bool OppositeSigns(double a, double b) { return (a > 0 && b < 0) || (a < 0 && b > 0); }

/// Widens from the guess towards the side where the excess changes sign: a root lies above
/// the guess when income exceeds spending there, below it otherwise. The factor starts at
/// 1.1 (a guess near the root costs few evaluations) and squares at every step.
std::optional<Bracket> FindBracket(const std::function<double(double)>& excess, double guess, double atGuess) {
  const bool upward = atGuess > 0;
  double factor = 1.1;
  Bracket b{guess, guess, atGuess, atGuess};
  for (int step = 0; step < kMaxBracketSteps; ++step) {
    const double next = upward ? b.high * factor : b.high / factor;
    if (next > kLargestIncome || next < kSmallestIncome) return std::nullopt;
    const double value = excess(next);
    if (!std::isfinite(value)) return std::nullopt;
    b.low = b.high;
    b.excessLow = b.excessHigh;
    b.high = next;
    b.excessHigh = value;
    if (value == 0 || OppositeSigns(value, b.excessLow)) return b;
    factor *= factor;
  }
  return std::nullopt;
}

/// Brent's method on a bracket (after the formulation of Numerical Recipes' zbrent).
std::optional<double> Brent(const std::function<double(double)>& excess, Bracket bracket) {
  double a = bracket.low, b = bracket.high, fa = bracket.excessLow, fb = bracket.excessHigh;
  if (fb == 0) return b;
  double c = b, fc = fb, d = b - a, e = d;
  for (int step = 0; step < kMaxBrentSteps; ++step) {
    if (!OppositeSigns(fb, fc) && fc != 0) {
      c = a;
      fc = fa;
      e = d = b - a;
    }
    if (std::fabs(fc) < std::fabs(fb)) {
      a = b;
      b = c;
      c = a;
      fa = fb;
      fb = fc;
      fc = fa;
    }
    const double tolerance = 2 * kEpsilon * std::fabs(b);
    const double half = 0.5 * (c - b);
    if (std::fabs(half) <= tolerance || fb == 0) return b;
    if (std::fabs(e) >= tolerance && std::fabs(fa) > std::fabs(fb)) {
      const double s = fb / fa;
      double p, q;
      if (a == c) {  // secant
        p = 2 * half * s;
        q = 1 - s;
      } else {  // inverse quadratic interpolation
        const double qa = fa / fc, r = fb / fc;
        p = s * (2 * half * qa * (qa - r) - (b - a) * (r - 1));
        q = (qa - 1) * (r - 1) * (s - 1);
      }
      if (p > 0) q = -q;
      p = std::fabs(p);
      if (2 * p < std::min(3 * half * q - std::fabs(tolerance * q), std::fabs(e * q))) {
        e = d;
        d = p / q;
      } else {
        d = half;
        e = d;
      }
    } else {
      d = half;
      e = d;
    }
    a = b;
    fa = fb;
    b += std::fabs(d) > tolerance ? d : std::copysign(tolerance, half);
    fb = excess(b);
    if (!std::isfinite(fb)) return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

std::optional<double> FindIncomeFixedPoint(const IncomeFunction& incomeAt, double guess) {
  if (!(guess > 0) || !std::isfinite(guess)) guess = 1;
  const auto excess = [&incomeAt](double y) { return incomeAt(y) - y; };
  const double atGuess = excess(guess);
  if (!std::isfinite(atGuess)) return std::nullopt;
  if (atGuess == 0) return guess;
  const std::optional<Bracket> bracket = FindBracket(excess, guess, atGuess);
  if (!bracket) return std::nullopt;
  return Brent(excess, *bracket);
}

}  // namespace parvane
