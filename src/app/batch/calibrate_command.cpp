#include <filesystem>
#include <iostream>
#include <memory>

#include "app/batch/commands.h"
#include "calibration/calibration_workbench.h"

namespace parvane::batch {

namespace {

struct CalibrateOptions {
  std::string data, assumptions, output, description;
};

/// What the calibration window does when the analyst opens the data and the assumptions
/// (every page shown in turn) and saves the calibrated parameters.
int Calibrate(Session& session, const CalibrateOptions& o) {
  CalibrationWorkbench workbench(session);
  // The model file names its data file; an absolute name still finds it from elsewhere.
  std::error_code error;
  const std::filesystem::path data = std::filesystem::absolute(o.data, error);
  if (!workbench.OpenAggregatedData(error ? o.data : data.lexically_normal().string())) return 1;
  if (!workbench.OpenAssumptions(o.assumptions)) return 1;
  if (!workbench.SaveCalibratedModel(o.output, o.description)) return 1;
  const ModelStore& m = session.model;
  std::cout << "Calibrated " << m.NumIndustries << " industries and " << m.NumHouseholds
            << " households; wrote " << o.output << " (data: " << m.DataFileName << ")\n";
  return 0;
}

}  // namespace

void AddCalibrateCommand(CLI::App& app, CommandRunner& run) {
  auto* command = app.add_subcommand(
      "calibrate", "Calibrate a pre-calibrated data file with an assumptions file and save the model");
  auto options = std::make_shared<CalibrateOptions>();
  command->add_option("data", options->data, "Aggregated data file (.CFF)")->required();
  command->add_option("--assumptions", options->assumptions, "Assumptions file (.CAL)")->required();
  command->add_option("-o,--output", options->output, "Calibrated model file to write (.VZM)")->required();
  command->add_option("--description", options->description, "Description of the calibrated data set");
  command->callback([&run, options] { run = [options](Session& s) { return Calibrate(s, *options); }; });
}

}  // namespace parvane::batch
