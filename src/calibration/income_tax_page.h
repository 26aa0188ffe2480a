#pragma once
// The income-tax page of the calibration window: the Federal and State/Local exclusion
// grids, the functional-form list, the grid of marginal rates, intercepts and transfer
// shares, and the price/earnings box. Every change runs the tax recalculation: the typed
// exclusions and marginal rates go into the store, the income-tax block is calibrated and
// the grid is refilled from the store.

#include <string>
#include <string_view>
#include <vector>

#include "calibration/calibration_grid.h"
#include "model/session.h"

namespace parvane {

/// Display patterns of the income-tax page.
inline constexpr char kExclusionFormat[] = "#0.0000000";
inline constexpr char kMarginalRateFormat[] = "#0.00000000";
inline constexpr char kTaxFunctionFormat[] = "#0.000000";

/// Highest degree of the polynomial income tax the list offers.
inline constexpr int kMaxIncomeTaxDegree = 8;

class IncomeTaxPage {
 public:
  explicit IncomeTaxPage(Session& session);

  /// Rebuilds the grids for the store's dimensions: headings and agent names, no values.
  void Reset();

  /// Shows the store's P/E ratio and exclusions, keeps the degree within what the number of
  /// households allows, selects its form, and recalculates. False when the polynomial fit
  /// failed (the page is then not done).
  bool Show();

  /// The tax recalculation. The typed exclusions are stored and, in the linear form, the
  /// marginal rates typed in any household row of the rate grid (every row is read, so that
  /// a rate typed in one row is not lost when another row is current; a cell that still
  /// shows the stored rate leaves it exactly as it is). The income-tax block is calibrated
  /// and the rate grid refilled from the store. False when the polynomial fit failed; an
  /// unbalanced budget leaves the grid as it was but is not a failure of the page.
  bool Recalculate();

  CalibrationGrid& FederalExclusions() { return federalExclusions_; }
  CalibrationGrid& TaxRates() { return taxRates_; }
  CalibrationGrid& StateExclusions() { return stateExclusions_; }
  const CalibrationGrid& FederalExclusions() const { return federalExclusions_; }
  const CalibrationGrid& TaxRates() const { return taxRates_; }
  const CalibrationGrid& StateExclusions() const { return stateExclusions_; }

  /// "Linear", "Quadratic", ...: degree d is offered when there are more than d
  /// households, the linear form always.
  std::vector<std::string> FunctionalForms() const;
  /// List position of the selected form (the degree less 1).
  int SelectedForm() const { return session_.model.IncomeTaxDegree - 1; }
  std::string SelectedFormName() const;
  /// Chooses the form at list `position` and recalculates; false as Recalculate.
  bool SelectForm(int position);
  bool LinearForm() const { return !session_.model.PolynomialIncomeTax; }
  /// The degree handed to the polynomial fit, which may lower it.
  int FitDegree() const { return fitDegree_; }

  /// The price/earnings box: typed text, kept within 1..100 on every change.
  const std::string& PERatioText() const { return peText_; }
  int PERatioScroll() const { return peScroll_; }
  void SetPERatioText(std::string_view text);
  void SetPERatioScroll(int value);
  /// Digits, Backspace and Enter may be typed into the box.
  static bool PERatioKeyAccepted(char key);

 private:
  int HighestDegree() const;
  void StoreTypedExclusions();
  void StoreTypedRates();
  void FillTaxRates();
  void ShowPERatio(int value);

  Session& session_;
  CalibrationGrid federalExclusions_;
  CalibrationGrid stateExclusions_;
  CalibrationGrid taxRates_;
  int fitDegree_ = 1;
  std::string peText_;
  int peScroll_ = 1;
};

}  // namespace parvane
