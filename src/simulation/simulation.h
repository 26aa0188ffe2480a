#pragma once
// The logic of the simulation window ("Simulation"): the analyst changes a calibrated model,
// or a previous result, in 32 shock tables shown one at a time in one grid, by typing,
// pasting, deleting or applying a formula, then moves on to the simulation setup. The
// window also opens, saves and saves under another name the model file.
//
// The view renders the grid, the option panel and the labels this controller exposes and
// forwards key presses, clicks, selections, clipboard commands and window events. It shows
// the file dialogs through ShockFileDialogs. Messages go through the session's Ui under the
// title "Simulation Error".

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/grid.h"
#include "model/session.h"
#include "results/text_pages.h"
#include "shell/recent_files.h"
#include "shell/settings_store.h"
#include "shell/workflow.h"
#include "simulation/shock_tables.h"
#include "simulation/simulation_state.h"

namespace parvane {

inline constexpr char kSimulationCaption[] = "Simulation";
inline constexpr char kCloseSimulationTitle[] = "Close Simulation";
/// Follows the model file's name in double quotes when the model has unsaved changes.
inline constexpr char kModelChangedQuestion[] = " has changed.  Save it now?";
inline constexpr char kOpenFileTitle[] = "Open File ...";
inline constexpr char kSaveFileAsTitle[] = "Save File As ...";
inline constexpr char kModelFileFilter[] = "Model data (*.vzm)|*.vzm";
inline constexpr char kModelFileExtension[] = "vzm";
inline constexpr char kCalibratedFileLabel[] = "Calibrated file: ";
/// Name the save dialog proposes, in the data folder, when the model has none.
inline constexpr char kDefaultModelName[] = "TEST.VZM";

/// A file dialog of the view: gets the name to propose and returns the chosen path, or
/// nothing when the user cancelled (a failed dialog the view reports with ReportDialogError).
using FileChooser = std::function<std::optional<std::string>(const std::string& proposed)>;

struct ShockFileDialogs {
  FileChooser open;    ///< "Open File ...", kModelFileFilter
  FileChooser saveAs;  ///< "Save File As ...", kModelFileFilter, asks before overwriting
};

/// Codes of the help line (`Set_Label3`): the control the mouse is over or that has focus.
enum ShockHelp : int {
  kHelpGrid = 0,
  kHelpOptions = 1,
  kHelpPrevious = 2,
  kHelpNext = 3,
  kHelpSaveGrid = 4,
  kHelpPrint = 5,
  kHelpSolve = 6,
  kHelpClose = 7,
  kHelpEvaluate = 8,
  kHelpFormula = 9,
  kHelpFileLabel = 10,
  kHelpBackground = -1,
};

/// The option panel `Frame2` beside the grid.
struct ShockOptionPanel {
  bool visible = false;
  std::string label;   ///< `Label1`
  std::string first;   ///< `Option1`
  std::string second;  ///< `Option2`
  bool secondSelected = false;
};

class Simulation {
 public:
  /// Load, over the model just read: a flexible exchange rate, period 0 and table 0. The
  /// window's messages carry kSimulationMessageTitle.
  Simulation(Session& session, SimulationState& state, SettingsStore& settings, ShockFileDialogs dialogs = {});

  // ---- tables ----
  int ShockTable() const { return data_.table; }
  const ShockTableData& Table() const { return data_; }
  const Grid& TableGrid() const { return data_.grid; }
  /// The title on the frame around the grid.
  const std::string& FrameCaption() const { return data_.title; }
  /// A "&Shocks" menu item: stores the table shown, then shows `table`.
  void ShowTableFromMenu(int table);
  /// "&<<" and ">&>": store the table and, unless the store was refused, show the previous or
  /// next table, wrapping between 0 and 31.
  void ShowPreviousTable() { Page(-1); }
  void ShowNextTable() { Page(+1); }

  // ---- window events ----
  /// The window gets the focus: the table rebuilt from the model, the recent files listed.
  void Activate();
  /// The window loses the focus: the table stored, the model checked, the recent files saved.
  void Deactivate();
  /// "&Close" or the window's close box: true when the window closes, after asking whether
  /// to save a changed model (Cancel, or a failed save, keeps it open with the edits).
  bool RequestClose();
  bool IsClosed() const { return closed_; }

  // ---- files ----
  /// Opens the model at `path` (empty: the open dialog chooses), first offering to save a
  /// changed model; shows table 0. False, with the model and window as they were, when the
  /// user cancelled or the file could not be read.
  bool OpenFile(const std::string& path);
  /// A recent-file item: opens it, or cleans the list when the file is gone.
  bool OpenRecentFile(int index);
  /// "&Save": stores the table and saves the model under its name.
  bool Save();
  /// "Save &As...": stores the table, asks for a name and saves the model under it.
  bool SaveAs();
  /// Name the save dialog proposes: the model's, or TEST.VZM in the data folder.
  std::string ProposedSavePath() const;
  const RecentFileList& RecentFiles() const { return recent_; }
  /// "&Solve...": stores the table and checks the model; true when the setup may open.
  bool Solve();
  /// Title of the grid save dialog.
  std::string SaveGridTitle() const;
  /// "Save &Grid...": the grid as a spreadsheet file at `path`, chosen in that dialog.
  bool SaveGridAs(const std::string& path);
  /// "&Print": the pages of the grid, titled with the table's title, the model file and date
  /// as the heading.
  std::vector<TextPage> PrintTable(const PageMetrics& page = {}) const;

  // ---- editing ----
  /// A key typed in the grid: '\r' is Enter, '\b' Backspace.
  KeyEffect KeyPress(char key);
  /// Page Up, Page Down, End, Home or an arrow key in the grid.
  void NavigationKey() { data_.grid.freshEntry = true; }
  /// A click on a cell of the grid.
  void Click(GridCell cell);
  /// The user selected cells (headings are left out).
  void SelectByUser(GridSelection selection);
  /// "E&valuate": the formula in `Text1` on every selected cell, X its value.
  void Evaluate(std::string_view formula);
  std::string Copy() const;
  std::string Cut();
  void Delete();
  void Paste(std::string_view clipboardText);

  // ---- option panel ----
  ShockOptionPanel OptionPanel() const;
  /// Option2 ("Origin" or "Fixed") chosen when `second`, else Option1.
  void SelectOption(bool second);

  // ---- labels ----
  /// Writes the help line for control `code` (ShockHelp); any other code empties it.
  void Set_Label3(int code);
  const std::string& Label3() const { return label3_; }
  /// `Label2`: "Calibrated file: " and the model file, as of the last open or save.
  const std::string& Label2() const { return label2_; }
  /// The dynamic runs show the file each period writes there.
  void SetLabel2(std::string text) { label2_ = std::move(text); }

 private:
  void Page(int step);
  bool StoreTable();
  void ShowTable(int table);
  /// Asks whether to save the changed model: true to go on (saved, or not wanted).
  bool OfferToSave();
  void TakeTypedValues(const GridSelection& cells);
  void UpdateTotalsAfterEdit(const GridSelection& cells);

  Session& session_;
  SimulationState& state_;
  SettingsStore& settings_;
  ShockFileDialogs dialogs_;
  ShockTableData data_;
  RecentFileList recent_{kRecentModelsLast};
  std::string label2_;
  std::string label3_;
  std::int16_t angleMode_ = 0;
  bool closed_ = false;
};

}  // namespace parvane
