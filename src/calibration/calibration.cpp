/*
 * Drives the calibration workbench: it loads aggregated data, opens and saves assumptions files
 * and calibrated models, and shows and recalculates pages. Calibration keeps one grid per page
 * except the income-tax page, whose three grids belong to incomeTax_. pageDone_ records which
 * pages have been shown without a failed row, and CheckCalibrationComplete requires all of them
 * before any save. Data must be opened first, because dataLoaded_ gates assumptions, page
 * calibration and recalculation. Showing a page recalculates every row, and a row's outcome can
 * clear cells, stop the page or mark it not done.
 */
#include "calibration/calibration.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "calibration/assumptions_file.h"
#include "calibration/benchmark_incomes.h"
#include "calibration/calibrate_model.h"
#include "common/file_lookup.h"
#include "common/numbers.h"
#include "common/text_file.h"
#include "common/texts.h"
#include "model/model_file.h"
#include "shell/paths.h"

namespace parvane {

namespace {

// Wraps any index, negatives included: with 8 pages, -1 gives 7 and 8 gives 0.
int Wrapped(int page) { return ((page % kCalibrationPageCount) + kCalibrationPageCount) % kCalibrationPageCount; }

bool EndsWithNoCase(const std::string& path, const std::string& extension) {
  // Strictly longer, so a path that is only the extension does not match.
  return path.size() > extension.size() &&
         EqualNoCase(path.substr(path.size() - extension.size()), extension);
}

/// `path` with its extension `from` (any case) replaced by `to`, the file name in upper case
/// as the program names its files; empty when `path` does not end in `from`. The folders are
/// kept as they are: on a file system that tells cases apart they name other folders.
std::string SwapExtension(const std::string& path, const std::string& from, const std::string& to) {
  if (!EndsWithNoCase(path, from)) return {};
  const std::string folder = FolderOf(path);
  // The part between the folder and the extension is upper-cased, so run.cal swapped to .VZM
  // becomes RUN.VZM.
  const std::string name = path.substr(folder.size(), path.size() - folder.size() - from.size());
  return folder + ToUpperAscii(name) + to;
}

// Width is the sample's character count times kTwipsPerCharacter.
int SampleWidth(const char* sample) { return static_cast<int>(std::string_view(sample).size()) * kTwipsPerCharacter; }

// Row 0 and column 0 hold the headings and row names; column 1 holds the elasticity the rows are
// calibrated with, and later columns hold the results.
CalibrationGrid MakePageGrid(const ModelStore& m, int page) {
  const CalibrationPageLayout& layout = PageLayout(page);
  const int cols = 1 + static_cast<int>(layout.columns.size());
  CalibrationGrid grid(PageGridRows(m, page), cols, 1, 1);
  grid.SetText(0, 0, layout.rowHeading);
  grid.SetColumnWidth(0, SampleWidth(layout.nameSample));
  for (int c = 1; c < cols; ++c) {
    grid.SetText(0, c, layout.columns[static_cast<std::size_t>(c - 1)].heading);
    grid.SetColumnWidth(c, SampleWidth(layout.dataSample));
  }
  for (int r = 1; r < grid.Rows(); ++r) grid.SetText(r, 0, PageRowName(m, page, r));
  return grid;
}

}  // namespace

// Title, then the table's lines, then the footer.
std::vector<std::string> PrintedCalibrationTable::Lines() const {
  std::vector<std::string> lines{title};
  for (std::string& line : TextTableLines(table)) lines.push_back(std::move(line));
  lines.push_back(footer);
  return lines;
}

// Grids are built from an empty ModelStore so that headings and widths exist before data are
// loaded; BuildGrids rebuilds them from the loaded data.
Calibration::Calibration(Session& session)
    : session_(session), incomeTax_(session) {
  session_.model.RateOfReturn = 1;
  session_.model.WageRate = 1;
  // The income-tax page is skipped because incomeTax_ owns its grids.
  for (int p = 0; p < kCalibrationPageCount; ++p)
    if (p != kIncomeTaxPage) pageGrids_[static_cast<std::size_t>(p)] = MakePageGrid(ModelStore{}, p);
}

// ---- files ----

bool Calibration::OpenAggregatedData(const std::string& path) {
  // When OpenDataFile fails, no flag or grid here changes.
  if (!OpenDataFile(session_, path)) return false;
  ModelStore& m = session_.model;
  m.RateOfReturn = 1;
  m.WageRate = 1;
  // Benchmark incomes are computed once per load, before any page reads them.
  ComputeBenchmarkIncomes(m);
  // A new benchmark makes every earlier page result stale, and any pending stop request is
  // dropped.
  pageDone_.fill(false);
  stop_ = false;
  dataLoaded_ = true;
  BuildGrids();
  // Showing page 0 calibrates its rows at once.
  ShowCalibrationPage(0);
  return true;
}

void Calibration::BuildGrids() {
  loading_ = true;
  for (int p = 0; p < kCalibrationPageCount; ++p)
    if (p != kIncomeTaxPage) pageGrids_[static_cast<std::size_t>(p)] = MakePageGrid(session_.model, p);
  incomeTax_.Reset();
  loading_ = false;
}

bool Calibration::OpenAssumptions(const std::string& path) {
  // Assumptions are read against the loaded data's dimensions, so nothing happens without data.
  if (!dataLoaded_) return false;
  ModelStore& m = session_.model;
  AssumptionsRead read;
  try {
    BusyCaption busy(session_.ui, "Reading " + path);
    read = ReadAssumptionsFile(path, m);
  } catch (const FileError& e) {
    ReportFileError(path, e.what());
    return false;
  }
  // The file's counts are kept even when the file is then refused.
  assumptionCounts_ = {read.assumptions.numIndustries, read.assumptions.numHouseholds,
                       read.assumptions.numConsumerGoods};
  if (!read.differingCounts.empty()) {
    session_.ui.Show(WrongAssumptionsFileMessage(path, m.DataFileName, read.differingCounts),
                     kCalibrationMessageTitle, MessageIcon::Warning);
    return false;
  }
  UseAssumptions(read.assumptions, path);
  return true;
}

void Calibration::UseAssumptions(const CalibrationAssumptions& assumptions, const std::string& path) {
  ModelStore& m = session_.model;
  ApplyAssumptions(assumptions, m);
  // On agent pages row a is agent a, so the names read from the file become the row headings;
  // industry pages and rows beyond a grid are skipped.
  for (int a = 1; a <= m.NumAgents; ++a) {  // the names read are the row names now
    for (int p = 0; p < kCalibrationPageCount; ++p) {
      CalibrationGrid& grid = pageGrids_[static_cast<std::size_t>(p)];
      if (p != kIncomeTaxPage && PageLayout(p).rows != PageRows::Industries && a < grid.Rows())
        grid.SetText(a, 0, m.AgentName(a));
    }
    // In the tax-rate grid, agent a sits one row lower, at row a+1.
    incomeTax_.TaxRates().SetText(a + 1, 0, m.AgentName(a));
  }
  // Every page must be redone with the new elasticities.
  pageDone_.fill(false);
  assumptionsFileName_ = path;
  proposedAssumptions_.clear();
  // X.CAL proposes X.VZM as the model name; a path not ending in .CAL leaves ModelFileName as it
  // was.
  if (const std::string model = SwapExtension(path, ".CAL", ".VZM"); !model.empty()) m.ModelFileName = model;
  // Each page is shown once, which recalculates it and marks it done or not; page 0 is then shown
  // again so the workbench returns to the first page.
  for (int p = 0; p < kCalibrationPageCount; ++p) ShowCalibrationPage(p);
  ShowCalibrationPage(0);
  assumptionsShown_ = true;
}

bool Calibration::SaveAssumptions(const std::string& path) {
  // No save happens before every page is done, nor onto the data file.
  if (!CheckCalibrationComplete() || RefuseDataFileTarget(path)) return false;
  try {
    BusyCaption busy(session_.ui, "Writing " + path);
    WriteAssumptionsFile(AssumptionsFromStore(session_.model), path);
  } catch (const FileError& e) {
    ReportFileError(path, e.what());
    return false;
  }
  assumptionsFileName_ = path;
  proposedAssumptions_.clear();
  if (const std::string model = SwapExtension(path, ".CAL", ".VZM"); !model.empty())
    session_.model.ModelFileName = model;
  ShowCalibrationPage(0);
  return true;
}

bool Calibration::SaveCalibratedModel(const std::string& path, const std::string& description) {
  if (!CheckCalibrationComplete() || RefuseDataFileTarget(path)) return false;
  ModelStore& m = session_.model;
  // The store is finished before writing, so these values stay in the session even if the write
  // fails.
  FinishCalibratedModel(m);
  m.ModelDescription = description;
  // Line breaks become blanks so that the description stays on one line of the file.
  std::replace_if(m.ModelDescription.begin(), m.ModelDescription.end(), [](char ch) { return ch == '\r' || ch == '\n'; }, ' ');
  if (!WriteModelFile(session_, path, HeaderFromStore(m))) return false;
  // Only a name for the next assumptions save: the status line and printouts keep naming the
  // file the figures came from, not one that was never written.
  if (const std::string assumptions = SwapExtension(path, ".VZM", ".CAL"); !assumptions.empty())
    proposedAssumptions_ = assumptions;
  return true;
}

bool Calibration::CheckCalibrationComplete() {
  std::string missing;
  // One "Do Table k" line for each page not done, counting pages from 1.
  for (int p = 0; p < kCalibrationPageCount; ++p)
    if (!PageDone(p)) missing += "Do Table" + Str(p + 1) + kCR;
  if (missing.empty()) return true;
  session_.ui.Show(missing, kCalibrationMessageTitle, MessageIcon::Warning);
  return false;
}

std::string Calibration::ProposedAssumptionsPath() const {
  // Priority goes to the name derived from the model file, then the one proposed after a model
  // save, then the last assumptions file, and finally TEST.CAL in the data folder.
  if (std::string derived = SwapExtension(session_.model.ModelFileName, ".VZM", ".CAL"); !derived.empty())
    return derived;
  if (!proposedAssumptions_.empty()) return proposedAssumptions_;
  return assumptionsFileName_.empty() ? session_.workspace.DataFolder + "TEST.CAL" : assumptionsFileName_;
}

std::string Calibration::ProposedModelPath() const {
  return session_.workspace.DataFolder + "TEST.VZM";
}

/// Saving over the aggregated data file would destroy the benchmark the model needs.
bool Calibration::RefuseDataFileTarget(const std::string& path) {
  std::error_code error;
  // Refuses only when both paths name the same file; when the comparison itself reports an error,
  // the save goes ahead.
  if (!std::filesystem::equivalent(path, session_.model.DataFileName, error) || error) return false;
  session_.ui.Show("\"" + path + "\" is the data file of the calibration." + kCR + "Choose another name.",
                   kCalibrationMessageTitle, MessageIcon::Warning);
  return true;
}

void Calibration::ReportFileError(const std::string& path, const char* error) {
  session_.ui.Show(path + kCR + error, kFileErrorTitle, MessageIcon::Warning);
}

// ---- pages ----

void Calibration::ShowCalibrationPage(int page) {
  // The caption and the P/E box follow the wrapped page even without data; only with data is the
  // page marked done and calibrated.
  page_ = Wrapped(page);
  caption_ = "Calibration Table " + Str(page_ + 1);
  session_.ui.SetCaption(caption_);
  peBoxVisible_ = page_ == kIncomeTaxPage;
  if (!dataLoaded_) return;
  // The page is marked done first; a failed row in ShowRowOutcome or a failed income-tax Show
  // clears the mark again.
  pageDone_[static_cast<std::size_t>(page_)] = true;
  if (page_ == kIncomeTaxPage) {
    // The income-tax page is handled entirely by incomeTax_, not by CalibrateAllRows.
    if (!incomeTax_.Show()) pageDone_[kIncomeTaxPage] = false;
    return;
  }
  // Stored elasticities are written into column 1 first, replacing whatever was typed on the page.
  CalibrateAllRows(page_, true);
}

void Calibration::ShowPageFromMenu(int page) {
  ShowCalibrationPage(page);
  // Hides the P/E box again, even for the income-tax page.
  peBoxVisible_ = false;
}

void Calibration::CalibrateAllRows(int page, bool putStoredElasticities) {
  CalibrationGrid& grid = pageGrids_[static_cast<std::size_t>(page)];
  const CalibrationPageLayout& layout = PageLayout(page);
  for (int r = 1; r < grid.Rows(); ++r) {
    // Only when requested, which showing a page always does, is column 1 overwritten with the
    // stored value.
    if (putStoredElasticities)
      grid.SetText(r, 1, FormatPattern(layout.elasticity(session_.model, r), layout.columns[0].format));
    CalibrateRow(page, r);
    // A row can stop the page; the flag is reset so the next page starts clean, and later rows
    // keep their old cells.
    if (stop_) {
      stop_ = false;
      break;
    }
  }
}

void Calibration::CalibrateRow(int page, int row) {
  const CalibrationPageLayout& layout = PageLayout(page);
  const CalibrationGrid& grid = pageGrids_[static_cast<std::size_t>(page)];
  const double typed = TypedOrStored(grid.Text(row, 1), layout.elasticity(session_.model, row), layout.columns[0].format);
  // Also passes whether the income-tax page is currently marked done.
  const RowOutcome outcome = layout.calibrate(session_, row, typed, PageDone(kIncomeTaxPage));
  stop_ = outcome.stopPage;
  ShowRowOutcome(page, row, outcome);
}

void Calibration::ShowRowOutcome(int page, int row, const RowOutcome& outcome) {
  // NotComputed leaves both the grid and pageDone_ untouched.
  if (outcome.status == RowStatus::NotComputed) return;
  CalibrationGrid& grid = pageGrids_[static_cast<std::size_t>(page)];
  const CalibrationPageLayout& layout = PageLayout(page);
  if (outcome.clearTypedCell) grid.SetText(row, 1, "");
  // Any outcome that is not Ok marks the page not done; result cells in columns 2 onward are
  // cleared only when the outcome asks.
  if (!outcome.Ok()) {
    pageDone_[static_cast<std::size_t>(page)] = false;
    if (outcome.clearResultCells)
      for (int c = 2; c < grid.Cols(); ++c) grid.SetText(row, c, "");
    return;
  }
  // Columns with a value function show the store's value; the others show the elasticity the block
  // returned, if any.
  for (int c = 2; c < grid.Cols(); ++c) {
    const PageColumn& column = layout.columns[static_cast<std::size_t>(c - 1)];
    if (column.value)
      grid.SetText(row, c, FormatPattern(column.value(session_.model, row), column.format));
    else if (outcome.elasticity)  // a response that did not settle leaves the cell as it was
      grid.SetText(row, c, FormatPattern(*outcome.elasticity, column.format));
  }
}

void Calibration::RecalculateCalibrationRow() {
  if (!dataLoaded_) return;
  if (page_ == kIncomeTaxPage) {
    RunTaxRecalculation();
    return;
  }
  // Only the current row is recalculated; header row 0 is skipped.
  const int row = pageGrids_[static_cast<std::size_t>(page_)].Current().row;
  if (row >= 1) CalibrateRow(page_, row);
  stop_ = false;
}

void Calibration::RunTaxRecalculation() {
  if (!incomeTax_.Recalculate()) pageDone_[kIncomeTaxPage] = false;
}

void Calibration::SelectFunctionalForm(int position) {
  if (dataLoaded_ && !incomeTax_.SelectForm(position)) pageDone_[kIncomeTaxPage] = false;
}

// ---- grids ----

const CalibrationGrid& Calibration::PageGrid(int page) const {
  // The income-tax page presents its federal-exclusion grid as its page grid.
  if (Wrapped(page) == kIncomeTaxPage) return incomeTax_.FederalExclusions();
  return pageGrids_[static_cast<std::size_t>(Wrapped(page))];
}

const CalibrationGrid& Calibration::Grid(CalibrationGridId id) const {
  switch (id) {
    case CalibrationGridId::TaxRates: return incomeTax_.TaxRates();
    case CalibrationGridId::StateExclusions: return incomeTax_.StateExclusions();
    case CalibrationGridId::Page: break;
  }
  return PageGrid(page_);
}

CalibrationGrid& Calibration::MutableGrid(CalibrationGridId id) {
  // Reuses the const lookup; every grid returned is a member of this object or of incomeTax_,
  // reached here through a non-const this.
  return const_cast<CalibrationGrid&>(std::as_const(*this).Grid(id));
}

// ---- status line and printing ----

std::string Calibration::DataLabel() const {
  return dataLoaded_ ? "Data: " + session_.model.DataFileName : "";
}

std::string Calibration::AssumptionsLabel() const {
  return assumptionsShown_ ? "Assumptions: " + assumptionsFileName_ : "";
}

std::string Calibration::HelpText(CalibrationControl control) const {
  const std::string clickHere = kClickHerePrefix;
  switch (control) {
    case CalibrationControl::Background: return "";
    case CalibrationControl::BackButton: return clickHere + "view the previous page";
    case CalibrationControl::AheadButton: return clickHere + "view the next page";
    case CalibrationControl::CalculatorButton: return clickHere + "open a calculator";
    case CalibrationControl::PrintButton: return "Print this table";
    case CalibrationControl::CloseButton: return "Quit the calibration";
    case CalibrationControl::FunctionalForm: return "Select the degree of a polynomial income tax function";
    case CalibrationControl::PERatio: return "Enter a price/earnings ratio of real capital";
    case CalibrationControl::DataLabel: return "This is the path and name of the calibrated data file";
    case CalibrationControl::AssumptionsLabel:
      // No help is shown while no assumptions label is shown.
      return AssumptionsLabel().empty() ? "" : "This is the name of the assumptions file";
    case CalibrationControl::TaxRateGrid: return incomeTax_.LinearForm() ? "Edit marginal tax rates" : "";
    case CalibrationControl::StateExclusionGrid:
      return "Enter fractions of saving and capital income excluded from income taxable by S&L governments";
    case CalibrationControl::PageGrid: return PageLayout(page_).gridHelp;
  }
  return "";
}

PrintedCalibrationTable Calibration::PrintCalibrationTable() const {
  PrintedCalibrationTable printed;
  printed.title = PageLayout(page_).frameCaption;
  printed.table = page_ == kIncomeTaxPage
                      ? IncomeTaxTextTable(incomeTax_.FederalExclusions(), incomeTax_.StateExclusions(),
                                           incomeTax_.TaxRates(), incomeTax_.SelectedFormName())
                      : GridTextTable(pageGrids_[static_cast<std::size_t>(page_)]);
  // The footer is the data file, the assumptions file and today's date, separated by blanks.
  printed.footer = session_.model.DataFileName + " " + assumptionsFileName_ + " " + TodayForFiles();
  return printed;
}

}  // namespace parvane
