/*
 * Backs the aggregation window. SelectList checks the industries for a trade sector and lets
 * ShowScheme fill display_, and any failure sets closed_, which the view polls. Continue reads
 * each list's names from the scratch folder, runs pre-calibration through `drive`, and then either
 * shows the list that needs work or saves the built data.
 */
#include "building/aggregation.h"

#include "building/precalibrate_workspace.h"

namespace parvane {

namespace {

constexpr std::size_t kPrintWidth = 20;
constexpr char kClickHere[] = "Click here to ";

}  // namespace

bool Aggregation::Activate() {
  return SelectList(display_.list);
}

bool Aggregation::SelectList(AggregationList list) {
  display_.list = list;
  // Only the industry list needs the trade sector.
  if (list == AggregationList::Industries && !CheckIndustryTradeSector(session_)) {
    closed_ = true;
    return false;
  }
  if (!ShowScheme(session_, list, display_)) {
    closed_ = true;
    return false;
  }
  return true;
}

bool Aggregation::KeepNames() { return WriteAggregateNames(session_, display_); }

Aggregation::Continued Aggregation::Continue(bool killScratchFiles, const AskDataFile& askDataFile,
                                                        const WorkDriver& drive) {
  SchemePreparationOptions options;
  options.requireSchemeFiles = true;
  options.requireNamesFiles = true;
  for (const AggregationList list : kAggregationLists)
    options.renamed[static_cast<std::size_t>(list)] =
        ReadAggregateNames(session_, session_.workspace.ScratchFolder, list);

  PreCalibrationRun run(session_, kAggregationTitle, killScratchFiles, options);
  {
    // The busy caption lasts only while the work runs and ends before the outcome is examined.
    BusyCaption busy(session_.ui, session_.ui.Caption());
    Drive(drive, run, session_.ui);
  }
  // An abort leaves closed_ false, so the window stays open.
  if (run.Aborted()) return Continued::Aborted;
  const PreCalibrationOutcome& outcome = run.Outcome();
  if (outcome.aggregateList) {
    SelectList(*outcome.aggregateList);
    // SelectList may itself close the window when the list cannot be shown, and that case is
    // reported as Failed.
    return closed_ ? Continued::Failed : Continued::AggregateList;
  }
  closed_ = true;
  if (!outcome.built) return Continued::Failed;
  // The proposed path goes to the dialog, whose answer is passed on as is; the outcome depends
  // only on whether SavePreCalibratedData succeeds.
  const bool saved = SavePreCalibratedData(session_, askDataFile(ProposedDataFilePath(session_.workspace)));
  return saved ? Continued::Saved : Continued::NotSaved;
}

void Aggregation::Cancel() {
  session_.workspace.DialogCancelled = true;
  closed_ = true;
}

TextTable Aggregation::PrintTable() const {
  TextTable table{{""}};  // row 0 is the heading row of a printed table
  for (const std::string& line : display_.structure) {
    // Each line is cut or padded to exactly 20 characters.
    std::string cell = line.substr(0, kPrintWidth);
    cell.resize(kPrintWidth, ' ');
    table.push_back({cell});
  }
  return table;
}

std::string Aggregation::StatusText(Control control) const {
  switch (control) {
    case Control::Structure: return "RETAINED AGGREGATES above their components";
    case Control::Aggregates: return "Select an aggregate for editing in the box above";
    case Control::EditBox: return "Edit here the item selected below";
    case Control::ListChoice: return "Select what needs to be aggregated";
    case Control::KillScratch: return "Temporary files are saved unless checked";
    case Control::Change: return std::string(kClickHere) + "change the displayed aggregation";
    case Control::Ok: return std::string(kClickHere) + "accept the displayed aggregation";
    case Control::Continue: return "Click here when all aggregations are OK";
    case Control::Cancel: return "Exit without changing the aggregations";
    case Control::Print: return "Print this form to document the aggregation scheme";
  }
  return {};
}

}  // namespace parvane
