// The simulation window's tables, files, window events and labels.

#include "simulation/simulation.h"

#include <array>

#include "common/texts.h"
#include "engine/model_check.h"
#include "model/model_file.h"
#include "results/grid_output.h"
#include "shell/workflow.h"

namespace parvane {

namespace {

// Maps any table index, negative ones included, into 0..kNumShockTables-1. With 32 tables, -1
// gives (-1 + 32) % 32 = 31 and 32 gives 0, so paging wraps both ways.
int Wrapped(int table) { return ((table % kNumShockTables) + kNumShockTables) % kNumShockTables; }

// Only these three tables have a second choice to store, so SelectOption ignores a choice made on
// any other table.
bool HasOptionPanel(int table) {
  return table == kFederalOutputTable || table == kStateOutputTable || table == kClosureTable;
}

/// Help texts of codes 2..10; those of buttons follow "Click here to ".
constexpr std::array<const char*, 7> kButtonHelp = {
    "view the previous page", "view the next page", "save this table in a spreadsheet file",
    "print this table", "move on to the solution setup", "quit the simulation without solving",
    "evaluate the formula on the left"};

}  // namespace

// The model is set to a flexible exchange rate and period 0 before table 0 is built, so a closure
// table built later starts from those values.
Simulation::Simulation(Session& session, SimulationState& state, SettingsStore& settings,
                                   ShockFileDialogs dialogs)
    : session_(session), state_(state), settings_(settings), dialogs_(std::move(dialogs)) {
  session_.model.ExchangeRateRegime = 0;
  session_.model.CurrentPeriod = 0;
  label2_ = kCalibratedFileLabel + session_.model.ModelFileName;
  ShowTable(0);
}

// ---- tables ----

void Simulation::ShowTable(int table) { data_ = BuildShockTable(session_.model, Wrapped(table)); }

// False when StoreShockTable refused the values (the table has then been rebuilt from the model)
// or when the border accounts could not be refreshed.
bool Simulation::StoreTable() { return StoreShockTable(session_, data_); }

// The store's verdict is ignored here: a refused table has already been rebuilt from the model, so
// its typed values are dropped and the chosen table is shown anyway.
void Simulation::ShowTableFromMenu(int table) {
  StoreTable();
  ShowTable(table);
}

// On a refusal the current table stays in view, showing the model's values again beside the
// warning.
void Simulation::Page(int step) {
  if (StoreTable()) ShowTable(data_.table + step);
}

// ---- window events ----

void Simulation::Activate() {
  // Rebuilding from the model drops any values still only in the grid; Deactivate stores them
  // first.
  ShowTable(data_.table);
  recent_.LoadRecentFiles(settings_, kRecentModelsSection);
  if (!session_.model.ModelFileName.empty()) recent_.AddRecentFile(session_.model.ModelFileName);
}

void Simulation::Deactivate() {
  // Storing comes first so that CheckModel sees the edits of the table in view.
  StoreTable();
  // Prepares the model for whatever runs next; its verdict matters at "&Solve...".
  CheckModel(session_, kSimulationMessageTitle);
  recent_.SaveRecentFiles(settings_, kRecentModelsSection);
}

bool Simulation::OfferToSave() {
  if (!state_.ModelChanged) return true;
  const std::string question = "\"" + session_.model.ModelFileName + "\"" + kModelChangedQuestion;
  // Yes goes through SaveAs, so a cancelled or failed save returns false just as Cancel does, and
  // the window stays open.
  switch (session_.ui.Show(question, kCloseSimulationTitle, MessageIcon::Question, MessageButtons::YesNoCancel)) {
    case MessageAnswer::Yes: return SaveAs();
    case MessageAnswer::No: return true;
    default: return false;
  }
}

bool Simulation::RequestClose() {
  if (!OfferToSave()) return false;
  // Cleared so that closing does not ask again.
  state_.ModelChanged = false;
  recent_.SaveRecentFiles(settings_, kRecentModelsSection);
  closed_ = true;
  return true;
}

// ---- files ----

bool Simulation::OpenFile(const std::string& path) {
  if (!OfferToSave()) return false;
  std::string chosen = path;
  if (chosen.empty()) {
    // Without an open dialog the result is nothing, which is treated like a cancel.
    const std::optional<std::string> picked = dialogs_.open ? dialogs_.open(session_.model.ModelFileName) : std::nullopt;
    if (!picked || picked->empty()) return false;
    chosen = *picked;
  }
  // A failed read returns before the label, the changed flag and the table are touched.
  if (!ReadModelFile(session_, chosen)) return false;
  label2_ = kCalibratedFileLabel + session_.model.ModelFileName;
  state_.ModelChanged = false;
  // The table is rebuilt without storing, so grid values of the previous model that were never
  // stored are lost here.
  ShowTable(0);
  recent_.AddRecentFile(session_.model.ModelFileName);
  return true;
}

bool Simulation::OpenRecentFile(int index) {
  const std::optional<std::string> path = recent_.FileToOpen(index);
  return path && OpenFile(*path);
}

bool Simulation::Save() {
  // The store's result is ignored: refused values were replaced by the model's, and the model is
  // saved without them.
  StoreTable();
  if (!SaveModelFile(session_, session_.model.ModelFileName)) return false;
  state_.ModelChanged = false;
  return true;
}

bool Simulation::SaveAs() {
  StoreTable();
  const std::optional<std::string> path = dialogs_.saveAs ? dialogs_.saveAs(ProposedSavePath()) : std::nullopt;
  if (!path || path->empty()) return false;
  // SaveModelFile names the model after the file only once both files are written.
  if (!SaveModelFile(session_, *path)) return false;
  state_.ModelChanged = false;
  // Set after the save because SaveModelFile may have renamed the model.
  label2_ = kCalibratedFileLabel + session_.model.ModelFileName;
  return true;
}

std::string Simulation::ProposedSavePath() const {
  const std::string& name = session_.model.ModelFileName;
  return name.empty() ? session_.workspace.DataFolder + kDefaultModelName : name;
}

bool Simulation::Solve() {
  // Any refusal of the store is not reported here; only CheckModel's verdict decides whether the
  // setup may open.
  StoreTable();
  return CheckModel(session_, kSimulationMessageTitle);
}

std::string Simulation::SaveGridTitle() const { return "Save " + data_.title + " As..."; }

bool Simulation::SaveGridAs(const std::string& path) {
  return SaveGrid(session_, kSimulationMessageTitle, data_.grid, path);
}

std::vector<TextPage> Simulation::PrintTable(const PageMetrics& page) const {
  return PrintGrid(data_.grid, data_.title, session_.model.ModelFileName + " " + TodayForFiles(), page);
}

// ---- option panel ----

ShockOptionPanel Simulation::OptionPanel() const {
  ShockOptionPanel panel;
  panel.visible = HasOptionPanel(data_.table);
  // Tables without a panel still get the border labels, but visible is false.
  if (data_.table == kClosureTable) {
    panel.label = "Exchange Rate:";
    panel.first = "Flexible";
    panel.second = "Fixed";
  } else {
    panel.label = "Border Tax &Adjustment:";
    panel.first = "Destination";
    panel.second = "Origin";
  }
  panel.secondSelected = data_.secondOption;
  return panel;
}

void Simulation::SelectOption(bool second) {
  if (!HasOptionPanel(data_.table) || data_.secondOption == second) return;
  // Only the working copy changes; the model gets the choice when StoreTable runs.
  data_.secondOption = second;
  state_.ModelChanged = true;  // the choice reaches the model when the table is stored
}

// ---- labels ----

void Simulation::Set_Label3(int code) {
  switch (code) {
    case kHelpGrid: label3_ = "Use this grid to change parameters"; break;
    case kHelpOptions:
      label3_ = data_.table == kFederalOutputTable ? "Select the federal border tax adjustment"
                : data_.table == kStateOutputTable ? "Select the State/local border tax adjustment"
                : data_.table == kClosureTable     ? "Select the exchange rate r\xC3\xA9gime"
                                                   : "";
      break;
    case kHelpFormula: label3_ = "Enter a function of x,  where x = the selected value(s)"; break;
    case kHelpFileLabel: label3_ = "This is the path and name of your input file"; break;
    default:
      // Codes kHelpPrevious..kHelpEvaluate index kButtonHelp from 0. For example, kHelpSolve (6)
      // gives index 4, "move on to the solution setup". kHelpBackground and unknown codes clear
      // the line.
      if (code >= kHelpPrevious && code <= kHelpEvaluate)
        label3_ = std::string(kClickHerePrefix) + kButtonHelp[static_cast<std::size_t>(code - kHelpPrevious)];
      else
        label3_.clear();
  }
}

}  // namespace parvane
