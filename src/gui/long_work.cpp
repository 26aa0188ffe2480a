/*
 * Runs long work with the busy pointer on and the frame's input dropped. The object's lifetime
 * brackets the work: construction turns the pointer on and installs an application-wide event
 * filter, and destruction undoes both. The filter lets every event that is not user input through.
 */
#include "gui/long_work.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QWidget>

#include "common/ui.h"

namespace parvane::gui {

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

// Keeps the top-level window of `frame`, so input to any widget inside it is caught by comparing
// windows; a null frame leaves only actions filtered.
LongWork::LongWork(Ui& ui, QWidget* frame) : ui_(ui), frame_(frame ? frame->window() : nullptr) {
  ui_.SetBusy(true);
  QApplication::instance()->installEventFilter(this);
}

LongWork::~LongWork() {
  QApplication::instance()->removeEventFilter(this);
  ui_.SetBusy(false);
}

bool LongWork::eventFilter(QObject* watched, QEvent* event) {
  if (!IsUserInput(event->type())) return false;
  // Menu shortcuts arrive at their actions; every other input at a widget of some window.
  if (qobject_cast<QAction*>(watched)) return true;
  const auto* widget = qobject_cast<QWidget*>(watched);
  return widget && frame_ && widget->window() == frame_;
}

}  // namespace parvane::gui
