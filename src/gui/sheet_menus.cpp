// The spreadsheet window's own menus: File, Edit and Options as a table of commands, and the
// shell's Model, Window and Help between them as the frame builds them.

#include <QAction>
#include <algorithm>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollBar>

#include "gui/form_menus.h"
#include "gui/grid_commands.h"
#include "gui/grid_view.h"
#include "gui/sheet_window.h"
#include "gui/workbench.h"

namespace parvane::gui {

namespace {

/// Ctrl+Y and Ctrl+Shift+Z, whichever the user's habit, and the platform's own redo keys.
QList<QKeySequence> RedoKeys() {
  // QAction shows the first key of its list in the menu, so Ctrl+Y is the one displayed.
  QList<QKeySequence> keys{QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)};
  // The platform's redo bindings are appended without duplicates; where the platform already uses
  // Ctrl+Y, the list keeps only the two keys above.
  for (const QKeySequence& key : QKeySequence::keyBindings(QKeySequence::Redo))
    if (!keys.contains(key)) keys << key;
  return keys;
}

/// The sheet's own menus; a submenu names the menu it belongs to, which its first command
/// must come after.
struct OwnMenu {
  // Used as the menu's object name and as the key that Command::menu refers to.
  const char* name;
  const char* caption;
  // Null for a top-level menu.
  const char* parent;
};
// Every menu named by a command in OwnCommands must have an entry here, because BuildMenus
// dereferences the lookup without checking for the end.
constexpr OwnMenu kOwnMenus[] = {
    {"mnuFile", "&File", nullptr},
    {"mnuEdit", "&Edit", nullptr},
    {"mnuOptions", "&Options", nullptr},
    {"mnuFreeze", "&Freeze Titles", "mnuOptions"},
    {"mnuFormat", "&Number Format", "mnuOptions"},
};

}  // namespace

// One line a command, in menu order: long because the menus are, and read best whole.
const std::vector<SheetWindow::Command>& SheetWindow::OwnCommands() {
  using W = SheetWindow;
  // The table is built once on first use; each entry takes the window as an argument, so one table
  // serves every sheet window. Its columns are menu, object name, caption, shortcut, command and,
  // optionally, whether the item is checkable.
  static const std::vector<Command> commands = {
      {"mnuFile", "mnuNew", "&New", "Ctrl+N", [](W& w) { w.manager_.NewSheet(); }},
      {"mnuFile", "mnuOpen", "&Open", "Ctrl+O", [](W& w) { w.OpenFiles(); }},
      {"mnuFile", "mnuSave", "&Save", "Ctrl+S", [](W& w) { w.Model().Save(); }},
      {"mnuFile", "mnuSaveAs", "Save &As", "Ctrl+A", [](W& w) { w.Model().SaveAs(); }},
      // Ctrl+W and Ctrl+Q: the desktop's usual keys where the spreadsheet's menus had none.
      {"mnuFile", "mnuClose", "&Close", "Ctrl+W",
       [](W& w) {
         // Does nothing when the window is not inside an MDI subwindow.
         if (auto* sub = qobject_cast<QMdiSubWindow*>(w.parentWidget())) sub->close();
       }},
      {"mnuFile", "mnuExit", "E&xit", "Ctrl+Q", [](W& w) { w.manager_.Main().close(); }},
      {"mnuEdit", "mnuCopy", "&Copy", "Ctrl+C", [](W& w) { SetClipboardText(w.Model().Copy()); }},
      {"mnuEdit", "mnuCut", "C&ut", "Ctrl+X", [](W& w) { SetClipboardText(w.Model().Cut()); }},
      {"mnuEdit", "mnuPaste", "&Paste", "Ctrl+V", [](W& w) { w.Model().Paste(ClipboardText().toStdString()); }},
      {"mnuEdit", "mnuDelete", "&Delete", "", [](W& w) { w.Model().DeleteSelection(); }},
      {"mnuEdit", "mnuErase", "&Erase", "", [](W& w) { w.Model().Erase(); }},
      {"mnuEdit", "mnuUndo", "&Undo", "Ctrl+U", [](W& w) { w.Model().UndoLast(); }},
      {"mnuEdit", "mnuRedo", "&Redo", "Ctrl+Y", [](W& w) { w.Model().RedoLast(); }},
      {"mnuEdit", "mnuGoto", "&Go to", "Ctrl+G", [](W& w) { w.GoTo(); }},
      {"mnuEdit", "mnuCalculator", "C&alculator", "F9",
       [](W& w) { RunCalculator(w.manager_.Main().Bench(), kSheetMessageTitle, &w.Model().Cells()); }},
      {"mnuFreeze", "mnuFreezeRows", "Column &Headings", "Ctrl+H", [](W& w) { w.Model().ToggleFrozenRows(); }, true},
      {"mnuFreeze", "mnuFreezeCols", "Row S&tubs", "Ctrl+T", [](W& w) { w.Model().ToggleFrozenCols(); }, true},
      {"mnuFreeze", "mnuFreezeBoth", "&Both", "Ctrl+B", [](W& w) { w.Model().ToggleFrozenBoth(); }, true},
      {"mnuOptions", "mnuInsert", "&Insert row(s) cols(s)", "Ctrl+I",
       [](W& w) {
         // The insert and delete dialogs start from the model's preset and use Form2Request's
         // default range of 0 to 126 for both numbers.
         const DialogPreset p = w.Model().InsertDeletePreset();
         // A cancelled dialog gives nullopt, and then the model is not changed.
         if (auto n = w.AskForm2({tr("Insert"), tr("Rows"), tr("Columns"), p.first, p.second}))
           w.Model().InsertRowsCols(n->first, n->second);
       }},
      {"mnuOptions", "mnuDeleteRowsCols", "&Delete row(s) col(s)", "Ctrl+D",
       [](W& w) {
         const DialogPreset p = w.Model().InsertDeletePreset();
         if (auto n = w.AskForm2({tr("Delete"), tr("Rows"), tr("Columns"), p.first, p.second}))
           w.Model().DeleteRowsCols(n->first, n->second);
       }},
      {"mnuOptions", "mnuResize", "&Resize", "Ctrl+R",
       [](W& w) {
         const DialogPreset p = w.Model().ResizePreset();
         // Unlike insert and delete, Resize asks for at least 1 row and 1 column.
         if (auto n = w.AskForm2({tr("Resize"), tr("Rows"), tr("Columns"), p.first, p.second, 1, 126, 1, 126}))
           w.Model().Resize(n->first, n->second);
       }},
      {"mnuFormat", "mnuScientific", "&Scientific", "",
       [](W& w) {
         w.Model().SetScientific();
         // The sheet's new format is copied into the workbench each time it changes.
         w.manager_.Main().Bench().sheetNumberFormat = w.Model().SheetNumberFormat();
       }},
      {"mnuFormat", "mnuDecimal", "&Decimal", "", [](W& w) { w.ChooseDecimalFormat(); }},
      {"mnuFormat", "mnuNoFormat", "&No formatting", "",
       [](W& w) {
         w.Model().SetNoFormatting();
         w.manager_.Main().Bench().sheetNumberFormat = w.Model().SheetNumberFormat();
       }},
      {"mnuOptions", "mnuDisableUndo", "Disable Undo", "", [](W& w) { w.Model().ToggleUndoDisabled(); }, true},
      {"mnuOptions", nullptr, nullptr, nullptr, nullptr},
      {"mnuOptions", "mnuTotals", "&Totals and Balance", "", [](W& w) { w.ShowTotals(); }},
  };
  // The entry with null name, caption, shortcut and command makes a separator in Options, between
  // Disable Undo and Totals.
  return commands;
}

void SheetWindow::BuildMenus() {
  MainWindow& main = manager_.Main();
  // A menu is made where its first command goes, so a submenu stands among its parent's items.
  QMap<QString, QMenu*> own;
  // A menu is made on first use and then reused, so its position follows the first command that
  // names it.
  const auto menuNamed = [this, &own](const QString& name) {
    if (QMenu* made = own.value(name)) return made;
    const OwnMenu& menu = *std::find_if(std::begin(kOwnMenus), std::end(kOwnMenus),
                                        [&name](const OwnMenu& m) { return name == m.name; });
    // The parent is found only if it has already been made; otherwise the menu is made as a
    // standalone menu owned by this window.
    QMenu* parent = menu.parent ? own.value(menu.parent) : nullptr;
    // addMenu makes the submenu a child of its parent, while a top-level menu is parented to this
    // window.
    QMenu* made = parent ? parent->addMenu(tr(menu.caption)) : new QMenu(tr(menu.caption), this);
    made->setObjectName(menu.name);
    own.insert(name, made);
    return made;
  };
  for (const Command& command : OwnCommands()) {
    QMenu* menu = menuNamed(command.menu);
    // A command without a name marks a separator, not an item.
    if (!command.name) {
      menu->addSeparator();
      continue;
    }
    // Add wraps the command so the window refreshes after it runs, and it records the action in
    // actions_ under its object name.
    Add(menu, command.name, tr(command.caption), command.shortcut, [this, run = command.run] { run(*this); })
        ->setCheckable(command.checkable);
  }
  // Ctrl+U as the spreadsheet always had it, and the desktop's undo key as well.
  actions_.value("mnuUndo")->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_U), QKeySequence::Undo});
  // This replaces the single Ctrl+Y from the table with the full list of redo keys.
  actions_.value("mnuRedo")->setShortcuts(RedoKeys());
  // The table always adds Calculator, and it is hidden here when no calculator was found.
  actions_.value("mnuCalculator")->setVisible(main.Bench().session.workspace.CalculatorFound);
  // The recent-file slots come after Exit, at the end of File.
  AddRecentFiles(own.value("mnuFile"));

  // The shell's menus send their commands to the main window's Execute rather than to this sheet.
  BuiltMenus shell = BuildShellMenus(this, MenuHost::Spreadsheet, [&main](MenuCommand c) { main.Execute(c); });
  // Merging the shell's actions into actions_ lets them be found by object name like the sheet's
  // own.
  for (auto it = shell.actions.begin(); it != shell.actions.end(); ++it) actions_.insert(it.key(), it.value());
  main.UpdateCommands(shell.actions);
  // The bar order is File, Edit, shell menu 0, Options, shell menus 1 and 2; value() gives null
  // for a shell menu that was not built rather than failing.
  menus_ = {own.value("mnuFile"), own.value("mnuEdit"), shell.menus.value(0), own.value("mnuOptions"),
            shell.menus.value(1), shell.menus.value(2)};
}

void SheetWindow::AddRecentFiles(QMenu* file) {
  recentSeparator_ = file->addSeparator();
  recentSeparator_->setObjectName("sepFile1");
  // The bound is inclusive, so kRecentDataLast + 1 slots are made, indexed 0 through
  // kRecentDataLast, each starting with no text.
  for (int i = 0; i <= kRecentDataLast; ++i) {
    QAction* item = file->addAction(QString());
    item->setObjectName(QStringLiteral("mnuFileArray_%1").arg(i));
    // Each slot captures its own index and opens that recent file into this sheet's slot;
    // SyncViews then makes a window for any sheet the opening added.
    connect(item, &QAction::triggered, this, [this, i] {
      manager_.Table().OpenRecent(index_, i);
      manager_.SyncViews();
      Refresh();
    });
    recentActions_ << item;
  }
  // The captions and visibility are filled just before the File menu opens, so they follow the
  // list as it stands then.
  connect(file, &QMenu::aboutToShow, this, &SheetWindow::FillRecentMenu);
}

void SheetWindow::OpenFiles() {
  const std::optional<QStringList> names = manager_.Main().Bench().dialogs.openFileNames(
      this, tr("Open File(s) ..."), QtFilter(kSheetOpenFilter), QString(), true);
  // When no list comes back, nothing is opened.
  if (!names) return;
  std::vector<std::string> paths;
  for (const QString& name : *names) paths.push_back(name.toStdString());
  // The files go to the table with this sheet's index; SyncViews then gives a window to every
  // sheet slot that now holds a sheet but has none.
  manager_.Table().OpenFiles(index_, paths);
  manager_.SyncViews();
}

void SheetWindow::GoTo() {
  // The dialog starts at the top-left visible row and column; rowAt and columnAt give -1 when no
  // cell is there, which is raised to 0. The range is 0 to the model's R and C.
  Form2Request request{tr("Go to"), tr("Goto to row"), tr("Goto to column"), std::max(0, grid_->rowAt(0)),
                       std::max(0, grid_->columnAt(0)), 0, Model().R(), 0, Model().C()};
  if (auto numbers = AskForm2(request)) {
    Model().GoTo(numbers->first, numbers->second);
    // Refresh runs before scrolling, so the scroll bars take the new grid's extent before the
    // model's target is applied.
    Refresh();
    grid_->verticalScrollBar()->setValue(Model().ScrollTarget().row);
    grid_->horizontalScrollBar()->setValue(Model().ScrollTarget().col);
  }
}

void SheetWindow::ChooseDecimalFormat() {
  // The dialog offers 6 integer digits in the range 4 to 16 and 2 decimals in the range 0 to 16.
  if (auto n = AskForm2({tr("Number Format"), tr("Integers"), tr("Decimals"), 6, 2, 4, 16, 0, 16})) {
    Model().SetDecimal(n->first, n->second);
    // Like the other format commands, the new format is copied into the workbench.
    manager_.Main().Bench().sheetNumberFormat = Model().SheetNumberFormat();
  }
}

}  // namespace parvane::gui
