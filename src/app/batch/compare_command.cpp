/*
 * parvane-batch compare and compare-dynamic each compare result files. The first compares two
 * result files of one model page by page. The second compares the base case and scenario sequences
 * of one dynamic run as three tables. Each command's callback only stores a runner. When that
 * runner is called, it checks the page choice and output options and wraps the session's Ui in a
 * CountingUi. It then runs the comparison in a second session and hands the named grids, the input
 * files and the count of warnings and errors to PutTables.
 */
#include <memory>
#include <string>
#include <vector>

#include "app/batch/commands.h"
#include "app/batch/counting_ui.h"
#include "app/batch/grid_printing.h"
#include "app/batch/output_checks.h"
#include "comparison/dynamic_comparison.h"
#include "comparison/static_comparison.h"
#include "shell/captions.h"
#include "shell/paths.h"
#include "simulation/dynamic_run_files.h"
#include "shell/settings_store.h"

namespace parvane::batch {

namespace {

// page is kept as text so that both "all" and a single number can be given; PagesAsked turns it
// into the list of page numbers.
struct CompareOptions {
  std::string base, alternative, page = "all";
  bool percent = false;
  GridOutputOptions output;
};


/// The file comparison as its window runs it: both files read in turn, every page set
/// against the base case, in levels or in percent.
int Compare(Session& session, const CompareOptions& o) {
  // An empty page list, or output options that CheckGridOutput refuses, ends the command with
  // status 1 before either file is read.
  const std::vector<int> pages = PagesAsked(session, o.page, kComparePageCount);
  if (pages.empty() || !CheckGridOutput(session, kCompareCaption, o.output)) return 1;
  MemorySettingsStore settings;  // the user's last files are not this command's business
  // The comparison runs in a second session whose Ui counts messages on their way to the terminal;
  // that count reaches PutTables as counting.problems.
  CountingUi counting(session.ui);
  Session counted(counting);
  // The counted session starts with the outer session's workspace, so the comparison sees the same
  // folders and settings of the run.
  counted.workspace = session.workspace;
  StaticComparison comparison(counted, settings, o.base, o.alternative);
  comparison.SelectPercentages(o.percent);
  // Any outcome other than Compared ends with status 1 and no table is written.
  if (comparison.Run() != StaticComparison::Outcome::Compared) return 1;
  std::vector<NamedGrid> grids;
  // The third field, the page number as text, names each page's file when several pages go to
  // FILE_n.ext, as the --output help says.
  for (const int page : pages) grids.push_back({TableTitle(page), comparison.PageGrid(page), std::to_string(page)});
  // Both cases' model files are listed as inputs under their own labels, base first and then
  // alternative, for PutTables.
  std::vector<CommandInput> inputs = ModelPairInputs(o.base, "the base case");
  for (CommandInput& input : ModelPairInputs(o.alternative, "the alternative case")) inputs.push_back(std::move(input));
  return PutTables(session, kCompareCaption, grids, o.output, inputs, "this comparison", counting.problems);
}

struct DynamicCompareOptions {
  std::string folder;
  GridOutputOptions output;
};

int CompareDynamic(Session& session, const DynamicCompareOptions& o) {
  if (!CheckGridOutput(session, kDynamicCompareCaption, o.output)) return 1;
  // Only the files of one finished base case and of its finished scenario are compared.
  if (!CheckFinishedRun(session, EnsureTrailingBackslash(o.folder), true)) return 1;
  CountingUi counting(session.ui);
  Session counted(counting);
  counted.workspace = session.workspace;
  // The folder is set before Run, so the comparison reads the BASE_nnn and SCEN_nnn files of that
  // folder.
  DynamicComparison comparison(counted);
  comparison.SetFolder(o.folder);
  if (comparison.Run() != DynamicComparison::Outcome::Compared) return 1;
  // The three tables are fixed; their third fields give the suffixes of FILE_details.ext,
  // FILE_present_values.ext and FILE_marginal_cost.ext.
  const std::vector<NamedGrid> grids = {
      {"Details", comparison.Details(), "details"},
      {"Present Values", comparison.PresentValueGrid(), "present_values"},
      {"Marginal Cost of Taxes", comparison.MarginalCostGrid(), "marginal_cost"},
  };
  // The inputs are the sequence files listed in the workspace's DynamicFolder of the counted
  // session, the session the comparison ran in.
  return PutTables(session, kDynamicCompareCaption, grids, o.output, SequenceInputs(counted.workspace.DynamicFolder),
                   "this comparison", counting.problems);
}

}  // namespace

// The options live in a shared_ptr held by the callback, so they outlive this function; the
// callback only sets run, and the work happens when the runner is called.
void AddCompareCommand(CLI::App& app, CommandRunner& run) {
  auto* command = app.add_subcommand("compare", "Compare two result files of one model, page by page");
  auto options = std::make_shared<CompareOptions>();
  command->add_option("base", options->base, "Base case (.VZM)")->required()->check(kFileName);
  command->add_option("alternative", options->alternative, "Alternative case (.VZM)")->required()->check(kFileName);
  command->add_flag("--percent", options->percent, "Show changes in percent of the base (levels where the base is 0)");
  command->add_option("--page", options->page, "Page 0..45, or all (default)");
  AddGridOutputOptions(*command, options->output,
                       "Write to FILE instead of standard output; several pages go to FILE_0.ext .. FILE_45.ext "
                       "(the page numbers)");
  command->callback([&run, options] { run = [options](Session& s) { return Compare(s, *options); }; });
}

void AddCompareDynamicCommand(CLI::App& app, CommandRunner& run) {
  auto* command = app.add_subcommand("compare-dynamic", "Compare the base case and scenario sequences of a dynamic run");
  auto options = std::make_shared<DynamicCompareOptions>();
  command->add_option("folder", options->folder, "Folder of BASE_nnn.VZM and SCEN_nnn.VZM")->required()->check(kFileName);
  AddGridOutputOptions(*command, options->output,
                       "Write to FILE instead of standard output; the three tables go to FILE_details.ext, "
                       "FILE_present_values.ext and FILE_marginal_cost.ext");
  command->callback([&run, options] { run = [options](Session& s) { return CompareDynamic(s, *options); }; });
}

}  // namespace parvane::batch
