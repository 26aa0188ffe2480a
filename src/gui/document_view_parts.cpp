/*
 * Builds the pieces the document windows share: menus filled from tables of CommandEntry rows,
 * command buttons, open and save prompts, an Escape shortcut and plain one-line labels. Each menu
 * item and button runs its command through the caller's CommandRunner. Each menu action is filed
 * by object name in the caller's map, so later code can look it up, as BuildHelpMenu does for
 * Contents. HelpTracker holds per-widget help callbacks; the owning window installs itself as
 * their event filter and forwards events to Filter until Untrack.
 */
#include "gui/document_view_parts.h"

#include <QAction>
#include <QBoxLayout>
#include <QFileInfo>
#include <QEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>

#include "gui/form_menus.h"
#include "gui/grid_commands.h"
#include "gui/main_window.h"
#include "gui/workbench.h"

namespace parvane::gui {

void AddCommands(QMenu* menu, const std::vector<CommandEntry>& entries, const CommandRunner& run,
                 QMap<QString, QAction*>& actions) {
  for (const CommandEntry& entry : entries) {
    if (!entry.name) {
      menu->addSeparator();
      continue;
    }
    // The runner and the command are copied into the slot, so the entry table may be a temporary.
    QAction* action = AddMenuItem(menu, entry.name, QObject::tr(entry.caption), entry.shortcut,
                                  [run, command = entry.run] { run(command); });
    // QMap::insert replaces on a repeated name: the earlier item stays in the menu but can no
    // longer be found here.
    actions.insert(entry.name, action);
  }
}

QMenu* AddPrinterSetupMenu(QMenu* file, Workbench& bench, QWidget* owner, const CommandRunner& run,
                           QMap<QString, QAction*>& actions) {
  QMenu* printer = file->addMenu(QObject::tr("Printer Setup"));
  printer->setObjectName("mnuPrinterSetup");
  AddCommands(printer,
              {{"mnuSelectPrinter", "&Select Printer...", "", [&bench, owner] { SelectPrinter(bench, owner); }},
               {"mnuSelectFont", "Select &Font...", "", [&bench, owner] { SelectPrintFont(bench, owner); }}},
              run, actions);
  return printer;
}

QMenu* BuildHelpMenu(QWidget* owner, MainWindow& main, const CommandRunner& run, QMap<QString, QAction*>& actions) {
  auto* help = new QMenu(QObject::tr("&Help"), owner);
  help->setObjectName("mnuHelp");
  AddCommands(help,
              {{"mnuContents", "&Contents", "Ctrl+F1", [&main] { main.Execute(MenuCommand::HelpContents); }},
               {"mnuAbout", "&About", "", [&main] { main.Execute(MenuCommand::About); }}},
              run, actions);
  // The lookup cannot miss, since AddCommands has just filed this name; without help the item
  // stays in the menu, hidden.
  actions.value("mnuContents")->setVisible(main.Bench().session.workspace.HelpFound);
  return help;
}

QPushButton* AddCommandButton(QWidget* row, QBoxLayout* box, const char* name, const QString& caption,
                              const std::function<void()>& run) {
  auto* button = new QPushButton(caption, row);
  button->setObjectName(name);
  // Not auto-default, so focusing this button does not take Enter from the window's default
  // button.
  button->setAutoDefault(false);
  QObject::connect(button, &QPushButton::clicked, row, run);
  box->addWidget(button);
  return button;
}

std::optional<QString> AskOpenFileName(Workbench& bench, QWidget* owner, const QString& title, const char* filter,
                                       const std::string& proposed) {
  const std::optional<QStringList> names =
      bench.dialogs.openFileNames(owner, title, QtFilter(filter), QString::fromStdString(proposed), false);
  // Cancel and an empty choice both give no name; with several names only the first is kept.
  if (!names || names->isEmpty()) return std::nullopt;
  return names->first();
}

std::optional<QString> AskSaveFileName(Workbench& bench, QWidget* owner, const QString& title, const char* filter,
                                       const std::string& proposed, const char* extension) {
  std::optional<QString> name = bench.dialogs.saveFileName(owner, title, QtFilter(filter), QString::fromStdString(proposed));
  if (!name || name->isEmpty()) return std::nullopt;
  // The suffix is read from the file name alone: with extension "txt", "out" becomes "out.txt"
  // while "out.dat" is kept.
  if (QFileInfo(*name).suffix().isEmpty()) *name += QLatin1Char('.') + QLatin1String(extension);
  return name;
}

void CloseOnEscape(QWidget* owner, const std::function<void()>& close) {
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), owner, close);
  // With this context Escape works while focus is on owner or any of its children.
  escape->setContext(Qt::WidgetWithChildrenShortcut);
}

void HelpTracker::Track(QObject* window, QWidget* widget, std::function<void()> show, bool onFocus) {
  // A second Track of the same widget replaces its entry; the window becomes the filter, so it
  // must pass events to Filter.
  tracked_.insert(widget, {std::move(show), onFocus});
  widget->installEventFilter(window);
}

void HelpTracker::Filter(QObject* watched, const QEvent* event) const {
  const auto found = tracked_.constFind(watched);
  if (found == tracked_.constEnd()) return;
  const QEvent::Type type = event->type();
  // Enter always shows the control's help, FocusIn only when tracked with onFocus; Leave restores
  // the background help and other events are ignored.
  if (type == QEvent::Enter || (type == QEvent::FocusIn && found.value().onFocus))
    found.value().show();
  else if (type == QEvent::Leave)
    background_();
}

void HelpTracker::Untrack(QObject* window) {
  // Only the filters are removed; the entries stay in tracked_.
  for (QObject* tracked : tracked_.keys()) tracked->removeEventFilter(window);
}

QMdiSubWindow* FirstShownSubWindow(QWidget* view, bool& done) {
  auto* sub = qobject_cast<QMdiSubWindow*>(view->parentWidget());
  // Null when already handled, when view's parent is not a sub-window, or when that sub-window has
  // no MDI area yet; done is set only on success, so a later call can still succeed.
  if (done || !sub || !sub->mdiArea()) return nullptr;
  done = true;
  return sub;
}

QLabel* OneLineLabel(QWidget* owner, const char* name) {
  auto* label = new QLabel(owner);
  label->setObjectName(name);
  // Plain text keeps characters in a path from being read as markup.
  label->setTextFormat(Qt::PlainText);
  // A minimum width of 1 lets the layout shrink the label below its text instead of widening the
  // window.
  label->setMinimumWidth(1);
  return label;
}

}  // namespace parvane::gui
