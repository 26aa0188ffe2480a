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
  std::size_t nameWidth = 8;
  for (const EquationErrorRow& row : rows) nameWidth = std::max(nameWidth, row.name.size() + 1);
  const int w = static_cast<int>(nameWidth), cell = 18;
  std::cout << TableTitle(0) << '\n' << std::left << std::setw(w) << "" << std::right;
  for (const char* heading : {"Final Demand", "Supply to FD", "Excess Demand", "% Error"})
    std::cout << std::setw(cell) << heading;
  std::cout << '\n';
  for (const EquationErrorRow& row : rows) {
    std::cout << std::left << std::setw(w) << row.name << std::right;
    for (const double value : {row.finalDemand, row.supplyToFinalDemand, row.excessDemand})
      std::cout << std::setw(cell) << (value == 0 ? "" : FormatPattern(value, kPattern));
    const bool shown = row.percentError && *row.percentError != 0;
    std::cout << std::setw(cell) << (shown ? FormatPattern(*row.percentError, kPattern) : "") << '\n';
  }
  return 0;
}

}  // namespace

void AddErrorsCommand(CLI::App& app, CommandRunner& run) {
  auto* command = app.add_subcommand("errors", "Print the equation errors of a result");
  auto path = std::make_shared<std::string>();
  command->add_option("result", *path, "Result file (.VZM)")->required();
  command->callback([&run, path] { run = [path](Session& s) { return PrintEquationErrors(s, *path); }; });
}

}  // namespace parvane::batch
