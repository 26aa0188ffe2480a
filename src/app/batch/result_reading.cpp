/*
 * Loads a result for viewing, then prepares its tables in a second session whose Ui counts the
 * messages shown. The model is moved there and back, so the caller's session ends with the
 * prepared model.
 */
#include "app/batch/result_reading.h"

#include <utility>

#include "app/batch/counting_ui.h"
#include "results/simulation_results.h"
#include "results/welfare.h"

namespace parvane::batch {

std::optional<WelfareMessages> ReadResultForViewing(Session& session, std::string_view title, const std::string& path) {
  if (!LoadSolutionForViewing(session, title, path)) return std::nullopt;
  CountingUi counting(session.ui);
  Session measuring{counting};
  measuring.model = std::move(session.model);
  measuring.workspace = session.workspace;
  PrepareResults(measuring, title);
  session.model = std::move(measuring.model);
  return WelfareMessages{counting.shown, counting.problems};
}

}  // namespace parvane::batch
