#include "engine/solver.h"

#include <string>

#include "common/numbers.h"
#include "engine/solve_messages.h"

namespace parvane {

bool SolveEquilibrium(Session& session, SolveStatistics& statistics, SolveOutcome* outcome) {
  Ui& ui = session.ui;
  const BusyCaption busy(ui, ui.Caption());
  EquilibriumSolver solver(session.model);
  solver.Start();
  std::string caption;
  int shownProgress = -1;
  while (!solver.Finished()) {
    caption.assign("Count down No.");  // reuses its buffer: no allocation per step
    caption += Str(solver.CountDown());
    ui.SetCaption(caption);
    solver.Step();
    if (solver.Progress() != shownProgress) {
      shownProgress = solver.Progress();
      ui.SetProgress(shownProgress, 100);
    }
    if (solver.Finished()) break;
    ui.Yield();
    if (session.model.AbortRequested) solver.Abort();
  }
  statistics = solver.Statistics();
  if (outcome != nullptr) *outcome = solver.Outcome();
  return ReportSolveOutcome(session, solver.Outcome(), statistics);
}

bool SolveEquilibrium(Session& session) {
  SolveStatistics statistics;
  return SolveEquilibrium(session, statistics);
}

}  // namespace parvane
