/*
 * Builds the shell's menus from one table and enforces that at most one workflow window is open.
 * WorkflowRegistry holds one flag per window, which the windows set and clear themselves.
 * OpenWorkflowWindow asks every open window to close through the caller's `close`, and shows the
 * new one through `show` only when all of them did. OpenBuildWindow runs the file location dialog
 * before that, and CommandOpensWorkflow maps a menu command to the window it opens.
 */
#include "shell/workflow.h"

namespace parvane {

std::string_view WorkflowCaption(WorkflowWindow window) {
  switch (window) {
    case WorkflowWindow::TaxSystem: return "Specify the Indirect Tax System";
    case WorkflowWindow::Aggregation: return "The Aggregation Schemes";
    case WorkflowWindow::Calibration: return "Calibration";
    case WorkflowWindow::Simulation: return "Simulation";
    case WorkflowWindow::SimSetup: return "Simulation Setup";
    case WorkflowWindow::Results: return "Simulation Results";
    case WorkflowWindow::Compare: return "Compare Files";
    case WorkflowWindow::DynamicCompare: return "Compare Dynamic Simulation Results";
  }
  // Reached only for a value outside the enumerators, which gets an empty caption.
  return {};
}

std::vector<MenuItem> ShellMenus(MenuHost host) {
  // The list is flat and read in order: each item belongs to the nearest earlier item of smaller
  // depth. For example "mnuStatic" (2) sits under "mnuCompare" (1), which sits under "mnuModel"
  // (0).
  const bool main = host == MenuHost::MainWindow;
  std::vector<MenuItem> items;
  if (main) {
    items.push_back({"mnuFile", "&File", "", MenuCommand::None, 0});
    items.push_back({"mnuNew", "&New", "Ctrl+N", MenuCommand::NewSheet, 1});
    // The desktop's usual key for leaving a program, where the menu had none.
    items.push_back({"mnuExit", "E&xit", "Ctrl+Q", MenuCommand::Exit, 1});
  }
  items.push_back({"mnuModel", "&Model", "", MenuCommand::None, 0});
  items.push_back({"mnuBuild", "&Build", "", MenuCommand::None, 1});
  items.push_back({"mnuQuickTax", "&Specify the Indirect Tax System", "F2", MenuCommand::TaxSystem, 2});
  items.push_back({"mnuAggregate", "&Aggregate", "F3", MenuCommand::Aggregate, 2});
  items.push_back({"mnuCalibrate", "&Calibrate", "F4", MenuCommand::Calibrate, 2});
  items.push_back({"mnuSim", "&Simulate", "F5", MenuCommand::Simulate, 1});
  items.push_back({"mnuView", "&View Results", "F6", MenuCommand::ViewResults, 1});
  items.push_back({"mnuCompare", "&Compare Results", "", MenuCommand::None, 1});
  items.push_back({"mnuStatic", "&Static", "", MenuCommand::CompareStatic, 2});
  items.push_back({"mnuDynamic", "&Dynamic", "", MenuCommand::CompareDynamic, 2});
  // Only spreadsheet windows get the Window menu; the main window has the File menu instead.
  if (!main) {
    items.push_back({"mnuWindow", "&Window", "", MenuCommand::None, 0});
    items.push_back({"mnuCascade", "&Cascade", "Shift+F5", MenuCommand::Cascade, 1});
    items.push_back({"mnuTile", "&Tile", "Shift+F4", MenuCommand::Tile, 1});
    items.push_back({"mnuArrange", "&Arrange Icons", "", MenuCommand::ArrangeIcons, 1});
  }
  items.push_back({"mnuHelp", "&Help", "", MenuCommand::None, 0});
  items.push_back({"mnuHelpOnHelp", "&Help on Help", "", MenuCommand::HelpOnHelp, 1});
  items.push_back({"mnuContents", "&Contents", "Ctrl+F1", MenuCommand::HelpContents, 1});
  items.push_back({"mnuAbout", "&About", "", MenuCommand::About, 1});
  return items;
}

bool CommandOpensWorkflow(MenuCommand command, WorkflowWindow& window) {
  switch (command) {
    case MenuCommand::TaxSystem: window = WorkflowWindow::TaxSystem; return true;
    case MenuCommand::Aggregate: window = WorkflowWindow::Aggregation; return true;
    case MenuCommand::Calibrate: window = WorkflowWindow::Calibration; return true;
    case MenuCommand::Simulate: window = WorkflowWindow::Simulation; return true;
    case MenuCommand::ViewResults: window = WorkflowWindow::Results; return true;
    case MenuCommand::CompareStatic: window = WorkflowWindow::Compare; return true;
    case MenuCommand::CompareDynamic: window = WorkflowWindow::DynamicCompare; return true;
    // SimSetup has no command in this mapping. On false, `window` is left untouched.
    default: return false;
  }
}

bool WorkflowRegistry::AnyOpen() const {
  for (bool open : open_)
    if (open) return true;
  return false;
}

bool WorkflowRegistry::CloseWorkflowWindows(const std::function<bool(WorkflowWindow)>& close) {
  bool allClosed = true;
  // Relies on the enumerators running from 0 to kNumWorkflowWindows - 1 in declaration order,
  // which also fixes the closing order.
  for (int i = 0; i < kNumWorkflowWindows; ++i) {
    const auto window = static_cast<WorkflowWindow>(i);
    if (!IsOpen(window)) continue;
    // The window clears its own flag; one that refused keeps it set.
    if (!close(window) || IsOpen(window)) allClosed = false;
  }
  // True only when every `close` returned true and that window's flag was cleared afterwards; a
  // window that reports success but stays open still makes it false.
  return allClosed;
}

bool OpenWorkflowWindow(WorkflowRegistry& registry, WorkflowWindow window,
                        const std::function<bool(WorkflowWindow)>& close,
                        const std::function<void(WorkflowWindow)>& show) {
  if (!registry.CloseWorkflowWindows(close)) return false;
  // Reached only when no workflow window remains open, so showing this one keeps the count at one
  // or less.
  show(window);
  return true;
}

bool OpenBuildWindow(Workspace& workspace, WorkflowRegistry& registry, WorkflowWindow window,
                     const std::function<void()>& askFileLocations,
                     const std::function<bool(WorkflowWindow)>& close,
                     const std::function<void(WorkflowWindow)>& show) {
  askFileLocations();
  if (workspace.DialogCancelled) {
    // The flag is reset so a later check does not read a stale cancel; any open workflow windows
    // are left as they were.
    workspace.DialogCancelled = false;
    return false;
  }
  return OpenWorkflowWindow(registry, window, close, show);
}

}  // namespace parvane
