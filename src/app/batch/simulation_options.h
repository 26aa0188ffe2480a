#pragma once
// The simulation controls of the solve and dynamic commands: one set of options, read into
// the same controls a scenario file holds.

#include <CLI/CLI.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "simulation/simulation_controls.h"

namespace parvane::batch {

struct ControlOptions {
  std::string scenario;  ///< scenario file, read first
  std::vector<std::string> shocks, instruments, borders;
  std::string regime, description, method;
  std::string tolerance;  ///< empty: not given
};

/// Adds --scenario, --shock, --instrument, --border, --regime, --description, --tolerance,
/// --method.
void AddControlOptions(CLI::App& command, ControlOptions& options);

/// The scenario file's controls followed by those of the command line (so the command line
/// has the last word). False after a message (titled `title`) naming the bad option or line.
bool CollectControls(Session& session, std::string_view title, const ControlOptions& options,
                     SimulationControls& controls);

/// Reads `text`, the value of option `name`, as a plain decimal number from `minimum` to
/// `maximum` (no hexadecimal, no "nan" or "inf", nothing after the number). False after a
/// message saying what the option takes (`outOfRange`, when given, for a number outside the
/// range), titled `title`.
bool ReadNumberOption(Session& session, std::string_view title, const std::string& name, const std::string& text,
                      double minimum, double maximum, double& value, const std::string& outOfRange = {});

}  // namespace parvane::batch
