#pragma once
// What the result and comparison windows build alike: the table-and-chart splitter, the
// bottom row of a status line and buttons, the File and Edit menus, the menu bar, the date
// under a printout and the cells a copy takes.

#include <QList>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "common/grid.h"

class QAction;
class QHBoxLayout;
class QLabel;
class QMenu;
class QPushButton;
class QSplitter;
class QWidget;

namespace parvane::gui {

struct Workbench;
class GridView;
class MainWindow;
class WorkflowView;

/// A horizontal splitter holding `table` (three parts of the width) and `chart` (two).
QSplitter* TableBesideChart(QWidget* owner, QWidget* table, QWidget* chart);

/// The bottom row: a sunken status line named `statusName`, then the buttons added with
/// AddButton.
struct BottomRow {
  BottomRow(QWidget* owner, const char* statusName);
  /// A button that runs `run` when clicked and shows its help with `help` on hover or focus.
  QPushButton* AddButton(const char* name, const QString& text, const std::function<void()>& help,
                         const std::function<void()>& run);

  QWidget* owner;
  QHBoxLayout* layout;
  QLabel* status;
};

/// The Edit menu: "&Copy" (Ctrl+C) and, when the calculator was found, "C&alculator" (F9).
QMenu* ResultEditMenu(QWidget* owner, Workbench& bench, const std::function<void()>& copy,
                      const std::function<void()>& calculator);

/// A menu item: its object name, caption, shortcut and command.
struct MenuItemSpec {
  const char* name;
  QString caption;
  QString shortcut;
  std::function<void()> run;
};

/// What differs between the result windows' File menus. The open items stand in a submenu
/// captioned `openSubmenu`, or in the File menu itself when it is empty.
struct ResultFileMenuItems {
  QString openSubmenu;
  std::vector<MenuItemSpec> open;
  MenuItemSpec save;
  QString selectPrinter;
  QString selectFont;
  std::function<void()> print;
};

/// A result window's File menu and the two items that need something shown.
struct ResultFileMenu {
  QMenu* menu;
  QAction* save;
  QAction* print;
};

/// The File menu: the open items, the save item, "Printer &Setup" (printer and font),
/// "&Print" (Ctrl+P), "&Close" and, after a separator, "E&xit".
ResultFileMenu BuildResultFileMenu(WorkflowView* owner, MainWindow& main, const ResultFileMenuItems& items);

/// The menu bar of a result window: `own` menus, the chart's menu and the form's Help menu.
/// Also lets Escape close the window.
QList<QMenu*> ResultMenuBar(WorkflowView* owner, MainWindow& main, const QList<QMenu*>& own, QMenu* chartMenu,
                            const std::function<void()>& print);

/// The action named `name` in any of `menus`.
QAction* FindAction(const QList<QMenu*>& menus, const QString& name);

/// Today's date as the printouts give it.
std::string PrintDate();

/// `grid` with the cells selected in `view` (its current cell when nothing is selected).
Grid WithViewSelection(const Grid& grid, const GridView& view);

}  // namespace parvane::gui
