#include "tools/expression_evaluator.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <numbers>
#include <optional>
#include <vector>

#include "common/numbers.h"

namespace parvane {

namespace {

/// Stands for "EXP(" in the prepared text, so that its letters are not read as the
/// constant E and the variable X.
constexpr char kExpMark = '\x01';
constexpr char kNameLetters[] = "ABCEGHILNOQRSTYZ'";
/// Characters the scanner reads; every other one is dropped while preparing.
constexpr char kScannedCharacters[] = "0123456789.+-*/\\^|DCPE!%()ABCEGHILNOQRSTYZ'X\x01";

bool In(char c, const char* set) { return c != '\0' && std::strchr(set, c) != nullptr; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

/// The text a constant is read as: the double in at most 15 significant digits.
std::string ConstantText(double value) { return Str(value).substr(1); }

// ---------------------------------------------------------------- preparation

/// Trims, checks and normalises the formula; on success `text` holds it upper-cased, without
/// blanks or ignored characters, with one leading blank.
ExpressionResult Prepare(std::string_view formula, std::string& text) {
  ExpressionResult result;
  const auto fail = [&](ExpressionError e) {
    result.error = e;
    return result;
  };
  while (!formula.empty() && (formula.front() == ' ' || formula.front() == '\t')) formula.remove_prefix(1);
  while (!formula.empty() && (formula.back() == ' ' || formula.back() == '\t')) formula.remove_suffix(1);
  if (formula.empty()) return fail(ExpressionError::NoFunction);
  if (formula.front() == '+') formula.remove_prefix(1);
  if (!formula.empty() && formula.front() == '!') return fail(ExpressionError::LeadingFactorial);

  // A negative operand after an operator is written in parentheses or after "^"; only a
  // point may follow another operator character (".5").
  for (std::size_t i = 1; i < formula.size(); ++i) {
    const char a = formula[i - 1], b = formula[i];
    if (In(a, "*+,-./") && In(b, "*+,-./") && !(b == '.' && a != '.')) {
      result.pair = {a, b};
      return fail(ExpressionError::IllegalPair);
    }
  }

  std::string t(formula);
  t = ReplaceChar(ReplaceChar(t, '{', '('), '[', '(');
  t = ReplaceChar(ReplaceChar(t, '}', ')'), ']', ')');
  const auto opening = std::count(t.begin(), t.end(), '('), closing = std::count(t.begin(), t.end(), ')');
  if (opening > closing) return fail(ExpressionError::MoreOpening);
  if (closing > opening) return fail(ExpressionError::MoreClosing);

  // Blanks go before the names and exponents are read, so that "EXP (1)" and "1.5E +3"
  // mean what they say.
  std::string plain;
  for (const char c : t)
    if (c != kExpMark && c != ' ') plain += Upper(c);
  std::string upper;
  for (std::size_t i = 0; i < plain.size(); ++i) {
    if (plain.compare(i, 4, "EXP(") == 0) {
      upper += kExpMark;
      i += 2;  // the "(" stays
    } else {
      upper += plain[i];
    }
  }

  // "1.5E+3", "2E-2": an E between a number and a sign is the exponent operator D. An E
  // with no number before it stays the constant (E-1 is e minus 1).
  for (std::size_t i = 1; i + 1 < upper.size(); ++i)
    if (upper[i] == 'E' && (upper[i + 1] == '+' || upper[i + 1] == '-') &&
        (IsDigit(upper[i - 1]) || upper[i - 1] == '.' || upper[i - 1] == 'X'))
      upper[i] = 'D';

  text = " ";
  for (std::size_t i = 0; i < upper.size(); ++i) {
    const char c = upper[i];
    // An X followed by an apostrophe is a name, not the variable: the X has no effect.
    if (c == 'X' && i + 1 < upper.size() && upper[i + 1] == '\'') continue;
    if (In(c, kScannedCharacters)) text += c;
  }
  return result;
}

// ---------------------------------------------------------------- scanning

/// One element of a formula for the evaluation.
struct Token {
  enum class Kind { End, Number, Binary, Sign, Postfix, Open, Close };
  Kind kind = Kind::End;
  char op = 0;       ///< Binary and Postfix: the operator character
  double value = 0;  ///< Number
  std::string name;  ///< Open: the function name directly before "(", or empty
};

/// Reads tokens from a prepared text one at a time, so that an error is met in the order of
/// the text. "Previous" below is the character before the current one as the text reads
/// once constants are written out.
class Scanner {
 public:
  Scanner(std::string text, double x) : text_(std::move(text)), x_(x) {}

  /// The next token; false with `error` set when the text cannot be read on.
  bool Next(Token& token, ExpressionError& error) {
    while (pos_ < text_.size()) {
      const char c = text_[pos_], next = At(pos_ + 1);
      if (IsDigit(c) || c == '.') return Number("", token, error);
      if (c == 'X') return Variable(token, error);
      if (c == kExpMark) {
        name_ = "EXP";
        prev_ = 'P';
        ++pos_;
        continue;
      }
      if (c == 'P') {
        if (next == 'I') return Constant(2, std::numbers::pi, token, error);
        if (next == 'H' && At(pos_ + 2) == 'I') return Constant(3, std::numbers::phi, token, error);
        if (IsDigitLike(prev_) && In(next, "123456789")) return Emit(Token::Kind::Binary, token);
        ++pos_;  // a P of nothing is ignored
        prev_ = 'P';
        name_.clear();
        continue;
      }
      if (c == 'C' && (IsDigitLike(prev_) || prev_ == '!') && In(next, "123456789"))
        return Emit(Token::Kind::Binary, token);
      if (c == 'E' && In(prev_, "0123456789.!+-*/\\^|D( X")) return Constant(1, std::numbers::e, token, error);
      if (In(c, kNameLetters)) {
        name_ += c;
        prev_ = c;
        ++pos_;
        continue;
      }
      if (c == '+' && prev_ == 'D') {  // the sign of an exponent
        prev_ = c;
        ++pos_;
        continue;
      }
      if (c == '-') {
        // After an operand a minus subtracts (also after "%", which ends an operand as "!"
        // does); elsewhere it is the sign of what follows.
        return Emit(In(prev_, "0123456789.!%IEX)") ? Token::Kind::Binary : Token::Kind::Sign, token);
      }
      if (In(c, "+*/\\^|D")) return Emit(Token::Kind::Binary, token);
      if (c == '!' || c == '%') return Emit(Token::Kind::Postfix, token);
      if (c == '(') return Open(token);
      if (c == ')') return Emit(Token::Kind::Close, token);
      ++pos_;  // not reached: preparation keeps scanned characters only
    }
    token = {};
    return true;
  }

 private:
  char At(std::size_t i) const { return i < text_.size() ? text_[i] : '\0'; }
  static bool IsDigitLike(char c) { return IsDigit(c) || c == 'X'; }

  /// The variable X, which must have a finite value.
  bool Variable(Token& token, ExpressionError& error) {
    ++pos_;
    prev_ = 'X';
    name_.clear();
    if (!std::isfinite(x_)) return Fail(error);
    token = {Token::Kind::Number, 0, x_, {}};
    return true;
  }

  /// An opening bracket, carrying the function name read before it (if any).
  bool Open(Token& token) {
    token = {Token::Kind::Open, '(', 0, name_};
    name_.clear();
    prev_ = '(';
    ++pos_;
    return true;
  }

  bool Fail(ExpressionError& error) {
    error = ExpressionError::ArithmeticFailure;
    return false;
  }

  bool Emit(Token::Kind kind, Token& token) {
    const char c = text_[pos_++];
    token = {kind, c, 0, {}};
    name_.clear();
    prev_ = c;
    return true;
  }

  /// A constant is read as its digits, and digits written right after its name continue
  /// them (PI2 is 3.141592653589792).
  bool Constant(std::size_t nameLength, double value, Token& token, ExpressionError& error) {
    pos_ += nameLength;
    return Number(ConstantText(value), token, error);
  }

  /// Digits and points from the current position, after `start`: the first point is the
  /// decimal point, further points are ignored.
  bool Number(std::string start, Token& token, ExpressionError& error) {
    std::string digits;
    bool point = false;
    std::string all = std::move(start);
    while (pos_ < text_.size() && (IsDigit(text_[pos_]) || text_[pos_] == '.')) all += text_[pos_++];
    for (const char c : all) {
      if (c == '.' && point) continue;
      point = point || c == '.';
      digits += c;
    }
    prev_ = all.back();
    name_.clear();
    const std::optional<double> value = ReadDigits(digits);
    if (!value) return Fail(error);
    token = {Token::Kind::Number, 0, *value, {}};
    return true;
  }

  /// The value of digits with at most one point; nothing when it overflows. A value too
  /// small for a double is 0.
  static std::optional<double> ReadDigits(const std::string& digits) {
    if (digits.find_first_of("0123456789") == std::string::npos) return 0.0;
    double value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec == std::errc::result_out_of_range) {
      const std::string whole = digits.substr(0, digits.find('.'));
      if (whole.find_first_of("123456789") != std::string::npos) return std::nullopt;
      return 0.0;
    }
    if (ec != std::errc() || !std::isfinite(value)) return std::nullopt;
    return value;
  }

  std::string text_;
  double x_;
  std::size_t pos_ = 1;  // after the leading blank
  char prev_ = ' ';
  std::string name_;     ///< letters read since the last other character
};

// ---------------------------------------------------------------- evaluation

/// Binding of a binary operator: 2 binds tightest, 5 loosest; the sign binds as 1.
int Level(char op) {
  switch (op) {
    case 'D': case 'C': case 'P': return 2;
    case '^': case '|': return 3;
    case '*': case '/': case '\\': return 4;
    default: return 5;
  }
}

/// a times 10 to the b; a whole power of ten up to 1E22 is exact, so 1.5E-7 is read as
/// the number it names.
double TimesPowerOfTen(double a, double b) {
  if (b == std::floor(b) && std::fabs(b) <= 22) {
    const double scale = std::pow(10.0, std::fabs(b));
    return b >= 0 ? a * scale : a / scale;
  }
  return a * std::pow(10.0, b);
}

Outcome ApplyBinary(char op, double a, double b, int angleMode) {
  switch (op) {
    case '+': return Outcome::Of(a + b);
    case '-': return Outcome::Of(a - b);
    case '*': return Outcome::Of(a * b);
    case '/': return Outcome::Of(a / b);
    case '\\': {
      const double divisor = std::floor(b);
      if (divisor == 0) return Outcome::Failed(ExpressionError::ArithmeticFailure);
      return Outcome::Of(std::floor(std::floor(a) / divisor));
    }
    case '^': return (angleMode & kAngleRootFlag) ? Root(b, a) : Outcome::Of(std::pow(a, b));
    case '|': return Root(b, a);
    case 'D': return Outcome::Of(TimesPowerOfTen(a, b));
    case 'C': return Combinations(a, b);
    case 'P': return Permutations(a, b);
    default: return Outcome::Failed(ExpressionError::ArithmeticFailure);
  }
}

/// Operator-precedence evaluation with explicit stacks, so that nesting depth costs memory,
/// not the call stack. An operand missing before an operator, a ")" or the end counts as 0;
/// two operands in a row are multiplied (2(3+4), 2PI, 2X, (1+1)(2+2)).
class Evaluation {
 public:
  Evaluation(std::string text, double x, int angleMode) : scanner_(std::move(text), x), angleMode_(angleMode) {}

  ExpressionResult Run() {
    ExpressionResult result;
    result.error = Evaluate();
    if (result.Ok() && !values_.empty()) result.value = values_.back();
    return result;
  }

 private:
  /// An operator waiting for its right operand: a binary operator, a sign ('s') or an open
  /// parenthesis ('(') with its function name.
  struct Pending {
    char op;
    std::string function;
  };

  ExpressionError Evaluate() {
    ExpressionError error = ExpressionError::None;
    Token token;
    for (;;) {
      if (!scanner_.Next(token, error)) return error;
      switch (token.kind) {
        case Token::Kind::End:
          if (!Operand()) return error_;
          while (!ops_.empty())
            if (!ApplyTop()) return error_;
          return ExpressionError::None;
        case Token::Kind::Number:
          if (!ImplicitProduct()) return error_;
          values_.push_back(token.value);
          expectOperand_ = false;
          break;
        case Token::Kind::Sign:
          if (!ImplicitProduct()) return error_;
          ops_.push_back({'s', {}});
          break;
        case Token::Kind::Open:
          if (!ImplicitProduct()) return error_;
          ops_.push_back({'(', token.name});
          break;
        case Token::Kind::Binary:
          if (!Operand() || !Reduce(Level(token.op))) return error_;
          ops_.push_back({token.op, {}});
          expectOperand_ = true;
          break;
        case Token::Kind::Postfix:
          if (!Operand() || !Reduce(1) || !Postfix(token.op)) return error_;
          break;
        case Token::Kind::Close:
          if (!Operand() || !Close()) return error_;
          break;
      }
    }
  }

  /// Supplies 0 for a missing operand; always true.
  bool Operand() {
    if (expectOperand_) values_.push_back(0);
    expectOperand_ = false;
    return true;
  }

  /// An operand right after another multiplies it.
  bool ImplicitProduct() {
    if (expectOperand_) return true;
    if (!Reduce(Level('*'))) return false;
    ops_.push_back({'*', {}});
    expectOperand_ = true;
    return true;
  }

  /// Applies the waiting operators that bind at least as tightly as `level` (left to right
  /// within a level); the sign binds tightest.
  bool Reduce(int level) {
    while (!ops_.empty() && ops_.back().op != '(') {
      const char op = ops_.back().op;
      if (op != 's' && Level(op) > level) break;
      if (!ApplyTop()) return false;
    }
    return true;
  }

  double Pop() {
    if (values_.empty()) return 0;
    const double v = values_.back();
    values_.pop_back();
    return v;
  }

  bool Set(const Outcome& outcome) {
    if (!outcome.Ok()) {
      error_ = outcome.error;
      return false;
    }
    values_.push_back(outcome.value);
    return true;
  }

  bool ApplyTop() {
    const Pending pending = ops_.back();
    ops_.pop_back();
    if (pending.op == 's') return Set(Outcome::Of(-Pop()));
    if (pending.op == '(') return pending.function.empty() || Set(ApplyFunction(pending.function, Pop(), angleMode_));
    const double b = Pop(), a = Pop();
    return Set(ApplyBinary(pending.op, a, b, angleMode_));
  }

  bool Postfix(char op) {
    const double v = Pop();
    return Set(op == '!' ? Factorial(v) : Outcome::Of(v / 100));
  }

  bool Close() {
    if (!Reduce(5)) return false;
    if (ops_.empty()) {
      error_ = ExpressionError::UnmatchedParenthesis;
      return false;
    }
    return ApplyTop();  // the "(" and its function
  }

  Scanner scanner_;
  int angleMode_;
  std::vector<double> values_;
  std::vector<Pending> ops_;
  bool expectOperand_ = true;
  ExpressionError error_ = ExpressionError::None;
};

}  // namespace

ExpressionResult EvaluateFormula(std::string_view formula, double x, int angleMode) {
  std::string text;
  if (ExpressionResult prepared = Prepare(formula, text); !prepared.Ok()) return prepared;
  return Evaluation(std::move(text), x, angleMode).Run();
}

ExpressionMessage ExpressionMessageFor(const ExpressionResult& result) {
  constexpr char kPreparation[] = "Error in function";
  switch (result.error) {
    case ExpressionError::None: return {};
    case ExpressionError::NoFunction: return {"No function was specified", kPreparation};
    case ExpressionError::LeadingFactorial: return {"Leading !", kPreparation};
    case ExpressionError::IllegalPair: return {"Illegal " + result.pair, kPreparation};
    case ExpressionError::MoreOpening: return {"More ( than )", kPreparation};
    case ExpressionError::MoreClosing: return {"More ) than (", kPreparation};
    case ExpressionError::UnmatchedParenthesis: return {"Opening and closing parentheses do not match", "Error"};
    case ExpressionError::UndefinedTangent: return {"Undefined tangent", "Error"};
    case ExpressionError::ArcsecDomain: return {"ARCSEC function error", "Error"};
    case ExpressionError::NegativeSquareRoot:
      return {"Attempted to take the square root of a negative number", "Error"};
    case ExpressionError::UnknownFunction: return {"Syntax error in the function.", "Function error"};
    case ExpressionError::FactorialLimit: return {"Can't compute factorial of value larger than 170", ""};
    case ExpressionError::InsufficientElements: return {"Insufficient number of elements", ""};
    case ExpressionError::PermutationsRange: return {"Can't compute permutations", ""};
    case ExpressionError::CombinationsRange: return {"Can't compute combinations", ""};
    case ExpressionError::IllegalRoot: return {"Illegal root of a negative number", "Function error"};
    case ExpressionError::ArithmeticFailure: return {"Error in the function", "Function Error"};
  }
  return {"Error in the function", "Function Error"};
}

double EvaluateExpression(Ui& ui, std::string_view formula, double x, std::int16_t& angleMode,
                          std::int16_t& errorFlag) {
  const ExpressionResult result = EvaluateFormula(formula, x, angleMode);
  if (result.Ok()) return result.value;
  const ExpressionMessage message = ExpressionMessageFor(result);
  ui.Show(message.text, message.title, MessageIcon::None, MessageButtons::Ok);
  errorFlag = -1;
  return 0;
}

}  // namespace parvane
