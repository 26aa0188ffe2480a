#pragma once
// The subcommands of parvane-batch. Each adds itself to the command line and, when chosen,
// runs with a session whose Ui writes to standard error; it returns the exit status.

#include <CLI/CLI.hpp>
#include <functional>

#include "model/session.h"

namespace parvane::batch {

/// Refuses an empty text where a file or folder name is asked for: "" would otherwise mean
/// the current folder, standard output, or no file at all.
inline const CLI::Validator kFileName(
    [](std::string& value) { return value.empty() ? std::string("needs a file or folder name, not an empty text") : std::string(); },
    "NAME");

/// Runs the chosen command with a fresh session; set by each command's callback.
using CommandRunner = std::function<int(Session&)>;

void AddInfoCommand(CLI::App& app, CommandRunner& run);
void AddDemoStoreCommand(CLI::App& app, CommandRunner& run);
void AddExampleModelCommand(CLI::App& app, CommandRunner& run);
void AddSolveCommand(CLI::App& app, CommandRunner& run);
void AddWelfareCommand(CLI::App& app, CommandRunner& run);
void AddPrecalibrateCommand(CLI::App& app, CommandRunner& run);
void AddSynthCommand(CLI::App& app, CommandRunner& run);
void AddTaxesCommand(CLI::App& app, CommandRunner& run);
void AddCalibrateCommand(CLI::App& app, CommandRunner& run);
void AddSampleCommand(CLI::App& app, CommandRunner& run);
void AddErrorsCommand(CLI::App& app, CommandRunner& run);
void AddResultsCommand(CLI::App& app, CommandRunner& run);
void AddDynamicCommand(CLI::App& app, CommandRunner& run);
void AddCompareCommand(CLI::App& app, CommandRunner& run);
void AddCompareDynamicCommand(CLI::App& app, CommandRunner& run);
void AddConvertCommand(CLI::App& app, CommandRunner& run);
void AddSweepCommand(CLI::App& app, CommandRunner& run);
void AddSweepReportCommand(CLI::App& app, CommandRunner& run);
/// Built with the workbench only: the one command that draws with Qt.
void AddChartCommand(CLI::App& app, CommandRunner& run);

}  // namespace parvane::batch
