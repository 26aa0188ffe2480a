/*
 * Attaches a small event-filter object, owned by the watched widget, that calls a stored function
 * on either of two event types. OnHoverOrFocus reacts to mouse entry or focus, and
 * OnBackgroundMove to mouse moves or entry on a form's background. The filter never consumes the
 * event, so the widget still handles it normally.
 */
#include "gui/status_help.h"

#include <QEvent>
#include <QWidget>

namespace parvane::gui {

namespace {

/// Calls its function on the events of one kind or another.
class EventCall : public QObject {
 public:
  EventCall(QObject* owner, QEvent::Type first, QEvent::Type second, std::function<void()> call)
      : QObject(owner), first_(first), second_(second), call_(std::move(call)) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == first_ || event->type() == second_) call_();
    return QObject::eventFilter(watched, event);
  }

 private:
  QEvent::Type first_, second_;
  std::function<void()> call_;
};

}  // namespace

void OnHoverOrFocus(QWidget* control, std::function<void()> show) {
  control->setAttribute(Qt::WA_Hover);
  control->installEventFilter(new EventCall(control, QEvent::Enter, QEvent::FocusIn, std::move(show)));
}

void OnBackgroundMove(QWidget* background, std::function<void()> clear) {
  // Mouse tracking is needed for move events to arrive while no button is held.
  background->setMouseTracking(true);
  background->installEventFilter(new EventCall(background, QEvent::MouseMove, QEvent::Enter, std::move(clear)));
}

}  // namespace parvane::gui
