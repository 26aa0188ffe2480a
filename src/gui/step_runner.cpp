#include "gui/step_runner.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace parvane::gui {

bool RunSteps(QWidget* parent, const QString& label, const WorkStep& step, const std::function<void()>& onAbort) {
  QProgressDialog progress(label, QObject::tr("&Abort"), 0, 0, parent);
  progress.setObjectName("WorkProgress");
  progress.setWindowModality(Qt::ApplicationModal);
  progress.setMinimumDuration(0);
  progress.setAutoReset(false);
  progress.setAutoClose(false);
  progress.show();
  for (;;) {
    QCoreApplication::processEvents();
    if (progress.wasCanceled()) {
      if (onAbort) onAbort();
      return false;
    }
    int done = 0, total = 0;
    const bool more = step(done, total);
    progress.setMaximum(total);
    progress.setValue(total > 0 ? done : 0);
    if (!more) return true;
  }
}

}  // namespace parvane::gui
