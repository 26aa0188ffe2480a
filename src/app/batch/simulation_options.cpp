/*
 * Adds the simulation-control options to a command and turns them into SimulationControls. The
 * scenario file is read first, then each option becomes a keyword and value passed to AddControl.
 * ReadNumberOption parses one numeric option against an inclusive range.
 */
#include "app/batch/simulation_options.h"

#include "app/batch/commands.h"
#include "common/numbers.h"
#include "model/session.h"

namespace parvane::batch {

void AddControlOptions(CLI::App& command, ControlOptions& o) {
  command.add_option("--scenario", o.scenario, "Scenario file: one control per line (shock, instrument, ...)")
      ->check(kFileName);
  command.add_option("--shock", o.shocks,
                     "TABLE:ROWS:COLS=FORMULA, e.g. 0:*:1=X*1.1 raises every Federal labor tax rate by 10 %");
  command.add_option("--instrument", o.instruments, "federal|state:ROW, a revenue instrument (setup rows 0..16)");
  command.add_option("--border", o.borders, "federal|state:origin|destination");
  command.add_option("--regime", o.regime, "Exchange-rate regime: flexible or fixed");
  command.add_option("--description", o.description, "Description of the case");
  command.add_option("--method", o.method, "Solution method: standard, newton or auto (default: auto)");
  command.add_option("--tolerance", o.tolerance, "Error tolerance, 1e-14 to 0.01 (default: the model's)");
}

bool CollectControls(Session& session, std::string_view title, const ControlOptions& o,
                     SimulationControls& controls) {
  if (!o.scenario.empty() && !ReadScenarioFile(session, o.scenario, controls)) return false;
  std::vector<std::pair<const char*, std::string>> given;
  // Order of application: shocks, instruments, borders, then the single-valued regime,
  // description, method and tolerance, all after the scenario file's controls; empty single values
  // are skipped.
  for (const std::string& s : o.shocks) given.emplace_back("shock", s);
  for (const std::string& s : o.instruments) given.emplace_back("instrument", s);
  for (const std::string& s : o.borders) given.emplace_back("border", s);
  if (!o.regime.empty()) given.emplace_back("regime", o.regime);
  if (!o.description.empty()) given.emplace_back("description", o.description);
  if (!o.method.empty()) given.emplace_back("method", o.method);
  if (!o.tolerance.empty()) given.emplace_back("tolerance", o.tolerance);
  for (const auto& [keyword, value] : given) {
    std::string error;
    // The first control AddControl refuses stops the collection with a message naming the option
    // and its value; controls added before it stay in controls.
    if (!AddControl(controls, keyword, value, error)) {
      session.ui.Show("--" + std::string(keyword) + " " + value + ": " + error, title,
                      MessageIcon::Warning);
      return false;
    }
  }
  return true;
}

bool ReadNumberOption(Session& session, std::string_view title, const std::string& name, const std::string& text,
                      double minimum,
                      double maximum, double& value, const std::string& outOfRange) {
  const std::optional<double> number = ReadPlainNumber(text);
  // Both bounds are inclusive: with 1e-14 and 0.01, "0.01" is taken and "0.02" is not.
  if (number && *number >= minimum && *number <= maximum) {
    value = *number;
    return true;
  }
  // A number out of range gets outOfRange as its message when one is given. Text that is no
  // number, or an empty outOfRange, gets the general message naming both bounds.
  if (number && !outOfRange.empty()) {
    session.ui.Show(outOfRange, title, MessageIcon::Warning);
    return false;
  }
  session.ui.Show(name + " must be a number from " + FormatFileNumber(minimum) + " to " + FormatFileNumber(maximum) +
                      ", not \"" + text + "\".",
                  title, MessageIcon::Warning);
  return false;
}

}  // namespace parvane::batch
