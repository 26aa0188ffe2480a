#pragma once
// Draws of a sweep run on several threads at once. Each draw has a session of its own and
// the core keeps no state outside a session, so the threads share nothing but the prepared
// sweep, which they only read.

#include <functional>
#include <string>
#include <vector>

#include "sensitivity/prepared_sweep.h"

namespace parvane::sensitivity {

/// A finished draw: its number, the values drawn, how it ended and how long it took.
struct FinishedDraw {
  int draw = 0;
  std::vector<double> values;
  DrawOutcome outcome;
  double seconds = 0;
};

/// Called once per finished draw, one call at a time; false stops the run (the draws under
/// way finish, no new one starts).
using DrawSink = std::function<bool(const FinishedDraw&)>;

/// Runs the draws `pending` on `jobs` threads (at least 1), handing each to `sink` as it
/// ends. A draw that throws ends as failed with the exception's text. False when the sink
/// stopped the run.
bool RunDraws(const PreparedSweep& sweep, const std::vector<int>& pending, int jobs, const DrawSink& sink);

}  // namespace parvane::sensitivity
