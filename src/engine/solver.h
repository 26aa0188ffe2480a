#pragma once
// The one-call form of the static equilibrium solver for operations with a user interface:
// it drives `EquilibriumSolver` step by step, shows the count-down in the window caption and
// the progress, lets the user interface run between steps (an Abort click sets
// `AbortRequested`), and shows the message of a failure.
//
// Preconditions: `CheckModel` succeeded on the session's model.

#include "engine/equilibrium_solver.h"
#include "model/session.h"

namespace parvane {

/// Solves the model in the session's store. True: converged at `Tolerance` (which then
/// holds the tolerance reached), the store holds the solution with current sales-tax bases.
/// False: a message has been shown, or the user aborted (no message); the store holds the
/// last iterate, `Tolerance` is unchanged, and the model must not be saved as a result.
bool SolveEquilibrium(Session& session);

/// SolveEquilibrium that also reports what the solve did and how it ended.
bool SolveEquilibrium(Session& session, SolveStatistics& statistics, SolveOutcome* outcome = nullptr);

}  // namespace parvane
