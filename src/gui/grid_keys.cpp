/*
 * Answers two questions for the grids' key rules: whether a key only moves the current cell, and
 * which single ASCII character or control code ('\r', '\b') a key press types.
 */
#include "gui/grid_keys.h"

#include <QKeyEvent>

namespace parvane::gui {

bool IsNavigationKey(int key) {
  switch (key) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
      return true;
    default:
      return false;
  }
}

char TypedCharacter(const QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return '\r';
    case Qt::Key_Backspace: return '\b';
    default: break;
  }
  const QString text = event->text();
  // Anything other than exactly one character from space to tilde types nothing, so keys with no
  // text or with non-ASCII text return 0.
  if (text.size() != 1 || text[0].unicode() < 32 || text[0].unicode() > 126) return 0;
  return static_cast<char>(text[0].unicode());
}

}  // namespace parvane::gui
