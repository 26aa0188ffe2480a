/*
 * Shared building blocks for the result windows: a splitter that sets a table beside a chart, a
 * bottom row whose status label takes the spare width ahead of buttons added later, and File and
 * Edit menus assembled from commands the caller supplies. ResultMenuBar puts the window's own
 * menus first, then the chart menu and the last of the form menus. FindAction looks up any built
 * item by object name, so a caller can reach save or print after construction. PrintDate and
 * WithViewSelection give the date under a printout and a copy of a grid narrowed to the view's
 * selection.
 */
#include "gui/result_window_parts.h"

#include <QAction>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>

#include "gui/form_menus.h"
#include "gui/grid_commands.h"
#include "gui/grid_view.h"
#include "gui/main_window.h"
#include "gui/status_help.h"
#include "gui/workbench.h"
#include "gui/workflow_view.h"

namespace parvane::gui {

QSplitter* TableBesideChart(QWidget* owner, QWidget* table, QWidget* chart) {
  auto* split = new QSplitter(Qt::Horizontal, owner);
  split->addWidget(table);
  split->addWidget(chart);
  // On resizing, the table gets three fifths of the change and the chart two fifths, so 500 extra
  // pixels become 300 and 200.
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 2);
  return split;
}

// The layout is made without a parent, so it shows only once the caller adds it to the window's
// own layout.
BottomRow::BottomRow(QWidget* owner, const char* statusName) : owner(owner), layout(new QHBoxLayout) {
  status = new QLabel(owner);
  status->setObjectName(statusName);
  status->setFrameShape(QFrame::StyledPanel);
  status->setFrameShadow(QFrame::Sunken);
  // Stretch 1 gives the status label all the spare width, and the buttons added later keep their
  // natural size to its right.
  layout->addWidget(status, 1);
}

QPushButton* BottomRow::AddButton(const char* name, const QString& text, const std::function<void()>& help,
                                  const std::function<void()>& run) {
  auto* button = new QPushButton(text, owner);
  button->setObjectName(name);
  // Auto-default is off, so focus on this button does not make it the one Enter presses when the
  // owner is a dialog.
  button->setAutoDefault(false);
  // The owner is the connection's context, so the connection ends when the owner is destroyed.
  QObject::connect(button, &QPushButton::clicked, owner, run);
  OnHoverOrFocus(button, help);
  layout->addWidget(button);
  return button;
}

QMenu* ResultEditMenu(QWidget* owner, Workbench& bench, const std::function<void()>& copy,
                      const std::function<void()>& calculator) {
  auto* edit = new QMenu(QObject::tr("&Edit"), owner);
  edit->setObjectName("mnuEdit");
  AddMenuItem(edit, "mnuCopy", QObject::tr("&Copy"), "Ctrl+C", copy);
  // The separator and the Calculator item share one flag, so a missing calculator leaves no stray
  // separator at the end of the menu.
  const bool found = bench.session.workspace.CalculatorFound;
  edit->addSeparator()->setVisible(found);
  AddMenuItem(edit, "mnuCalculator", QObject::tr("C&alculator"), "F9", calculator)->setVisible(found);
  return edit;
}

ResultFileMenu BuildResultFileMenu(WorkflowView* owner, MainWindow& main, const ResultFileMenuItems& items) {
  Workbench& bench = main.Bench();
  auto* file = new QMenu(QObject::tr("&File"), owner);
  file->setObjectName("mnuFile");
  // An empty submenu caption puts the open items straight into File.
  QMenu* open = items.openSubmenu.isEmpty() ? file : file->addMenu(items.openSubmenu);
  for (const MenuItemSpec& item : items.open) AddMenuItem(open, item.name, item.caption, item.shortcut, item.run);
  const MenuItemSpec& save = items.save;
  QAction* saveAction = AddMenuItem(file, save.name, save.caption, save.shortcut, save.run);
  QMenu* setup = file->addMenu(QObject::tr("Printer &Setup"));
  // The workbench is captured by reference, so it must outlive these menu actions.
  AddMenuItem(setup, "mnuSelectPrinter", items.selectPrinter, {}, [&bench, owner] { SelectPrinter(bench, owner); });
  AddMenuItem(setup, "mnuSelectFont", items.selectFont, {}, [&bench, owner] { SelectPrintFont(bench, owner); });
  QAction* printAction = AddMenuItem(file, "mnuPrint", QObject::tr("&Print"), "Ctrl+P", items.print);
  AddMenuItem(file, "mnuClose", QObject::tr("&Close"), {}, [owner] { owner->CloseWindow(); });
  file->addSeparator();
  AddMenuItem(file, "mnuExit", QObject::tr("E&xit"), {}, [&main] { main.close(); });
  // Save and print are returned so the caller can enable or show them later without searching.
  return {file, saveAction, printAction};
}

QList<QMenu*> ResultMenuBar(WorkflowView* owner, MainWindow& main, const QList<QMenu*>& own, QMenu* chartMenu,
                            const std::function<void()>& print) {
  const auto close = [owner] { owner->CloseWindow(); };
  // Several form menus are built here, but the bar keeps only the last of them.
  const QList<QMenu*> form = BuildFormMenus(owner, main, print, close);
  AddFormKeys(owner, {}, close);
  return own + QList<QMenu*>{chartMenu, form.last()};
}

QAction* FindAction(const QList<QMenu*>& menus, const QString& name) {
  for (QMenu* menu : menus)
    if (auto* action = menu->findChild<QAction*>(name)) return action;
  return nullptr;
}

// Two-digit month and day, then a four-digit year, joined by hyphens.
std::string PrintDate() { return QDate::currentDate().toString("MM-dd-yyyy").toStdString(); }

Grid WithViewSelection(const Grid& grid, const GridView& view) {
  Grid selected = grid;
  // When the view reports no selection, the copy keeps whatever selection the grid already had.
  if (const std::optional<GridSelection> chosen = view.UserSelection()) selected.Select(*chosen);
  return selected;
}

}  // namespace parvane::gui
