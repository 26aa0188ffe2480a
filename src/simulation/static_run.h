#pragma once
// A static run: one equilibrium of the model with the setup's settings, saved as a result
// file when an output name is given.

#include <string>

#include "engine/solve_status.h"
#include "simulation/run_settings.h"
#include "simulation/simulation_state.h"

namespace parvane {

struct Session;

/// The result file a typed output name stands for: the extension becomes VZM (the text
/// after the first "." of the file name is replaced when it is not VZM in any letter case,
/// ".VZM" is appended when there is none), and a name without a folder goes into
/// `dataFolder`.
std::string ResultFileName(const std::string& typed, const std::string& dataFolder);

/// How a static run ended.
enum class StaticRunEnd {
  Solved,          ///< solved (and saved, when an output name was given and the save worked)
  ToleranceRefused,  ///< the tolerance is not a positive number: the setup stays open on it
  OutputRefused,     ///< the output name was refused: the setup stays open on it
  NotSolved,       ///< the solve failed or was aborted (its message has been shown)
};

/// Solves the model once. `settings.outputFileName` is rewritten by ResultFileName; an
/// invalid folder shows "Invalid path for file <name>" and an existing file asks before it
/// is replaced (No refuses the name). The model counts as changed until the result is
/// saved; the state's OutputFileName is the name used. The window caption is "Simulation
/// Setup" again at the end.
/// Precondition: CheckModel succeeded on the session's model.
/// `statistics`, when given, receives what the solve did.
StaticRunEnd RunStaticSimulation(Session& session, SimulationState& state, RunSettings& settings,
                                 SolveStatistics* statistics = nullptr);

}  // namespace parvane
