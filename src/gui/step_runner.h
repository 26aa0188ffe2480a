#pragma once
// Long work (solves, dynamic runs, pre-calibration, file reading) driven step by step from
// the event loop: between steps the window repaints and an Abort click is seen. The progress
// window is application-modal, so no menu or button handler runs again while the work is
// under way.

#include <QString>
#include <functional>

class QWidget;

namespace parvane::gui {

/// One step of the work: sets how far it is (`done` of `total`, total 0 for unknown) and
/// returns true while more steps remain.
using WorkStep = std::function<bool(int& done, int& total)>;

/// Runs `step` until it finishes or Abort is pressed; `onAbort` then runs once (the core's
/// Abort, for example). True when the work finished.
bool RunSteps(QWidget* parent, const QString& label, const WorkStep& step,
              const std::function<void()>& onAbort = {});

}  // namespace parvane::gui
