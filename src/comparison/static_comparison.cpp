/*
 * Compares two static solutions page by page. The base and alternate paths come from the
 * constructor or from the stored settings. Run loads the base into the session's model and keeps
 * every page's figures by cell, then loads the alternate over it and fills each page's grid with
 * the differences, or with relative changes when percentages are selected. The close button's
 * caption carries the state: once both paths are filled it becomes the OK caption, which makes
 * Click run the comparison, and Run sets it back to the close caption. The menus map captions to
 * page numbers, and saving, printing and copying work on the page shown.
 */
#include "comparison/static_comparison.h"

#include <algorithm>

#include "common/numbers.h"
#include "results/grid_output.h"
#include "results/simulation_results.h"
#include "results/welfare.h"
#include "shell/captions.h"

namespace parvane {

namespace {

constexpr char kClickHereTo[] = "Click here to ";

}  // namespace

// The order of checks matters: a figure that cannot be computed shows the mark even when the other
// is zero, and two zeros show kBothZeroText rather than a change. Otherwise it is the plain
// difference, or the relative change when percentages are on and HasPercentage allows one. For
// example, alternative 12 and base 10 without percentages give FigureText(2, pattern).
std::string ComparisonCellText(double alternative, double base, std::string_view pattern, bool percentages) {
  if (Uncomputable(alternative) || Uncomputable(base)) return kNotComputedMark;
  if (alternative == 0 && base == 0) return kBothZeroText;
  if (!percentages || !HasPercentage(alternative, base)) return FigureText(alternative - base, pattern);
  return FigureText(RelativeChange(alternative, base), kPercentPattern);
}

// Pages 0 to 13, in menu order; the number is the page index that ShowPage and
// BuildComparisonSource use.
const std::vector<ComparePageMenuItem>& CompareResultsMenu() {
  static const std::vector<ComparePageMenuItem> items = {
      {{"&Equation Errors"}, 0},
      {{"Excess Demands for &Factors"}, 1},
      {{"Factor &Prices"}, 2},
      {{"&Static Welfare Change"}, 3},
      {{"Dynamic &Welfare Change"}, 4},
      {{"Inputs, Outputs, and &Basic Prices"}, 5},
      {{"Final &Demands"}, 6},
      {{"&Government Consumption"}, 7},
      {{"Personal &Consumption Expenditure"}, 8},
      {{"C&apital Formation"}, 9},
      {{"Personal &Income"}, 10},
      {{"Income &Taxes"}, 11},
      {{"Federal Tax &Revenue"}, 12},
      {{"State/&Local Tax Revenue"}, 13},
  };
  return items;
}

const std::vector<ComparePageMenuItem>& CompareMoreMenu() {
  // Built once, on the first call, by the lambda that is invoked at once.
  static const std::vector<ComparePageMenuItem> items = [] {
    constexpr const char* kTaxes = kMenuTaxesAndTransfers;
    constexpr const char* kUse = kMenuConsumption;
    constexpr const char* kTrade = kMenuTrade;
    std::vector<ComparePageMenuItem> menu;
    // Both governments' tax menus have the same items; only the Federal one has trade.
    for (const bool federal : {true, false}) {
      const char* g = federal ? kMenuFederal : kMenuStateAndLocal;
      // Federal tax pages run from 14 to 20 and State/Local ones from 23 to 29. In both,
      // Government Consumption is page 20 + offset and Saving is 19 + offset, so the menu order
      // differs from the page order.
      const int offset = federal ? 0 : 9;  // State/Local pages follow the Federal ones
      menu.push_back({{kTaxes, g, "&Factors"}, 14 + offset});
      menu.push_back({{kTaxes, g, "&Outputs"}, 15 + offset});
      menu.push_back({{kTaxes, g, "&Inputs"}, 16 + offset});
      menu.push_back({{kTaxes, g, kUse, "&Personal Consumption"}, 17 + offset});
      menu.push_back({{kTaxes, g, kUse, "&Capital Consumption"}, 18 + offset});
      menu.push_back({{kTaxes, g, kUse, "&Government Consumption"}, 20 + offset});
      menu.push_back({{kTaxes, g, "&Saving"}, 19 + offset});
      // Trade is page 21, listed under the Federal menu only.
      if (federal) menu.push_back({{kTaxes, g, kTrade}, 21});
      // Personal Income is page 22 or 30, but Transfers (32) and Revenue (31) give the same page
      // from both governments' menus.
      menu.push_back({{kTaxes, g, "&Personal Income"}, federal ? 22 : 30});
      menu.push_back({{kTaxes, g, "&Transfers"}, 32});
      menu.push_back({{kTaxes, g, "&Revenue"}, 31});
    }
    // Pages 38, 42 and 21 are each reached from two captions, and 21 is also the Federal trade
    // item.
    const std::vector<ComparePageMenuItem> rest = {
        {{kMenuProduction, "&Production Functions"}, 39},
        {{kMenuProduction, "&Domestic Input Coefficients"}, 34},
        {{kMenuProduction, "&Imported Input Coefficients"}, 35},
        {{kUse, "&Households", "&Utility Functions"}, 40},
        {{kUse, "&Households", "&Input Coefficients"}, 36},
        {{kUse, "&Government", "&Utility Functions"}, 41},
        {{kUse, "&Government", "&Input Coefficients"}, 33},
        {{kUse, "&CapitalConsumption", "&Depreciation"}, 38},
        {{kUse, "&CapitalConsumption", "&Input Coefficients"}, 37},
        {{"&Investment"}, 38},
        {{kTrade, "&World prices"}, 42},
        {{kTrade, "&Export Demands"}, 42},
        {{kTrade, "&Armington Coefficients"}, 43},
        {{kTrade, "&Trade Taxes"}, 21},
        {{"Factor &Endowments"}, 44},
        {{"&Model Closure"}, 45},
    };
    menu.insert(menu.end(), rest.begin(), rest.end());
    return menu;
  }();
  return items;
}

StaticComparison::StaticComparison(Session& session, const SettingsStore& settings, const std::string& modelFileName,
                                   const std::string& outputFileName)
    : session_(session), pages_(kComparePageCount), base_(kComparePageCount) {
  // An empty argument falls back to the base or alternate case path stored in the program section
  // of the settings.
  paths_[0] = modelFileName.empty() ? settings.Get(kProgramSection, kBaseCaseKey) : modelFileName;
  paths_[1] = outputFileName.empty() ? settings.Get(kProgramSection, kAltCaseKey) : outputFileName;
}

void StaticComparison::UpdateOkCaption(bool ready) {
  // This only ever sets the OK caption; only Run's finish step sets the close caption back.
  if (ready) closeCaption_ = kCompareOkCaption;
}

void StaticComparison::SetPath(int k, std::string path) {
  paths_[k] = std::move(path);
  // Readiness looks only at the other path: the one just set is not checked.
  UpdateOkCaption(paths_[1 - k].size() > 1);
}

void StaticComparison::Browse(int k, const PathChooser& open) {
  // Without a chooser nothing is opened. The dialog starts from the model's current file name, and
  // a cancelled or empty choice leaves the path unchanged.
  const std::optional<std::string> chosen = open ? open(session_.model.ModelFileName) : std::nullopt;
  if (chosen && !chosen->empty()) SetPath(k, *chosen);
}

void StaticComparison::SelectPercentages(bool percentages) {
  percentages_ = percentages;
  // Changing the option makes the OK caption show again once both paths hold more than one
  // character, so the comparison can be rerun.
  UpdateOkCaption(paths_[0].size() > 1 && paths_[1].size() > 1);
}

StaticComparison::Outcome StaticComparison::Click() {
  if (closeCaption_ != kCompareOkCaption) return Outcome::Unload;
  return Run();
}

// An empty path fails with a message before anything is read; a solution whose dimensions differ
// from the base shows kDimensionsDiffer.
bool StaticComparison::Load(const std::string& path, bool base) {
  // The file is named, so no dialog is needed.
  if (path.empty()) {
    session_.ui.Show("Enter a file name.", "", MessageIcon::None);
    return false;
  }
  return solutions_.Load(session_, kCompareCaption, path, base,
                         [this] { session_.ui.Show(kDimensionsDiffer, "", MessageIcon::None); });
}

StaticComparison::Outcome StaticComparison::Run() {
  BusyCaption busy(session_.ui, session_.ui.Caption());
  compared_ = false;
  // Every page is emptied first, so a failed run leaves no figures from an earlier comparison.
  for (std::size_t p = 0; p < pages_.size(); ++p) {
    ClearGrid(pages_[p].grid);
    pages_[p].figures.clear();
    base_[p].clear();
  }
  // Each exit restores the close caption. Page 0 is shown unless the window is to unload.
  const auto finish = [this](Outcome outcome) {
    closeCaption_ = kCompareCloseCaption;
    if (outcome != Outcome::Unload) ShowPage(0);
    return outcome;
  };
  // A base that fails lets the window stay open, while an alternate that fails unloads it.
  if (!Load(paths_[0], true)) return finish(Outcome::BaseFailed);
  // The base figures must be taken before the alternate is loaded, because that load replaces the
  // session's model.
  for (int p = 0; p < kComparePageCount; ++p) KeepBase(p, BuildComparisonSource(session_.model, p, percentages_));
  if (!Load(paths_[1], false)) return finish(Outcome::Unload);
  for (int p = 0; p < kComparePageCount; ++p) Compare(p, BuildComparisonSource(session_.model, p, percentages_));
  compared_ = true;
  return finish(Outcome::Compared);
}

void StaticComparison::KeepBase(int page, const ComparisonSource& source) {
  Figures& figures = base_[static_cast<std::size_t>(page)];
  for (const ResultValue& v : source.values)
    figures[{v.row, v.col}] = {v.value, v.kind, v.pattern, source.grid.Text(v.row, v.col), source.grid.Text(v.row, 0)};
}

void StaticComparison::Compare(int page, ComparisonSource source) {
  Grid& grid = source.grid;
  // A copy, so that matched cells can be erased and only the base-only ones remain for the second
  // loop.
  Figures base = base_[static_cast<std::size_t>(page)];
  std::vector<ComparedFigure> figures;
  const auto show = [&](const ResultValue& v, double baseValue) {
    figures.push_back({v.row, v.col, baseValue, v.value});
    const std::string text = ComparisonCellText(v.value, baseValue, v.pattern, percentages_);
    const double change = v.value - baseValue;
    // A numeric cell holds the signed change, and only for plain differences; percentages,
    // both-zero cells and the mark are stored as text.
    if (!percentages_ && text != kBothZeroText && text != kNotComputedMark) grid.SetNumber(v.row, v.col, change, text);
    else grid.SetText(v.row, v.col, text);
  };
  for (const ResultValue& v : source.values) {
    const auto found = base.find({v.row, v.col});
    // A cell the base lacks is compared with a base of 0, for example alternate 4 giving a change
    // of 4.
    const double baseValue = found == base.end() ? 0 : found->second.value;
    if (found != base.end()) base.erase(found);
    switch (v.kind) {
      // Reported figures keep the alternate's own cell text.
      case ResultFigure::Reported: break;  // shown as the routine gives it
      case ResultFigure::ZeroBlank: grid.SetText(v.row, v.col, ""); break;
      case ResultFigure::Shown: show(v, baseValue); break;
    }
  }
  // Figures only the base case has: a marginal cost the alternative does not report stays as
  // the base gave it; any other is compared with an alternative of 0.
  for (const auto& [cell, figure] : base) {
    const auto [row, col] = cell;
    switch (figure.kind) {
      case ResultFigure::Reported:
        grid.SetText(row, col, figure.text);
        // The label is filled only when the alternate grid has no row of that name.
        if (grid.Text(row, 0).empty()) grid.SetText(row, 0, figure.label);
        break;
      case ResultFigure::ZeroBlank: break;
      case ResultFigure::Shown:
        if (source.zeroBlank) grid.SetText(row, col, "");
        else show({row, col, 0.0, figure.pattern}, figure.value);
        break;
    }
  }
  // The compared figures are stored with the page, so they stay available after the grid texts are
  // set.
  pages_[static_cast<std::size_t>(page)] = {std::move(grid), source.centredHeadings, std::move(figures)};
}

std::string StaticComparison::Caption() const { return TableTitle(page_); }

void StaticComparison::ShowPage(int page) {
  // A page number out of range leaves the current page unchanged.
  if (page >= 0 && page < kComparePageCount) page_ = page;
}

bool StaticComparison::SaveGridAs(const std::string& path) {
  // Before a successful comparison, saving does nothing and reports failure.
  if (!compared_) return false;
  return SaveGrid(session_, kCompareCaption, Current(), path);
}

std::vector<TextPage> StaticComparison::PrintPage(const std::string& date, const PageMetrics& metrics) const {
  // The subtitle holds both file paths and the date.
  return PrintGrid(Current(), Caption(), paths_[0] + " " + paths_[1] + " " + date, metrics);
}

std::string StaticComparison::Copy() const { return CopyGridSelection(Current()); }

void StaticComparison::SetStatus(CompareControl control) {
  switch (control) {
    // Before a comparison, the paging buttons show no help text.
    case CompareControl::Back: status_ = compared_ ? std::string(kClickHereTo) + "view the previous page" : ""; break;
    case CompareControl::Forward: status_ = compared_ ? std::string(kClickHereTo) + "view the next page" : ""; break;
    case CompareControl::Options: status_ = "Select how to present differences between files"; break;
    case CompareControl::Path: status_ = "Enter the complete path to a *.VZM file"; break;
    case CompareControl::Browse: status_ = "Select a *.VZM file for comparison"; break;
    case CompareControl::Save: status_ = "Save this table in a worksheet file"; break;
    case CompareControl::Print: status_ = "Print this table"; break;
    case CompareControl::Close:
      // The same button reads as proceed or quit depending on its caption.
      status_ = closeCaption_ == kCompareOkCaption ? "Proceed with comparison of the selected files" : "Quit the file comparison";
      break;
    case CompareControl::Calculator: status_ = std::string(kClickHereTo) + "open a calculator"; break;
    case CompareControl::Background: status_.clear(); break;
  }
}

}  // namespace parvane
