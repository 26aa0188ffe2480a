#pragma once
// The simulation controls of a run without a window, from the command line or a scenario
// file: shocks to the parameter tables, revenue instruments, the exchange-rate regime and
// border adjustments, the description and the tolerance. They are applied as the analyst
// would set them in the windows, through the same tables and setup.
//
// A scenario file holds one control per line, as `keyword value`:
//   # raise every Federal labor tax rate by 10 %, State/Local income tax balances the budget
//   shock 0:*:1 = X*1.1
//   instrument state:16
//   tolerance 1e-6
//   method newton
// Blank lines and lines starting with '#' are skipped.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "simulation/run_settings.h"
#include "simulation/shock_command.h"
#include "simulation/simulation_state.h"

namespace parvane {

struct Session;

/// One requested instrument: government g (0 Federal, 1 State/Local) and setup row 0..16.
struct InstrumentRequest {
  int government = 0;
  int row = 0;
};

/// One requested border adjustment: government g and whether the origin principle applies.
struct BorderRequest {
  int government = 0;
  bool origin = false;
};

struct SimulationControls {
  std::vector<ShockRequest> shocks;              ///< applied in order
  std::vector<InstrumentRequest> instruments; ///< checked in addition to the model's own
  std::vector<BorderRequest> borders;
  std::optional<int> regime;                  ///< 0 flexible, 1 fixed exchange rate
  std::optional<std::string> description;
  std::optional<double> tolerance;
  std::optional<SolveMethod> method;
};

/// The tolerances a run accepts. Above the largest, a "solution" leaves markets visibly
/// out of balance (a tolerance of 1e308 stops at the first pass with labor demand 0.27 %
/// above supply); below the smallest, rounding of the accounts' sums decides, not the
/// iteration.
inline constexpr double kSmallestTolerance = 1e-14;
inline constexpr double kLargestTolerance = 1e-2;

/// `text` as a plain decimal number: an optional sign, digits with at most one point, an
/// optional exponent, blanks around it; finite. Nothing for anything else ("0x10", "nan",
/// "1,1", "2junk").
std::optional<double> ReadPlainNumber(std::string_view text);

/// Why a formula's text cannot be taken whole, with the 1-based position of the first
/// character that is refused (a decimal comma, a control character, a name that is no
/// function, constant or X, a number with two points); nothing when it can. The evaluator
/// itself is lenient (it skips what it does not know), so a formula typed in a control is
/// checked here first.
std::optional<std::string> FormulaTextProblem(std::string_view formula);

/// Adds the control `keyword` (shock, instrument, regime, border, description, tolerance,
/// method)
/// with its `value` to `controls`. False with `error` saying what is wrong.
bool AddControl(SimulationControls& controls, std::string_view keyword, std::string_view value, std::string& error);

/// Reads a scenario file into `controls`. A line that is not a control is refused before
/// anything is changed, with a message naming the file and the line number. False after
/// the message.
bool ReadScenarioFile(Session& session, const std::string& path, SimulationControls& controls);

/// Applies the shocks, border adjustments and regime to the model in memory, checks the
/// model, then checks the requested instruments in `settings` (one the model cannot use is
/// refused with a message) and sets the description, the tolerance (the model's own when
/// none is given) and the method (auto when none is given). False after a
/// message; the model may then hold some of the changes.
bool ApplyControls(Session& session, SimulationState& state, const SimulationControls& controls,
                   RunSettings& settings);

}  // namespace parvane
