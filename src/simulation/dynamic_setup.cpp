/*
 * Backs the dynamic setup dialog: Load fills the text fields from the state's dynamic settings and
 * the workspace folder, the key filters and PeriodsChanged/SpinChanged keep the period text and
 * the spin value in agreement within 0..kMaxPeriods, and Accept checks the folder, the period
 * count, the ratio formula and the growth formula in that order. Settings are written field by
 * field as each check passes, and the first refusal stops Accept and names its field in `refused`.
 * The folder's model, data and run files are removed only after the user answers Yes.
 */
#include "simulation/dynamic_setup.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "common/numbers.h"
#include "model/session.h"
#include "shell/paths.h"
#include "shell/workflow.h"
#include "simulation/dynamic_run_files.h"
#include "simulation/period_advance.h"
#include "tools/expression_evaluator.h"

namespace parvane {

namespace fs = std::filesystem;

namespace {

bool IsDigit(char key) { return key >= '0' && key <= '9'; }
bool IsEditKey(char key) { return key == '\b' || key == '\r'; }

// Counts any regular file, not only sequence files, so the question in AcceptFolder is asked even
// when nothing would be removed; an error while opening, stepping or checking an entry ends the
// scan with false.
bool FolderHoldsFiles(const std::string& folder) {
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec)) return true;
  return false;
}

// The cast to unsigned char keeps std::tolower defined for bytes above 127; ".VZM" becomes ".vzm".
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// Only the last extension counts: "a.VZM.bak" is not a sequence file, "run.Cff" is; an entry whose
// type cannot be read is not one.
bool IsSequenceFile(const fs::directory_entry& entry) {
  const std::string extension = Lower(entry.path().extension().string());
  std::error_code ignored;
  return (extension == ".vzm" || extension == ".cff") && entry.is_regular_file(ignored);
}

}  // namespace

// Unlike FolderHoldsFiles, an entry whose type cannot be read is skipped and the scan goes on.
bool HoldsSequenceFiles(const std::string& folder) {
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (IsSequenceFile(*it)) return true;
  return false;
}

void EmptySequenceFolder(const std::string& folder) {
  // The run records go first, so that no reader takes what a stopped clearing leaves for
  // a finished run.
  RemoveRunFiles(folder, false);
  // A file that cannot be removed is passed over, and the rest are still tried.
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code ignored;
    if (IsSequenceFile(*it)) fs::remove(it->path(), ignored);
  }
}

DynamicSetup::DynamicSetup(Session& session, SimulationState& state)
    : session_(session), state_(state) {}

void DynamicSetup::Load() {
  DynamicSettings& d = state_.dynamic;
  // At least 1 period and a ratio of at least 0.5 are offered, whatever the settings held.
  d.NumPeriods = std::max(d.NumPeriods, 1);
  d.BiologicalRatio = std::max(d.BiologicalRatio, 0.5);
  // The growth rate shown is always recomputed from the model, replacing any stored value.
  d.InitialGrowthRate = NetInvestmentGrowthRate(session_.model);
  fields.folder = session_.workspace.DynamicFolder;
  fields.periods = Str(d.NumPeriods);
  // Normalises the periods text and sets spin_ from it.
  PeriodsChanged();
  fields.ratio = FormatPattern(d.BiologicalRatio, "#.########");
  fields.growthRate = FormatPattern(d.InitialGrowthRate, "###.########");
  fields.exogenous = d.ExogenousGrowth;
  fields.constantTaxRates = d.ConstantTaxRates;
  refused = DynamicSetupField::None;
}

// Backspace and Enter pass every filter; only the growth rate takes '-', so it alone can be
// negative.
bool DynamicSetup::AcceptsPeriodsKey(char key) { return IsDigit(key) || IsEditKey(key); }
bool DynamicSetup::AcceptsRatioKey(char key) { return IsDigit(key) || key == '.' || IsEditKey(key); }
bool DynamicSetup::AcceptsGrowthRateKey(char key) {
  return IsDigit(key) || key == '.' || key == '-' || IsEditKey(key);
}

// Text that is not a number counts as 0; capping at 32767 before the int cast keeps a huge entry
// in range. "abc" gives 0 and "-5" gives 0, both rewritten as "0"; a number above kMaxPeriods
// becomes kMaxPeriods.
void DynamicSetup::PeriodsChanged() {
  const std::optional<double> typed = ParseNumber(fields.periods);
  const double value = typed ? std::min(*typed, 32767.0) : 0;
  spin_ = static_cast<int>(std::clamp(value, 0.0, static_cast<double>(kMaxPeriods)));
  fields.periods = std::to_string(spin_);
}

void DynamicSetup::SpinChanged(int value) {
  spin_ = std::clamp(value, 0, kMaxPeriods);
  // The text is rewritten only when it differs, so a matching text is left as typed.
  if (fields.periods != std::to_string(spin_)) fields.periods = std::to_string(spin_);
}

bool DynamicSetup::AcceptFolder() {
  Ui& ui = session_.ui;
  const char* title = kSimulationMessageTitle;
  std::string folder = fields.folder;
  if (!ValidatePath(folder)) {
    ui.Show("Invalid path for" + fields.folder, title, MessageIcon::Warning);
    refused = DynamicSetupField::Folder;
    return false;
  }
  // The validated form of the path replaces the typed one, and the workspace keeps it even when
  // creating the folder fails below.
  fields.folder = folder;
  session_.workspace.DynamicFolder = folder;
  if (!CreateFolders(folder, ui, title)) {
    refused = DynamicSetupField::Folder;
    return false;
  }
  // A folder without regular files is taken without asking.
  if (!FolderHoldsFiles(folder)) return true;
  if (ui.Show("The " + folder + " folder will be emptied" + kCR + "Is that OK?", "Confirm action",
              MessageIcon::Question, MessageButtons::YesNo) != MessageAnswer::Yes) {
    refused = DynamicSetupField::Folder;
    return false;
  }
  EmptySequenceFolder(folder);
  return true;
}

bool DynamicSetup::EvaluateField(const std::string& text, double x, double& value) {
  std::int16_t angleMode = kAngleDegrees, errorFlag = 0;
  // The current setting is passed as the formula's variable x; on an error flag, `value` stays
  // unchanged.
  const double result = EvaluateExpression(session_.ui, text, x, angleMode, errorFlag);
  if (errorFlag != 0) return false;
  value = result;
  return true;
}

bool DynamicSetup::Accept() {
  DynamicSettings& d = state_.dynamic;
  refused = DynamicSetupField::None;
  // The folder is settled first, so a refusal of a later field comes after the folder may have
  // been emptied.
  if (!AcceptFolder()) return false;
  // An unreadable period count becomes 0.
  d.NumPeriods = std::clamp(static_cast<int>(ParseNumber(fields.periods).value_or(0)), 0, kMaxPeriods);
  double ratio = 0;
  // A formula that fails to evaluate and a ratio outside 0..1 get the same message.
  if (!EvaluateField(fields.ratio, d.BiologicalRatio, ratio) || ratio < 0 || ratio > 1) {
    session_.ui.Show("The biological growth ratio must be between 0 and 1", kSimulationMessageTitle,
                     MessageIcon::Warning);
    refused = DynamicSetupField::Ratio;
    return false;
  }
  d.BiologicalRatio = ratio;
  // A growth rate that does not evaluate has had its message; it is not taken as 0.
  double growth = 0;
  // The growth rate has no range check.
  if (!EvaluateField(fields.growthRate, d.InitialGrowthRate, growth)) {
    refused = DynamicSetupField::GrowthRate;
    return false;
  }
  d.InitialGrowthRate = growth;
  d.ExogenousGrowth = fields.exogenous;
  d.ConstantTaxRates = fields.constantTaxRates;
  return true;
}

// Only the flag is set; the fields and settings are left as they are.
void DynamicSetup::Cancel() { session_.workspace.DialogCancelled = true; }

}  // namespace parvane
