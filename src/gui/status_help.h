#pragma once
// The status line of the build windows: a control shows its help text while the mouse is
// over it or it has the focus; the form's background clears the line.

#include <QObject>
#include <functional>

class QWidget;

namespace parvane::gui {

/// Calls `show` whenever the mouse enters `control` or it takes the focus. The filter
/// belongs to the control.
void OnHoverOrFocus(QWidget* control, std::function<void()> show);

/// Calls `clear` whenever the mouse moves over `background` itself (not over a control that
/// takes the move).
void OnBackgroundMove(QWidget* background, std::function<void()> clear);

}  // namespace parvane::gui
