#pragma once
// The logic of the file comparison window ("Compare Files"): two stored solutions of one
// model, a base case and an alternative, set side by side on 46 pages (the result tables and
// the parameter tables), every figure shown as the alternative's change from the base in
// levels or in percent. After a comparison the model store holds the alternative case.
//
// The base case's figures are kept in a table of numbers per page rather than as text in
// the grid cells: the texts shown are the same, and no figure is rounded on the way.

#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "comparison/comparison_pages.h"
#include "comparison/solution_loading.h"
#include "model/session.h"
#include "results/text_pages.h"
#include "shell/settings_store.h"

namespace parvane {

/// The window's caption, which its messages carry as their title.
inline constexpr char kCompareCaption[] = "Compare Files";
inline constexpr char kCompareOkCaption[] = "&OK";
inline constexpr char kCompareCloseCaption[] = "&Close";
/// Shown for a figure that is 0 in both files.
inline constexpr char kBothZeroText[] = "....";
/// Pattern of a change shown in percent.
inline constexpr char kPercentPattern[] = "0.00%";
inline constexpr char kDimensionsDiffer[] =
    "Solutions cannot be compared\rThe models do not have identical numbers of\r"
    "industries, households, and personal consumption goods";

/// The text of a value cell after a comparison: "...." when both figures are 0; else the
/// change `alternative` - `base` in `pattern`, or, with `percentages` and a base that has a
/// percentage (`HasPercentage`), the change over the base in "0.00%". A figure that is not a finite number in either
/// file shows kNotComputedMark.
std::string ComparisonCellText(double alternative, double base, std::string_view pattern, bool percentages);

/// Whether the change from `base` to `alternative` can be given in percent: not from a base
/// of 0, nor from one that is only round-off beside the alternative (a welfare change or a
/// terms-of-trade gain of a base solved back to its benchmark is 0 up to the last bits, and
/// a percentage of that is a number of 17 digits that means nothing).
inline bool HasPercentage(double alternative, double base) {
  return std::abs(base) > 1e-12 * std::abs(alternative);
}

/// The change of `alternative` over `base` as a ratio: what a cell shows in percent.
/// Precondition: `HasPercentage(alternative, base)`.
inline double RelativeChange(double alternative, double base) { return (alternative - base) / base; }

/// A figure of a compared page: both files' values behind one cell.
struct ComparedFigure {
  int row = 0, col = 0;
  double base = 0, alternative = 0;
};

/// A file dialog of the view: gets the name to propose and returns the chosen path, or
/// nothing when the user cancelled (a failed dialog the view reports with ReportDialogError).
using PathChooser = std::function<std::optional<std::string>(const std::string& proposed)>;

/// The controls whose status-line text the window shows.
enum class CompareControl { Back, Forward, Options, Path, Browse, Save, Print, Close, Calculator, Background };

/// An item of the Results or More menu: captions from the menu bar down, and its page.
struct ComparePageMenuItem {
  std::vector<const char*> path;
  int page;
};
const std::vector<ComparePageMenuItem>& CompareResultsMenu();
const std::vector<ComparePageMenuItem>& CompareMoreMenu();

class StaticComparison {
 public:
  /// Load: the base path is `modelFileName`, or the settings' "Base Case" when it is empty;
  /// the alternative is `outputFileName`, or "Alt. Case". "&Levels" is selected.
  StaticComparison(Session& session, const SettingsStore& settings, const std::string& modelFileName,
                   const std::string& outputFileName);

  // ---- paths and options ----
  const std::string& Path(int k) const { return paths_[k]; }
  /// Typing in a path box (k 0 base, 1 alternative).
  void SetPath(int k, std::string path);
  /// "&Browse": the dialog proposes the model's file name; a chosen name fills the box.
  void Browse(int k, const PathChooser& open);
  bool Percentages() const { return percentages_; }
  /// "&Levels" (false) or "Pe&rcentages" (true); takes effect with the next comparison.
  void SelectPercentages(bool percentages);
  /// "&OK" when a comparison can be run, else "&Close".
  const std::string& CloseCaption() const { return closeCaption_; }

  // ---- running ----
  enum class Outcome { Compared, BaseFailed, Unload };
  /// A click on the close button: with "&OK" runs the comparison; else the window unloads.
  Outcome Click();
  /// Runs the comparison of the two paths. BaseFailed leaves blank pages and the window
  /// open; Unload means the alternative could not be read or compared.
  Outcome Run();
  /// True after a comparison succeeded: paging, saving, printing and the menus work.
  bool Compared() const { return compared_; }

  // ---- pages ----
  int CurrentPage() const { return page_; }
  /// Window caption: the title of the page in front.
  std::string Caption() const;
  void ShowPage(int page);
  /// "&<<" and ">&>", wrapping between 0 and 45.
  void Back() { ShowPage(page_ == 0 ? kLastComparePage : page_ - 1); }
  void Forward() { ShowPage(page_ == kLastComparePage ? 0 : page_ + 1); }
  const Grid& PageGrid(int page) const { return pages_.at(static_cast<std::size_t>(page)).grid; }
  const Grid& Current() const { return PageGrid(page_); }
  bool CentredHeadings(int page) const { return pages_.at(static_cast<std::size_t>(page)).centredHeadings; }
  /// The figures behind the cells the comparison wrote on `page` (not the reported ones).
  const std::vector<ComparedFigure>& ComparedFigures(int page) const { return pages_.at(static_cast<std::size_t>(page)).figures; }

  // ---- output ----
  std::string SaveGridTitle() const { return "Save " + Caption() + " As..."; }
  bool SaveGridAs(const std::string& path);
  /// Titled with the caption, the two paths and `date` underneath.
  std::vector<TextPage> PrintPage(const std::string& date, const PageMetrics& metrics = {}) const;
  std::string Copy() const;

  // ---- status line ----
  void SetStatus(CompareControl control);
  const std::string& Status() const { return status_; }

 private:
  /// A figure of the base case and how its page wrote it.
  struct BaseFigure {
    double value;
    ResultFigure kind;
    std::string pattern;
    std::string text, label;  ///< a reported figure's text and its row's label
  };
  using Figures = std::map<std::pair<int, int>, BaseFigure>;

  /// Reads a file, checks its dimensions against the base's (not for the base), rebuilds
  /// its accounts and prepares its results.
  bool Load(const std::string& path, bool base);
  void KeepBase(int page, const ComparisonSource& source);
  void Compare(int page, ComparisonSource source);
  void UpdateOkCaption(bool bothPaths);

  Session& session_;
  std::string paths_[2];
  bool percentages_ = false;
  std::string closeCaption_ = kCompareCloseCaption;
  bool compared_ = false;
  int page_ = 0;
  ComparedSolutions solutions_;
  struct Page {
    Grid grid;
    bool centredHeadings = true;
    std::vector<ComparedFigure> figures;
  };
  std::vector<Page> pages_;
  std::vector<Figures> base_;
  std::string status_;
};

}  // namespace parvane
