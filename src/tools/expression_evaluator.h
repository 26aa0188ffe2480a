#pragma once
// The formula evaluator: wherever a number may be typed, a calculator-style formula of the
// variable X (a cell's current value) is accepted too, with operators, constants and
// functions. One call evaluates one text; nothing is kept between calls.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/ui.h"
#include "tools/expression_operators.h"

namespace parvane {

/// The value of a formula, or why it has none (the value is then 0). `pair` holds the two
/// characters refused by an IllegalPair error.
struct ExpressionResult {
  double value = 0;
  ExpressionError error = ExpressionError::None;
  std::string pair;

  bool Ok() const { return error == ExpressionError::None; }
};

/// The message box of an error: text and title (empty for a box without a title).
struct ExpressionMessage {
  std::string text;
  std::string title;
};

/// Evaluates `formula` (any letter case) with X = `x`; angles are read in `angleMode`
/// (kAngleDegrees, kAngleRadians or kAngleGrads, plus kAngleRootFlag to make "^" a root).
/// Shows nothing; every input gives a value or an error, never a crash or a hang.
ExpressionResult EvaluateFormula(std::string_view formula, double x, int angleMode = kAngleDegrees);

/// The message the program shows for a failed evaluation.
ExpressionMessage ExpressionMessageFor(const ExpressionResult& result);

/// The evaluator as the windows call it: evaluates, shows the message of an error through
/// `ui`, sets `errorFlag` to -1 and returns 0; otherwise leaves the flag alone and returns
/// the value. `angleMode` is kept as given (no operator changes it for good).
double EvaluateExpression(Ui& ui, std::string_view formula, double x, std::int16_t& angleMode,
                          std::int16_t& errorFlag);

}  // namespace parvane
