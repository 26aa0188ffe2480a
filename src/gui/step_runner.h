#pragma once
// Long work (solves, dynamic runs, pre-calibration, file reading) driven step by step from
// the event loop: between steps the window repaints and an Abort click is seen. While the
// work runs no menu or button handler of the program runs again: either an
// application-modal progress window takes the input, or a window's own Abort button is the
// only control that does (the rest of the user's input to the program's windows is dropped;
// message boxes the work opens still take theirs).

#include <QString>
#include <functional>

#include "common/step_work.h"

class QAbstractButton;
class QWidget;

namespace parvane::gui {

/// One step of the work: sets how far it is (`done` of `total`, total 0 for unknown) and
/// returns true while more steps remain.
using WorkStep = std::function<bool(int& done, int& total)>;

/// Runs `step` until it finishes or Abort is pressed; `onAbort` then runs once (the core's
/// Abort, for example). True when the work finished.
bool RunSteps(QWidget* parent, const QString& label, const WorkStep& step,
              const std::function<void()>& onAbort = {});

/// Starts `work` and steps it behind a progress window labelled `label` until it finishes
/// or its Abort is pressed (the work's Abort then runs). True when it finished by itself.
bool RunWork(QWidget* parent, const QString& label, StepWork& work);

/// Starts `work` and steps it while `abort` (a button of the window that started it) is the
/// one control taking input; a click on it aborts the work without its own handlers
/// running. `shown` receives the progress after every step. True when it finished by itself.
bool RunWorkWithButton(StepWork& work, QAbstractButton* abort, const std::function<void(const WorkProgress&)>& shown);

}  // namespace parvane::gui
