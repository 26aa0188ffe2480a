/*
 * Tests for the formula evaluator behind EvaluateFormula and EvaluateExpression, and for its
 * counting and root helpers. Value cases run through ExpectValue, which evaluates with a variable
 * and an angle mode and compares within a rounding tolerance. Error cases check the error code,
 * the zero value, and the message text and title that ExpressionMessageFor gives. Further tests
 * cover the message shown through a fake UI, texts built to exhaust depth or range, and the
 * rounding rules of Factorial, Combinations and Permutations.
 */
#include "tools/expression_evaluator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "support/fake_ui.h"

namespace parvane {
namespace {

using E = ExpressionError;

struct ValueCase {
  const char* formula;
  double expected;
  // With the defaults X is -3 in degrees, so "X^2" gives 9 and "2-X" gives 5.
  double x = -3;
  int mode = kAngleDegrees;
};

/// Values within a few units of the last place: the evaluator reads and combines doubles,
/// so its results may differ from the exact value by rounding only.
void ExpectValue(const ValueCase& c) {
  const ExpressionResult r = EvaluateFormula(c.formula, c.x, c.mode);
  ASSERT_TRUE(r.Ok()) << c.formula << " failed: " << ExpressionMessageFor(r).text;
  // The bound is relative but never below 4e-15 absolute, so an expected 0 still allows a tiny
  // residue; that is why SIN(180) is also checked for exact equality below.
  EXPECT_NEAR(r.value, c.expected, 4e-15 * std::max(1.0, std::fabs(c.expected))) << c.formula;
}

TEST(ExpressionEvaluator, DocumentedCasesGiveTheirValues) {
  // Powers chain left to right ("2^3^2" is 8^2 = 64, not 2^9) and a leading minus binds before ^
  // ("-2^2" is 4). "2.5!" rounds 2.5 to 2 before the factorial, and "2.5|-8" is 0 without an
  // error.
  const ValueCase cases[] = {
      {"2+3*4", 14}, {"(2+3)*4", 20}, {"2^3^2", 64}, {"-2^2", 4}, {"8\\3", 2}, {"-7\\2", -4},
      {"3|8", 2}, {"2.5|-8", 0}, {"5!", 120}, {"2.5!", 2}, {"5C2", 10}, {"5P2", 20},
      {"2+5C2", 12}, {"3*5C2", 30}, {"1.5E+3", 1500}, {"2E-2", 0.02}, {"2D3", 2000}, {"50%", 0.5},
      {"SIN(30)", 0.5}, {"SIN(180)", 0}, {"ACOS(-1)", 180}, {"ARCCSC(1)", 90}, {"X^2", 9},
      {"2-X", 5}, {"[1+2]*{3}", 9}, {"LOG(100)", 2}, {"2(3+4)", 14}, {"(1+1)(2+2)", 8},
      {"2PI", 2 * 3.14159265358979}, {"2SIN(30)", 1},
  };
  for (const ValueCase& c : cases) ExpectValue(c);
  // Exactly 0, not a rounding residue.
  EXPECT_EQ(EvaluateFormula("SIN(180)", 0).value, 0.0);
}

// Values worked out by hand or from closed forms, not from the evaluator.
TEST(ExpressionEvaluator, OperatorsBindAndAssociateAsACalculator) {
  const ValueCase cases[] = {
      {"2+3*4^2", 50},        {"2*3^2", 18},          {"2^3*2", 16},        {"10-2-3", 5},
      {"100/10/2", 5},        {"2D2^2", 40000},       {"3!^2", 36},         {"2^3!", 64},
      {"5C2*2", 20},          {"1+5P2", 21},          {"50%*4", 2},         {"20%-1", -0.8},
      {"2^-1", 0.5},          {"-(2+3)", -5},         {"2*(3+(4-1)*2)", 18}, {"6/4\\1", 1},
      {"9.7\\2.5", 4},        {"10C3", 120},          {"10P3", 720},        {"12P1", 12},
      {"13C13", 1},           {"2|16", 4},            {"3|-27", -3},        {"0!", 1},
      {"1.2.3", 1.23},        {".5+.25", 0.75},       {"1,000", 1000},      {"+5", 5},
      {"+", 0},               {"2*", 0},              {"()", 0},            {"(-3)^3", -27},
      {"2D-3", 0.002},        {"1.5e+3", 1500},       {"7 * 6", 42},          {"EXP (0)", 1},         {"1.5E +3", 1500},        {"Sqr(16)+abs(-2)", 6},
      {"INT(-2.7)", -2},      {"INT(2.7)", 2},        {"EXP(1)", std::numbers::e}, {"LN(EXP(2))", 2},
      {"LOG(1000)", 3},       {"3X", -9},             {"X(2)", -6},         {"XX", 9},
      {"X%", -0.03},          {"-X", 3},              {"X'+1", 1},
  };
  for (const ValueCase& c : cases) ExpectValue(c);
}

TEST(ExpressionEvaluator, ConstantsAreFifteenDigitNumbers) {
  // The expected values are the 15-digit constants, not std::numbers::pi or e.
  const ValueCase cases[] = {
      {"PI", 3.14159265358979},   {"PHI", 1.61803398874989},  {"E", 2.71828182845905},
      {"pi2", 3.141592653589792},  // digits after a constant continue its number
      {"2E", 2 * 2.71828182845905}, {"E-1", 2.71828182845905 - 1}, {"(E)", 2.71828182845905},
      {"PI/PI", 1},               {"PHI^2-PHI", 1.61803398874989 * 1.61803398874989 - 1.61803398874989},
  };
  for (const ValueCase& c : cases) ExpectValue(c);
}

TEST(ExpressionEvaluator, FunctionsInEveryAngleUnit) {
  const double pi = std::numbers::pi;
  // Degree results are the defaults; the radian and grad cases set x to 0 and pass the mode. In
  // grads a right angle is 100, so SIN(100) is 1 and ACOS(-1) is 200.
  const ValueCase cases[] = {
      {"COS(60)", 0.5},        {"TAN(45)", 1},           {"COT(45)", 1},         {"CSC(30)", 2},
      {"SEC(60)", 2},          {"ASIN(0.5)", 30},        {"ARCSIN(-1)", -90},    {"ACOS(0.5)", 60},
      {"ACOS(0)", 90},         {"ATN(1)", 45},           {"ARCTAN(-1)", -45},    {"ACOT(1)", 45},
      {"ACSC(2)", 30},         {"ASEC(2)", 60},          {"ARCSEC(-1)", 180},
      {"SIN(1)", std::sin(1.0), 0, kAngleRadians},       {"ATN(1)", pi / 4, 0, kAngleRadians},
      {"SIN(100)", 1, 0, kAngleGrads},                   {"ACOS(-1)", 200, 0, kAngleGrads},
      {"SINH(1)", (std::numbers::e - 1 / std::numbers::e) / 2},
      {"COSH(1)", (std::numbers::e + 1 / std::numbers::e) / 2},
      {"TANH(800)", 1},        {"COTH(800)", 1},         {"SECH(0)", 1},
      {"ASINH(1)", std::log(1 + std::sqrt(2.0))},        {"ARCSINH(-1E+10)", -std::log(2e10)},
      {"ACOSH(2)", std::log(2 + std::sqrt(3.0))},        {"ATANH(0.5)", std::log(3.0) / 2},
      {"ACOTH(2)", std::log(3.0) / 2},                   {"ACOTH(-2)", -std::log(3.0) / 2},
      {"ACSCH(1)", std::log(1 + std::sqrt(2.0))},        {"ASECH(0.5)", std::log(2 + std::sqrt(3.0))},
  };
  for (const ValueCase& c : cases) ExpectValue(c);
}

TEST(ExpressionEvaluator, PowerBecomesARootWithTheRootFlag) {
  // With kAngleRootFlag set, "3^8" is the cube root of 8, 2; without it, 3 to the 8th, 6561.
  ExpectValue({"3^8", 2, 0, kAngleDegrees | kAngleRootFlag});
  ExpectValue({"3^8", 6561, 0, kAngleDegrees});
}

TEST(ExpressionEvaluator, TheVariableKeepsEveryDigit) {
  // Exact equality: X must reach the result unchanged, down to the smallest subnormal 5e-324.
  for (const double x : {0.1 + 0.2, 1.2345678901234567e-7, -9.876543210987654e+200, 5e-324}) {
    EXPECT_EQ(EvaluateFormula("X", x).value, x);
    EXPECT_EQ(EvaluateFormula("x*1.1", x).value, x * 1.1);
  }
}

struct ErrorCase {
  const char* formula;
  E error;
  const char* text;
  const char* title;
};

TEST(ExpressionEvaluator, EachErrorHasItsMessageAndTitle) {
  // Titles differ in case ("Function error" and "Function Error") and some are empty, so each case
  // names its own. Ranges: 171! overflows a double, 13P13 is 6227020800 and 34C17 is 2333606220,
  // both above 2147483647, while 33C16 in CountsRoundHalvesToEven stays below it.
  const ErrorCase cases[] = {
      {"", E::NoFunction, "No function was specified", "Error in function"},
      {"   ", E::NoFunction, "No function was specified", "Error in function"},
      {"!5", E::LeadingFactorial, "Leading !", "Error in function"},
      {"2*-3", E::IllegalPair, "Illegal *-", "Error in function"},
      {"1..5", E::IllegalPair, "Illegal ..", "Error in function"},
      {"1+,2", E::IllegalPair, "Illegal +,", "Error in function"},
      {"(1+2", E::MoreOpening, "More ( than )", "Error in function"},
      {"1+2)", E::MoreClosing, "More ) than (", "Error in function"},
      {"[1+2", E::MoreOpening, "More ( than )", "Error in function"},
      {")1+2(", E::UnmatchedParenthesis, "Opening and closing parentheses do not match", "Error"},
      {"TAN(90)", E::UndefinedTangent, "Undefined tangent", "Error"},
      {"TAN(-90)", E::UndefinedTangent, "Undefined tangent", "Error"},
      {"ASEC(0)", E::ArcsecDomain, "ARCSEC function error", "Error"},
      {"SQR(-4)", E::NegativeSquareRoot, "Attempted to take the square root of a negative number", "Error"},
      {"FOO(2)", E::UnknownFunction, "Syntax error in the function.", "Function error"},
      {"171!", E::FactorialLimit, "Can't compute factorial of value larger than 170", ""},
      {"5C6", E::InsufficientElements, "Insufficient number of elements", ""},
      {"0P1", E::InsufficientElements, "Insufficient number of elements", ""},
      {"13P13", E::PermutationsRange, "Can't compute permutations", ""},
      {"34C17", E::CombinationsRange, "Can't compute combinations", ""},
      {"2|-4", E::IllegalRoot, "Illegal root of a negative number", "Function error"},
      {"LN(0)", E::ArithmeticFailure, "Error in the function", "Function Error"},
      {"1/0", E::ArithmeticFailure, "Error in the function", "Function Error"},
      {"LOG(-1)", E::ArithmeticFailure, "Error in the function", "Function Error"},
      {"(-8)^(1/3)", E::ArithmeticFailure, "Error in the function", "Function Error"},
      {"10^400", E::ArithmeticFailure, "Error in the function", "Function Error"},
      {"ASIN(2)", E::ArithmeticFailure, "Error in the function", "Function Error"},
      {"5\\0.5", E::ArithmeticFailure, "Error in the function", "Function Error"},
      {"CSC(180)", E::ArithmeticFailure, "Error in the function", "Function Error"},
      {"EXP(1000)", E::ArithmeticFailure, "Error in the function", "Function Error"},
      {"1E+400", E::ArithmeticFailure, "Error in the function", "Function Error"},
  };
  for (const ErrorCase& c : cases) {
    const ExpressionResult r = EvaluateFormula(c.formula, -3);
    EXPECT_EQ(r.error, c.error) << c.formula;
    // Every failure leaves the value at 0.
    EXPECT_EQ(r.value, 0) << c.formula;
    const ExpressionMessage m = ExpressionMessageFor(r);
    EXPECT_EQ(m.text, c.text) << c.formula;
    EXPECT_EQ(m.title, c.title) << c.formula;
  }
}

TEST(ExpressionEvaluator, TheFirstErrorInTheTextIsTheOneReported) {
  // The error found first by position wins; in "FOO(1/0)" the argument's failure is reported
  // before the unknown name.
  EXPECT_EQ(EvaluateFormula("SQR(-1)+1/0", 0).error, E::NegativeSquareRoot);
  EXPECT_EQ(EvaluateFormula("1/0+SQR(-1)", 0).error, E::ArithmeticFailure);
  EXPECT_EQ(EvaluateFormula("FOO(1/0)", 0).error, E::ArithmeticFailure);
}

TEST(ExpressionEvaluator, ShowsTheMessageAndRaisesTheFlag) {
  testing::FakeUi ui;
  std::int16_t mode = kAngleDegrees, flag = 0;
  // On success the flag stays 0 and no message is shown.
  EXPECT_EQ(EvaluateExpression(ui, "X*1.1", 10, mode, flag), 10 * 1.1);
  EXPECT_EQ(flag, 0);
  EXPECT_TRUE(ui.messages.empty());

  // On failure the result is 0, the flag becomes -1, exactly one message is shown with the text
  // and title of ExpressionMessageFor, and the angle mode is left as passed.
  EXPECT_EQ(EvaluateExpression(ui, "TAN(90)", 10, mode, flag), 0);
  EXPECT_EQ(flag, -1);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "Undefined tangent");
  EXPECT_EQ(ui.messages[0].title, "Error");
  EXPECT_EQ(mode, kAngleDegrees);
}

TEST(ExpressionEvaluator, HostileTextsEndWithAValueOrAnError) {
  // Two hundred thousand nested parentheses must still give 1 rather than exhaust the stack.
  const std::string deep = std::string(200000, '(') + "1" + std::string(200000, ')');
  EXPECT_EQ(EvaluateFormula(deep, 0).value, 1);
  // Four hundred nines overflow a double and fail, while a value that underflows reads as 0
  // without an error.
  EXPECT_EQ(EvaluateFormula(std::string(400, '9'), 0).error, E::ArithmeticFailure);
  EXPECT_EQ(EvaluateFormula("0." + std::string(400, '0') + "1", 0).value, 0);
  EXPECT_EQ(EvaluateFormula("2147483647C2", 0).error, E::CombinationsRange);
  // n C (n-1) is n, so this stays in range even though n C 2 for the same n does not.
  EXPECT_EQ(EvaluateFormula("2147483647C2147483646", 0).value, 2147483647);
  EXPECT_EQ(EvaluateFormula("2147483647P2147483647", 0).error, E::PermutationsRange);
  EXPECT_EQ(EvaluateFormula("99999999999C2", 0).error, E::ArithmeticFailure);
  // A NaN variable is reported as an arithmetic failure rather than passed through.
  EXPECT_EQ(EvaluateFormula("X", std::nan("")).error, E::ArithmeticFailure);
  // Stray non-printing bytes around X and E must not stop evaluation.
  EXPECT_TRUE(EvaluateFormula(std::string("\x01\xff\x80XE(", 6) + ")", 2).Ok());
  std::string constants;
  for (int i = 0; i < 20000; ++i) constants += "PI*";
  // PI to the 20000th power overflows, so the product fails rather than returning infinity.
  EXPECT_TRUE(EvaluateFormula(constants + "1", 0).error == E::ArithmeticFailure);
  std::string exponentials;
  for (int i = 0; i < 50000; ++i) exponentials += "EXP(";
  // Nested EXP from 0 runs 1, e, about 15.2, about 3.8e6, then overflows, so the failure comes
  // well before the 50000th level.
  EXPECT_EQ(EvaluateFormula(exponentials + "0" + std::string(50000, ')'), 0).error, E::ArithmeticFailure);
}

TEST(ExpressionOperators, CountsRoundHalvesToEven) {
  // Halves round to even: 2.5 to 2 gives 2! = 2, 3.5 to 4 gives 4! = 24; a negative argument gives
  // 1.
  EXPECT_EQ(Factorial(2.5).value, 2);
  EXPECT_EQ(Factorial(3.5).value, 24);
  EXPECT_EQ(Factorial(-4).value, 1);
  EXPECT_EQ(Combinations(4.5, 2).value, 6);  // 4 over 2
  EXPECT_EQ(Permutations(5.5, 1.5).value, 30);  // 6 P 2
  // 170! is the largest factorial a double holds; 171! is the FactorialLimit error above.
  EXPECT_EQ(Factorial(170).value, 7.257415615307994e306);
  EXPECT_EQ(Combinations(33, 16).value, 1166803110);
}

TEST(ExpressionOperators, RootsOfNegativeNumbers) {
  // An odd integer root of a negative number is real; an even one is IllegalRoot.
  EXPECT_EQ(Root(-27, 3).value, -3);
  EXPECT_EQ(Root(-27, 2).error, E::IllegalRoot);
  // A fractional root of a negative number succeeds with value 0, as "2.5|-8" does in the
  // evaluator.
  const Outcome fractional = Root(-8, 2.5);
  EXPECT_TRUE(fractional.Ok());
  EXPECT_EQ(fractional.value, 0);
  // Every '[' is replaced, the ']' is kept, which matches "[1+2" being reported as "More ( than
  // )".
  EXPECT_EQ(ReplaceChar("[a]b[", '[', '('), "(a]b(");
}

}  // namespace
}  // namespace parvane
