/*
 * Loads one compared solution, checking after the read that a later solution's industry, household
 * and consumer-good counts equal the first one's, then prepares its results.
 */
#include "comparison/solution_loading.h"

#include "results/simulation_results.h"
#include "results/welfare.h"

namespace parvane {

bool ComparedSolutions::Load(Session& session, std::string_view title, const std::string& path, bool first,
                             const std::function<void()>& refuse) {
  const AfterReadCheck sameDimensions = [&](const ModelStore& m) {
    const std::array<int, 3> found = {m.NumIndustries, m.NumHouseholds, m.NumConsumerGoods};
    if (first) dimensions_ = found;
    else if (found != dimensions_) refuse();
    // The first solution always passes and sets the counts; a later one passes only when all three
    // match, after `refuse` has shown why.
    return first || found == dimensions_;
  };
  if (!LoadSolutionForViewing(session, title, path, {}, sameDimensions)) return false;
  PrepareResults(session, title);
  return true;
}

}  // namespace parvane
