/*
 * Compares a dynamic model's reference and alternate paths period by period. FindSequenceFiles
 * lists each path's solution files in period order, and Run loads them one at a time into the
 * session's model, first the whole reference path and then the alternate, with PathFiguresOf
 * reading welfare, efficiency, population, growth and revenue from each. The figures go into
 * periods_ and, raw, into the details grid; FinishGrids then rewrites the details as changes and
 * fills the present-value and marginal-cost grids from ComputePresentValues. closeCaption_ decides
 * whether Click runs or closes, and canSave_ lets saving through only after a complete run.
 */
#include "comparison/dynamic_comparison.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>

#include "common/numbers.h"
#include "results/grid_output.h"
#include "results/simulation_results.h"
#include "results/welfare.h"
#include "shell/paths.h"
#include "simulation/dynamic_run.h"

namespace parvane {

namespace {

// Button captions; Click and SetStatus compare closeCaption_ against kOk to tell a pending run
// from a finished or refused one.
constexpr char kOk[] = "&OK";
constexpr char kClose[] = "&Close";
constexpr double kNotANumber = std::numeric_limits<double>::quiet_NaN();

/// a / b, or not a number when b is 0 or either is not finite, so that a division the
/// formulas cannot make carries through to a marked cell instead of an infinity.
double Quotient(double a, double b) {
  // Quotient(1, 0) and Quotient(NaN, 2) both give NaN, and every later Quotient on that value
  // stays NaN.
  if (b == 0 || !std::isfinite(a) || !std::isfinite(b)) return kNotANumber;
  return a / b;
}

bool SameLetters(char a, char b) {
  return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
}

/// The period a sequence file's name gives, when it is prefix + three digits + ".vzm".
std::optional<int> PeriodOfName(const std::string& name, const std::string& prefix) {
  constexpr char kExtension[] = ".VZM";
  // The prefix, three digits and a four-character extension: with a prefix "AB", "ab007.Vzm" has 9
  // characters and gives period 7, since letters match in either case.
  const std::size_t size = prefix.size() + 3 + 4;
  if (name.size() != size) return std::nullopt;
  for (std::size_t k = 0; k < prefix.size(); ++k)
    if (!SameLetters(name[k], prefix[k])) return std::nullopt;
  int period = 0;
  for (std::size_t k = prefix.size(); k < prefix.size() + 3; ++k) {
    if (!std::isdigit(static_cast<unsigned char>(name[k]))) return std::nullopt;
    // Leading zeros are allowed, so "007" accumulates to 7, and the largest period is 999.
    period = period * 10 + (name[k] - '0');
  }
  for (std::size_t k = 0; k < 4; ++k)
    if (!SameLetters(name[prefix.size() + 3 + k], kExtension[k])) return std::nullopt;
  return period;
}

// Grid1's heading rows, column by column.
constexpr const char* kDetailHeadings[9][4] = {
    {"", " Period ", "", ""},
    {" REFERENCE ", "  Equivalent  ", "Variations", "(change from"},
    {"PATH", " Efficiency ", "Gain", "period 0)"},
    {" ALTERNATE ", "  Equivalent  ", "Variations", "(over refer-"},
    {"PATH", " Efficiency ", "Gain", "ence path)"},
    {"", " Population ", "Index", ""},
    {" Reference ", "Growth", "Rate", "of K stk"},
    {"TAX", "", " Reference ", ""},
    {" REVENUE ", "", "Change", ""},
};
// Rows 0 to 3 are headings, so period k sits on row 4 + k in every grid written here.
constexpr int kHeadingRows = 4;
// The number pattern of each details column; column 0 holds the period labels.
constexpr const char* kDetailPatterns[9] = {"", "#0.00", "#0.00", "#0.00", "#0.00", "#0.0", "#0.0000", "#0.00", "#0.00"};

int Width(std::string_view sample) { return static_cast<int>(sample.size()) * kTwipsPerCharacter; }

void Figure(Grid& grid, int row, int col, double value, std::string_view pattern) {
  const std::string text = FigureText(value, pattern);
  // An uncomputable value gets only its text and no number, so readers of Number, such as the
  // charts, see a gap.
  if (Uncomputable(value)) grid.SetText(row, col, text);
  else grid.SetNumber(row, col, value, text);
}

}  // namespace

std::vector<std::string> FindSequenceFiles(const std::string& folder, const std::string& prefix) {
  namespace fs = std::filesystem;
  // Keyed by period, so the files come out in period order whatever order the folder lists them
  // in.
  std::map<int, std::string> found;
  std::error_code error;
  // An error ends the listing without a message; a folder that cannot be read gives no files.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    const std::optional<int> period = PeriodOfName(name, prefix);
    std::error_code typeError;
    // Non-matching names and anything that is not a regular file are skipped; an error while
    // checking the type counts as not regular.
    if (!period || !it->is_regular_file(typeError)) continue;
    // Two names of one period in different letter cases: the first in name order.
    const std::string path = folder + name;
    if (auto [at, inserted] = found.emplace(*period, path); !inserted && path < at->second) at->second = path;
  }
  std::vector<std::string> files;
  for (const auto& [period, path] : found) {
    // Only an unbroken run from period 0 counts: periods 0, 1 and 3 give two files, and no period
    // 0 gives none.
    if (period != static_cast<int>(files.size())) break;
    files.push_back(path);
  }
  return files;
}

PathFigures PathFiguresOf(const ModelStore& m) {
  PathFigures f;
  // Welfare is the sum of the equivalent variations of agents 1 to NumAgents.
  for (int a = 1; a <= m.NumAgents; ++a) f.welfare += m.DynamicEquivalentVariation(a);
  f.efficiency = f.welfare - m.TermsOfTradeGain;
  f.population = 100 * m.IncomeScale;
  const double investment = m.GoodCoefficients(m.TotalRow, m.FixedInvestmentColumn) +
                            m.GoodCoefficients(m.TotalRow, m.InventoryChangeColumn);
  // Growth of the capital stock: fixed investment plus inventory change over PERatio times total
  // capital; NaN when the denominator is 0.
  f.growth = Quotient(investment, m.PERatio * m.IndustryAccounts(m.TotalRow, account::kCapital));
  f.revenue = m.AchievedRevenue(0) + m.AchievedRevenue(1);
  return f;
}

// Needs at least two periods, since periods[T - 2] is read; Run stops before calling it with
// fewer.
PresentValues ComputePresentValues(const std::vector<PeriodFigures>& periods, double p) {
  const std::size_t T = periods.size();
  const PeriodFigures& last = periods[T - 1];
  // g is the last period's gross population growth, such as 102 / 100 = 1.02.
  const double g = Quotient(last.population, periods[T - 2].population);
  const double dW = last.alternateWelfare - last.referenceWelfare;
  const double dE = last.alternateEfficiency - last.referenceEfficiency;
  const double u = last.growth;
  const double dR = last.alternateRevenue - last.referenceRevenue;
  const double yield = Quotient(1, p);
  PresentValues v{};
  // Each sum starts from a tail for every period after the last, the last change held forever and
  // divided by the discount rate less growth; with dW 2 and u 0.05, PW starts at 40.
  v.PW = Quotient(dW, u);
  v.PE = Quotient(dE, u);
  v.IW = Quotient(dW, u + g - 1);
  v.IE = Quotient(dE, u + g - 1);
  v.QW = dW * p;
  v.QE = dE * p;
  v.JW = Quotient(dW, yield + g - 1);
  v.JE = Quotient(dE, yield + g - 1);
  v.RG = Quotient(dR, u);
  v.RP = dR * p;
  double F = 1 + yield;
  // Backwards from the last period, each sum is discounted by one period and the period's change
  // added; period 0 is not discounted.
  for (std::size_t k = T; k-- > 0;) {
    const PeriodFigures& at = periods[k];
    double n = 0, H = 1;
    if (k == 0) {
      // F, H and n make period 0 add its change with no discount: PW 20.18 plus dW0 1 gives 21.18.
      F = 1;
    } else {
      n = Quotient(at.population, periods[k - 1].population) - 1;
      H = 1 + at.growth;
    }
    const double dWk = at.alternateWelfare - at.referenceWelfare;
    const double dEk = at.alternateEfficiency - at.referenceEfficiency;
    const double dRk = at.alternateRevenue - at.referenceRevenue;
    v.PW = Quotient(v.PW, H) + dWk;
    v.PE = Quotient(v.PE, H) + dEk;
    v.IW = Quotient(v.IW, H + n) + dWk;
    v.IE = Quotient(v.IE, H + n) + dEk;
    v.QW = Quotient(v.QW, F) + dWk;
    v.QE = Quotient(v.QE, F) + dEk;
    v.JW = Quotient(v.JW, F + n) + dWk;
    v.JE = Quotient(v.JE, F + n) + dEk;
    v.RP = Quotient(v.RP, F) + dRk;
    v.RG = Quotient(v.RG, H) + dRk;
  }
  return v;
}

DynamicComparison::DynamicComparison(Session& session) : session_(session) {
  SetFolder(session.workspace.DynamicFolder);
}

void DynamicComparison::SetFolder(std::string folder) {
  folder_ = std::move(folder);
  // A folder longer than one character arms the button for a run; otherwise the caption changes
  // only if none was set yet.
  if (folder_.size() > 1) closeCaption_ = kOk;
  else if (closeCaption_.empty()) closeCaption_ = kClose;
  // A new folder makes any earlier results unsavable until the next complete run.
  canSave_ = false;
}

void DynamicComparison::Browse(const std::function<std::optional<std::string>()>& choose) {
  // With no chooser, or a cancelled choice, the folder stays as it was.
  const std::optional<std::string> folder = choose ? choose() : std::nullopt;
  if (folder) SetFolder(*folder);
}

DynamicComparison::Outcome DynamicComparison::Click() {
  // A button that no longer reads OK closes the window instead of comparing again.
  if (closeCaption_ != kOk) return Outcome::Unload;
  return Run();
}

bool DynamicComparison::LoadPeriod(const std::string& path, bool first) {
  // Only the first reference file is loaded as first; the callback drops the busy pointer before
  // the message about differing dimensions, so the message is not shown under an hourglass.
  return solutions_.Load(session_, kDynamicCompareCaption, path, first, [this] {
    session_.ui.SetBusy(false);
    session_.ui.Show(kDynamicDimensionsDiffer, kDynamicCompareCaption, MessageIcon::None);
  });
}

DynamicComparison::Outcome DynamicComparison::Run() {
  // Keeps the present caption but turns the busy pointer on, and restores both on every return,
  // early ones included.
  BusyCaption busy(session_.ui, session_.ui.Caption());
  canSave_ = false;
  // The folder is stored with its trailing backslash, which FindSequenceFiles needs when it joins
  // file names to it.
  session_.workspace.DynamicFolder = EnsureTrailingBackslash(folder_);
  const std::string& folder = session_.workspace.DynamicFolder;
  const auto tryAgain = [this](const char* what) {
    const MessageAnswer answer = session_.ui.Show(std::string(what) + kCRCR + "Try again?", "File location",
                                                  MessageIcon::Question, MessageButtons::YesNo);
    // Answering No turns the button into Close, so the next click closes; Yes keeps OK for another
    // try.
    if (answer != MessageAnswer::Yes) closeCaption_ = kClose;
    return Outcome::Stopped;
  };
  const std::vector<std::string> reference = FindSequenceFiles(folder, kBasePrefix);
  if (reference.empty()) return tryAgain("Found no base case files");
  const std::vector<std::string> alternate = FindSequenceFiles(folder, kScenarioPrefix);
  if (alternate.empty()) return tryAgain("Found no alternate case files");
  const std::size_t T = std::min(reference.size(), alternate.size());
  // At least two periods are needed, because the present values read the last two.
  if (T <= 1) {
    session_.ui.Show("Did not find solutions for more than one period", kDynamicCompareCaption, MessageIcon::None);
    closeCaption_ = kClose;
    return Outcome::Stopped;
  }
  // With 5 base and 4 alternate files, the user is asked whether to continue with the first 4.
  if (reference.size() != alternate.size()) {
    const std::string question = "Found" + Str(static_cast<double>(reference.size())) + " base case files and" +
                                 Str(static_cast<double>(alternate.size())) + " alternative case files" + kCRCR +
                                 "Continue with" + Str(static_cast<double>(T)) + " first files?";
    if (session_.ui.Show(question, "Possible Error", MessageIcon::Question, MessageButtons::YesNo) != MessageAnswer::Yes) {
      closeCaption_ = kClose;
      return Outcome::Stopped;
    }
  }
  // The grid is laid out before loading, so WriteFigures has a row for every period; from here on
  // the button closes.
  LayOutDetails(static_cast<int>(T));
  closeCaption_ = kClose;
  periods_.assign(T, PeriodFigures{});
  for (std::size_t k = 0; k < T; ++k) {
    // A failed load stops the run, leaving the raw figures read so far visible and saving refused.
    if (!LoadPeriod(reference[k], k == 0)) return Outcome::Stopped;
    // Load has put this period's solution into the session's model, which PathFiguresOf reads.
    const PathFigures path = PathFiguresOf(session_.model);
    PeriodFigures& f = periods_[k];
    f.referenceWelfare = path.welfare;
    f.referenceEfficiency = path.efficiency;
    f.population = path.population;
    f.growth = path.growth;
    f.referenceRevenue = path.revenue;
    WriteFigures(static_cast<int>(k), true);
  }
  for (std::size_t k = 0; k < T; ++k) {
    if (!LoadPeriod(alternate[k], false)) return Outcome::Stopped;
    const PathFigures path = PathFiguresOf(session_.model);
    PeriodFigures& f = periods_[k];
    f.alternateWelfare = path.welfare;
    f.alternateEfficiency = path.efficiency;
    f.alternateRevenue = path.revenue;
    WriteFigures(static_cast<int>(k), false);
  }
  // Changes and present values need both paths complete, so the grids are finished only after the
  // second loop.
  FinishGrids();
  canSave_ = true;
  return Outcome::Compared;
}

void DynamicComparison::LayOutDetails(int periods) {
  // The old grid is copied so no column becomes narrower than it was in the previous run or than
  // its widest heading.
  const Grid previous = details_;
  details_ = Grid(kHeadingRows + periods, 9, kHeadingRows, 1);
  for (int c = 0; c < 9; ++c) {
    int width = c < previous.Cols() ? previous.ColumnWidth(c) : 0;
    for (int r = 0; r < kHeadingRows; ++r) {
      details_.SetText(r, c, kDetailHeadings[c][r]);
      width = std::max(width, Width(kDetailHeadings[c][r]));
    }
    details_.SetColumnWidth(c, width);
    details_.SetAlignment(c, c == 0 ? TextAlign::Left : TextAlign::Right);
  }
  // Period labels " 0", " 1" and so on, one per row below the headings.
  for (int k = 0; k < periods; ++k) details_.SetText(kHeadingRows + k, 0, " " + std::to_string(k));
  // The present-value and marginal-cost grids are emptied here and filled only by FinishGrids.
  present_ = Grid(6, 3, 1, 1);
  cost_ = Grid(4, 3, 2, 1);
}

/// Raw figures while the periods load, so that a comparison that stops shows what it read.
void DynamicComparison::WriteFigures(int period, bool reference) {
  const PeriodFigures& f = periods_[static_cast<std::size_t>(period)];
  const int row = kHeadingRows + period;
  // Values are written unformatted; FinishGrids overwrites them with patterned figures.
  const auto raw = [&](int col, double value) { details_.SetNumber(row, col, value, Str(value)); };
  if (reference) {
    raw(1, f.referenceWelfare);
    raw(2, f.referenceEfficiency);
    raw(5, f.population);
    raw(6, f.growth);
    raw(7, f.referenceRevenue);
  } else {
    raw(3, f.alternateWelfare);
    raw(4, f.alternateEfficiency);
    raw(8, f.alternateRevenue);
  }
}

void DynamicComparison::FinishGrids() {
  // The alternate columns now show the changes over the reference path.
  for (std::size_t k = 0; k < periods_.size(); ++k) {
    const PeriodFigures& f = periods_[k];
    const int row = kHeadingRows + static_cast<int>(k);
    // Column 0 holds labels, so its 0 is never written.
    const double values[9] = {0,
                              f.referenceWelfare,
                              f.referenceEfficiency,
                              f.alternateWelfare - f.referenceWelfare,
                              f.alternateEfficiency - f.referenceEfficiency,
                              f.population,
                              f.growth,
                              f.referenceRevenue,
                              f.alternateRevenue - f.referenceRevenue};
    for (int c = 1; c < 9; ++c) Figure(details_, row, c, values[c], kDetailPatterns[c]);
  }
  // PERatio comes from the model as it was last loaded, which is the last alternate period.
  const double p = session_.model.PERatio;
  const PresentValues v = ComputePresentValues(periods_, p);
  const double yield = Quotient(1, p);

  constexpr char kMoney[] = "#0.00", kRate[] = "#0.000%";
  present_.SetText(0, 0, "Discounting at:");
  present_.SetText(0, 1, "Growth rate");
  Figure(present_, 0, 2, yield, kRate);
  // Rows 1 to 2 and 4 to 5 carry the same labels; the lower pair is under the row 3 heading for
  // those living in the initial period.
  for (const int r : {1, 4}) {
    present_.SetText(r, 0, " PV of welfare gains ");
    present_.SetText(r + 1, 0, " PV of efficiency gains ");
  }
  present_.SetText(3, 1, "For only those living ");
  present_.SetText(3, 2, "in the initial period: ");
  Figure(present_, 1, 1, v.PW, kMoney);
  Figure(present_, 2, 1, v.PE, kMoney);
  Figure(present_, 1, 2, v.QW, kMoney);
  Figure(present_, 2, 2, v.QE, kMoney);
  Figure(present_, 4, 1, v.IW, kMoney);
  Figure(present_, 5, 1, v.IE, kMoney);
  Figure(present_, 4, 2, v.JW, kMoney);
  Figure(present_, 5, 2, v.JE, kMoney);
  present_.SetColumnWidth(0, Width(" PV of efficiency gains "));
  present_.SetColumnWidth(1, Width("For only those living "));
  present_.SetColumnWidth(2, Width("in the initial period: "));

  constexpr char kCost[] = "#0.0000";
  cost_.SetText(0, 0, " MARGINAL ");
  cost_.SetText(0, 1, " COST OF ");
  cost_.SetText(0, 2, " TAXES ");
  cost_.SetText(1, 0, " at:");
  cost_.SetText(1, 1, " growth rate ");
  Figure(cost_, 1, 2, yield, kRate);
  cost_.SetText(2, 0, " Total cost ");
  cost_.SetText(3, 0, " Efficiency cost ");
  // Marginal cost is minus the welfare change per unit of revenue change at the same discounting:
  // PW -3 against RG 10 gives 0.3.
  Figure(cost_, 2, 1, -Quotient(v.PW, v.RG), kCost);
  Figure(cost_, 3, 1, -Quotient(v.PE, v.RG), kCost);
  Figure(cost_, 2, 2, -Quotient(v.QW, v.RP), kCost);
  Figure(cost_, 3, 2, -Quotient(v.QE, v.RP), kCost);
  cost_.SetColumnWidth(0, Width(" Efficiency cost "));
  cost_.SetColumnWidth(1, Width(" COST OF "));
  cost_.SetColumnWidth(2, Width(" COST OF "));
}

bool DynamicComparison::SaveGrids(const std::string& details, const std::string& presentValues,
                                  const std::string& marginalCost) {
  if (!canSave_) return false;
  // The three grids are saved in order, and a failure stops before the later ones are written.
  return SaveGrid(session_, kDynamicCompareCaption, details_, details) &&
         SaveGrid(session_, kDynamicCompareCaption, present_, presentValues) &&
         SaveGrid(session_, kDynamicCompareCaption, cost_, marginalCost);
}

std::vector<TextPage> DynamicComparison::PrintGrids(const std::string& date, const PageMetrics& metrics) const {
  std::vector<TextPage> pages;
  // Details, present values and marginal cost are printed in that order, each headed by the folder
  // and the date.
  for (const Grid* grid : {&details_, &present_, &cost_}) {
    std::vector<TextPage> printed = PrintGrid(*grid, kDynamicCompareCaption, folder_ + " " + date, metrics);
    pages.insert(pages.end(), printed.begin(), printed.end());
  }
  return pages;
}

void DynamicComparison::SetStatus(DynamicCompareControl control) {
  switch (control) {
    case DynamicCompareControl::Folder: status_ = "Dynamic simulation output files are in this folder"; break;
    case DynamicCompareControl::Browse: status_ = "Search for dynamic simulation output files named BASE_nnn.VZM"; break;
    case DynamicCompareControl::Save: status_ = "Save this window in worksheet files"; break;
    case DynamicCompareControl::Print: status_ = "Print this window"; break;
    case DynamicCompareControl::Close:
      // The Close control's text follows the button: starting a run while it reads OK, otherwise
      // closing.
      status_ = closeCaption_ == kOk ? "Start the comparison of dynamic model results" : "Stop comparing and close this window";
      break;
    case DynamicCompareControl::Details: status_ = "Welfare changes are measured from year 0"; break;
    case DynamicCompareControl::PresentValues: status_ = "Present values of welfare changes in equivalent variations"; break;
    case DynamicCompareControl::MarginalCost:
      status_ = "Welfare change per unit of tax revenue change, both in present value";
      break;
    case DynamicCompareControl::Calculator: status_ = "Click here to open a calculator"; break;
    case DynamicCompareControl::Background: status_.clear(); break;
  }
}

}  // namespace parvane
