#include "engine/solver.h"

#include <string>

#include "common/numbers.h"
#include "engine/solve_messages.h"

namespace parvane {

WorkProgress SolverWork::Progress() const {
  return {solver_.Progress(), 100, "Count down No." + Str(solver_.CountDown())};
}

bool SolveEquilibrium(Session& session, SolveStatistics& statistics, SolveOutcome* outcome) {
  SolverWork work(session.model);
  RunToEnd(work, session.ui);
  statistics = work.Solver().Statistics();
  if (outcome != nullptr) *outcome = work.Solver().Outcome();
  return ReportSolveOutcome(session, work.Solver().Outcome(), statistics);
}

bool SolveEquilibrium(Session& session) {
  SolveStatistics statistics;
  return SolveEquilibrium(session, statistics);
}

}  // namespace parvane
