#include "common/shortest_digits.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>

namespace parvane {

namespace {

// GCC and Clang give 128-bit integers on 64-bit targets.
__extension__ using Wide = unsigned __int128;
__extension__ using SignedWide = __int128;

/// The fraction bits of a double.
constexpr std::uint64_t kFraction = (1ULL << 52) - 1;

/// Largest k for which 5^k fits in 64 bits with room to spare (5^27 < 2^63).
constexpr int kMaxFractionDigits = 27;

constexpr std::array<std::uint64_t, kMaxFractionDigits + 1> kPowersOfFive = [] {
  std::array<std::uint64_t, kMaxFractionDigits + 1> p{};
  p[0] = 1;
  for (int i = 1; i <= kMaxFractionDigits; ++i) p[i] = p[i - 1] * 5;
  return p;
}();

/// Bits `x` takes.
int BitWidth(Wide x) {
  const auto high = static_cast<std::uint64_t>(x >> 64);
  return high != 0 ? 64 + std::bit_width(high) : std::bit_width(static_cast<std::uint64_t>(x));
}

/// Distance between `a` and `b`, both below 2^127, without a branch: which side a decimal
/// lies on is as good as random, and a mispredicted branch costs more than the sums.
Wide Distance(Wide a, Wide b) {
  const auto difference = static_cast<SignedWide>(a) - static_cast<SignedWide>(b);
  const SignedWide sign = difference >> 127;
  return static_cast<Wide>((difference ^ sign) - sign);
}

/// 10^k for k up to 22: exact doubles.
constexpr std::array<double, 23> kExactPowersOfTen = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                      1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                      1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

/// A double v = m 2^e and decimals of k fraction digits near it, scaled by 10^k 2^(1-e) so
/// that every quantity is an integer: a decimal, its digits times 2^(1-e); v, 2m 5^k 2^k; half
/// the spacing of doubles at v, 5^k 2^k; half a unit of the last digit, 2^-e. Their common
/// power of two is dropped so that they fit in 128 bits.
struct Scaled {
  int decimalShift;
  Wide value, halfSpacing, halfUnit;
  /// How far the decimal `digits` x 10^-k lies from v, scaled.
  Wide DistanceOf(std::uint64_t digits) const { return Distance(static_cast<Wide>(digits) << decimalShift, value); }
};

/// `v` and its decimals of `fractionDigits` up to `largestDigits`, scaled; empty where half the
/// spacing does not bound v's rounding interval on both sides (v not positive, not finite, a
/// power of two, below 2^-969 or from 2^53 up), or where the numbers would not fit (a decimal
/// far from v, 28 fraction digits or more).
std::optional<Scaled> ScaledAt(double v, int fractionDigits, std::uint64_t largestDigits) {
  if (!(v > 0) || fractionDigits < 0 || fractionDigits > kMaxFractionDigits) return std::nullopt;
  const auto bits = std::bit_cast<std::uint64_t>(v);
  const int biasedExponent = static_cast<int>(bits >> 52);
  if (biasedExponent == 0x7ff || biasedExponent <= 53 || (bits & kFraction) == 0 || biasedExponent >= 1075)
    return std::nullopt;
  const std::uint64_t mantissa = (bits & kFraction) | (1ULL << 52);
  const int up = 1 - (biasedExponent - 1075);
  const int common = std::min(up - 1, fractionDigits);
  const int decimalShift = up - common, valueShift = fractionDigits - common;
  const Wide five = kPowersOfFive[static_cast<std::size_t>(fractionDigits)];
  const Wide twiceMantissaTimesFive = static_cast<Wide>(2 * mantissa) * five;
  if (std::bit_width(largestDigits) + decimalShift > 125 || BitWidth(twiceMantissaTimesFive) + valueShift > 125)
    return std::nullopt;
  return Scaled{decimalShift, twiceMantissaTimesFive << valueShift, five << valueShift,
                static_cast<Wide>(1) << (up - 1 - common)};
}

/// Whether `digits` x 10^-k, which reads as the double of `scaled`, are its shortest
/// round-trip digits; empty when rounding, not distance, decides.
std::optional<bool> AreShortestAt(const Scaled& scaled, std::uint64_t digits) {
  // One digit fewer: if a shorter decimal read back as v, so would the decimal of one digit
  // fewer next to this one on its side (between the two, within v's interval).
  const std::uint64_t shorterBelow = digits - digits % 10;
  const Wide shorter = std::min(scaled.DistanceOf(shorterBelow), scaled.DistanceOf(shorterBelow + 10));
  if (shorter < scaled.halfSpacing) return false;
  // As many digits: this decimal reads back as v, so it is the one chosen when it is nearer
  // to v than half a unit of its last digit; if it is farther, its neighbour on v's side is
  // nearer and also reads back as v. On either edge rounding decides: left to formatting.
  const Wide same = scaled.DistanceOf(digits);
  if (shorter == scaled.halfSpacing || same == scaled.halfUnit) return std::nullopt;
  return same < scaled.halfUnit;
}

/// Whether the shortest-digits question may be asked of `digits` with `fractionDigits`.
bool AreCheckable(std::uint64_t digits, int fractionDigits) {
  return fractionDigits >= 1 && digits != 0 && digits < 10'000'000'000'000'000'000ULL;
}

/// How far a double's answers may be from the exact ones before the integers decide: the
/// sums below err by far less.
constexpr double kDoubleMargin = 1e-6;

/// The rounding error of `product`, the product of `a` and `b` as rounded: a * b - product,
/// exactly, for factors whose product and parts neither overflow nor underflow.
double ProductError(double a, double b, double product) {
#ifdef FP_FAST_FMA
  return std::fma(a, b, -product);
#else
  // Without a fused multiply-add in the instruction set std::fma is a library call that
  // costs more than the rest of a reading: Dekker's product instead, each factor split into
  // halves of at most 26 bits whose products are exact.
  const auto split = [](double x, double& high, double& low) {
    const double scaled = 134217729.0 * x;  // 2^27 + 1
    high = scaled - (scaled - x);
    low = x - high;
  };
  double aHigh, aLow, bHigh, bLow;
  split(a, aHigh, aLow);
  split(b, bHigh, bLow);
  return ((aHigh * bHigh - product) + aHigh * bLow + aLow * bHigh) + aLow * bLow;
#endif
}

/// Whether a double `offset` units from a decimal, where doubles lie 2 `halfSpacing` units
/// apart, is clearly the nearest double to it.
bool IsNearest(double offset, double halfSpacing) { return std::fabs(offset) < halfSpacing - kDoubleMargin; }

/// Moves `guess`, `offset` units from a decimal, one double toward it, `offset` with it, when
/// that makes it the nearest double; false, changing nothing, when it does not or the step
/// would leave the binade (where the spacing changes). Digits from 2^53 up round on their way
/// to a double and the quotient rounds again, so the quotient is often the nearest double's
/// neighbour; one step is cheaper than the exact reading.
bool StepTowardDecimal(double& guess, double& offset, double halfSpacing) {
  const auto bits = std::bit_cast<std::uint64_t>(guess);
  const std::uint64_t stepped = offset > 0 ? bits - 1 : bits + 1;
  const double steppedOffset = offset > 0 ? offset - 2 * halfSpacing : offset + 2 * halfSpacing;
  if ((stepped >> 52) != (bits >> 52) || (stepped & kFraction) == 0 || !IsNearest(steppedOffset, halfSpacing))
    return false;
  guess = std::bit_cast<double>(stepped);
  offset = steppedOffset;
  return true;
}

/// ReadDigits in doubles, for the usual decimal: the quotient, and the exact distances
/// that decide, in units of the decimal's last digit, from the product of the quotient and
/// 10^k split exactly into two doubles, put in `reading`. Left empty near any edge, where
/// the integers decide.
void QuickReading(std::uint64_t digits, int fractionDigits, std::optional<DigitsReading>& reading) {
  if (digits >= (1ULL << 62)) return;  // their difference below is taken in 64-bit integers
  const double power = kExactPowersOfTen[static_cast<std::size_t>(fractionDigits)];
  double guess = static_cast<double>(digits) / power;
  const auto bits = std::bit_cast<std::uint64_t>(guess);
  const auto biasedExponent = static_cast<int>(bits >> 52);
  if (biasedExponent <= 53 || biasedExponent >= 1075 || (bits & kFraction) == 0) return;
  // Half the spacing of doubles at the quotient, in units of the last digit: exact.
  const double halfSpacing = std::bit_cast<double>(static_cast<std::uint64_t>(biasedExponent - 53) << 52) * power;
  const double product = guess * power;
  const double productError = ProductError(guess, power, product);
  // The product less the digits: exact by Sterbenz below 2^53, in integers above (where the
  // product is a whole number).
  const double headDifference = digits < (1ULL << 53) ? product - static_cast<double>(digits)
                                                      : static_cast<double>(static_cast<std::int64_t>(product) -
                                                                            static_cast<std::int64_t>(digits));
  double offset = headDifference + productError;  // the quotient less the decimal
  if (!IsNearest(offset, halfSpacing) && !StepTowardDecimal(guess, offset, halfSpacing)) return;
  const auto last = static_cast<double>(digits % 10);
  const double shorter = std::min(std::fabs(-last - offset), std::fabs(10 - last - offset));
  if (shorter < halfSpacing - kDoubleMargin)
    reading = DigitsReading{guess, false};
  else if (shorter >= halfSpacing + kDoubleMargin && std::fabs(std::fabs(offset) - 0.5) >= kDoubleMargin)
    reading = DigitsReading{guess, std::fabs(offset) < 0.5};
}

}  // namespace

std::optional<bool> AreShortestRoundTripDigits(std::uint64_t digits, int fractionDigits, double v) {
  if (!AreCheckable(digits, fractionDigits)) return std::nullopt;
  const std::optional<Scaled> scaled = ScaledAt(v, fractionDigits, digits - digits % 10 + 10);
  if (!scaled) return std::nullopt;
  return AreShortestAt(*scaled, digits);
}

std::optional<DigitsReading> ReadDigits(std::uint64_t digits, int fractionDigits) {
  // Built where it is returned: a copy of it made in parts and read back whole would stall.
  std::optional<DigitsReading> reading;
  // The usual case in one scaling: the quotient is the nearest double, and the same scaled
  // numbers answer the shortest-digits question.
  if (AreCheckable(digits, fractionDigits) && fractionDigits < static_cast<int>(kExactPowersOfTen.size())) {
    QuickReading(digits, fractionDigits, reading);
    if (reading) return reading;
    const double guess = static_cast<double>(digits) / kExactPowersOfTen[static_cast<std::size_t>(fractionDigits)];
    const std::optional<Scaled> scaled = ScaledAt(guess, fractionDigits, digits - digits % 10 + 10);
    if (scaled && scaled->DistanceOf(digits) < scaled->halfSpacing) {
      reading = DigitsReading{guess, AreShortestAt(*scaled, digits)};
      return reading;
    }
  }
  if (const std::optional<double> value = NearestDouble(digits, fractionDigits))
    reading = DigitsReading{*value, AreShortestRoundTripDigits(digits, fractionDigits, *value)};
  return reading;
}

std::optional<double> NearestDouble(std::uint64_t digits, int fractionDigits) {
  if (fractionDigits < 0 || fractionDigits >= static_cast<int>(kExactPowersOfTen.size())) return std::nullopt;
  const double power = kExactPowersOfTen[static_cast<std::size_t>(fractionDigits)];
  // Digits below 2^53 are an exact double, and one division rounds once.
  if (digits < (1ULL << 53)) return static_cast<double>(digits) / power;
  // Otherwise the digits round on the way, and the quotient is within a unit or so of the
  // nearest double: it is the double whose rounding interval holds the decimal.
  const double guess = static_cast<double>(digits) / power;
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  for (const double candidate : {guess, std::nextafter(guess, kInfinity), std::nextafter(guess, 0.0)}) {
    const std::optional<Scaled> scaled = ScaledAt(candidate, fractionDigits, digits);
    if (!scaled) return std::nullopt;
    if (scaled->DistanceOf(digits) < scaled->halfSpacing) return candidate;
  }
  return std::nullopt;
}

}  // namespace parvane
