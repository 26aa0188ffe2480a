#pragma once
// Base of the eight workflow windows' views: keeps the window's registry flag, asks the
// window's own closing question before it goes, and tells the window when it becomes the
// active document window again after another one was.

#include <QPointer>
#include <QWidget>

#include "shell/workflow.h"

class QMdiSubWindow;

namespace parvane::gui {

class WorkflowView : public QWidget {
  Q_OBJECT
 public:
  WorkflowView(WorkflowRegistry& registry, WorkflowWindow kind, QWidget* parent = nullptr);
  ~WorkflowView() override;
  WorkflowWindow Kind() const { return kind_; }

  /// Closes the document window holding the view (or the view itself outside one).
  void CloseWindow();

 protected:
  /// The window's save question; false keeps the window open.
  virtual bool QueryClose() { return true; }
  /// The window is active again after another document window was: windows that reload
  /// their files on activation do it here. Message boxes and dialogs do not count.
  virtual void Reactivated() {}
  /// The size the window opens at within a frame area of `area`: its own size hint, unless
  /// it shows tables and charts that read better large.
  virtual QSize OpeningSize(QSize area) const { return sizeHint().boundedTo(area); }
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void WatchActivation();

  WorkflowRegistry& registry_;
  WorkflowWindow kind_;
  QPointer<QMdiSubWindow> sub_;
  bool otherWasActive_ = false;
};

}  // namespace parvane::gui
