// parvane-batch: the workbench's pipeline without a window.

#include <CLI/CLI.hpp>
#include <iostream>

#include "app/batch/commands.h"
#include "app/batch/terminal_ui.h"
#include "model/session.h"

int main(int argc, char** argv) {
  using namespace parvane;
  CLI::App app{"parvane-batch: build, calibrate, solve and inspect Parvane models without a window"};
  app.require_subcommand(1);
  batch::CommandRunner run;
  batch::AddInfoCommand(app, run);
  batch::AddDemoStoreCommand(app, run);
  batch::AddExampleModelCommand(app, run);
  batch::AddSolveCommand(app, run);
  batch::AddWelfareCommand(app, run);
  batch::AddPrecalibrateCommand(app, run);
  batch::AddSynthCommand(app, run);
  batch::AddTaxesCommand(app, run);
  batch::AddCalibrateCommand(app, run);
  batch::AddSampleCommand(app, run);
  batch::AddErrorsCommand(app, run);
  batch::AddResultsCommand(app, run);
  batch::AddDynamicCommand(app, run);
  batch::AddCompareCommand(app, run);
  batch::AddCompareDynamicCommand(app, run);
  batch::AddConvertCommand(app, run);
  batch::AddSweepCommand(app, run);
  batch::AddSweepReportCommand(app, run);
#ifdef PARVANE_BATCH_CHARTS
  batch::AddChartCommand(app, run);
#endif
  CLI11_PARSE(app, argc, argv);

  batch::TerminalUi ui(std::cerr);
  Session session(ui);
  if (!run) return 2;
  int status = 1;
  try {
    status = run(session);
  } catch (const std::exception& e) {
    // A fault the command did not foresee still ends with a message, not an abort.
    session.ui.Show(std::string("The command stopped: ") + e.what(), "Error", MessageIcon::Error);
    return 1;
  }
  // Exit status: 0 done (warnings, printed, leave the work complete and usable), 1 failed.
  // A step that reports a failure only by its error message still fails the command.
  return status == 0 && ui.Errors() > 0 ? 1 : status;
}
