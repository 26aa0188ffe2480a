/*
 * Runs the equilibrium solver to its end as long work and reports how it ended, with the model's
 * own tolerance as the default request.
 */
#include "engine/solver.h"

#include <string>

#include "common/numbers.h"
#include "engine/solve_messages.h"

namespace parvane {

WorkProgress SolverWork::Progress() const {
  return {solver_.Progress(), 100, "Count down No." + Str(solver_.CountDown())};
}

bool SolveEquilibrium(Session& session, std::string_view title, const SolverOptions& options, SolverSummary* summary,
                      SolveOutcome* outcome) {
  SolverWork work(session.model, options);
  RunToEnd(work, session.ui);
  // Summary and outcome are filled before the report, so a caller receives them whether or not the
  // solve failed.
  if (summary != nullptr) *summary = work.Solver().Summary();
  if (outcome != nullptr) *outcome = work.Solver().Outcome();
  return ReportSolveOutcome(session, title, work.Solver().Outcome(), work.Solver().Summary());
}

SolverOptions AtModelTolerance(const ModelStore& store) {
  // Only the tolerance is set; the method and the round limits keep the SolverOptions defaults, so
  // the automatic method is used.
  SolverOptions options;
  options.tolerance = store.Tolerance;
  return options;
}

bool SolveEquilibrium(Session& session, std::string_view title) {
  return SolveEquilibrium(session, title, AtModelTolerance(session.model));
}

}  // namespace parvane
