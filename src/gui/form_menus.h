#pragma once
// The File and Help menus of the windows that build a model (tax system, aggregation): File
// with "Printer &Setup" ("&Select Printer...", "Select &Font..."), "&Print" (Ctrl+P),
// "&Cancel" and "E&xit"; Help with "&Contents" (Ctrl+F1, only when the help pages were
// found) and "&About".

#include <QList>
#include <functional>

class QAction;
class QMenu;
class QString;
class QWidget;

namespace parvane::gui {

class MainWindow;

/// Adds item `caption` to `menu`, named `name` for tests and lookups, with `shortcut` (in
/// the form "Ctrl+P"; empty for none), running `run` when chosen.
QAction* AddMenuItem(QMenu* menu, const char* name, const QString& caption, const QString& shortcut,
                     const std::function<void()>& run);

/// Builds the two menus under `owner`; `print` and `cancel` are the window's own buttons'.
QList<QMenu*> BuildFormMenus(QWidget* owner, MainWindow& main, const std::function<void()>& print,
                             const std::function<void()>& cancel);

/// The keys of a form's default and cancel buttons, which a document window (unlike a
/// dialog) does not have by itself: Enter presses `ok` (when given), Escape `cancel`,
/// wherever the focus is inside `form`.
void AddFormKeys(QWidget* form, const std::function<void()>& ok, const std::function<void()>& cancel);

}  // namespace parvane::gui
