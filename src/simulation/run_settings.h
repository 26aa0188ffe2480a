#pragma once
// What the simulation setup's controls hold when a run starts, and the reading of its
// tolerance text. Static and dynamic runs take their settings from here, so the batch tool
// runs exactly what the window would. The tolerance is held as the number read from the
// box or the command line and reaches the solver as that very number.

#include <optional>
#include <string>
#include <string_view>

#include "engine/solver_options.h"
#include "simulation/instrument_choices.h"

namespace parvane {

struct Session;

struct RunSettings {
  std::string description;     ///< the case's description ("Describe the simulation case")
  std::string outputFileName;  ///< the result file of a static run (may be empty: not saved)
  InstrumentChoices instruments{};
  SolverOptions solver;  ///< the error tolerance asked for and the method
};

/// The method's name in the controls and the setup ("standard", "newton", "auto").
const char* SolveMethodName(SolveMethod method);
/// The method of a name (any letter case); empty for another text.
std::optional<SolveMethod> SolveMethodNamed(std::string_view name);

/// The tolerance in `text`. A text that is not a positive number cannot end a solve, so it
/// is refused with "The error tolerance must be a positive number" (warning, titled
/// kSimulationMessageTitle) and false is returned, `tolerance` unchanged.
bool ReadTolerance(Session& session, std::string_view text, double& tolerance);

/// Takes the settings into the store before a run: the description, the instrument choices
/// and the tolerance asked for as the model's error tolerance (`Tolerance`, saved with it).
/// The solver itself gets `settings.solver`. A tolerance that is not a finite positive
/// number is refused as ReadTolerance refuses it: false, the store unchanged.
bool ApplyRunSettings(Session& session, const RunSettings& settings);

}  // namespace parvane
