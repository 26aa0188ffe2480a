/*
 * Starts the equilibrium solver, then has RunSteps call Step once per event-loop pass, reporting
 * Progress out of a fixed 100, until Finished or Abort.
 */
#include "gui/solve_runner.h"

#include "engine/equilibrium_solver.h"
#include "gui/step_runner.h"

namespace parvane::gui {

bool RunSolve(QWidget* parent, EquilibriumSolver& solver, const QString& label) {
  solver.Start();
  return RunSteps(
      parent, label,
      [&solver](int& done, int& total) {
        solver.Step();
        done = solver.Progress();
        total = 100;
        return !solver.Finished();
      },
      [&solver] { solver.Abort(); });
}

}  // namespace parvane::gui
