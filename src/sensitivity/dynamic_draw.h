#pragma once
// A draw of a dynamic sweep: the calibrated model run as a dynamic base case and as the
// policy's alternative scenario, both with the run the workbench makes, in a scratch folder
// of the draw's own; the figures are present values of the changes from the base path to
// the policy path, discounted at the growth rate as the dynamic comparison does.

#include <string>

#include "model/session.h"
#include "sensitivity/sweep_draw.h"

namespace parvane::sensitivity {

/// Runs the base case and the policy over periods 0..*model.periods from the calibrated
/// model in `session` (the settings the dynamic setup proposes: a biological growth ratio
/// of 0.5 and growth from net investment), checks that period 0 of the base path replicates
/// the benchmark and puts the figures into `outcome` (solve statistics: the passes of every
/// period, the method of the last). The folder is made in model.scratchRoot and removed with
/// everything in it before the return, also after a failure. Empty, or the stage that
/// failed. Precondition: model.periods holds a value.
std::string SolveDynamicDraw(Session& session, const SweepModel& model, DrawOutcome& outcome, ModelStore* baseSolution,
                             ModelStore* policySolution);

}  // namespace parvane::sensitivity
