#pragma once
// What the calibration and simulation windows build alike: menus and buttons from tables of
// commands that run through the window's own command wrapper, the Printer Setup and Help
// menus, the open and save prompts, Escape to close and the one-line path labels.

#include <QHash>
#include <QMap>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QEvent;
class QMdiSubWindow;
class QObject;
class QBoxLayout;
class QLabel;
class QMenu;
class QPushButton;
class QWidget;

namespace parvane::gui {

class MainWindow;
struct Workbench;

/// A menu item: its object name, caption, shortcut and command. A null name stands for a
/// separator.
struct CommandEntry {
  const char* name;
  const char* caption;
  const char* shortcut;
  std::function<void()> run;
};

/// How a window runs a command from its menus and buttons (typically: run it, then redraw).
using CommandRunner = std::function<void(const std::function<void()>&)>;

/// Adds `entries` to `menu` in order; each item runs its command through `run` and is
/// filed by name in `actions`.
void AddCommands(QMenu* menu, const std::vector<CommandEntry>& entries, const CommandRunner& run,
                 QMap<QString, QAction*>& actions);

/// The "Printer Setup" submenu added to `file`: "&Select Printer..." and "Select &Font...".
QMenu* AddPrinterSetupMenu(QMenu* file, Workbench& bench, QWidget* owner, const CommandRunner& run,
                           QMap<QString, QAction*>& actions);

/// The Help menu: "&Contents" (Ctrl+F1, shown when the help file was found) and "&About".
QMenu* BuildHelpMenu(QWidget* owner, MainWindow& main, const CommandRunner& run, QMap<QString, QAction*>& actions);

/// A button named `name` added to `box`, running `run` when clicked; it never becomes the
/// default button.
QPushButton* AddCommandButton(QWidget* row, QBoxLayout* box, const char* name, const QString& caption,
                              const std::function<void()>& run);

/// The open prompt: the first file chosen, none when cancelled.
std::optional<QString> AskOpenFileName(Workbench& bench, QWidget* owner, const QString& title, const char* filter,
                                       const std::string& proposed);
/// The save prompt: the name chosen, with `extension` added when it has none.
std::optional<QString> AskSaveFileName(Workbench& bench, QWidget* owner, const QString& title, const char* filter,
                                       const std::string& proposed, const char* extension);

/// Escape anywhere in `owner` runs `close`.
void CloseOnEscape(QWidget* owner, const std::function<void()>& close);

/// The controls whose help a window's help line shows: on hover, and also on focus for the
/// controls tracked so; leaving one shows the window's background help. The window stays
/// the controls' event filter and passes their events on with Filter.
class HelpTracker {
 public:
  explicit HelpTracker(std::function<void()> background) : background_(std::move(background)) {}
  /// Watches `widget` through `window`'s event filter; `show` puts its help on the line.
  void Track(QObject* window, QWidget* widget, std::function<void()> show, bool onFocus);
  /// Shows the help `event` on `watched` calls for, if any.
  void Filter(QObject* watched, const QEvent* event) const;
  /// Stops watching: the window is being taken apart.
  void Untrack(QObject* window);

 private:
  struct Entry {
    std::function<void()> show;
    bool onFocus;
  };
  std::function<void()> background_;
  QHash<QObject*, Entry> tracked_;
};

/// The frame's sub-window holding `view` the first time it is shown in one (`done` records
/// that it was), else null.
QMdiSubWindow* FirstShownSubWindow(QWidget* view, bool& done);

/// A label named `name` showing plain text on one line: a long path is cut, not the window
/// widened.
QLabel* OneLineLabel(QWidget* owner, const char* name);

}  // namespace parvane::gui
