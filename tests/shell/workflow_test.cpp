/*
 * Tests how the shell opens workflow windows and builds its menus. OpenWorkflowWindow closes the
 * open workflow windows through a close callback before showing the new one, and stops when one
 * refuses. OpenBuildWindow first runs a location step that may set Workspace DialogCancelled.
 * ShellMenus lists the menus for each host. FileLocationDialog validates, creates and stores the
 * data and scratch folders.
 */
#include "shell/workflow.h"

#include <gtest/gtest.h>

#include <set>

#include "shell/file_location.h"
#include "shell/paths.h"
#include "support/fake_ui.h"
#include "support/temp_folder.h"

namespace parvane {
namespace {

// Workflow windows as flags plus the ones whose save question is answered Cancel.
struct FakeWindows {
  // The open flags that the code under test reads. The callbacks below keep them in step with the
  // closed and shown lists.
  WorkflowRegistry registry;
  std::set<WorkflowWindow> refuse;
  std::vector<WorkflowWindow> closed, shown;
  std::function<bool(WorkflowWindow)> Close() {
    return [this](WorkflowWindow w) {
      // A refused window stays open and reports false, as a Cancel on its save question would.
      if (refuse.count(w)) return false;
      closed.push_back(w);
      registry.SetOpen(w, false);
      return true;
    };
  }
  std::function<void(WorkflowWindow)> Show() {
    return [this](WorkflowWindow w) {
      shown.push_back(w);
      registry.SetOpen(w, true);
    };
  }
};

TEST(WorkflowRegistry, ClosesInRegistryOrderAndAWindowThatStaysOpenBlocksTheNewOne) {
  FakeWindows windows;
  windows.registry.SetOpen(WorkflowWindow::DynamicCompare, true);
  windows.registry.SetOpen(WorkflowWindow::TaxSystem, true);
  windows.registry.SetOpen(WorkflowWindow::Results, true);
  // Windows close in registry order (TaxSystem, Results, DynamicCompare), not in the order they
  // were opened.
  EXPECT_TRUE(OpenWorkflowWindow(windows.registry, WorkflowWindow::Calibration, windows.Close(), windows.Show()));
  EXPECT_EQ(windows.closed, (std::vector{WorkflowWindow::TaxSystem, WorkflowWindow::Results,
                                         WorkflowWindow::DynamicCompare}));
  EXPECT_EQ(windows.shown, std::vector{WorkflowWindow::Calibration});

  // The calibration window keeps itself open: the simulation window does not open beside it.
  windows.refuse.insert(WorkflowWindow::Calibration);
  // Calibration refuses to close, so Simulation is never shown and false is returned.
  EXPECT_FALSE(OpenWorkflowWindow(windows.registry, WorkflowWindow::Simulation, windows.Close(), windows.Show()));
  EXPECT_TRUE(windows.registry.IsOpen(WorkflowWindow::Calibration));
  EXPECT_FALSE(windows.registry.IsOpen(WorkflowWindow::Simulation));
}

TEST(WorkflowRegistry, BuildWindowWithCancelledLocationsOpensNothingAndClearsTheFlag) {
  FakeWindows windows;
  windows.registry.SetOpen(WorkflowWindow::Results, true);
  Workspace ws;
  for (bool cancel : {true, false}) {
    const bool opened = OpenBuildWindow(ws, windows.registry, WorkflowWindow::Aggregation,
                                        [&] { ws.DialogCancelled = cancel; }, windows.Close(), windows.Show());
    EXPECT_EQ(opened, !cancel);
    EXPECT_FALSE(ws.DialogCancelled);
    EXPECT_EQ(windows.registry.IsOpen(WorkflowWindow::Results), cancel);
    EXPECT_EQ(windows.registry.IsOpen(WorkflowWindow::Aggregation), !cancel);
  }
}

TEST(ShellMenus, SpreadsheetRepeatsModelAndHelpAndAddsWindow) {
  // Keeps top-level menu names only; items with a depth above 0 sit inside a menu.
  auto names = [](MenuHost host) {
    std::vector<std::string> out;
    for (const MenuItem& item : ShellMenus(host))
      if (item.depth == 0) out.push_back(item.name);
    return out;
  };
  EXPECT_EQ(names(MenuHost::MainWindow), (std::vector<std::string>{"mnuFile", "mnuModel", "mnuHelp"}));
  EXPECT_EQ(names(MenuHost::Spreadsheet), (std::vector<std::string>{"mnuModel", "mnuWindow", "mnuHelp"}));
  for (const MenuItem& item : ShellMenus(MenuHost::Spreadsheet))
    if (item.name == "mnuCompare") {
      EXPECT_EQ(item.caption, "&Compare Results");
    }
}

struct LocationFixture : ::testing::Test {
  testing::TempFolder folder;
  testing::FakeUi ui;
  MemorySettingsStore settings;
  Workspace ws;
  bool filesPresent = true;
  // The callback tells the dialog whether the data files are present, and the tests flip
  // filesPresent.
  FileLocationDialog dialog{ws, settings, ui, [this] { return filesPresent; }};
};

TEST_F(LocationFixture, InvalidPathNamesTheBoxAndKeepsTheDialogOpen) {
  settings.Set(kProgramSection, kDataFilesKey, folder.Path());
  dialog.Load();
  dialog.Activate();
  EXPECT_EQ(dialog.text[0], folder.Path());
  // text[1] is the scratch box. Each bad path makes Ok return 1, which keeps the dialog open, and
  // the message quotes the path with a separator added.
  for (const char* bad : {"relative/path", "/a//b", "/x/a.b.c", "/data*"}) {
    dialog.text[1] = bad;
    ui.messages.clear();
    EXPECT_EQ(dialog.Ok(), 1) << bad;
    EXPECT_EQ(ui.OnlyMessage(), "Invalid path in \"" + EnsureTrailingBackslash(bad) + "\"");
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Warning);
  }
  // None of the refused paths was stored as the scratch folder.
  EXPECT_EQ(settings.Get(kProgramSection, kScratchFilesKey), "");
}

TEST_F(LocationFixture, OkCreatesScratchAndStoresBothEvenWhenDataFilesAreMissing) {
  for (bool present : {true, false}) {
    filesPresent = present;
    dialog.Activate();
    // The data path has leading spaces and no trailing separator; Ok trims it and adds the
    // separator.
    dialog.text[0] = "  " + folder.Path() + "data";
    dialog.text[1] = folder.Path() + "scratch/run";
    // Ok returns -1 in both rounds, and the scratch folder is created and stored. Missing data
    // files only set DialogCancelled.
    EXPECT_EQ(dialog.Ok(), -1);
    EXPECT_EQ(ws.DataFolder, folder.Path() + "data/");
    EXPECT_EQ(dialog.text[1], folder.Path() + "scratch/run/");
    EXPECT_TRUE(FolderAccessible(ws.ScratchFolder));
    EXPECT_EQ(settings.Get(kProgramSection, kScratchFilesKey), ws.ScratchFolder);
    EXPECT_EQ(ws.DialogCancelled, !present);
  }
  dialog.Activate();
  dialog.Cancel();
  EXPECT_TRUE(ws.DialogCancelled);
}

}  // namespace
}  // namespace parvane
