#pragma once
// The frame "PARVANE VZM": document area, menus built from the shell's menu table, the
// workflow windows opened one at a time, start-up, help, About and closing.

#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <functional>

#include "gui/workflow_view.h"
#include "shell/workflow.h"

class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QProgressBar;

namespace parvane::gui {

struct Workbench;
class HelpWindow;
class SplashWindow;

inline constexpr char kMainCaption[] = "PARVANE VZM";

/// A document window with menus of its own (a spreadsheet): while it is active the frame's
/// menu bar shows its menus instead of the frame's.
class MenuOwner {
 public:
  virtual ~MenuOwner() = default;
  virtual QList<QMenu*> Menus() const = 0;
};

/// Menus built from a menu table, with their actions by control name.
struct BuiltMenus {
  QList<QMenu*> menus;
  QMap<QString, QAction*> actions;
};
/// Builds the menus of `host` under `owner`, each item calling `run` with its command.
BuiltMenus BuildShellMenus(QWidget* owner, MenuHost host, const std::function<void(MenuCommand)>& run);

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit MainWindow(Workbench& bench);
  ~MainWindow() override;

  /// The start-up sequence: show maximised, splash, look for the help pages and the
  /// calculator, set the workspace, open the first spreadsheet, take the printer's font,
  /// close the splash.
  void StartUp();

  QMdiArea* Area() const { return area_; }
  Workbench& Bench() { return bench_; }
  /// A confirmation in the status line that a step's work was done and where it went; it
  /// fades after a while, as status lines do.
  void ShowStatus(const QString& text);
  /// The program is closing: a document's save question says so in its title.
  bool Exiting() const { return exiting_; }

  /// How a workflow window is made; its menu commands are disabled until one is registered.
  /// A factory may return nullptr (its own open dialog was cancelled): nothing opens.
  using WorkflowFactory = std::function<WorkflowView*(Workbench&)>;
  void RegisterWorkflow(WorkflowWindow window, WorkflowFactory factory);
  /// How File > New makes a spreadsheet window (disabled without one); returns whether one opened.
  void SetNewSheet(std::function<bool()> newSheet);
  /// What files dropped on the frame are handed to.
  void SetOpenFiles(std::function<void(const QStringList&)> openFiles) { openFiles_ = std::move(openFiles); }

  /// Runs a menu command, from the frame's menus or a spreadsheet's Model, Window and Help menus.
  void Execute(MenuCommand command);
  /// Closes every workflow window through its own closing; true when none is left.
  bool CloseWorkflowWindows();
  /// The document window holding a view.
  QMdiSubWindow* AddDocument(QWidget* view);
  /// Moves a document window that reaches past the area's right or bottom edge back in,
  /// making it smaller only where the area itself is smaller.
  void KeepInsideArea(QMdiSubWindow* sub) const;

  /// The frame's action of a menu item, by control name ("mnuQuickTax").
  QAction* Action(const QString& name) const { return own_.actions.value(name); }
  /// Enables and shows the items of a menu set as the workbench allows.
  void UpdateCommands(const QMap<QString, QAction*>& actions) const;

  /// The help viewer, opened at `page` ("index.html" or the viewer's own page).
  HelpWindow* ShowHelp(const QString& page);
  /// Folder of the help pages; empty when they were not found.
  QString HelpFolder() const { return helpFolder_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  /// Files dragged from the desktop's file manager open in sheets.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void ShowMenus(const QList<QMenu*>& menus);
  void OpenWorkflow(WorkflowWindow window, bool build);
  void FindProgramFiles(SplashWindow* splash);
  /// The Window menu ends with every open window, the one in front checked.
  void ListOpenWindows(QMenu& menu);

  Workbench& bench_;
  QMdiArea* area_;
  QProgressBar* progress_;
  BuiltMenus own_;
  QMap<QString, QAction*> stepButtons_;  ///< the workflow toolbar's, by menu item name
  QMap<int, WorkflowFactory> factories_;
  std::function<bool()> newSheet_;
  std::function<void(const QStringList&)> openFiles_;
  QString helpFolder_;
  QPointer<HelpWindow> help_;
  bool restoredGeometry_ = false;
  bool exiting_ = false;
};

}  // namespace parvane::gui
