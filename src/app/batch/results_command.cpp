#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/batch/commands.h"
#include "common/numbers.h"
#include "common/text_table.h"
#include "engine/accounts.h"
#include "model/model_file.h"
#include "results/grid_output.h"
#include "results/results_tables.h"
#include "results/welfare.h"

namespace parvane::batch {

namespace {

struct ResultsOptions {
  std::string result, page = "all", output;
};

/// The pages asked for: one number 0..12, or all of them; empty after a message.
std::vector<int> Pages(Session& session, const std::string& asked) {
  std::vector<int> pages;
  if (asked == "all") {
    for (int p = 0; p < kResultsPageCount; ++p) pages.push_back(p);
    return pages;
  }
  std::size_t used = 0;
  int page = -1;
  try {
    page = std::stoi(asked, &used);
  } catch (const std::exception&) {
  }
  if (used != asked.size() || page < 0 || page >= kResultsPageCount) {
    session.ui.Show("--page must be a page number from 0 to 12 or \"all\", not \"" + asked + "\".", "", MessageIcon::Warning);
    return {};
  }
  return {page};
}

/// FILE for one page; FILE with "_" and the page number before its extension for several.
std::string OutputName(const std::string& output, int page, bool several) {
  if (!several) return output;
  const std::size_t dot = output.rfind('.');
  const std::size_t slash = output.find_last_of('/');
  const std::size_t at = dot == std::string::npos || (slash != std::string::npos && dot < slash) ? output.size() : dot;
  return output.substr(0, at) + "_" + std::to_string(page) + output.substr(at);
}

/// What the results window shows for a stored solution: each page printed as the grid
/// prints, or saved in the format of the output file's extension.
int ShowResults(Session& session, const ResultsOptions& o) {
  session.workspace.MessageTitle = "Simulation Error";
  const std::vector<int> pages = Pages(session, o.page);
  if (pages.empty()) return 1;
  if (!ReadModelFile(session, o.result) || !RebuildSolutionAccounts(session)) return 1;
  PrepareResults(session);
  int notComputed = 0;
  for (const int page : pages) {
    const Grid grid = BuildResultsTable(session.model, page);
    notComputed += NotComputedCells(grid);
    if (!o.output.empty()) {
      if (!SaveGrid(session, grid, OutputName(o.output, page, pages.size() > 1))) return 1;
      continue;
    }
    std::cout << ResultsPageCaption(session.model, page) << '\n';
    for (const std::string& line : TextTableLines(PrintedGridTable(grid))) std::cout << line << '\n';
    std::cout << '\n';
  }
  if (notComputed == 0) return 0;
  session.ui.Show(std::to_string(notComputed) + " figures of this result cannot be computed; they show \"" +
                      kNotComputedMark + "\".",
                  session.workspace.MessageTitle, MessageIcon::Warning);
  return 1;
}

}  // namespace

void AddResultsCommand(CLI::App& app, CommandRunner& run) {
  auto* command = app.add_subcommand("results", "Print or save the result tables of a result file");
  auto options = std::make_shared<ResultsOptions>();
  command->add_option("result", options->result, "Result file (.VZM)")->required();
  command->add_option("--page", options->page, "Page 0..12, or all (default)");
  command->add_option("-o,--output", options->output,
                      "Save the page(s) instead of printing them, in the format of the extension (.txt, .dif, .wk1, .csv)");
  command->callback([&run, options] { run = [options](Session& s) { return ShowResults(s, *options); }; });
}

}  // namespace parvane::batch
