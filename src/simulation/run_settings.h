#pragma once
// What the simulation setup's controls hold when a run starts, and the reading of its
// tolerance text. Static and dynamic runs take their settings from here, so the batch tool
// runs exactly what the window would.

#include <optional>
#include <string>
#include <string_view>

#include "simulation/instrument_choices.h"

namespace parvane {

struct Session;

struct RunSettings {
  std::string description;     ///< the case's description ("Describe the simulation case")
  std::string toleranceText;   ///< the error tolerance as typed
  std::string outputFileName;  ///< the result file of a static run (may be empty: not saved)
  InstrumentChoices instruments{};
  SolveMethod method = SolveMethod::kAuto;  ///< how the equilibrium is solved
};

/// The method's name in the controls and the setup ("standard", "newton", "auto").
const char* SolveMethodName(SolveMethod method);
/// The method of a name (any letter case); empty for another text.
std::optional<SolveMethod> SolveMethodNamed(std::string_view name);

/// The tolerance in `text`. A text that is not a positive number cannot end a solve, so it
/// is refused with "The error tolerance must be a positive number" (warning, under the
/// message title) and false is returned.
bool ReadTolerance(Session& session, std::string_view text, double& tolerance);

/// Takes the settings into the store: description, tolerance, method and the instrument
/// choices.
/// False (after the tolerance message) leaves the store unchanged.
bool ApplyRunSettings(Session& session, const RunSettings& settings);

}  // namespace parvane
