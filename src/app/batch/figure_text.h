#pragma once
// How the batch tool's tables show a figure: its number in the table's pattern, or a mark
// when it is not a finite number, which a table must never print as "NaN" or "Inf".

#include <cmath>
#include <string>

#include "common/numbers.h"

namespace parvane::batch {

/// The mark shown for a figure that cannot be computed.
inline constexpr char kNotComputed[] = "not computed";

/// True when the figure cannot be shown as a number.
inline bool Uncomputable(double value) { return !std::isfinite(value); }

/// Text of a table cell: the number in `pattern`, or the mark.
inline std::string FigureText(double value, const char* pattern) {
  return Uncomputable(value) ? kNotComputed : FormatPattern(value, pattern);
}

}  // namespace parvane::batch
