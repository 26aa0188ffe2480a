/*
 * Builds the frame's menus and workflow toolbar from the shell's menu table, and enables each
 * command according to what has been registered. When a document window that owns menus becomes
 * active, the menu bar swaps to its menus. Workflow windows are made by factories registered per
 * kind, and File > New is made by a function set from outside. StartUp calls that function only if
 * SetNewSheet came first, and it fills the workspace's folders and help flags before the help
 * commands are refreshed. Closing asks every document window in turn and saves the frame's
 * geometry in the settings as base64 text.
 */
#include "gui/main_window.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>

#include "gui/help_window.h"
#include "gui/shell_dialogs.h"
#include "gui/workbench.h"
#include "gui/workflow_toolbar.h"
#include "shell/environment.h"
#include "shell/paths.h"

namespace parvane::gui {

namespace {
// The frame geometry is saved under this key in the program section; the value is saveGeometry()
// encoded as base64.
constexpr char kGeometryKey[] = "Main Window Geometry";
constexpr int kStatusMessageMs = 20000;
// A dynamic property on a Window menu that is already connected, so that ShowMenus connects
// aboutToShow only once however often that menu is shown.
constexpr char kListsWindows[] = "listsOpenWindows";  // the Window menu refills its list
// Marks the separator and the entries that ListOpenWindows added, so the next refill removes
// exactly those.
constexpr char kWindowEntry[] = "openWindowEntry";     // an entry of that list

// Returns an absolute path with a trailing slash: "docs" under the working folder /w gives
// "/w/docs/".
std::string FolderPath(const QString& folder) { return QDir(folder).absolutePath().toStdString() + "/"; }

/// Until the analyst chooses folders, data go to the documents folder and scratch files to
/// the user's cache: the program's own folder is rarely writable, and it is not where an
/// analyst keeps work. A TEMP or TMPDIR set on purpose still names the scratch folder.
void ProposeUserFolders(Workspace& ws) {
  QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // An empty or missing documents location falls back to the home folder.
  if (documents.isEmpty() || !QDir(documents).exists()) documents = QDir::homePath();
  ws.DataFolder = FolderPath(documents);
  // Only a scratch folder equal to the program folder is moved; any other value is kept.
  if (ws.ScratchFolder == ws.ProgramFolder) {
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    // Both scratch and dynamic folders point at the same cache subfolder; an empty cache location
    // leaves both unchanged.
    if (!cache.isEmpty()) ws.ScratchFolder = ws.DynamicFolder = FolderPath(cache + "/scratch");
  }
}
}

// Walks the flat table in order. parents[d] holds the last menu opened at depth d, and an item at
// depth d goes into parents[d-1]. For example, "File" at depth 0 and then "New" at depth 1 puts
// New into File. The table must therefore list each item after its parent and keep menus within
// three levels.
BuiltMenus BuildShellMenus(QWidget* owner, MenuHost host, const std::function<void(MenuCommand)>& run) {
  BuiltMenus built;
  QMenu* parents[3] = {nullptr, nullptr, nullptr};
  for (const MenuItem& item : ShellMenus(host)) {
    const QString caption = QString::fromStdString(item.caption);
    QAction* action = nullptr;
    if (item.command == MenuCommand::None) {
      auto* menu = new QMenu(caption, owner);
      menu->setObjectName(QString::fromStdString(item.name));
      if (item.depth == 0)
        built.menus << menu;
      else
        parents[item.depth - 1]->addMenu(menu);
      parents[item.depth] = menu;
      action = menu->menuAction();
    } else {
      action = parents[item.depth - 1]->addAction(caption);
      if (!item.shortcut.empty()) action->setShortcut(QKeySequence(QString::fromStdString(item.shortcut)));
      const MenuCommand command = item.command;
      // The lambda copies `command`, so each action runs its own command; `owner` is the context,
      // so the connection ends with it.
      QObject::connect(action, &QAction::triggered, owner, [run, command] { run(command); });
    }
    action->setObjectName(QString::fromStdString(item.name));
    // Menus and commands alike are filed by name; a repeated name keeps the later action.
    built.actions.insert(QString::fromStdString(item.name), action);
  }
  return built;
}

// The area and progress bar exist before Ui::Attach, so the Ui can find the window in front. No
// factory is registered yet, so workflow commands start disabled.
MainWindow::MainWindow(Workbench& bench) : bench_(bench) {
  setObjectName("MainWindow");
  setWindowTitle(kMainCaption);
  setWindowIcon(AppIcon());
  setAcceptDrops(true);
  area_ = new QMdiArea(this);
  area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setCentralWidget(area_);
  progress_ = new QProgressBar(this);
  progress_->setMaximumWidth(240);
  progress_->hide();
  statusBar()->addPermanentWidget(progress_);
  bench_.ui.Attach(this, area_, progress_);

  own_ = BuildShellMenus(this, MenuHost::MainWindow, [this](MenuCommand c) { Execute(c); });
  ShowMenus(own_.menus);
  UpdateCommands(own_.actions);
  QToolBar* steps = addToolBar(tr("Workflow"));
  steps->setObjectName("tbrWorkflow");
  steps->setMovable(false);
  stepButtons_ = FillWorkflowToolbar(*steps, [this](MenuCommand c) { Execute(c); });
  UpdateCommands(stepButtons_);
  connect(area_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
    // An activated window whose widget is a MenuOwner shows its own menus; no active window, or
    // any other widget, shows the frame's menus.
    auto* owner = sub ? dynamic_cast<MenuOwner*>(sub->widget()) : nullptr;
    ShowMenus(owner ? owner->Menus() : own_.menus);
  });

  // Geometry is restored only when stored text exists; restoredGeometry_ records whether restoring
  // succeeded, for StartUp.
  const std::string geometry = bench_.settings->Get(kProgramSection, kGeometryKey);
  if (!geometry.empty())
    restoredGeometry_ = restoreGeometry(QByteArray::fromBase64(QByteArray::fromStdString(geometry)));
}

MainWindow::~MainWindow() {
  // Document windows still send activations while the frame is taken apart.
  area_->disconnect(this);
}

void MainWindow::ShowMenus(const QList<QMenu*>& menus) {
  QMenuBar* bar = menuBar();
  // Returns early when the bar already holds exactly these menus in this order.
  if (bar->actions().size() == menus.size()) {
    bool same = true;
    for (qsizetype i = 0; i < menus.size(); ++i) same = same && bar->actions()[i] == menus[i]->menuAction();
    if (same) return;
  }
  bar->clear();
  for (QMenu* menu : menus) {
    bar->addMenu(menu);
    // The Window menu is recognised by its object name, in the frame's menus and in a
    // spreadsheet's menus alike.
    if (menu->objectName() == "mnuWindow" && !menu->property(kListsWindows).toBool()) {
      menu->setProperty(kListsWindows, true);
      connect(menu, &QMenu::aboutToShow, this, [this, menu] { ListOpenWindows(*menu); });
    }
  }
}

// Drops the entries of the last refill, then appends a separator and one numbered, checkable entry
// per document window. With twelve windows the entries read "&1 …" to "&9 …" and then "10 …", "11
// …", "12 …". With no windows, not even the separator is added.
void MainWindow::ListOpenWindows(QMenu& menu) {
  for (QAction* action : menu.actions())
    if (action->property(kWindowEntry).toBool()) {
      menu.removeAction(action);
      action->deleteLater();
    }
  const QList<QMdiSubWindow*> windows = area_->subWindowList();
  if (windows.isEmpty()) return;
  menu.addSeparator()->setProperty(kWindowEntry, true);
  int number = 0;
  for (QMdiSubWindow* sub : windows) {
    ++number;
    // The first nine take their number as access key, as desktop programs list windows.
    const QString prefix = number <= 9 ? QStringLiteral("&%1 ").arg(number) : QStringLiteral("%1 ").arg(number);
    QAction* entry = menu.addAction(prefix + sub->widget()->windowTitle());
    entry->setProperty(kWindowEntry, true);
    entry->setCheckable(true);
    entry->setChecked(sub == area_->activeSubWindow());
    // A QPointer, so an entry for a window closed since the menu opened does nothing.
    const QPointer<QMdiSubWindow> target(sub);
    connect(entry, &QAction::triggered, this, [this, target] {
      if (target) area_->setActiveSubWindow(target);
    });
  }
}

// The help folder is docs/help beside the program, or ../share/parvane/help when the first is not
// accessible. HelpFound and the folder both refer to that chosen folder.
void MainWindow::FindProgramFiles(SplashWindow* splash) {
  Workspace& ws = bench_.session.workspace;
  const std::string program = ExecutableFolder();
  // The pages sit beside the program in a build tree and under share/ once installed.
  std::string helpFolder = program + "docs/help/";
  if (!FolderAccessible(helpFolder)) helpFolder = program + "../share/parvane/help/";
  // The splash stops being topmost when the index page is missing, before FindProgramFile is asked
  // for it.
  if (!FileExists(helpFolder + "index.html") && splash) splash->DropTopmost();
  ws.HelpFound = FindProgramFile("index.html", helpFolder, bench_.ui);
  ws.CalculatorFound = FindProgramFile(kCalculatorFileName, program, bench_.ui);
  InitializeWorkspace(ws, program);
  // Runs after InitializeWorkspace, so the proposed user folders replace the ones it set.
  ProposeUserFolders(ws);
  ws.HelpFilePath = helpFolder + "index.html";
  // Left empty when the pages were not found; ShowHelp then opens nothing.
  helpFolder_ = ws.HelpFound ? QDir(QString::fromStdString(helpFolder)).absolutePath() : QString();
}

// Screen geometry is set only when no saved geometry was restored.
void MainWindow::StartUp() {
  // Without a window manager (a bare X server) maximising does nothing: fill the screen.
  if (!restoredGeometry_) {
    if (QScreen* screen = QGuiApplication::primaryScreen()) setGeometry(screen->availableGeometry());
  }
  showMaximized();
  SplashWindow splash;
  splash.show();
  // Lets the splash paint before the file search begins.
  QApplication::processEvents();
  FindProgramFiles(&splash);
  // Refreshed after the search, because the help commands depend on HelpFound.
  UpdateCommands(own_.actions);
  if (newSheet_) newSheet_();
  splash.close();
}

void MainWindow::RegisterWorkflow(WorkflowWindow window, WorkflowFactory factory) {
  // Factories are keyed by the enum's int value; registering the same kind again replaces the
  // earlier factory.
  factories_.insert(static_cast<int>(window), std::move(factory));
  UpdateCommands(own_.actions);
  UpdateCommands(stepButtons_);
}

void MainWindow::SetNewSheet(std::function<bool()> newSheet) {
  newSheet_ = std::move(newSheet);
  UpdateCommands(own_.actions);
}

// Finds each action's item by name in the main window's and the spreadsheet's tables together;
// that combined list is built once. A name found in both tables takes the later match, and a name
// found in neither is left alone. Workflow commands depend on a registered factory, New on
// newSheet_, and Help Contents is hidden while Help on Help is disabled when no pages were found.
void MainWindow::UpdateCommands(const QMap<QString, QAction*>& actions) const {
  for (auto it = actions.begin(); it != actions.end(); ++it) {
    const QString& name = it.key();
    QAction* action = it.value();
    WorkflowWindow window;
    const MenuItem* item = nullptr;
    static const std::vector<MenuItem> all = [] {
      std::vector<MenuItem> v = ShellMenus(MenuHost::MainWindow);
      for (const MenuItem& i : ShellMenus(MenuHost::Spreadsheet)) v.push_back(i);
      return v;
    }();
    for (const MenuItem& i : all)
      if (QString::fromStdString(i.name) == name) item = &i;
    if (!item) continue;
    if (CommandOpensWorkflow(item->command, window))
      action->setEnabled(factories_.contains(static_cast<int>(window)));
    else if (item->command == MenuCommand::NewSheet)
      action->setEnabled(static_cast<bool>(newSheet_));
    else if (item->command == MenuCommand::HelpContents)
      action->setVisible(bench_.session.workspace.HelpFound);
    else if (item->command == MenuCommand::HelpOnHelp)
      action->setEnabled(bench_.session.workspace.HelpFound);
  }
}

QMdiSubWindow* MainWindow::AddDocument(QWidget* view) {
  // Working maximised, the analyst expects the next window maximised too.
  const QMdiSubWindow* front = area_->activeSubWindow();
  // The new window is maximised only if the window in front was maximised.
  const bool maximised = front && front->isMaximized();
  QMdiSubWindow* sub = area_->addSubWindow(view);
  // Closing the window deletes it together with its view.
  sub->setAttribute(Qt::WA_DeleteOnClose);
  sub->setWindowIcon(AppIcon());
  view->show();
  if (maximised)
    sub->showMaximized();
  else
    sub->show();
  area_->setActiveSubWindow(sub);
  return sub;
}

// With a viewport of 800×600, a 500×400 window at (400,300) keeps its size and moves to (300,200).
// A 1000×400 window at (50,0) shrinks to 800 wide and moves to x 0. boundedTo keeps the clamp's
// upper bound at or above zero.
void MainWindow::KeepInsideArea(QMdiSubWindow* sub) const {
  const QSize area = area_->viewport()->size();
  const QSize size = sub->size().boundedTo(area);
  const int x = std::clamp(sub->x(), 0, area.width() - size.width());
  const int y = std::clamp(sub->y(), 0, area.height() - size.height());
  sub->setGeometry(x, y, size.width(), size.height());
}

bool MainWindow::CloseWorkflowWindows() {
  return bench_.registry.CloseWorkflowWindows([this](WorkflowWindow window) {
    for (QMdiSubWindow* sub : area_->subWindowList()) {
      auto* view = qobject_cast<WorkflowView*>(sub->widget());
      // The first document window of that kind is asked to close; it may refuse, and that answer
      // is returned.
      if (view && view->Kind() == window) return sub->close();
    }
    // A flag without a window cannot be asked; it is stale.
    bench_.registry.SetOpen(window, false);
    return true;
  });
}

void MainWindow::OpenWorkflow(WorkflowWindow window, bool build) {
  const auto factory = factories_.value(static_cast<int>(window));
  // Without a registered factory the command does nothing.
  if (!factory) return;
  auto close = [this](WorkflowWindow) { return CloseWorkflowWindows(); };
  auto show = [this, factory](WorkflowWindow) {
    // A factory that returns nullptr opens no window.
    if (WorkflowView* view = factory(bench_)) AddDocument(view);
  };
  // Build steps (tax system and aggregation) go through OpenBuildWindow, which is given a way to
  // ask for file locations; the other steps go through OpenWorkflowWindow.
  if (build)
    OpenBuildWindow(bench_.session.workspace, bench_.registry, window, [this] { AskFileLocations(bench_, this); },
                    close, show);
  else
    OpenWorkflowWindow(bench_.registry, window, close, show);
}

HelpWindow* MainWindow::ShowHelp(const QString& page) {
  if (helpFolder_.isEmpty()) return nullptr;
  // One help window is reused. It has no parent and deletes itself when closed, and help_ then
  // turns null, so the next call makes a new one.
  if (!help_) {
    help_ = new HelpWindow(helpFolder_);
    help_->setAttribute(Qt::WA_DeleteOnClose);
    help_->setWindowIcon(AppIcon());
  }
  help_->ShowPage(page);
  help_->show();
  help_->raise();
  help_->activateWindow();
  return help_;
}

void MainWindow::Execute(MenuCommand command) {
  switch (command) {
    case MenuCommand::NewSheet:
      if (newSheet_) newSheet_();
      break;
    // Goes through closeEvent, so the document windows still ask their questions.
    case MenuCommand::Exit: close(); break;
    case MenuCommand::TaxSystem: OpenWorkflow(WorkflowWindow::TaxSystem, true); break;
    case MenuCommand::Aggregate: OpenWorkflow(WorkflowWindow::Aggregation, true); break;
    case MenuCommand::Calibrate: OpenWorkflow(WorkflowWindow::Calibration, false); break;
    case MenuCommand::Simulate: OpenWorkflow(WorkflowWindow::Simulation, false); break;
    case MenuCommand::ViewResults: OpenWorkflow(WorkflowWindow::Results, false); break;
    case MenuCommand::CompareStatic: OpenWorkflow(WorkflowWindow::Compare, false); break;
    case MenuCommand::CompareDynamic: OpenWorkflow(WorkflowWindow::DynamicCompare, false); break;
    case MenuCommand::HelpOnHelp: ShowHelp(kHelpOnHelpPage); break;
    case MenuCommand::HelpContents: ShowHelp("index.html"); break;
    case MenuCommand::About: {
      // Modal: Execute returns only after the box is closed.
      AboutDialog about(this);
      about.exec();
      break;
    }
    case MenuCommand::Cascade: area_->cascadeSubWindows(); break;
    case MenuCommand::Tile: area_->tileSubWindows(); break;
    case MenuCommand::ArrangeIcons:
      // Minimised document windows line up along the bottom of the frame.
      for (QMdiSubWindow* sub : area_->subWindowList())
        if (sub->isMinimized()) sub->showMinimized();
      break;
    case MenuCommand::None: break;
  }
}

namespace {

/// The local files a drag carries; empty when it carries anything else.
QStringList DroppedFiles(const QMimeData* data) {
  QStringList files;
  if (!data || !data->hasUrls()) return files;
  for (const QUrl& url : data->urls()) {
    if (!url.isLocalFile()) return {};
    files << url.toLocalFile();
  }
  return files;
}

}  // namespace

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  // Drags are accepted only when a file handler is set and every URL is a local file.
  if (openFiles_ && !DroppedFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  const QStringList files = DroppedFiles(event->mimeData());
  if (!openFiles_ || files.isEmpty()) return;
  event->acceptProposedAction();
  openFiles_(files);
}

void MainWindow::ShowStatus(const QString& text) { statusBar()->showMessage(text, kStatusMessageMs); }

void MainWindow::closeEvent(QCloseEvent* event) {
  // Every document window asks its own question; one that stays open keeps the program open.
  exiting_ = true;
  area_->closeAllSubWindows();
  exiting_ = false;
  // A document window still visible has refused to close. The frame then stays open and its
  // geometry is not saved.
  for (QMdiSubWindow* sub : area_->subWindowList()) {
    if (sub->isVisible()) {
      event->ignore();
      return;
    }
  }
  bench_.settings->Set(kProgramSection, kGeometryKey, saveGeometry().toBase64().toStdString());
  if (help_) help_->close();
  event->accept();
}

}  // namespace parvane::gui
