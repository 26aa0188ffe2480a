/*
 * Registers results and its short forms, errors and welfare, which all run ShowResults. The pages
 * are parsed and the output options checked before the result is read. Each page then becomes a
 * grid captioned and suffixed by its number, and PutTables prints or saves the grids. A result
 * whose welfare measures showed any message is refused when a welfare page is asked for.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/batch/commands.h"
#include "app/batch/result_reading.h"
#include "app/batch/grid_printing.h"
#include "app/batch/output_checks.h"
#include "common/numbers.h"
#include "results/results_tables.h"
#include "results/simulation_results.h"
#include "results/welfare.h"
#include "shell/workflow.h"

namespace parvane::batch {

namespace {

// Page numbers of the results window that this file names; PagesAsked accepts 0 ..
// kResultsPageCount - 1.
constexpr int kEquationErrorsPage = 0;
constexpr int kStaticWelfarePage = 2;
constexpr int kDynamicWelfarePage = 3;
constexpr char kOneTableHelp[] = "Write to FILE instead of standard output";

struct ResultsOptions {
  std::string result, page = "all";
  GridOutputOptions output;
};

/// What the results window shows for a stored solution: the pages asked for, printed as the
/// grid prints or saved in a spreadsheet form.
int ShowResults(Session& session, const ResultsOptions& o) {
  const std::vector<int> pages = PagesAsked(session, o.page, kResultsPageCount);
  if (pages.empty() || !CheckGridOutput(session, kSimulationMessageTitle, o.output)) return 1;
  const std::optional<WelfareMessages> welfare = ReadResultForViewing(session, kSimulationMessageTitle, o.result);
  if (!welfare) return 1;
  // Only pages 2 and 3 depend on the welfare measures, so other pages still print when those
  // measures failed.
  const bool welfareAsked = std::find(pages.begin(), pages.end(), kStaticWelfarePage) != pages.end() ||
                            std::find(pages.begin(), pages.end(), kDynamicWelfarePage) != pages.end();
  if (welfare->shown > 0 && welfareAsked) {
    session.ui.Show("The welfare changes of this result cannot be computed.", kSimulationMessageTitle,
                    MessageIcon::Warning);
    return 1;
  }
  std::vector<NamedGrid> grids;
  for (const int page : pages)
    grids.push_back({ResultsPageCaption(session.model, page), BuildResultsTable(session.model, page), std::to_string(page)});
  // The inputs are the result pair and the data file the loaded result names, so no saved page can
  // replace any of them.
  std::vector<CommandInput> inputs = ModelPairInputs(o.result, "the result file");
  inputs.push_back({session.model.DataFileName, "the data file the result names"});
  // Warnings and errors counted while the result was prepared make PutTables fail the command.
  return PutTables(session, kSimulationMessageTitle, grids, o.output, inputs, "this result", welfare->problems);
}

// A command fixed to one page: it has no --page option, and the page number becomes the default
// that ShowResults reads.
void AddShortForm(CLI::App& app, CommandRunner& run, const char* name, const char* description, int page) {
  auto* command = app.add_subcommand(name, description);
  auto options = std::make_shared<ResultsOptions>();
  options->page = std::to_string(page);
  command->add_option("result", options->result, "Result file (.VZM)")->required()->check(kFileName);
  AddGridOutputOptions(*command, options->output, kOneTableHelp);
  command->callback([&run, options] { run = [options](Session& s) { return ShowResults(s, *options); }; });
}

}  // namespace

void AddResultsCommand(CLI::App& app, CommandRunner& run) {
  auto* command = app.add_subcommand("results", "Print or save the result tables of a result file");
  auto options = std::make_shared<ResultsOptions>();
  command->add_option("result", options->result, "Result file (.VZM)")->required()->check(kFileName);
  // The text is checked only when the command runs, by PagesAsked.
  command->add_option("--page", options->page, "Page 0..12, or all (default)");
  AddGridOutputOptions(*command, options->output,
                       "Write to FILE instead of standard output; several pages go to FILE_0.ext .. FILE_12.ext "
                       "(the page numbers)");
  command->callback([&run, options] { run = [options](Session& s) { return ShowResults(s, *options); }; });
}

void AddErrorsCommand(CLI::App& app, CommandRunner& run) {
  AddShortForm(app, run, "errors", "Print the equation errors of a result (results --page 0)", kEquationErrorsPage);
}

void AddWelfareCommand(CLI::App& app, CommandRunner& run) {
  AddShortForm(app, run, "welfare", "Print the static welfare changes of a result (results --page 2)", kStaticWelfarePage);
}

}  // namespace parvane::batch
