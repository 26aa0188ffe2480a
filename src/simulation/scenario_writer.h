#pragma once
// A case built in the simulation window written as a scenario file, in the form the batch
// tool's `solve --scenario` and File > Open Scenario read (simulation_controls.h), so that it
// runs in batch and back.

#include <string>
#include <vector>

#include "simulation/run_settings.h"

namespace parvane {

struct ModelStore;
struct Session;

/// The controls that turn `before` (the model as read) into `after` (the model handed to the
/// setup): one shock per editable cell of the 32 tables whose value differs, with its value
/// in full ("shock 0:3:1 = 0.0825"), the border principles and exchange-rate regime that
/// differ, the instruments checked in `settings` that `before` does not have, and the
/// description, tolerance and method of `settings`. A scenario only adds instruments, so one
/// unchecked in `settings` is not written.
std::vector<std::string> ScenarioLines(const ModelStore& before, const ModelStore& after, const RunSettings& settings);

/// Writes `lines` under a heading comment as the scenario file `path`, safely (the old file
/// stays whole until the new one is complete). False after a message under "File Error".
bool WriteScenarioFile(Session& session, const std::string& path, const std::vector<std::string>& lines);

}  // namespace parvane
