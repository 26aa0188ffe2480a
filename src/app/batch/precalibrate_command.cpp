/*
 * Registers the precalibrate subcommand. Its runner points the session's workspace at the data and
 * scratch folders and checks that the output replaces none of the files read from either. It then
 * aggregates the benchmark files and writes the result as the data file, by default PRECALIB.CFF
 * in the data folder. Each step that fails ends the run with status 1 before the later ones run.
 */
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/batch/commands.h"
#include "app/batch/output_checks.h"
#include "building/aggregation_schemes.h"
#include "building/precalibrate_workspace.h"
#include "building/precalibration.h"
#include "common/file_lookup.h"
#include "model/benchmark_files.h"
#include "model/model_file.h"
#include "shell/paths.h"

namespace parvane::batch {

namespace {

struct PrecalibrateOptions {
  std::string data, scratch, output;
  bool keepScratch = false;
};

int Precalibrate(Session& session, const PrecalibrateOptions& o) {
  // The folders are stored with a trailing backslash, and the default output and both input lists
  // are built from these stored forms.
  session.workspace.DataFolder = EnsureTrailingBackslash(o.data);
  session.workspace.ScratchFolder = EnsureTrailingBackslash(o.scratch);
  const std::string output = o.output.empty() ? session.workspace.DataFolder + "PRECALIB.CFF" : o.output;
  std::vector<CommandInput> inputs = WorkspaceInputs(session.workspace.DataFolder);
  for (CommandInput& input : WorkspaceInputs(session.workspace.ScratchFolder)) inputs.push_back(std::move(input));
  if (OutputReplacesInput(session, kPreCalibrationTitle, {output}, inputs)) return 1;
  SchemePreparationOptions options;
  options.renamed = NamesFromWorkspace(session);
  // --keep-scratch makes the third argument false.
  if (!PreCalibrateWorkspace(session, kPreCalibrationTitle, !o.keepScratch, options).built) return 1;
  // The data file name is set only after the build succeeded, so WriteDataFile writes to the
  // output chosen above.
  session.model.DataFileName = output;
  if (!WriteDataFile(session)) return 1;
  const ModelStore& m = session.model;
  std::cout << "Pre-calibrated " << m.NumIndustries << " industries, " << m.NumConsumerGoods
            << " consumer goods and " << m.NumHouseholds << " households; wrote " << m.DataFileName << '\n';
  return 0;
}

}  // namespace

void AddPrecalibrateCommand(CLI::App& app, CommandRunner& run) {
  auto* command = app.add_subcommand(
      "precalibrate", "Aggregate the benchmark files and write the pre-calibrated data file");
  auto options = std::make_shared<PrecalibrateOptions>();
  command->add_option("--data", options->data, "Data folder")->required()->check(CLI::ExistingDirectory);
  command->add_option("--scratch", options->scratch, "Scratch folder")->required()->check(CLI::ExistingDirectory);
  command->add_option("-o,--output", options->output, "Data file to write (default DATA/PRECALIB.CFF)")->check(kFileName);
  command->add_flag("--keep-scratch", options->keepScratch, "Keep the intermediate files in the scratch folder");
  command->callback([&run, options] { run = [options](Session& s) { return Precalibrate(s, *options); }; });
}

}  // namespace parvane::batch
