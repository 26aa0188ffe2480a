#pragma once
// Deciding, without formatting, whether a decimal's digits are the ones that the shortest
// round-trip form of a double has, and reading the usual decimals from their digits. A reader
// that keeps a field as a number only when the number writes the field's text back asks this
// for every 16- and 17-digit field; formatting each one back costs about twice its parse, and
// the digits it collects for the question give the number without parsing the text again.

#include <cstdint>
#include <optional>

namespace parvane {

/// Whether the decimal `digits` x 10^-`fractionDigits` (the digits of a text, its last one
/// not zero), which reads as positive `v`, has the significant digits of the shortest
/// round-trip form of `v`: no decimal of fewer significant digits reads back as `v`, and of
/// those with as many digits this one is the nearest to `v`, as std::to_chars chooses.
///
/// Decided exactly in 128-bit integers. Empty where rounding, not distance, decides (a
/// decimal on an edge of `v`'s rounding interval, or midway between two candidates), and where
/// it does not apply: `v` a power of two (the doubles below it are closer than those above),
/// below 2^-969 or from 2^53 up, `fractionDigits` outside 1..27, 20 digits or more, or a
/// decimal far from `v`. Then format `v` and compare.
std::optional<bool> AreShortestRoundTripDigits(std::uint64_t digits, int fractionDigits, double v);

/// The double nearest to the decimal `digits` x 10^-`fractionDigits`, as std::from_chars reads
/// it, when that is quick to tell: up to 22 fraction digits, and for digits from 2^53 up a
/// number below 2^53 that is not on an edge of its double's rounding interval nor next to a
/// power of two. Empty otherwise: read the text.
std::optional<double> NearestDouble(std::uint64_t digits, int fractionDigits);

/// A decimal read from its digits: the double nearest to it, and whether the digits are that
/// double's shortest round-trip digits (AreShortestRoundTripDigits; empty: format to tell).
struct DigitsReading {
  double value;
  std::optional<bool> shortest;
};

/// The decimal `digits` x 10^-`fractionDigits` read and checked at once, as NearestDouble and
/// AreShortestRoundTripDigits would; empty when NearestDouble is.
std::optional<DigitsReading> ReadDigits(std::uint64_t digits, int fractionDigits);

}  // namespace parvane
