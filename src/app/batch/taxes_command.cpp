/*
 * Registers the "taxes" subcommand and runs it. CLI11 fills a shared options object, and the
 * callback installs a runner. The runner points the workspace at the two folders, calls
 * ComputeTaxMarginFiles, then prints the federal and state/local rate of each commodity. A rate
 * that is not a finite number prints as kNotComputedMark, shows a warning and makes the exit
 * status 1.
 */
#include <iomanip>
#include <iostream>
#include <memory>
#include <sstream>

#include "app/batch/commands.h"
#include "common/numbers.h"
#include "building/initialize_model_data.h"
#include "building/tax_margins.h"

namespace parvane::batch {

namespace {

struct TaxesOptions {
  std::string data, scratch;
};

// Adds a '/' only when the folder is not empty and lacks one, so "data" becomes "data/" while ""
// and "data/" stay as they are.
std::string WithTrailingSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

int WriteTaxes(Session& session, const TaxesOptions& o) {
  session.workspace.DataFolder = WithTrailingSlash(o.data);
  session.workspace.ScratchFolder = WithTrailingSlash(o.scratch);

  TaxRateTables rates;
  if (!ComputeTaxMarginFiles(session, &rates)) return 1;

  std::cout << "Tax system " << session.model.TaxSystemCode << "; wrote";
  for (const char* name : kTaxMarginFiles) std::cout << ' ' << name;
  std::cout << " in " << session.workspace.DataFolder << '\n'
            << "Commodity  Federal rate  State/Local rate\n";
  // Set only as a side effect of formatting in `rate`, so it is known only after the whole table
  // has printed.
  bool uncomputed = false;
  const auto rate = [&](double x) {
    uncomputed = uncomputed || Uncomputable(x);
    std::ostringstream text;
    if (Uncomputable(x)) text << kNotComputedMark;
    else text << x;
    return text.str();
  };
  // Commodities are numbered 1..rates.commodities, the same indices TaxRates takes.
  for (int i = 1; i <= rates.commodities; ++i)
    std::cout << std::setw(9) << i << "  " << std::setw(12) << rate(rates.TaxRates(i, kFederalTax)) << "  "
              << std::setw(16) << rate(rates.TaxRates(i, kStateTax)) << '\n';
  if (!uncomputed) return 0;
  // Flushes standard output before the warning goes through the Ui, so the table comes out ahead
  // of the message.
  std::cout.flush();
  session.ui.Show(std::string("A tax rate cannot be computed (it is not a finite number); it is shown as \"") +
                      kNotComputedMark + "\".",
                  kTaxMarginErrorTitle, MessageIcon::Warning);
  return 1;
}

}  // namespace

void AddTaxesCommand(CLI::App& app, CommandRunner& run) {
  auto* command = app.add_subcommand(
      "taxes", "Compute the indirect tax rates and write the eight tax margin files from INDIRECT.TAX and the "
               "exemption lists");
  auto options = std::make_shared<TaxesOptions>();
  command->add_option("--data", options->data, "Data folder (benchmark files, INDIRECT.TAX, .TAX/.XAT lists)")
      ->required()->check(kFileName);
  command->add_option("--scratch", options->scratch, "Scratch folder (CFT.SCR, FD.SCR, IMPORTS.SCR)")->required()->check(kFileName);
  // The options are shared and captured by value, so the strings CLI11 fills outlive this function
  // and reach the runner.
  command->callback([&run, options] { run = [options](Session& s) { return WriteTaxes(s, *options); }; });
}

}  // namespace parvane::batch
