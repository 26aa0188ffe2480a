#pragma once
// The arithmetic of the formula evaluator: the operators that can refuse their operands
// (factorial, permutations, combinations, roots) and the named functions. Every result is
// a value or the reason there is none; nothing here shows a message.

#include <string>
#include <string_view>

namespace parvane {

/// Why a formula has no value. Each reason has one message (see ExpressionMessageFor).
enum class ExpressionError {
  None,
  NoFunction,            ///< the text is empty
  LeadingFactorial,      ///< the text starts with "!"
  IllegalPair,           ///< two operator characters in a row
  MoreOpening,           ///< more "(" than ")"
  MoreClosing,           ///< more ")" than "("
  UnmatchedParenthesis,  ///< a ")" before its "("
  UndefinedTangent,      ///< tangent of an odd multiple of a right angle
  ArcsecDomain,          ///< ARCSEC of 0
  NegativeSquareRoot,    ///< SQR of a negative value
  UnknownFunction,       ///< a name before "(" that is no function
  FactorialLimit,        ///< factorial of more than 170
  InsufficientElements,  ///< permutations or combinations of too few elements
  PermutationsRange,     ///< permutations beyond the 32-bit range
  CombinationsRange,     ///< combinations beyond the 32-bit range
  IllegalRoot,           ///< even root of a negative number
  ArithmeticFailure,     ///< division by zero, overflow, a logarithm or power without a value
};

/// A value, or the reason there is none (the value is then 0).
struct Outcome {
  double value = 0;
  ExpressionError error = ExpressionError::None;

  static Outcome Of(double v);
  static Outcome Failed(ExpressionError e) { return {0, e}; }
  bool Ok() const { return error == ExpressionError::None; }
};

/// Angle units of the trigonometric functions; kAngleRootFlag added to the mode makes "^"
/// a root.
inline constexpr int kAngleDegrees = 0;
inline constexpr int kAngleRadians = 1;
inline constexpr int kAngleGrads = 2;
inline constexpr int kAngleRootFlag = 4;

/// 1 x 2 x ... x n for n = v rounded to the nearest whole number (halves to even); 1 for
/// n <= 0. Refused above 170, where the product leaves the range of doubles.
Outcome Factorial(double v);
/// n (n - 1) ... (n - k + 1), both rounded as in Factorial; at most a 32-bit count.
Outcome Permutations(double n, double k);
/// The binomial coefficient n over k, rounded operands; at most a 32-bit count.
Outcome Combinations(double n, double k);
/// The n-th root of x. A negative x has an odd whole root, no even root (refused) and no
/// fractional root (0, not an error, as the calculator always did).
Outcome Root(double x, double n);
/// `text` with every `from` replaced by `to`.
std::string ReplaceChar(std::string text, char from, char to);

/// The function called `name` (upper case) applied to v, angles in `angleMode`.
Outcome ApplyFunction(std::string_view name, double v, int angleMode);

}  // namespace parvane
