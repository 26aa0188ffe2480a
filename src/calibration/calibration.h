#pragma once
// The logic of the calibration window ("Calibration"): the analyst opens an aggregated,
// pre-calibrated data file, chooses elasticities and the income-tax assumptions on seven
// pages (calibration tables 1 to 7), each row calibrated as it is shown or edited, may save
// and replay the choices as an assumptions file, and saves the calibrated model once every
// page is done.
//
// The window's view renders the grids, captions, labels and the list of functional forms
// this controller exposes, asks for file names and the description itself, and forwards
// key presses, clicks, selections and clipboard commands. Messages go through the session's
// Ui under the title "Calibration Error".

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "calibration/calibration_grid.h"
#include "calibration/calibration_pages.h"
#include "calibration/calibration_support.h"
#include "calibration/calibration_table_text.h"
#include "calibration/income_tax_page.h"
#include "model/session.h"

namespace parvane {

struct CalibrationAssumptions;

inline constexpr char kCalibrationCaption[] = "Calibration";

/// The grid an event is for. Only the grids of the page on top take events.
enum class CalibrationGridId {
  Page,             ///< the parameter grid of the page on top (income-tax page: Federal exclusions)
  TaxRates,         ///< income-tax page: marginal rates, tax functions and transfer shares
  StateExclusions,  ///< income-tax page: State/Local exclusions
};

/// The controls with a status-line help text.
enum class CalibrationControl {
  Background, BackButton, AheadButton, CalculatorButton, PrintButton, CloseButton,
  FunctionalForm, PERatio, DataLabel, AssumptionsLabel, TaxRateGrid, StateExclusionGrid, PageGrid,
};

/// A page as printed: its frame caption as title, the table, and a footer naming the data
/// and assumptions files and the date.
struct PrintedCalibrationTable {
  std::string title;
  TextTable table;
  std::string footer;
  /// Title, table rows (cells joined by blanks) and footer as lines of text.
  std::vector<std::string> Lines() const;
};

class Calibration {
 public:
  /// Opens the window's logic over `session`: unit factor prices, empty
  /// grids. No data are loaded yet.
  explicit Calibration(Session& session);

  // ---- files ----
  /// Reads the aggregated data file at `path`, computes the benchmark incomes, fills the row
  /// names and shows page 0. On failure (reported) nothing changes.
  bool OpenAggregatedData(const std::string& path);
  /// Replays the assumptions file at `path` over the loaded data and shows every page in
  /// turn (letting the window repaint after each), then page 0. A file for other dimensions is refused with the "Wrong file! "
  /// message and, like a file that cannot be read, changes nothing.
  bool OpenAssumptions(const std::string& path);
  /// As OpenAssumptions, with assumptions already read for the loaded data (a sensitivity
  /// sweep's drawn elasticities); `path` names them in the status line.
  /// Precondition: data are loaded and the assumptions are for its dimensions.
  void UseAssumptions(const CalibrationAssumptions& assumptions, const std::string& path);
  /// Writes the current assumptions to `path` once every page is done.
  bool SaveAssumptions(const std::string& path);
  /// Writes the calibrated model to `path`, described by `description`, naming the loaded
  /// data file as its data, once every page is done. The file keeps the description on one
  /// line, so line breaks in it become blanks.
  bool SaveCalibratedModel(const std::string& path, const std::string& description);
  /// False, after the list of "Do Table n" texts, unless every page is done.
  bool CheckCalibrationComplete();
  /// Name the open and save dialogs of assumptions propose.
  std::string ProposedAssumptionsPath() const;
  /// Name the save dialog of the calibrated model proposes.
  std::string ProposedModelPath() const;
  const std::string& AssumptionsFileName() const { return assumptionsFileName_; }
  /// Dimensions found on the first line of the last assumptions file read.
  struct AssumptionCounts {
    int industries = 0, households = 0, consumerGoods = 0;
  };
  const AssumptionCounts& LastAssumptionCounts() const { return assumptionCounts_; }

  // ---- pages ----
  bool DataLoaded() const { return dataLoaded_; }
  int CalibrationPage() const { return page_; }
  bool PageDone(int page) const { return pageDone_.at(static_cast<std::size_t>(page)); }
  /// Brings page `page` (wrapped into 0..6) to the front and calibrates all its rows.
  void ShowCalibrationPage(int page);
  /// The Calibrate menu's items: as ShowCalibrationPage, but the P/E box stays hidden.
  void ShowPageFromMenu(int page);
  void ShowPreviousPage() { ShowCalibrationPage(page_ - 1); }
  void ShowNextPage() { ShowCalibrationPage(page_ + 1); }
  const std::string& WindowCaption() const { return caption_; }
  bool PERatioBoxVisible() const { return peBoxVisible_; }
  /// True while row names are filled in; the view's selection events are ignored meanwhile.
  bool Loading() const { return loading_; }

  // ---- grids ----
  const CalibrationGrid& PageGrid(int page) const;
  const CalibrationGrid& Grid(CalibrationGridId id) const;
  /// True when every selected cell of the grid may be typed into.
  bool SelectionEditable(CalibrationGridId id) const;

  // ---- events ----
  /// A key typed in a grid: '\r' is Enter, '\b' Backspace.
  KeyEffect KeyPress(CalibrationGridId id, char key);
  /// Page Up, Page Down, End, Home or an arrow key in a grid.
  void NavigationKey(CalibrationGridId id);
  /// A click on `cell`; Beep when the column cannot be edited.
  KeyEffect Click(CalibrationGridId id, GridCell cell);
  /// The user changed the selection.
  void SelectByUser(CalibrationGridId id, GridSelection selection);
  /// Calibrates the row of the current cell of the page on top again (on the income-tax
  /// page: the tax recalculation).
  void RecalculateCalibrationRow();

  // ---- clipboard ----
  std::string Copy(CalibrationGridId id) const;
  std::string Cut(CalibrationGridId id);
  void Delete(CalibrationGridId id);
  void Paste(CalibrationGridId id, std::string_view clipboardText);
  /// Text of the current cell, which the calculator gets on the clipboard.
  std::string CalculatorText(CalibrationGridId id) const;

  // ---- income-tax page ----
  std::vector<std::string> FunctionalForms() const { return incomeTax_.FunctionalForms(); }
  int SelectedFunctionalForm() const { return incomeTax_.SelectedForm(); }
  void SelectFunctionalForm(int position);
  int FitDegree() const { return incomeTax_.FitDegree(); }
  const std::string& PERatioText() const { return incomeTax_.PERatioText(); }
  int PERatioScroll() const { return incomeTax_.PERatioScroll(); }
  void SetPERatioText(std::string_view text) { incomeTax_.SetPERatioText(text); }
  void SetPERatioScroll(int value) { incomeTax_.SetPERatioScroll(value); }
  static bool PERatioKeyAccepted(char key) { return IncomeTaxPage::PERatioKeyAccepted(key); }

  // ---- status line and printing ----
  std::string DataLabel() const;
  std::string AssumptionsLabel() const;
  /// The help line for `control` (a doubled ampersand already shown as one).
  std::string HelpText(CalibrationControl control) const;
  /// The page on top as a text table.
  PrintedCalibrationTable PrintCalibrationTable() const;

 private:
  CalibrationGrid& MutableGrid(CalibrationGridId id);
  bool TakesEvents(CalibrationGridId id) const;
  bool CellEditable(CalibrationGridId id, int row, int col) const;
  void BuildGrids();
  void CalibrateAllRows(int page, bool putStoredElasticities);
  void CalibrateRow(int page, int row);
  void ShowRowOutcome(int page, int row, const RowOutcome& outcome);
  void RunTaxRecalculation();
  void RecalculateRows(CalibrationGridId id, int firstRow, int lastRow);
  bool RefuseDataFileTarget(const std::string& path);
  void ReportFileError(const std::string& path, const char* error);

  Session& session_;
  int page_ = 0;
  std::array<bool, kCalibrationPageCount> pageDone_{};
  std::array<CalibrationGrid, kCalibrationPageCount> pageGrids_;
  IncomeTaxPage incomeTax_;
  std::string assumptionsFileName_;
  std::string proposedAssumptions_;  ///< after a model save: its name with ".CAL"
  AssumptionCounts assumptionCounts_;
  bool assumptionsShown_ = false;
  std::string caption_ = kCalibrationCaption;
  bool dataLoaded_ = false;
  bool loading_ = false;
  bool stop_ = false;
  bool peBoxVisible_ = false;
};

}  // namespace parvane
