/*
 * Builds menu items, the File and Help menus of the model-building forms, and Enter and Escape
 * shortcuts for forms shown as document windows. Every item here is made by AddMenuItem and runs
 * its callback when chosen.
 */
#include "gui/form_menus.h"

#include <QAction>
#include <QMenu>
#include <QShortcut>

#include "gui/grid_commands.h"
#include "gui/main_window.h"
#include "gui/workbench.h"

namespace parvane::gui {

QAction* AddMenuItem(QMenu* menu, const char* name, const QString& caption, const QString& shortcut,
                     const std::function<void()>& run) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(QString::fromLatin1(name));
  if (!shortcut.isEmpty()) action->setShortcut(QKeySequence(shortcut));
  // The menu is the connection's context, so the callback is dropped along with the menu.
  QObject::connect(action, &QAction::triggered, menu, run);
  return action;
}

QList<QMenu*> BuildFormMenus(QWidget* owner, MainWindow& main, const std::function<void()>& print,
                             const std::function<void()>& cancel) {
  Workbench& bench = main.Bench();
  auto* file = new QMenu(QObject::tr("&File"), owner);
  file->setObjectName("mnuFile");
  QMenu* setup = file->addMenu(QObject::tr("Printer &Setup"));
  setup->setObjectName("mnuPrinterSetup");
  AddMenuItem(setup, "mnuSelectPrinter", QObject::tr("&Select Printer..."), {}, [&bench, owner] { SelectPrinter(bench, owner); });
  AddMenuItem(setup, "mnuSelectFont", QObject::tr("Select &Font..."), {}, [&bench, owner] { SelectPrintFont(bench, owner); });
  AddMenuItem(file, "mnuPrint", QObject::tr("&Print"), "Ctrl+P", print);
  AddMenuItem(file, "mnuCancel", QObject::tr("&Cancel"), {}, cancel);
  file->addSeparator();
  AddMenuItem(file, "mnuExit", QObject::tr("E&xit"), "Ctrl+Q", [&main] { main.close(); });

  auto* help = new QMenu(QObject::tr("&Help"), owner);
  help->setObjectName("mnuHelp");
  QAction* contents =
      AddMenuItem(help, "mnuContents", QObject::tr("&Contents"), "Ctrl+F1", [&main] { main.Execute(MenuCommand::HelpContents); });
  // Contents stays in the menu but is hidden when no help folder is known.
  contents->setVisible(!main.HelpFolder().isEmpty());
  AddMenuItem(help, "mnuAbout", QObject::tr("&About"), {}, [&main] { main.Execute(MenuCommand::About); });
  return {file, help};
}

void AddFormKeys(QWidget* form, const std::function<void()>& ok, const std::function<void()>& cancel) {
  // Each shortcut is a child of form and acts while focus is anywhere inside it.
  const auto add = [form](const QKeySequence& key, const std::function<void()>& run) {
    auto* shortcut = new QShortcut(key, form);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(shortcut, &QShortcut::activated, form, run);
  };
  // Return and keypad Enter both press ok; with no ok, Enter is left to the focused widget.
  if (ok) {
    add(QKeySequence(Qt::Key_Return), ok);
    add(QKeySequence(Qt::Key_Enter), ok);
  }
  // Escape is bound in every case, so cancel must be callable.
  add(QKeySequence(Qt::Key_Escape), cancel);
}

}  // namespace parvane::gui
