#include "building/precalibrate_workspace.h"

#include "building/precalibration.h"
#include "building/prepare_benchmark.h"

namespace parvane {

bool PreCalibrateWorkspace(Session& session, bool killScratchFiles, const SchemePreparationOptions& options) {
  const PreparedSchemes prepared = PrepareSchemesForPreCalibration(session, options);
  if (prepared.outcome != PreparedSchemes::Outcome::Ready) return false;
  const auto& entries = [&](AggregationList list) -> const IntVector& {
    return prepared.schemes[static_cast<std::size_t>(list)].entries;
  };
  const AggregationSchemes schemes{entries(AggregationList::Industries), entries(AggregationList::Goods),
                                   entries(AggregationList::Households)};
  return PrepareBenchmark(session, schemes, killScratchFiles) && PreCalibrate(session, killScratchFiles);
}

}  // namespace parvane
