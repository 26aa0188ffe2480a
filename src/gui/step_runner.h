#pragma once
// Long work (solves, dynamic runs, pre-calibration, the tax margins) driven step by step from
// the event loop: between steps the window repaints and an Abort click is seen. While the
// work runs no menu or button handler of the program runs again: either an
// application-modal progress window takes the input, or a window's own Abort button is the
// only control that does (the rest of the user's input to the program's windows is dropped;
// message boxes the work opens still take theirs). Work that is not step-shaped (reading a
// file) runs as one call under the busy pointer: it lets no user input through, so nothing
// can be entered again either.

#include <QEvent>
#include <QString>
#include <functional>

#include "common/step_work.h"

class QAbstractButton;
class QWidget;

namespace parvane {
class Ui;
}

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

/// A driver for a window's long work: `button` reads "Abort" and is the one control taking
/// input while the work runs (RunWorkWithButton), the busy pointer is on, the stage shows in
/// the caption of the window in front and the progress on the Ui's indicator; the button's
/// text, the caption and the pointer are restored afterwards.
WorkDriver AbortButtonDriver(QAbstractButton* button, Ui& ui);

/// Whether an event is the user's input (clicks, keys, shortcuts, wheel, context menus,
/// closing a window), which long work keeps from the windows.
bool IsUserInput(QEvent::Type type);

}  // namespace parvane::gui
