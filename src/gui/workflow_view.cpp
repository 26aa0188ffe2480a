#include "gui/workflow_view.h"

#include <QCloseEvent>

namespace parvane::gui {

WorkflowView::WorkflowView(WorkflowRegistry& registry, WorkflowWindow kind, QWidget* parent)
    : QWidget(parent), registry_(registry), kind_(kind) {
  setWindowTitle(QString::fromUtf8(WorkflowCaption(kind).data(), static_cast<qsizetype>(WorkflowCaption(kind).size())));
  registry_.SetOpen(kind_, true);
}

WorkflowView::~WorkflowView() { registry_.SetOpen(kind_, false); }

void WorkflowView::closeEvent(QCloseEvent* event) {
  if (!QueryClose()) {
    event->ignore();
    return;
  }
  // The flag goes now, not when the deferred delete runs, so the next window may open.
  registry_.SetOpen(kind_, false);
  event->accept();
}

}  // namespace parvane::gui
