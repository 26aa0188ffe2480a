#pragma once
// A safeguarded one-dimensional root finder for the fixed point of a household's income: a
// household's income depends on the leisure it takes and its leisure on its income. Where
// leisure is worth more than disposable income the feedback passes one and the plain
// alternation income -> leisure -> income diverges, although the fixed point exists. It is
// found here as the root of incomeAt(Y) - Y: bracketed by a search that widens
// geometrically from a guess, then closed in by Brent's method (inverse quadratic and
// secant steps, bisection whenever they do not shrink the bracket), which converges
// whatever the slope.

#include <functional>
#include <optional>

namespace parvane {

/// The income that results when a household spends as it would with income `y`.
using IncomeFunction = std::function<double(double y)>;

/// A positive y with incomeAt(y) = y to about machine precision, searched for from `guess`
/// (taken as 1 when not positive). None when no sign change of incomeAt(y) - y is found on
/// (0, 1e300) or incomeAt gives a value that is not finite: no positive income is consistent.
std::optional<double> FindIncomeFixedPoint(const IncomeFunction& incomeAt, double guess);

}  // namespace parvane
