#include "common/shortest_digits.h"

#include <array>
#include <bit>
#include <limits>

namespace parvane {

namespace {

static_assert(std::numeric_limits<long double>::digits == 64, "the decision needs an 80-bit long double");

/// Largest k for which 10^k = 5^k 2^k is exact in a 64-bit mantissa (5^27 < 2^63).
constexpr int kMaxExactPowerOfTen = 27;

constexpr std::array<long double, kMaxExactPowerOfTen + 1> kPowersOfTen = [] {
  std::array<long double, kMaxExactPowerOfTen + 1> p{};
  p[0] = 1;
  for (int i = 1; i <= kMaxExactPowerOfTen; ++i) p[i] = p[i - 1] * 10;
  return p;
}();

/// Where the distance from `candidate` to `scaled` lies against `edge`, all of magnitude
/// about `scaled`: -1 below, +1 above, 0 too near to tell. `scaled` is off its exact value by
/// at most 2^-64 of its size (one rounding), and the candidate, the edge and the difference
/// (Sterbenz) are exact; a margin of four times that covers it.
int Against(long double candidate, long double scaled, long double edge) {
  const long double distance = candidate > scaled ? candidate - scaled : scaled - candidate;
  const long double margin = scaled * 0x1p-62L;
  if (distance < edge - margin) return -1;
  if (distance > edge + margin) return 1;
  return 0;
}

}  // namespace

std::optional<bool> AreShortestRoundTripDigits(std::uint64_t digits, int fractionDigits, double v) {
  if (!(v > 0) || fractionDigits < 1 || fractionDigits > kMaxExactPowerOfTen || digits == 0 ||
      digits >= 10'000'000'000'000'000'000ULL)
    return std::nullopt;
  const auto bits = std::bit_cast<std::uint64_t>(v);
  const int biasedExponent = static_cast<int>(bits >> 52);
  // Infinity, numbers too small for half their spacing to be a normal double, and powers of two.
  if (biasedExponent == 0x7ff || biasedExponent <= 53 || (bits & ((1ULL << 52) - 1)) == 0) return std::nullopt;
  // Half the spacing of doubles at v, 2^(e - 53) for v in [2^e, 2^(e+1)): the decimals nearer
  // to v than that (to either side) read back as v.
  const auto halfSpacing = static_cast<long double>(std::bit_cast<double>(static_cast<std::uint64_t>(biasedExponent - 53) << 52));

  // One digit fewer: if a shorter decimal read back as v, so would the decimal of one digit
  // fewer next to this one on its side (between the two, within v's interval).
  const long double shorterScale = kPowersOfTen[fractionDigits - 1];
  const long double shorter = v * shorterScale;
  const long double shorterHalfSpacing = halfSpacing * shorterScale;  // exact: a power of two times 10^k
  const auto below = static_cast<long double>(digits / 10);
  for (const long double candidate : {below, below + 1}) {
    const int side = Against(candidate, shorter, shorterHalfSpacing);
    if (side == 0) return std::nullopt;
    if (side < 0) return false;
  }

  // As many digits: this decimal reads back as v, so it is the one chosen when it is nearer
  // to v than half a unit of its last digit; if it is farther, its neighbour on v's side is
  // nearer and also reads back as v.
  const int side = Against(static_cast<long double>(digits), v * kPowersOfTen[fractionDigits], 0.5L);
  if (side == 0) return std::nullopt;
  return side < 0;
}

}  // namespace parvane
