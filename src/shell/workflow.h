#pragma once
// The main window's commands and the rule that at most one workflow window is open: the
// menu table every window with the Model, Window and Help menus builds its menus from, and
// the registry of the eight workflow windows. The views only draw the menus and show the
// windows; the order of closing and the build-window sequence live here.

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/settings_store.h"
#include "shell/workspace.h"

namespace parvane {

/// The workflow windows, in the order CloseWorkflowWindows closes them.
enum class WorkflowWindow { TaxSystem, Aggregation, Calibration, Simulation, SimSetup, Results, Compare, DynamicCompare };
inline constexpr int kNumWorkflowWindows = 8;

/// Caption of a workflow window ("Specify the Indirect Tax System", "Calibration", ...).
std::string_view WorkflowCaption(WorkflowWindow window);

/// The title of the messages of the simulation windows and of the batch commands that solve.
inline constexpr char kSimulationMessageTitle[] = "Simulation Error";

/// What a menu item does.
enum class MenuCommand {
  None,  // a submenu
  NewSheet,
  Exit,
  TaxSystem,
  Aggregate,
  Calibrate,
  Simulate,
  ViewResults,
  CompareStatic,
  CompareDynamic,
  HelpOnHelp,
  HelpContents,
  About,
  Cascade,
  Tile,
  ArrangeIcons,
};

/// One item of a menu: its control name, caption with access key, shortcut ("" for none, else
/// in the form "Ctrl+N", "F2", "Shift+F5"), and its command. `depth` 0 is a menu of the bar,
/// 1 an item of it, 2 an item of a submenu.
struct MenuItem {
  std::string name;
  std::string caption;
  std::string shortcut;
  MenuCommand command = MenuCommand::None;
  int depth = 0;
};

/// Which window the menus are for: the main window has File, Model and Help; a spreadsheet
/// window repeats Model, Window and Help (its own File, Edit and Options menus are its own).
enum class MenuHost { MainWindow, Spreadsheet };

/// The Model, Window and Help menus (and the main window's File menu), top to bottom.
std::vector<MenuItem> ShellMenus(MenuHost host);

/// The workflow window a command opens; false for commands that open none.
bool CommandOpensWorkflow(MenuCommand command, WorkflowWindow& window);

/// One flag per workflow window, true while that window is open. Each window sets its own
/// flag when it opens and clears it when it closes.
class WorkflowRegistry {
 public:
  bool IsOpen(WorkflowWindow window) const { return open_[static_cast<std::size_t>(window)]; }
  void SetOpen(WorkflowWindow window, bool open) { open_[static_cast<std::size_t>(window)] = open; }
  bool AnyOpen() const;

  /// Closes every open workflow window in the registry's order through `close`, which runs
  /// the window's own closing (its save question included) and returns whether it closed.
  /// Returns true when none is left open. A window that stays open does not stop the others
  /// from being asked.
  bool CloseWorkflowWindows(const std::function<bool(WorkflowWindow)>& close);

 private:
  std::array<bool, kNumWorkflowWindows> open_{};
};

/// Opens a workflow window the way the menus do: first closes every workflow window, then
/// shows `window` through `show`. When a window refuses to close (its save question was
/// cancelled) nothing new opens, so there is never more than one. True when shown.
bool OpenWorkflowWindow(WorkflowRegistry& registry, WorkflowWindow window,
                        const std::function<bool(WorkflowWindow)>& close,
                        const std::function<void(WorkflowWindow)>& show);

/// The build windows' sequence: runs the FileLocation dialog through `askFileLocations`
/// (modal); when it was cancelled, clears DialogCancelled and opens nothing; otherwise opens
/// `window` as OpenWorkflowWindow does.
bool OpenBuildWindow(Workspace& workspace, WorkflowRegistry& registry, WorkflowWindow window,
                     const std::function<void()>& askFileLocations,
                     const std::function<bool(WorkflowWindow)>& close,
                     const std::function<void(WorkflowWindow)>& show);

}  // namespace parvane
