#pragma once
// The logic of the results window ("Simulation Results"): the solution in the model store
// as thirteen read-only tables shown one at a time, the loading of a stored result for
// viewing, and the window's labels, status line and menu. The view renders the grid and
// labels and forwards clicks; the file dialog is the view's.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/grid.h"
#include "model/session.h"
#include "results/text_pages.h"
#include "shell/settings_store.h"

namespace parvane {

inline constexpr char kResultsCaption[] = "Simulation Results";

/// The open dialog of a view: gets the name to propose and returns the chosen path, or
/// nothing when the user cancelled (a failed dialog the view reports itself).
using OpenFileChooser = std::function<std::optional<std::string>(const std::string& proposed)>;

/// Runs right after a file is read and before its accounts are rebuilt; false stops the
/// load (after its own message).
using AfterReadCheck = std::function<bool(const ModelStore& store)>;

/// Reads a result file into the store and rebuilds its accounts. An empty name asks for a
/// file with `open` (proposing the model's name); a cancelled dialog returns false quietly.
/// False after the reader's, the check's or the accounts' message (the accounts' under `title`).
bool LoadSolutionForViewing(Session& session, std::string_view title, const std::string& fileName,
                            const OpenFileChooser& open = {}, const AfterReadCheck& afterRead = {});

/// Model > View Results: asks for a result file and loads it; when it loaded,
/// `closeWorkflowWindows` runs and true says the results window opens.
bool ViewResults(Session& session, std::string_view title, const OpenFileChooser& open,
                 const std::function<void()>& closeWorkflowWindows);

/// The controls whose status-line text the window shows.
enum class ResultsControl { Grid, Back, Ahead, Save, Print, Close, Calculator, InputLabel, OutputLabel, DescriptionLabel, Background };

/// An item of the Results menu: its caption and page.
struct ResultsMenuItem {
  const char* caption;
  int page;
};
const std::vector<ResultsMenuItem>& ResultsMenu();

/// The results window. Its messages carry kSimulationMessageTitle, the title of the
/// simulation whose results it shows.
class SimulationResults {
 public:
  /// Load; `outputFileName` is the simulation's output file (empty when none was named).
  SimulationResults(Session& session, SettingsStore& settings, std::string outputFileName);

  /// The window is activated: the file names go into the settings ("Base Case", "Alt.
  /// Case"), the labels are set, the results prepared and table 0 shown.
  void Activate();
  /// "&Open File...": loads a result chosen with `open` and activates the window again;
  /// false (the tables as they were) when nothing was loaded.
  bool OpenFile(const OpenFileChooser& open);

  int Page() const { return page_; }
  /// A Results menu item: builds and shows `page` (0 .. 12).
  void ShowPage(int page);
  /// "&<<" and ">&>", wrapping between 0 and 12.
  void Back();
  void Ahead();
  const Grid& Table() const { return grid_; }
  /// Caption of the frame around the grid: the title of the table shown.
  const std::string& FrameCaption() const { return frameCaption_; }

  const std::string& Label1() const { return label1_; }
  const std::string& Label2() const { return label2_; }
  const std::string& Label3() const { return label3_; }
  /// Writes the status line for `control`.
  void SetStatus(ResultsControl control);
  const std::string& Status() const { return status_; }

  std::string SaveGridTitle() const { return "Save " + frameCaption_ + " As..."; }
  bool SaveGridAs(const std::string& path);
  /// Titled with the frame caption; the model file, its description and `date` underneath.
  std::vector<TextPage> PrintTable(const std::string& date, const PageMetrics& metrics = {}) const;
  std::string Copy() const;

 private:
  Session& session_;
  SettingsStore& settings_;
  std::string outputFileName_;
  int page_ = 0;
  Grid grid_;
  std::string frameCaption_;
  std::string label1_, label2_, label3_, status_;
};

}  // namespace parvane
