/*
 * Drives the results window. LoadSolutionForViewing reads a result file from a given name or a
 * chooser, runs an optional check and rebuilds the accounts; ViewResults and OpenFile build on it.
 * Activate stores both file names in the settings, sets the labels, runs PrepareResults and then
 * shows table 0, so the welfare figures are ready before the first page is built. ShowPage, Back
 * and Ahead keep page_, frameCaption_ and grid_ in step. Saving, printing and copying use the grid
 * last built, and SetStatus writes the status line from page_ and the control.
 */
#include "results/simulation_results.h"

#include "engine/accounts.h"
#include "model/model_file.h"
#include "results/grid_output.h"
#include "results/results_tables.h"
#include "results/welfare.h"
#include "shell/workflow.h"

namespace parvane {

namespace {

// Shared opening of the status texts for the clickable controls.
constexpr char kClickHereTo[] = "Click here to ";

}  // namespace

bool LoadSolutionForViewing(Session& session, std::string_view title, const std::string& fileName,
                            const OpenFileChooser& open, const AfterReadCheck& afterRead) {
  std::string path = fileName;
  // An empty name means the user picks a file. A missing chooser, a cancelled dialog or an empty
  // choice all return false with no message, and the store is not read.
  if (path.empty()) {
    const std::optional<std::string> chosen = open ? open(session.model.ModelFileName) : std::nullopt;
    if (!chosen || chosen->empty()) return false;
    path = *chosen;
  }
  // Each step runs only if the one before it succeeded: an unread file is never checked, and a
  // file the check rejects never has its accounts rebuilt.
  if (!ReadModelFile(session, path)) return false;
  if (afterRead && !afterRead(session.model)) return false;
  return RebuildSolutionAccounts(session, title);
}

bool ViewResults(Session& session, std::string_view title, const OpenFileChooser& open,
                 const std::function<void()>& closeWorkflowWindows) {
  if (!LoadSolutionForViewing(session, title, "", open)) return false;
  // The workflow windows close only after a successful load, so a cancelled or failed load leaves
  // them open.
  if (closeWorkflowWindows) closeWorkflowWindows();
  return true;
}

const std::vector<ResultsMenuItem>& ResultsMenu() {
  // Built on the first call. Each item's page equals its position (0 to 12), the numbers ShowPage
  // takes. '&&' is the menu convention for a literal ampersand.
  static const std::vector<ResultsMenuItem> items = {
      {"&Equation Errors", 0},
      {"Excess &Factor Demands", 1},
      {"&Static Welfare Gains", 2},
      {"Dynamic &Welfare Gains", 3},
      {"&Inputs, Outputs, Basic Prices", 4},
      {"Final &Demands", 5},
      {"&Government Consumption", 6},
      {"&Personal Consumption, Saving, Leisure", 7},
      {"&Capital Consumption && Investment", 8},
      {"Personal Inco&me", 9},
      {"Personal Income Ta&x", 10},
      {"Federal Tax &Revenue", 11},
      {"State Tax Re&venue", 12},
  };
  return items;
}

SimulationResults::SimulationResults(Session& session, SettingsStore& settings, std::string outputFileName)
    : session_(session), settings_(settings), outputFileName_(std::move(outputFileName)) {}

void SimulationResults::Activate() {
  const ModelStore& m = session_.model;
  // The input file is recorded as the base case and the output file as the alternative case.
  settings_.Set(kProgramSection, kBaseCaseKey, m.ModelFileName);
  settings_.Set(kProgramSection, kAltCaseKey, outputFileName_);
  label1_ = "Input: " + m.ModelFileName;
  label2_ = "Output: " + outputFileName_;
  label3_ = m.ModelDescription;
  // Must come before ShowPage, because BuildResultsTable requires prepared results.
  PrepareResults(session_, kSimulationMessageTitle);
  ShowPage(0);
}

bool SimulationResults::OpenFile(const OpenFileChooser& open) {
  if (!LoadSolutionForViewing(session_, kSimulationMessageTitle, "", open)) return false;
  // Activating again makes the settings, labels and prepared results follow the newly loaded file.
  // On false the grid and labels stay as they were.
  Activate();
  return true;
}

void SimulationResults::ShowPage(int page) {
  // A page outside 0 .. 12 is ignored, and the current page stays shown.
  if (page < 0 || page >= kResultsPageCount) return;
  // busy lives until ShowPage returns, so it spans the whole table build.
  BusyCaption busy(session_.ui, session_.ui.Caption());
  page_ = page;
  frameCaption_ = ResultsPageCaption(session_.model, page);
  grid_ = BuildResultsTable(session_.model, page);
}

// Wraps at both ends: Back from 0 goes to 12, and Ahead from 12 goes to 0.
void SimulationResults::Back() { ShowPage(page_ == 0 ? kResultsPageCount - 1 : page_ - 1); }
void SimulationResults::Ahead() { ShowPage(page_ == kResultsPageCount - 1 ? 0 : page_ + 1); }

void SimulationResults::SetStatus(ResultsControl control) {
  const auto seeTable = [](int page) { return std::string(kClickHereTo) + "see Table " + std::to_string(page + 1); };
  switch (control) {
    case ResultsControl::Grid: {
      static const char* const notes[] = {"Error size indicates distance from equilibrium",
                                          "Factor prices are relative to a GNP deflator",
                                          "Welfare change includes the value of domestic saving",
                                          "Welfare change excludes the value of domestic saving",
                                          "Prices are adjusted by a GNP deflator"};
      // Only tables 0 to 4 have a note, indexed by page; for example, page 2 (static welfare) says
      // saving is included and page 3 says it is excluded.
      status_ = page_ < 5 ? notes[page_] : "";
      break;
    }
    // The status names the target table counting from 1, so Back on page 0 reads "see Table 13".
    case ResultsControl::Back: status_ = seeTable(page_ == 0 ? kResultsPageCount - 1 : page_ - 1); break;
    case ResultsControl::Ahead: status_ = seeTable(page_ == kResultsPageCount - 1 ? 0 : page_ + 1); break;
    case ResultsControl::Save: status_ = std::string(kClickHereTo) + "save the table in a spreadsheet file"; break;
    case ResultsControl::Print: status_ = std::string(kClickHereTo) + "print the table"; break;
    case ResultsControl::Close: status_ = std::string(kClickHereTo) + "quit viewing simulation results"; break;
    case ResultsControl::Calculator: status_ = std::string(kClickHereTo) + "open a calculator"; break;
    case ResultsControl::InputLabel: status_ = "This is your simulation input file"; break;
    case ResultsControl::OutputLabel:
      status_ = outputFileName_.empty() ? "You simulated without naming an output file" : "This is your simulation output file";
      break;
    case ResultsControl::DescriptionLabel:
      status_ = session_.model.ModelDescription.empty() ? "You have not described the simulation"
                                                        : "This is the description of the simulation experiment";
      break;
    case ResultsControl::Background: status_.clear(); break;
  }
}

bool SimulationResults::SaveGridAs(const std::string& path) {
  return SaveGrid(session_, kSimulationMessageTitle, grid_, path);
}

std::vector<TextPage> SimulationResults::PrintTable(const std::string& date, const PageMetrics& metrics) const {
  const ModelStore& m = session_.model;
  // The footer joins the model file name, its description and the date with single blanks.
  return PrintGrid(grid_, frameCaption_, m.ModelFileName + " " + m.ModelDescription + " " + date, metrics);
}

std::string SimulationResults::Copy() const { return CopyGridSelection(grid_); }

}  // namespace parvane
