#pragma once
// Base of the eight workflow windows' views: keeps the window's registry flag and asks the
// window's own closing question before it goes.

#include <QWidget>

#include "shell/workflow.h"

namespace parvane::gui {

class WorkflowView : public QWidget {
  Q_OBJECT
 public:
  WorkflowView(WorkflowRegistry& registry, WorkflowWindow kind, QWidget* parent = nullptr);
  ~WorkflowView() override;
  WorkflowWindow Kind() const { return kind_; }

 protected:
  /// The window's save question; false keeps the window open.
  virtual bool QueryClose() { return true; }
  void closeEvent(QCloseEvent* event) override;

 private:
  WorkflowRegistry& registry_;
  WorkflowWindow kind_;
};

}  // namespace parvane::gui
