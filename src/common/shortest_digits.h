#pragma once
// Deciding, without formatting, whether a decimal's digits are the ones that the shortest
// round-trip form of a double has. A reader that keeps a field as a number only when the
// number writes the field's text back asks this for every 16- and 17-digit field; formatting
// each one back costs about twice its parse.

#include <cstdint>
#include <optional>

namespace parvane {

/// Whether the decimal `digits` x 10^-`fractionDigits` (the digits of a text, its last one
/// not zero), which reads as positive `v`, has the significant digits of the shortest
/// round-trip form of `v`: no decimal of fewer significant digits reads back as `v`, and of
/// those with as many digits this one is the nearest to `v`, as std::to_chars chooses.
///
/// Decided in the 64-bit-mantissa arithmetic of long double, in which each scaled value is
/// rounded once. Empty where that rounding could change the answer (a decimal within a few
/// units of 2^-62 of an edge of `v`'s rounding interval, or of the midpoint between two
/// candidates), and where it does not apply: `v` a power of two (the doubles below it are
/// closer than those above) or below 2^-969, `fractionDigits` outside 1..27 (10^k exact), or
/// 20 digits or more. Then format `v` and compare.
std::optional<bool> AreShortestRoundTripDigits(std::uint64_t digits, int fractionDigits, double v);

}  // namespace parvane
