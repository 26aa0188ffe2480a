/*
 * Holds the state behind the indirect tax window. Activate reloads the tax system, the six
 * exemption lists and the benchmark into inputs_, and sets ready_ only when every read succeeded.
 * Ok then runs a TaxMarginRun over those same inputs and copies its rates only once everything was
 * written. The option setters edit inputs_ in place, so the user's choices stand until the next
 * Activate reloads them. closed_ is the one signal the view watches; Activate's failures, the end
 * of Ok and Cancel set it.
 */
#include "building/tax_system.h"

#include <algorithm>

#include "building/initialize_model_data.h"

namespace parvane {

namespace {

// Indexed by the TaxHelp values, so the order must match the enum: index 2 (kHelpStateIndustries)
// is the State/local industries text, not the Federal one.
constexpr std::array<const char*, kTaxHelpCount> kHelpTexts{
    "Select household consumption items free of federal indirect tax",
    "Select household consumption items free of State/local indirect tax",
    "Select industries exempted from State/local indirect tax",
    "Select industries exempted from federal indirect tax",
    "Select government expenditures exempted from federal indirect tax",
    "Select government expenditures exempted from State/local indirect tax",
    "Exit without modifying the indirect tax system",
    "Print this form to document the indirect tax system",
    "Select the federal indirect taxation method",
    "Select the State/local indirect taxation method",
    "Select the base of the federal indirect tax",
    "Select the base of the State/local indirect tax",
    "Select the border tax adjustment for federal indirect taxes",
    "Select the border tax adjustment for State/local indirect taxes",
    "Accept this indirect tax system and continue with computations",
};

std::string Cell(const std::string& text) {
  // Longer names are cut and shorter ones padded, so every cell is exactly 20 characters:
  // "FEDERAL" becomes "FEDERAL" and 13 blanks.
  std::string cell = text.substr(0, kTaxPrintColumnWidth);
  cell.resize(kTaxPrintColumnWidth, ' ');
  return cell;
}

using PrintRows = std::vector<std::array<std::string, 3>>;

/// A heading row, then one row per item position exempt in either list, the Federal name on
/// the left and the State/Local name on the right.
void AddExemptRows(PrintRows& rows, const char* heading, const ExemptionList& federal,
                   const ExemptionList& state) {
  rows.push_back({"", Cell(heading), Cell("")});
  const std::size_t count = std::max(federal.names.size(), state.names.size());
  for (std::size_t j = 0; j < count; ++j) {
    // A position past the end of one list's flags counts as not exempt there, so trailing items of
    // the longer list still print, with a blank cell on the other side.
    const bool inFederal = j < federal.exempt.size() && federal.exempt[j];
    const bool inState = j < state.exempt.size() && state.exempt[j];
    // Items both governments tax produce no row; a heading whose lists have no exempt item stands
    // alone.
    if (!inFederal && !inState) continue;
    rows.push_back({"", Cell(inFederal ? federal.names[j] : ""), Cell(inState ? state.names[j] : "")});
  }
}

}  // namespace

std::string TaxHelpText(int index) {
  if (index < 0 || index >= kTaxHelpCount) return {};
  return kHelpTexts[static_cast<std::size_t>(index)];
}

TaxSystem::TaxSystem(Session& session) : session_(session) {}

bool TaxSystem::Activate() {
  BusyCaption busy(session_.ui, session_.ui.Caption());
  // Cleared first so that a failed reload leaves Ok refusing to run on half-loaded inputs.
  ready_ = false;
  // A bad code file has been reported; the options it did not reach keep their state.
  LoadTaxSystem(session_, inputs_.system);
  for (int k = 0; k < kExemptionListCount; ++k) {
    // The first list that fails stops the reload and closes the window; the lists after it keep
    // their earlier contents.
    if (!LoadExemptionList(session_, k, inputs_.lists[static_cast<std::size_t>(k)])) {
      closed_ = true;
      return false;
    }
  }
  SpecialSectors sectors;
  if (!InitializeModelData(session_, inputs_.importShares, inputs_.margins, sectors)) {
    closed_ = true;
    return false;
  }
  ready_ = true;
  return true;
}

bool TaxSystem::Ok(const WorkDriver& drive) {
  if (closed_ || !ready_) return false;
  // The run holds inputs_ by reference and lives only inside Ok, which meets its rule that the
  // inputs outlive it.
  TaxMarginRun run(session_, inputs_);
  {
    const BusyCaption busy(session_.ui, session_.ui.Caption());
    Drive(drive, run, session_.ui);
  }
  // Returning before closed_ is set keeps the window open with inputs_ untouched, so the user can
  // try again.
  if (run.Aborted()) return false;
  // Copied only after a full write, so Rates() keeps the last successful run's tables after a
  // failure.
  if (run.Written()) rates_ = run.Rates();
  closed_ = true;
  return run.Written();
}

void TaxSystem::Cancel() { closed_ = true; }

void TaxSystem::SelectMethod(int g, TaxMethod method) {
  GovernmentTaxSystem& t = inputs_.system.government.at(static_cast<std::size_t>(g));
  t.method = method;
  // The base stays Gnp if the method later changes back to Sales or ValueAdded, until SelectBase
  // picks another.
  if (method == TaxMethod::Turnover) t.base = TaxBase::Gnp;
}

bool TaxSystem::SelectBase(int g, TaxBase base) {
  if (!BaseChoiceEnabled(g)) return false;
  inputs_.system.government.at(static_cast<std::size_t>(g)).base = base;
  return true;
}

bool TaxSystem::BaseChoiceEnabled(int g) const {
  return inputs_.system.government.at(static_cast<std::size_t>(g)).method != TaxMethod::Turnover;
}

void TaxSystem::SelectBorder(int g, TaxBorder border) {
  inputs_.system.government.at(static_cast<std::size_t>(g)).border = border;
}

void TaxSystem::SetExempt(int k, int item, bool exempt) {
  ExemptionList& list = inputs_.lists.at(static_cast<std::size_t>(k));
  // A bad list index k still throws std::out_of_range from at(); only the item index is checked.
  if (item < 0 || static_cast<std::size_t>(item) >= list.exempt.size()) return;
  list.exempt[static_cast<std::size_t>(item)] = exempt;
}

PrintRows TaxSystem::PrintTable() const {
  PrintRows rows;
  rows.push_back({"", Cell("FEDERAL"), Cell("STATE & LOCAL")});
  AddExemptRows(rows, "EXEMPTED GOODS", List(kFederalGoodsList), List(kStateGoodsList));
  AddExemptRows(rows, "EXEMPTED INDUSTRIES", List(kFederalIndustriesList), List(kStateIndustriesList));
  AddExemptRows(rows, "EXEMPTED G.C.E.", List(kFederalGovernmentList), List(kStateGovernmentList));
  return rows;
}

void TaxSystem::ReportPrintFailure() {
  session_.ui.Show(kFormNotPrinted, kTaxMarginErrorTitle, MessageIcon::Warning);
}

}  // namespace parvane
