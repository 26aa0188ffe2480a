#pragma once
// What the result and comparison windows build alike: the table-and-chart splitter, the
// bottom row of a status line and buttons, the Edit menu, the date under a printout and the
// cells a copy takes.

#include <QList>
#include <QString>
#include <functional>
#include <string>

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

/// The action named `name` in any of `menus`.
QAction* FindAction(const QList<QMenu*>& menus, const QString& name);

/// Today's date as the printouts give it.
std::string PrintDate();

/// `grid` with the cells selected in `view` (its current cell when nothing is selected).
Grid WithViewSelection(const Grid& grid, const GridView& view);

}  // namespace parvane::gui
