#include "tools/expression_operators.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace parvane {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr double kInt32Min = std::numeric_limits<std::int32_t>::min();

/// v * pi / 180 in this order: it gives pi exactly for 180 and pi/2 for 90, which the
/// sine and tangent rules below compare with.
double ToRadians(double v, int angleMode) {
  switch (angleMode & 3) {
    case kAngleRadians: return v;
    case kAngleGrads: return v * kPi / 200;
    default: return v * kPi / 180;
  }
}

double FromRadians(double r, int angleMode) {
  switch (angleMode & 3) {
    case kAngleRadians: return r;
    case kAngleGrads: return r * 200 / kPi;
    default: return r * 180 / kPi;
  }
}

double Sign(double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

/// Arc sine through the arc tangent, exact at +-1; NaN outside [-1, 1].
double ArcSin(double v) {
  if (std::fabs(v) == 1) return Sign(v) * kPi / 2;
  return Sign(v) * std::atan(std::fabs(v) / std::sqrt(1 - v * v));
}

double ArcCos(double v) {
  const double w = v == 0 ? kPi / 2 : std::atan(std::sqrt(1 - v * v) / std::fabs(v));
  return v < 0 ? kPi - w : w;
}

/// A count operand: rounded to the nearest whole number, halves to even; out of the
/// 32-bit range it has no value.
bool ToCount(double v, double& count) {
  count = std::nearbyint(v);
  return count >= kInt32Min && count <= kInt32Max;
}

/// Functions of an angle; false when `name` is not one.
bool Trigonometric(std::string_view name, double v, int angleMode, Outcome& out) {
  const bool sine = name == "SIN" || name == "CSC";
  const bool cosine = name == "COS" || name == "SEC";
  const bool tangent = name == "TAN" || name == "COT";
  if (!sine && !cosine && !tangent) return false;
  double r = ToRadians(v, angleMode);
  if (tangent && std::fabs(r) == kPi / 2) {
    out = Outcome::Failed(ExpressionError::UndefinedTangent);
    return true;
  }
  if ((sine || tangent) && r == kPi) r = 0;
  const double value = sine ? std::sin(r) : cosine ? std::cos(r) : std::tan(r);
  const bool reciprocal = name == "CSC" || name == "SEC" || name == "COT";
  out = Outcome::Of(reciprocal ? 1 / value : value);
  return true;
}

/// Inverse functions of an angle, whose results are angles in `angleMode`.
bool InverseTrigonometric(std::string_view name, double v, int angleMode, Outcome& out) {
  double r;
  if (name == "ARCSIN" || name == "ASIN") r = ArcSin(v);
  else if (name == "ARCCOS" || name == "ACOS") r = ArcCos(v);
  else if (name == "ARCTAN" || name == "ATN") r = std::atan(v);
  else if (name == "ARCCOT" || name == "ACOT") r = kPi / 2 - std::atan(v);
  else if (name == "ARCCSC" || name == "ACSC") r = ArcSin(1 / v);
  else if (name == "ARCSEC" || name == "ASEC") {
    if (v == 0) {
      out = Outcome::Failed(ExpressionError::ArcsecDomain);
      return true;
    }
    r = kPi / 2 - ArcSin(1 / v);
  } else {
    return false;
  }
  out = std::isfinite(r) ? Outcome::Of(FromRadians(r, angleMode)) : Outcome::Failed(ExpressionError::ArithmeticFailure);
  return true;
}

/// Hyperbolic functions and their inverses. The library forms compute the same functions
/// as the textbook formulas but stay exact where those cancel or overflow (ASINH of a large
/// negative value, TANH of a large one); outside its domain each gives no value.
bool Hyperbolic(std::string_view name, double v, double& result) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  if (name == "SINH") result = std::sinh(v);
  else if (name == "CSCH") result = 1 / std::sinh(v);
  else if (name == "COSH") result = std::cosh(v);
  else if (name == "SECH") result = 1 / std::cosh(v);
  else if (name == "TANH") result = std::tanh(v);
  else if (name == "COTH") result = 1 / std::tanh(v);
  else if (name == "ARCSINH" || name == "ASINH") result = std::asinh(v);
  else if (name == "ARCCOSH" || name == "ACOSH") result = std::acosh(v);
  else if (name == "ARCTANH" || name == "ATANH") result = std::atanh(v);
  else if (name == "ARCCOTH" || name == "ACOTH") result = std::fabs(v) > 1 ? std::atanh(1 / v) : nan;
  else if (name == "ARCCSCH" || name == "ACSCH") result = v != 0 ? std::asinh(1 / v) : nan;
  else if (name == "ARCSECH" || name == "ASECH") result = v > 0 && v <= 1 ? std::acosh(1 / v) : nan;
  else return false;
  return true;
}

}  // namespace

Outcome Outcome::Of(double v) {
  return std::isfinite(v) ? Outcome{v, ExpressionError::None} : Failed(ExpressionError::ArithmeticFailure);
}

Outcome Factorial(double v) {
  if (v > 170) return Outcome::Failed(ExpressionError::FactorialLimit);
  const double n = std::nearbyint(v);
  double product = 1;
  for (double k = 2; k <= n; ++k) product *= k;
  return Outcome::Of(product);
}

Outcome Permutations(double n, double k) {
  if (!ToCount(n, n) || !ToCount(k, k)) return Outcome::Failed(ExpressionError::ArithmeticFailure);
  if (n < 1 || k < 1 || k > n) return Outcome::Failed(ExpressionError::InsufficientElements);
  // Every factor is at least 2 until the last, so the product leaves the range within 32
  // steps however large k is.
  double product = 1;
  for (double factor = n; factor > n - k; --factor) {
    product *= factor;
    if (product > kInt32Max) return Outcome::Failed(ExpressionError::PermutationsRange);
  }
  return Outcome::Of(product);
}

Outcome Combinations(double n, double k) {
  if (!ToCount(n, n) || !ToCount(k, k)) return Outcome::Failed(ExpressionError::ArithmeticFailure);
  if (n < 1 || k < 1 || k > n) return Outcome::Failed(ExpressionError::InsufficientElements);
  // C(n, i) = C(n, i - 1) (n - i + 1) / i is a whole number at every step and at least
  // doubles while i <= n / 2, so the loop ends or leaves the range within 32 steps.
  const std::int64_t steps = static_cast<std::int64_t>(std::min(k, n - k));
  const std::int64_t total = static_cast<std::int64_t>(n);
  std::int64_t value = 1;
  for (std::int64_t i = 1; i <= steps; ++i) {
    value = value * (total - i + 1) / i;
    if (value > static_cast<std::int64_t>(kInt32Max)) return Outcome::Failed(ExpressionError::CombinationsRange);
  }
  return Outcome::Of(static_cast<double>(value));
}

Outcome Root(double x, double n) {
  if (x >= 0) return Outcome::Of(std::pow(x, 1 / n));
  if (n != std::floor(n)) return Outcome::Of(0);
  if (std::fmod(n, 2) == 0) return Outcome::Failed(ExpressionError::IllegalRoot);
  return Outcome::Of(-std::pow(-x, 1 / n));
}

std::string ReplaceChar(std::string text, char from, char to) {
  for (char& c : text)
    if (c == from) c = to;
  return text;
}

Outcome ApplyFunction(std::string_view name, double v, int angleMode) {
  Outcome out;
  if (Trigonometric(name, v, angleMode, out) || InverseTrigonometric(name, v, angleMode, out)) return out;
  if (double result; Hyperbolic(name, v, result)) return Outcome::Of(result);
  if (name == "LN") return Outcome::Of(std::log(v));
  // log10 rather than ln(v) / ln(10): the same function, exact at powers of ten.
  if (name == "LOG") return Outcome::Of(std::log10(v));
  if (name == "ABS") return Outcome::Of(std::fabs(v));
  if (name == "INT") return Outcome::Of(std::trunc(v));
  if (name == "EXP") return Outcome::Of(std::exp(v));
  if (name == "SQR") return v < 0 ? Outcome::Failed(ExpressionError::NegativeSquareRoot) : Outcome::Of(std::sqrt(v));
  return Outcome::Failed(ExpressionError::UnknownFunction);
}

}  // namespace parvane
