// The formula evaluator on any text: it must end with a finite value or one of its
// errors, and the windows' entry must raise its flag exactly on an error.
// Input: the formula, then optionally a zero byte followed by the 8 bytes of X and one
// byte of angle mode (plain formulas run with X = -3 in degrees).

#include <cstring>
#include <string_view>

#include "fuzz_support.h"
#include "tools/expression_evaluator.h"

using namespace parvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t end = input.find('\0');
  const std::string_view formula = input.substr(0, end);
  double x = -3;
  int mode = kAngleDegrees;
  if (end != std::string_view::npos && size - end > sizeof x + 1) {
    std::memcpy(&x, data + end + 1, sizeof x);
    mode = data[end + 1 + sizeof x] & 7;
  }

  const ExpressionResult result = EvaluateFormula(formula, x, mode);
  fuzz::Require(std::isfinite(result.value), "the value is not finite");
  if (!result.Ok()) {
    fuzz::Require(result.value == 0, "a failed evaluation has a value");
    fuzz::Require(!ExpressionMessageFor(result).text.empty(), "an error without a message");
  }

  NullUi ui;
  std::int16_t angleMode = static_cast<std::int16_t>(mode), flag = 0;
  const double shown = EvaluateExpression(ui, formula, x, angleMode, flag);
  fuzz::Require((flag == -1) == !result.Ok() && ui.messages == (result.Ok() ? 0 : 1),
                "the flag or the message does not match the result");
  fuzz::Require(shown == result.value || (std::isnan(shown) && std::isnan(result.value)),
                "two evaluations of one text differ");
  fuzz::Require(angleMode == mode, "the angle mode changed");
  return 0;
}
