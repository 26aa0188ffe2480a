#include <filesystem>
#include <iostream>
#include <memory>

#include "app/batch/commands.h"
#include "app/batch/output_checks.h"
#include "calibration/calibration_pages.h"
#include "calibration/calibration.h"

namespace parvane::batch {

namespace {

struct CalibrateOptions {
  std::string data, assumptions, output, description;
  bool print = false;
};

/// Every calibration table as the window prints it, one after the other.
void PrintTables(Calibration& workbench) {
  for (int page = 0; page < kCalibrationPageCount; ++page) {
    workbench.ShowCalibrationPage(page);
    for (const std::string& line : workbench.PrintCalibrationTable().Lines()) std::cout << line << '\n';
    std::cout << '\n';
  }
}

/// What the calibration window does when the analyst opens the data and the assumptions
/// (every page shown in turn) and saves the calibrated parameters.
int Calibrate(Session& session, const CalibrateOptions& o) {
  Calibration workbench(session);
  // The model file names its data file; an absolute name still finds it from elsewhere.
  std::error_code error;
  const std::filesystem::path data = std::filesystem::absolute(o.data, error);
  if (!workbench.OpenAggregatedData(error ? o.data : data.lexically_normal().string())) return 1;
  if (!workbench.OpenAssumptions(o.assumptions)) return 1;
  if (OutputReplacesInput(session, kCalibrationMessageTitle, {o.output}, {{o.assumptions, "the assumptions file"}}))
    return 1;
  if (!workbench.SaveCalibratedModel(o.output, o.description)) return 1;
  const ModelStore& m = session.model;
  std::cout << "Calibrated " << m.NumIndustries << " industries and " << m.NumHouseholds
            << " households; wrote " << o.output << " (data: " << m.DataFileName << ")\n";
  if (o.print) PrintTables(workbench);
  return 0;
}

}  // namespace

void AddCalibrateCommand(CLI::App& app, CommandRunner& run) {
  auto* command = app.add_subcommand(
      "calibrate", "Calibrate a pre-calibrated data file with an assumptions file and save the model");
  auto options = std::make_shared<CalibrateOptions>();
  command->add_option("data", options->data, "Aggregated data file (.CFF)")->required()->check(kFileName);
  command->add_option("--assumptions", options->assumptions, "Assumptions file (.CAL)")->required()->check(kFileName);
  command->add_option("-o,--output", options->output, "Calibrated model file to write (.VZM)")->required()->check(kFileName);
  command->add_option("--description", options->description, "Description of the calibrated data set");
  command->add_flag("--print", options->print, "Print every calibration table after saving");
  command->callback([&run, options] { run = [options](Session& s) { return Calibrate(s, *options); }; });
}

}  // namespace parvane::batch
