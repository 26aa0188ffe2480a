#pragma once
// The scheme editor ("Aggregate industries", goods or households), shown modally from the
// aggregation window: items picked in "&Aggregate this:" join the aggregate headed by the
// item then picked in "&to that:". Drawn from and forwarded to the core's AggregateEditor.

#include <QDialog>

#include "building/aggregate_editor.h"

class QLabel;
class QListWidget;

namespace parvane::gui {

class AggregateDialog : public QDialog {
  Q_OBJECT
 public:
  /// Starts the editor for `list`; when its headings cannot be read the editor has said why
  /// and `Started()` is false.
  AggregateDialog(Session& session, AggregationList list, QWidget* parent = nullptr);
  bool Started() const { return started_; }
  const AggregateEditor& Editor() const { return editor_; }

  /// A click (or Enter) on item `index` of the left or the right list.
  void ClickLeft(int index);
  void ClickRight(int index);
  void PressOk();
  void PressCancel() { reject(); }
  /// Cancel, Escape and the close box alike: the shared cancel flag is set.
  void reject() override;

 private:
  QListWidget* AddList(const QString& label, AggregateEditor::Control help, int column);
  void Refresh();
  void Help(AggregateEditor::Control control);

  AggregateEditor editor_;
  QListWidget* left_ = nullptr;
  QListWidget* right_ = nullptr;
  QLabel* counter_ = nullptr;
  QLabel* status_ = nullptr;
  bool started_ = false;
};

}  // namespace parvane::gui
