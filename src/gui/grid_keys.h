#pragma once
// How the grids' key rules see a key press: the keys that move the current cell, and the
// character a key types for the controllers ('\r' Enter, '\b' Backspace).

class QKeyEvent;

namespace parvane::gui {

/// Page Up, Page Down, End, Home or an arrow key.
bool IsNavigationKey(int key);

/// The character a key press types for the grids' key rules; 0 when it types none.
char TypedCharacter(const QKeyEvent* event);

}  // namespace parvane::gui
