#pragma once
// The logic of the dynamic comparison window ("Compare Dynamic Simulation Results"): the
// base case and scenario sequences of a dynamic run, read period by period, set side by
// side (welfare and efficiency gains, population, growth, revenue), the changes turned into
// present values under two discount rates, and those divided by the present value of the
// revenue change into the marginal cost of taxes.
//
// The per-period figures are kept as numbers between the steps rather than as cell texts.
// Where a formula would divide by zero (a zero growth rate or revenue change, a population
// index of zero, equal paths), or a figure is not a finite number, the cell shows
// kNotComputedMark.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/grid.h"
#include "comparison/solution_loading.h"
#include "model/session.h"
#include "results/text_pages.h"

namespace parvane {

/// The window's caption, which its messages carry as their title.
inline constexpr char kDynamicCompareCaption[] = "Compare Dynamic Simulation Results";
inline constexpr char kDynamicDimensionsDiffer[] =
    "Solutions can  not be compared\rThe models do not have identical numbers of\r"
    "industries, households, and personal consumption goods";

/// The files of one sequence in `folder` (ending with '/'): `prefix` + three digits +
/// ".VZM", letter case ignored, regular files only, in period order. Period k is the file
/// numbered k: the list ends before the first period that has no file.
std::vector<std::string> FindSequenceFiles(const std::string& folder, const std::string& prefix);

/// The figures of one period of both paths.
struct PeriodFigures {
  double referenceWelfare = 0;     ///< sum of the dynamic equivalent variations
  double referenceEfficiency = 0;  ///< the same less the terms-of-trade gain
  double alternateWelfare = 0;
  double alternateEfficiency = 0;
  double population = 0;  ///< 100 x IncomeScale of the reference path
  double growth = 0;      ///< growth rate of the reference path's capital stock
  double referenceRevenue = 0;
  double alternateRevenue = 0;
};

/// The figures of one period of one path, from its prepared solution (read and rebuilt by
/// LoadSolutionForViewing, then PrepareResults): the sum of the agents' dynamic equivalent
/// variations, the same less the terms-of-trade gain, the population index (100 x
/// IncomeScale), the growth rate of the capital stock, and both governments' revenue.
struct PathFigures {
  double welfare = 0, efficiency = 0, population = 0, growth = 0, revenue = 0;
};
PathFigures PathFiguresOf(const ModelStore& m);

/// Present values of the changes from the reference to the alternate path: discounted at
/// the growth rate (P, and I for those living in the initial period) and at the earnings
/// yield 1 / P/E ratio (Q, J), for welfare (W) and efficiency (E), and of the revenue change
/// (RG at the growth rate, RP at the earnings yield).
struct PresentValues {
  double PW, PE, IW, IE, QW, QE, JW, JE, RG, RP;
};

/// The present values over `periods` (at least two). A division by zero gives a value that
/// is not a number, which the grids show as kNotComputedMark.
PresentValues ComputePresentValues(const std::vector<PeriodFigures>& periods, double peRatio);

/// The controls whose status-line text the window shows.
enum class DynamicCompareControl { Folder, Browse, Save, Print, Close, Details, PresentValues, MarginalCost, Calculator, Background };

class DynamicComparison {
 public:
  /// Load: the folder box shows `DynamicFolder`.
  explicit DynamicComparison(Session& session);

  const std::string& Folder() const { return folder_; }
  /// Typing in the folder box: "&OK" when it holds more than one character; saving and
  /// printing are disabled.
  void SetFolder(std::string folder);
  /// "&Browse": `choose` is the Files dialog; a chosen folder fills the box.
  void Browse(const std::function<std::optional<std::string>()>& choose);
  const std::string& CloseCaption() const { return closeCaption_; }

  enum class Outcome { Compared, Stopped, Unload };
  /// A click on the close button: with "&OK" starts the comparison; else the window unloads.
  Outcome Click();
  /// Searches both sequences, asks what the counts call for, loads every period and
  /// computes the grids. Stopped when a question was answered so, or a file failed.
  Outcome Run();
  /// Saving and printing are enabled (a comparison succeeded since the last change).
  bool CanSave() const { return canSave_; }

  int Periods() const { return static_cast<int>(periods_.size()); }
  const std::vector<PeriodFigures>& Figures() const { return periods_; }
  /// Grid1: per period; Grid2: present values; Grid3: marginal cost of taxes.
  const Grid& Details() const { return details_; }
  const Grid& PresentValueGrid() const { return present_; }
  const Grid& MarginalCostGrid() const { return cost_; }

  /// "&Save Grid...": the three grids under the names the three save dialogs returned.
  bool SaveGrids(const std::string& details, const std::string& presentValues, const std::string& marginalCost);
  static constexpr const char* kSaveTitles[3] = {"Save Details As ...", "Save Present Values As ...",
                                                 "Save MC of Taxes As ..."};
  /// "&Print": the three grids in turn, each titled with the window caption.
  std::vector<TextPage> PrintGrids(const std::string& date, const PageMetrics& metrics = {}) const;

  void SetStatus(DynamicCompareControl control);
  const std::string& Status() const { return status_; }

 private:
  bool LoadPeriod(const std::string& path, bool first);
  void LayOutDetails(int periods);
  void WriteFigures(int period, bool reference);
  void FinishGrids();

  Session& session_;
  std::string folder_;
  std::string closeCaption_;
  bool canSave_ = false;
  ComparedSolutions solutions_;
  std::vector<PeriodFigures> periods_;
  Grid details_, present_, cost_;
  std::string status_;
};

}  // namespace parvane
