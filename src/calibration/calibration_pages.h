#pragma once
// The seven pages of the calibration window as one table: what each page is called, which
// rows it has, the headings, display patterns and width samples of its columns, the
// elasticity it edits, the routine that calibrates one of its rows and the values it shows.

#include <string>
#include <vector>

#include "calibration/calibration_outcome.h"
#include "model/session.h"

namespace parvane {

inline constexpr int kCalibrationPageCount = 7;
/// The page whose typed elasticity may be negative (it is stored negative).
inline constexpr int kExportPage = 1;
/// The page of the income-tax system; it holds other grids than one row per member.
inline constexpr int kIncomeTaxPage = 3;

/// Whose rows a page has.
enum class PageRows {
  Industries,  ///< IndustryName(1..n)
  Agents,      ///< AgentName(1..H+2): the households, then the two governments
  Households,  ///< AgentName(1..H)
  None,        ///< the income-tax page
};

/// A value of a row read from the store for display.
using RowValue = double (*)(const ModelStore& store, int row);

/// A data column of a page. Column 1 shows the stored elasticity in its pattern; a derived
/// column without `value` shows the elasticity the row's routine reports.
struct PageColumn {
  const char* heading;
  const char* format;
  RowValue value = nullptr;
};

struct CalibrationPageLayout {
  const char* frameCaption;
  const char* menuItem;
  const char* gridHelp;     ///< status line over the page's grid
  PageRows rows;
  const char* rowHeading;   ///< heading of column 0
  const char* nameSample;   ///< width sample of column 0
  const char* dataSample;   ///< width sample of the data columns
  std::vector<PageColumn> columns;  ///< columns 1, 2, ...
  /// The elasticity of a row in the store.
  double& (*elasticity)(ModelStore& store, int row) = nullptr;
  /// Calibrates one row with the typed elasticity; `incomeTaxDone` tells the household
  /// nests whether the income-tax page is complete.
  RowOutcome (*calibrate)(Session& session, int row, double elasticity, bool incomeTaxDone) = nullptr;
};

/// The table entry of page 0..6.
const CalibrationPageLayout& PageLayout(int page);

/// Number of rows of a page's parameter grid (headings included) in `store`'s dimensions.
int PageGridRows(const ModelStore& store, int page);

/// Name of row `row` (1-based) of a page.
const std::string& PageRowName(const ModelStore& store, int page, int row);

}  // namespace parvane
