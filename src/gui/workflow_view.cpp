#include "gui/workflow_view.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>

namespace parvane::gui {

WorkflowView::WorkflowView(WorkflowRegistry& registry, WorkflowWindow kind, QWidget* parent)
    : QWidget(parent), registry_(registry), kind_(kind) {
  setWindowTitle(QString::fromUtf8(WorkflowCaption(kind).data(), static_cast<qsizetype>(WorkflowCaption(kind).size())));
  registry_.SetOpen(kind_, true);
}

WorkflowView::~WorkflowView() { registry_.SetOpen(kind_, false); }

void WorkflowView::CloseWindow() {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
    sub->close();
  else
    close();
}

void WorkflowView::closeEvent(QCloseEvent* event) {
  if (!QueryClose()) {
    event->ignore();
    return;
  }
  // The flag goes now, not when the deferred delete runs, so the next window may open.
  registry_.SetOpen(kind_, false);
  event->accept();
}

void WorkflowView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  WatchActivation();
}

void WorkflowView::WatchActivation() {
  auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
  if (!sub || sub == sub_ || !sub->mdiArea()) return;
  sub_ = sub;
  // Workflow windows open centred in the main window, at their own size within it, unless
  // the analyst works maximised.
  if (!sub->isMaximized()) {
    const QSize area = sub->mdiArea()->viewport()->size();
    const QSize frame = sub->sizeHint() - sizeHint();  // the document window's title and borders
    sub->resize((OpeningSize(area - frame) + frame).boundedTo(area));
    sub->move(std::max(0, (area.width() - sub->width()) / 2), std::max(0, (area.height() - sub->height()) / 2));
  }
  // The area reports no window (nullptr) while a dialog or another program has the focus;
  // only another document window counts as having been active in between.
  connect(sub->mdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* active) {
    if (!active) return;
    if (active != sub_) {
      otherWasActive_ = true;
      return;
    }
    if (!otherWasActive_) return;
    otherWasActive_ = false;
    Reactivated();
  });
}

}  // namespace parvane::gui
