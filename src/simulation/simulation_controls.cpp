/*
 * Turns the keyword-and-value controls of a run without a window into a SimulationControls, then
 * applies them to the session's model and run settings. AddControl parses one control: the value
 * is trimmed, checked and then appended to a list (shocks, instruments, borders) or stored in an
 * optional field, where a later line replaces an earlier one. ReadScenarioFile feeds each line of
 * a file through AddControl into a scratch copy, so the caller's controls change only when every
 * line is accepted. ApplyControls then writes shocks, border options and the regime into the
 * tables, checks the model, and only after that marks the requested instruments and fills in
 * description, tolerance and method.
 */
#include "simulation/simulation_controls.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "common/numbers.h"
#include "common/text_file.h"
#include "common/texts.h"
#include "engine/model_check.h"
#include "model/session.h"
#include "shell/workflow.h"
#include "simulation/shock_tables.h"
#include "tools/expression_evaluator.h"

namespace parvane {

namespace {

constexpr const char* kGovernmentNames[] = {"Federal", "State/Local"};

// Only the string_view's bounds move, so the result points into the caller's text and must not
// outlive it.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

/// "federal:rest" or "state:rest": the government and the rest, lower case.
bool SplitGovernment(std::string_view value, int& government, std::string& rest, std::string& error) {
  // When there is no colon, substr(0, npos) takes the whole value, so the npos test below is still
  // needed to refuse it.
  const std::size_t colon = value.find(':');
  const std::string who = Lower(Trim(value.substr(0, colon)));
  if (colon == std::string_view::npos || (who != "federal" && who != "state")) {
    error = "expected federal:... or state:..., not \"" + std::string(value) + "\"";
    return false;
  }
  // Example: "State : Origin" gives government 1 and rest "origin"; only these two words are
  // accepted, in any case.
  government = who == "federal" ? 0 : 1;
  rest = Lower(Trim(value.substr(colon + 1)));
  return true;
}

bool AddInstrument(SimulationControls& controls, std::string_view value, std::string& error) {
  InstrumentRequest request;
  std::string row;
  if (!SplitGovernment(value, request.government, row, error)) return false;
  const std::optional<double> number = ParseNumber(row);
  // A fractional row such as 2.5 differs from its int cast and is refused, as is anything from
  // kInstrumentRows up.
  if (!number || *number != static_cast<int>(*number) || *number < 0 || *number >= kInstrumentRows) {
    error = "the instrument row must be a whole number from 0 to 16, not \"" + row + "\"";
    return false;
  }
  request.row = static_cast<int>(*number);
  controls.instruments.push_back(request);
  return true;
}

bool AddBorder(SimulationControls& controls, std::string_view value, std::string& error) {
  BorderRequest request;
  std::string principle;
  if (!SplitGovernment(value, request.government, principle, error)) return false;
  if (principle != "origin" && principle != "destination") {
    error = "the border adjustment is origin or destination, not \"" + principle + "\"";
    return false;
  }
  // Any accepted principle other than "origin" is "destination", so false here means destination.
  request.origin = principle == "origin";
  controls.borders.push_back(request);
  return true;
}

bool AddRegime(SimulationControls& controls, std::string_view value, std::string& error) {
  const std::string regime = Lower(Trim(value));
  if (regime != "flexible" && regime != "fixed") {
    error = "the exchange-rate regime is flexible or fixed, not \"" + regime + "\"";
    return false;
  }
  // Flexible is stored as 0 and fixed as 1; ApplyControls passes regime == 1 as the closure
  // table's second option.
  controls.regime = regime == "fixed" ? 1 : 0;
  return true;
}

bool AddTolerance(SimulationControls& controls, std::string_view value, std::string& error) {
  // ReadPlainNumber rather than ParseNumber, so text like "1e-6x" is refused instead of being read
  // in part.
  const std::optional<double> tolerance = ReadPlainNumber(value);
  if (!tolerance || *tolerance < kSmallestTolerance || *tolerance > kLargestTolerance) {
    error = "the tolerance must be a number from 1e-14 to 0.01 (a larger one accepts markets that do not clear), "
            "not \"" + std::string(Trim(value)) + "\"";
    return false;
  }
  controls.tolerance = *tolerance;
  return true;
}

/// A formula whose text cannot be read fails for every cell, so it is refused with the
/// control (and its line) rather than when the table is already changed. Failures that
/// depend on the cell's value (a root of a negative number) can only show then.
bool FormulaReadable(const std::string& formula, std::string& error) {
  if (const std::optional<std::string> problem = FormulaTextProblem(formula)) {
    error = "the formula \"" + formula + "\" cannot be read: " + *problem;
    return false;
  }
  // Evaluating at X = 1.0 shows up syntax errors, which do not depend on X; the switch refuses
  // only those kinds, and every other result (including a value error at 1.0) lets the formula
  // through.
  const ExpressionResult result = EvaluateFormula(formula, 1.0);
  switch (result.error) {
    case ExpressionError::NoFunction:
    case ExpressionError::LeadingFactorial:
    case ExpressionError::IllegalPair:
    case ExpressionError::MoreOpening:
    case ExpressionError::MoreClosing:
    case ExpressionError::UnmatchedParenthesis:
    case ExpressionError::UnknownFunction:
      error = "the formula \"" + formula + "\" cannot be read: " + ExpressionMessageFor(result).text;
      return false;
    default:
      return true;
  }
}

/// The option panel of an output or closure table set, and the table stored with its rules.
bool StoreTableOption(Session& session, int table, bool secondOption) {
  // The table is rebuilt from the current model, so only secondOption differs from what the model
  // already holds.
  ShockTableData data = BuildShockTable(session.model, table);
  data.secondOption = secondOption;
  return StoreShockTable(session, data);
}

bool CheckInstruments(Session& session, const SimulationControls& controls, RunSettings& settings) {
  for (const InstrumentRequest& request : controls.instruments) {
    // request.government and request.row were range-checked when the control was parsed, so both
    // indexes are in bounds here.
    InstrumentBox& box = settings.instruments[request.government][request.row];
    // A box is enabled only for a tax the model can use; the first unavailable request stops the
    // loop, and boxes checked before it stay checked.
    if (!box.enabled) {
      session.ui.Show("The " + std::string(kGovernmentNames[request.government]) + " instrument \"" +
                          InstrumentRowFor(session.model, request.row).label + "\" (row " +
                          std::to_string(request.row) +
                          ") is not available: the government needs a revenue target and a nonzero rate of that tax",
                      kSimulationMessageTitle, MessageIcon::Warning);
      return false;
    }
    box.checked = true;
  }
  return true;
}

/// Names a formula may hold besides X: constants, the operators written as letters
/// (5C2, 5P2, the exponent D) and the functions, which must be followed by "(".
constexpr const char* kFormulaConstants[] = {"E", "PI", "PHI", "C", "P", "D"};
// Names here are accepted only when a bracket follows them; a constant needs none.
constexpr const char* kFormulaFunctions[] = {
    "SIN", "COS", "TAN", "CSC", "SEC", "COT", "ARCSIN", "ASIN", "ARCCOS", "ACOS", "ARCTAN", "ATN", "ARCCOT",
    "ACOT", "ARCCSC", "ACSC", "ARCSEC", "ASEC", "SINH", "CSCH", "COSH", "SECH", "TANH", "COTH", "ARCSINH",
    "ASINH", "ARCCOSH", "ACOSH", "ARCTANH", "ATANH", "ARCCOTH", "ACOTH", "ARCCSCH", "ACSCH", "ARCSECH", "ASECH",
    "LN", "LOG", "ABS", "INT", "EXP", "SQR"};

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }

// Positions in messages are 1-based: index 0 reads "at position 1".
std::string At(std::size_t index) { return " at position " + std::to_string(index + 1); }

}  // namespace

// The text is checked against a strict grammar before ParseNumber is called. "5." and ".5" pass,
// while "." has no digits and is refused; "1e" and "1e+" are refused because the exponent needs a
// digit.
std::optional<double> ReadPlainNumber(std::string_view text) {
  text = Trim(text);
  std::size_t k = 0;
  if (k < text.size() && (text[k] == '+' || text[k] == '-')) ++k;
  // digits counts both the integer and fraction digits, so one digit on either side of the point
  // is enough.
  int digits = 0;
  while (k < text.size() && IsDigitChar(text[k])) ++k, ++digits;
  if (k < text.size() && text[k] == '.') {
    ++k;
    while (k < text.size() && IsDigitChar(text[k])) ++k, ++digits;
  }
  if (digits == 0) return std::nullopt;
  if (k < text.size() && (text[k] == 'e' || text[k] == 'E')) {
    ++k;
    if (k < text.size() && (text[k] == '+' || text[k] == '-')) ++k;
    const std::size_t exponent = k;
    while (k < text.size() && IsDigitChar(text[k])) ++k;
    if (k == exponent) return std::nullopt;
  }
  if (k != text.size()) return std::nullopt;
  const std::optional<double> value = ParseNumber(text);
  // Overflowing text such as "1e999" passes the grammar but is refused here as not finite.
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

std::optional<std::string> FormulaTextProblem(std::string_view formula) {
  for (std::size_t k = 0; k < formula.size();) {
    const char c = formula[k];
    const unsigned char byte = static_cast<unsigned char>(c);
    // Tab is the only byte below space allowed; every other control byte, and each byte from 0x7F
    // up, is refused with its code.
    if (byte < 0x20 || byte >= 0x7F) {
      if (c == '\t') {
        ++k;
        continue;
      }
      return "a control or non-ASCII character (code " + std::to_string(byte) + ")" + At(k);
    }
    if (c == ',') return "a comma" + At(k) + "; write decimals with a point (1.1)";
    // A run of digits and points is read as one number, so "1.2.3" is refused at the position
    // where the run starts.
    if (IsDigitChar(c) || c == '.') {
      const std::size_t start = k;
      int points = 0;
      while (k < formula.size() && (IsDigitChar(formula[k]) || formula[k] == '.')) points += formula[k++] == '.';
      if (points > 1) return "a number with two decimal points" + At(start);
      continue;
    }
    if (IsLetter(c)) {
      const std::size_t start = k;
      std::string name;
      while (k < formula.size() && IsLetter(formula[k])) name += static_cast<char>(std::toupper(static_cast<unsigned char>(formula[k++])));
      std::size_t next = k;
      while (next < formula.size() && formula[next] == ' ') ++next;
      const bool call = next < formula.size() && (formula[next] == '(' || formula[next] == '[' || formula[next] == '{');
      bool known = name == "X";
      for (const char* constant : kFormulaConstants) known = known || name == constant;
      if (call)
        for (const char* function : kFormulaFunctions) known = known || name == function;
      if (!known) return "\"" + std::string(formula.substr(start, k - start)) + "\" is not X, a constant or a function" + At(start);
      continue;
    }
    // The space inside this set makes a blank acceptable between tokens.
    if (std::string_view("+-*/\\^|!%()[]{} ").find(c) == std::string_view::npos)
      return "the character '" + std::string(1, c) + "'" + At(k);
    ++k;
  }
  return std::nullopt;
}

bool AddControl(SimulationControls& controls, std::string_view keyword, std::string_view value, std::string& error) {
  // Keywords are matched in any case and with blanks around them.
  const std::string key = Lower(Trim(keyword));
  if (key == "shock") {
    const std::optional<ShockRequest> shock = ParseShock(Trim(value), error);
    // ParseShock sets error itself; FormulaReadable adds a readability check before the shock is
    // kept, so no table is touched by a formula that can never be read.
    if (!shock || !FormulaReadable(shock->formula, error)) return false;
    controls.shocks.push_back(*shock);
    return true;
  }
  if (key == "instrument") return AddInstrument(controls, value, error);
  if (key == "border") return AddBorder(controls, value, error);
  if (key == "regime") return AddRegime(controls, value, error);
  if (key == "tolerance") return AddTolerance(controls, value, error);
  if (key == "method") {
    const std::string name(Trim(value));
    // An unknown name stores an empty method, clearing any method set by an earlier line.
    controls.method = SolveMethodNamed(name);
    if (!controls.method) error = "the method is standard, newton or auto, not \"" + name + "\"";
    return controls.method.has_value();
  }
  if (key == "description") {
    controls.description = std::string(Trim(value));
    return true;
  }
  error = "unknown control \"" + key + "\" (shock, instrument, border, regime, description, tolerance or method)";
  return false;
}

bool ReadScenarioFile(Session& session, const std::string& path, SimulationControls& controls) {
  // Working on a local copy means a refused line leaves the caller's controls exactly as they
  // were.
  SimulationControls read;
  try {
    ValueReader in(path);
    while (in.HasLine()) {
      const int line = in.LineNumber();
      const std::string text = in.Line();
      const std::string_view content = Trim(text);
      if (content.empty() || content.front() == '#') continue;
      // The keyword ends at the first blank or tab; the rest, possibly empty, is the value and is
      // trimmed again by each control.
      const std::size_t blank = content.find_first_of(" \t");
      const std::string_view keyword = content.substr(0, blank);
      const std::string_view value = blank == std::string_view::npos ? std::string_view() : content.substr(blank + 1);
      std::string error;
      // The raw line is searched, not the trimmed one, so the reported position counts from the
      // start of the line as written.
      const auto control = std::find_if(text.begin(), text.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 && c != '\t';
      });
      if (control != text.end())
        error = "a control character (code " + std::to_string(static_cast<unsigned char>(*control)) +
                ") at position " + std::to_string(control - text.begin() + 1);
      // A control character is reported instead of the control's own error; AddControl is not
      // called when one is found.
      if (!error.empty() || !AddControl(read, keyword, value, error)) {
        session.ui.Show(path + kCR + "Line " + std::to_string(line) + ": " + error, kFileErrorTitle,
                        MessageIcon::Warning);
        return false;
      }
    }
  } catch (const FileError& e) {
    session.ui.Show(path + kCR + e.what(), kFileErrorTitle, MessageIcon::Warning);
    return false;
  }
  // Reached only after the whole file has been read without a refused line.
  controls = std::move(read);
  return true;
}

bool ApplyControls(Session& session, SimulationState& state, const SimulationControls& controls,
                   RunSettings& settings) {
  // Shocks are applied in file order and the first failure stops the rest; earlier changes stay in
  // the model.
  for (const ShockRequest& shock : controls.shocks)
    if (!ApplyShock(session, state, shock)) return false;
  for (const BorderRequest& border : controls.borders) {
    const int table = border.government == 0 ? kFederalOutputTable : kStateOutputTable;
    if (!StoreTableOption(session, table, border.origin)) return false;
  }
  // The regime is written only when a regime line was given; otherwise the closure table is left
  // as it is.
  if (controls.regime && !StoreTableOption(session, kClosureTable, *controls.regime == 1)) return false;
  if (!CheckModel(session, kSimulationMessageTitle)) return false;
  // Instruments are recomputed from the model after the shocks and options, so availability
  // reflects the changed tables before the requested ones are checked.
  settings.instruments = ShowInstrumentChoices(session.model);
  if (!CheckInstruments(session, controls, settings)) return false;
  settings.description = controls.description.value_or(session.model.ModelDescription);
  // The solver gets the very number given, never a text form of it.
  settings.solver.tolerance = controls.tolerance.value_or(session.model.Tolerance);
  settings.solver.method = controls.method.value_or(SolveMethod::kAuto);
  return true;
}

}  // namespace parvane
