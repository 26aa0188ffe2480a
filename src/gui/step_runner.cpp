/*
 * Runs step-shaped work in a loop that processes events between steps, so windows repaint and an
 * Abort can be seen while no other handler gets input. RunSteps and RunWork use an
 * application-modal progress dialog whose cancel button reads Abort. RunWorkWithButton instead
 * installs an application-wide AbortGate that drops input to the working window and the windows
 * beneath it, and turns the Abort button's press into a flag. AbortButtonDriver wraps
 * RunWorkWithButton with the button's relabelling, a busy caption and the progress indicator.
 */
#include "gui/step_runner.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressDialog>

#include "common/ui.h"

namespace parvane::gui {

// Close counts as input, so a window cannot be closed while work is running.
bool IsUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::Close:
      return true;
    default:
      return false;
  }
}

namespace {

/// Lets only the Abort button (and windows that open meanwhile: message boxes) take input;
/// the button's press becomes the abort request instead of a click.
class AbortGate : public QObject {
 public:
  explicit AbortGate(QAbstractButton* abort) : abort_(abort), window_(abort->window()) {
    QApplication::instance()->installEventFilter(this);
  }
  ~AbortGate() override { QApplication::instance()->removeEventFilter(this); }
  bool Requested() const { return requested_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Paint, timer and other events that are not input pass through, so the windows keep
    // repainting.
    if (!IsUserInput(event->type())) return false;
    if (watched == abort_) {
      // A mouse release, or Space or Return pressed on the button, counts as the press; the event
      // is still swallowed, so the button's own clicked handler never runs.
      const bool pressed = event->type() == QEvent::MouseButtonRelease ||
                           (event->type() == QEvent::KeyPress && (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space ||
                                                                 static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return));
      if (pressed) requested_ = true;
      return event->type() != QEvent::ShortcutOverride;
    }
    // Actions such as menu items and shortcuts get no input at all while the work runs.
    if (qobject_cast<QAction*>(watched)) return true;
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) return false;
    // Input to the window that runs the work, or to the windows below it, is dropped.
    const QWidget* target = widget->window();
    // Walks from the working window to the window of each parent in turn. A dialog opened over the
    // main window therefore drops input to both, while a message box opened by the work is not on
    // that chain and keeps its input.
    for (const QWidget* w = window_; w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr)
      if (target == w) return true;
    return false;
  }

 private:
  QPointer<QAbstractButton> abort_;
  QPointer<QWidget> window_;
  bool requested_ = false;
};

}  // namespace

bool RunSteps(QWidget* parent, const QString& label, const WorkStep& step, const std::function<void()>& onAbort) {
  // A minimum and maximum of 0 make the dialog a busy indicator until the first step reports a
  // total.
  QProgressDialog progress(label, QObject::tr("&Abort"), 0, 0, parent);
  progress.setObjectName("WorkProgress");
  progress.setWindowModality(Qt::ApplicationModal);
  progress.setMinimumDuration(0);
  // With autoReset and autoClose off, reaching the maximum neither resets nor hides the dialog
  // while the loop still runs.
  progress.setAutoReset(false);
  progress.setAutoClose(false);
  progress.show();
  for (;;) {
    // Events are processed before each step, so a cancel seen here aborts the work before another
    // step starts.
    QCoreApplication::processEvents();
    if (progress.wasCanceled()) {
      if (onAbort) onAbort();
      return false;
    }
    int done = 0, total = 0;
    const bool more = step(done, total);
    progress.setMaximum(total);
    // An unknown total of 0 keeps the dialog busy at value 0; done 40 of a total of 100 shows 40%.
    progress.setValue(total > 0 ? done : 0);
    if (!more) return true;
  }
}

bool RunWork(QWidget* parent, const QString& label, StepWork& work) {
  work.Start();
  // Work that finishes inside Start never shows the progress window.
  if (work.Finished()) return true;
  return RunSteps(
      parent, label,
      [&work](int& done, int& total) {
        work.Step();
        const WorkProgress progress = work.Progress();
        done = progress.done;
        total = progress.total;
        return !work.Finished();
      },
      [&work] { work.Abort(); });
}

bool RunWorkWithButton(StepWork& work, QAbstractButton* abort, const std::function<void(const WorkProgress&)>& shown) {
  // The gate lives for exactly this run, and its destructor removes the application filter on
  // every return path.
  const AbortGate gate(abort);
  work.Start();
  while (!work.Finished()) {
    // Progress is passed on before events are processed, so the repaint that follows includes it.
    if (shown) shown(work.Progress());
    QCoreApplication::processEvents();
    // The abort check comes after events and before the next Step, so the work is aborted between
    // steps, never inside one.
    if (gate.Requested()) {
      work.Abort();
      return false;
    }
    work.Step();
  }
  return true;
}

WorkDriver AbortButtonDriver(QAbstractButton* button, Ui& ui) {
  return [button, &ui](StepWork& work) {
    // The button's caption is saved so it can be put back after the work.
    const QString text = button->text();
    button->setText(QObject::tr("Abort"));
    {
      // Scoped so that the busy caption ends and the indicator is reset to 0 of 0 before the
      // button's text returns.
      const BusyCaption busy(ui, ui.Caption());
      RunWorkWithButton(work, button, [&ui](const WorkProgress& progress) {
        // An empty stage leaves the caption as it was.
        if (!progress.stage.empty()) ui.SetCaption(progress.stage);
        ui.SetProgress(progress.done, progress.total);
      });
      ui.SetProgress(0, 0);
    }
    button->setText(text);
  };
}

}  // namespace parvane::gui
