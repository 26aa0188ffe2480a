#pragma once
// Welfare of a solution against the benchmark: utility levels of every agent's nests, the
// static and dynamic compensating and equivalent variations, and the terms-of-trade gain.

#include <string_view>

#include "model/session.h"

namespace parvane {

/// Computes the final-demand totals, `TermsOfTradeGain`, the utility levels and the four
/// variation vectors of the solution in the session's model. An agent whose utility level
/// cannot be measured (a failed aggregate, a zero benchmark level) gets variations of 0; a
/// failed power is shown under `title`.
void PrepareResults(Session& session, std::string_view title);

/// One line of the static welfare table.
struct WelfareLine {
  std::string label;
  double compensating = 0;
  double equivalent = 0;
  double shareOfGnp = 0;  ///< percent; only on the total lines
};

/// The static welfare table as the results show it: one line per agent (inventories
/// first), then "TOTAL", "-terms of trade gain" and "=efficiency gain" (equivalent
/// variation column only on the last two).
std::vector<WelfareLine> StaticWelfareLines(const ModelStore& store);

/// The dynamic welfare table: the same lines from the goods-and-leisure variations, for the
/// households and the governments (no inventories line).
std::vector<WelfareLine> DynamicWelfareLines(const ModelStore& store);

}  // namespace parvane
