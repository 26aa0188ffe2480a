#pragma once
// A static solve run from a window: the solver's steps driven from the event loop behind
// the progress window, the count-down stage in its label, Abort ending the solve between
// steps.

#include <QString>

class QWidget;

namespace parvane {
class EquilibriumSolver;
}

namespace parvane::gui {

/// Starts `solver` and steps it to its end or to an Abort. True when it finished by itself
/// (its outcome says whether it converged).
bool RunSolve(QWidget* parent, EquilibriumSolver& solver, const QString& label);

}  // namespace parvane::gui
