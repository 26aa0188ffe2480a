/*
 * parvane-batch errors reads a result file, rebuilds its solution accounts and prints the
 * equation-error table on standard output. Each row holds final demand, supply to final demand,
 * excess demand and percent error for one equation. Each row whose figures are not finite is then
 * reported by its own warning, and any such row makes the exit status 1.
 */
#include <iomanip>
#include <iostream>
#include <memory>

#include "app/batch/commands.h"
#include "common/numbers.h"
#include "engine/accounts.h"
#include "model/model_file.h"
#include "results/equation_errors.h"
#include "results/welfare.h"
#include "shell/captions.h"

namespace parvane::batch {

namespace {

constexpr char kPattern[] = " ########0.00000 ";

int PrintEquationErrors(Session& session, const std::string& path) {
  session.workspace.MessageTitle = "Simulation Error";
  // As the results window does: the file holds the solution, not its final-demand totals.
  if (!ReadModelFile(session, path) || !RebuildSolutionAccounts(session)) return 1;
  PrepareResults(session);
  const std::vector<EquationErrorRow> rows = EquationErrors(session.model);
  // The name column is at least 8 wide and one more than the longest name, so a 12-letter name
  // gives a width of 13 and never touches the first figure.
  std::size_t nameWidth = 8;
  for (const EquationErrorRow& row : rows) nameWidth = std::max(nameWidth, row.name.size() + 1);
  const int w = static_cast<int>(nameWidth), cell = 18;
  std::cout << TableTitle(0) << '\n' << std::left << std::setw(w) << "" << std::right;
  for (const char* heading : {"Final Demand", "Supply to FD", "Excess Demand", "% Error"})
    std::cout << std::setw(cell) << heading;
  std::cout << '\n';
  std::vector<std::string> uncomputed;
  for (const EquationErrorRow& row : rows) {
    std::cout << std::left << std::setw(w) << row.name << std::right;
    bool missing = false;
    for (const double value : {row.finalDemand, row.supplyToFinalDemand, row.excessDemand}) {
      missing = missing || Uncomputable(value);
      // A zero figure prints as an empty cell; any other value, finite or not, goes through
      // FigureText.
      std::cout << std::setw(cell) << (value == 0 ? "" : FigureText(value, kPattern));
    }
    // percentError is optional; when it is absent or zero the cell stays blank, and only a present
    // non-finite value marks the row.
    const bool shown = row.percentError && *row.percentError != 0;
    missing = missing || (row.percentError && Uncomputable(*row.percentError));
    std::cout << std::setw(cell) << (shown ? FigureText(*row.percentError, kPattern) : "") << '\n';
    if (missing) uncomputed.push_back(row.name);
  }
  // The table is flushed before the warnings, so it is complete on standard output before any
  // message appears.
  std::cout.flush();
  for (const std::string& name : uncomputed)
    session.ui.Show("The equation error of \"" + name + "\" cannot be computed (it is not a finite number); it is shown as \"" +
                        kNotComputedMark + "\".",
                    session.workspace.MessageTitle, MessageIcon::Warning);
  return uncomputed.empty() ? 0 : 1;
}

}  // namespace

void AddErrorsCommand(CLI::App& app, CommandRunner& run) {
  auto* command = app.add_subcommand("errors", "Print the equation errors of a result");
  auto path = std::make_shared<std::string>();
  // path is shared with the callback, so it outlives this function until the runner reads it.
  command->add_option("result", *path, "Result file (.VZM)")->required();
  command->callback([&run, path] { run = [path](Session& s) { return PrintEquationErrors(s, *path); }; });
}

}  // namespace parvane::batch
