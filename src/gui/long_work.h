#pragma once
// A long piece of work on the user-interface thread: the busy pointer is on, windows keep
// repainting when the work yields, and the user's input to the frame (clicks, keys, menu
// shortcuts) is dropped so that no handler of a window runs again before the work ends.
// Message boxes and dialogs the work opens are windows of their own and still take input.

#include <QEvent>
#include <QObject>
#include <QPointer>

class QWidget;

namespace parvane {
class Ui;
}

namespace parvane::gui {

/// Whether an event is the user's input (clicks, keys, shortcuts, wheel, context menus,
/// closing a window), which long work keeps from the windows.
bool IsUserInput(QEvent::Type type);

class LongWork : public QObject {
 public:
  /// Starts the work for the windows inside `frame`.
  LongWork(Ui& ui, QWidget* frame);
  ~LongWork() override;
  LongWork(const LongWork&) = delete;
  LongWork& operator=(const LongWork&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Ui& ui_;
  QPointer<QWidget> frame_;
};

}  // namespace parvane::gui
