#pragma once
// What every draw of a sweep shares, read once before any draw runs: the sweep file, the
// policy's scenario file, the data's dimensions and names, the assumptions.

#include <string>
#include <vector>

#include "sensitivity/draws.h"
#include "sensitivity/sweep_draw.h"

namespace parvane {
struct Session;
}

namespace parvane::sensitivity {

/// A sweep ready to draw. Invariant: header matches dimensions and model.figures, count is
/// DrawCount(plan, dimensions).
struct PreparedSweep {
  SweepPlan plan;
  SweepModel model;
  std::vector<Dimension> dimensions;
  std::vector<std::string> header;
  int count = 0;
};

/// Reads the sweep file at `path`, the scenario file it names, the model file when it names
/// one, the data (into the session's model, with the assumptions' names) and the
/// assumptions. A dynamic sweep's
/// draws make their folders in the system's temporary folder. The base case is
/// solved with the policy's tolerance and method unless it names its own. False after a
/// message.
bool PrepareSweep(Session& session, const std::string& path, PreparedSweep& prepared);

}  // namespace parvane::sensitivity
