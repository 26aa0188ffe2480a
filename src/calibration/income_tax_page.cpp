/*
 * Ties the income-tax page's grids to the model store: Reset lays out headings and agent names,
 * and Show or SelectForm pick the degree and call Recalculate. Recalculate writes the typed
 * exclusions (and, in the linear form, the typed marginal rates) into the store, runs
 * CalibrateIncomeTax, and refills the rate grid from the store only when calibration succeeds. The
 * P/E box keeps its text, scroll value and the store's PERatio equal, always within 1..100.
 */
#include "calibration/income_tax_page.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "calibration/income_tax_calibration.h"
#include "common/numbers.h"

namespace parvane {

namespace {

// Indexed by degree less 1, so "Linear" is degree 1 and "8-th degree" is kMaxIncomeTaxDegree.
constexpr std::array<const char*, kMaxIncomeTaxDegree> kFormNames = {
    "Linear", "Quadratic", "Cubic", "4-th degree", "5-th degree", "6-th degree", "7-th degree", "8-th degree"};

constexpr int kRateHeadingRows = 2;  // headings, then "Federal" / "State/Local"
constexpr int kFederalRateCol = 1, kStateRateCol = 2, kFederalFunctionCol = 3, kFederalShareCol = 5;

CalibrationGrid ExclusionGrid() {
  CalibrationGrid grid(2, 2, 1, 0);
  grid.SetText(0, 0, "Saving");
  grid.SetText(0, 1, "Capital income");
  for (int c = 0; c <= 1; ++c) {
    grid.SetColumnWidth(c, 16 * kTwipsPerCharacter);
    grid.SetAlignment(c, TextAlign::Right);  // both columns are numbers; the grid has no name column
  }
  return grid;
}

void ShowExclusions(CalibrationGrid& grid, const ModelStore& m, int g) {
  grid.SetText(1, 0, FormatPattern(m.IncomeTaxFunction(g, income_tax::kSavingExclusion), kExclusionFormat));
  grid.SetText(1, 1, FormatPattern(m.IncomeTaxFunction(g, income_tax::kCapitalExclusion), kExclusionFormat));
}

void TakeExclusions(const CalibrationGrid& grid, ModelStore& m, int g) {
  for (int c = 0; c <= 1; ++c) {
    double& stored = m.IncomeTaxFunction(g, 10 + c);
    stored = TypedOrStored(grid.Text(1, c), stored, kExclusionFormat);
  }
}

}  // namespace

IncomeTaxPage::IncomeTaxPage(Session& session) : session_(session) { Reset(); }

void IncomeTaxPage::Reset() {
  const ModelStore& m = session_.model;
  federalExclusions_ = ExclusionGrid();
  stateExclusions_ = ExclusionGrid();
  // The rows are the two heading rows, one per household, and the two government agents; columns
  // are the agent name plus Federal/State pairs for rate, function and share.
  taxRates_ = CalibrationGrid(m.NumHouseholds + 4, 7, kRateHeadingRows, 1);
  const std::array<const char*, 7> headings = {"HOUSEHOLD", "MARGINAL", "RATES", "FUNCTION",
                                               "INTERCEPT", "SHARES IN", "TRANSFERS"};
  for (int c = 0; c < 7; ++c) {
    taxRates_.SetText(0, c, headings[static_cast<std::size_t>(c)]);
    // Odd columns are Federal and even ones State/Local, which is why the Federal column constants
    // are odd and each State/Local column is the Federal one plus 1.
    if (c > 0) taxRates_.SetText(1, c, c % 2 == 1 ? "Federal" : "State/Local");
    // Every column is as wide as " HOUSEHOLDS ", 12 characters.
    taxRates_.SetColumnWidth(c, static_cast<int>(std::string(" HOUSEHOLDS ").size()) * kTwipsPerCharacter);
  }
  // Before any data are loaded the store holds no names.
  const int agents = std::min(m.NumHouseholds + 2, m.AgentName.Upper());
  // Agent a goes in row a + 1, below the two heading rows.
  for (int a = 1; a <= agents; ++a) taxRates_.SetText(a + 1, 0, m.AgentName(a));
}

int IncomeTaxPage::HighestDegree() const {
  // A degree d polynomial needs more than d households, so 5 households allow at most degree 4;
  // one household still gets the linear form, and the cap is 8.
  return std::max(1, std::min(kMaxIncomeTaxDegree, session_.model.NumHouseholds - 1));
}

std::vector<std::string> IncomeTaxPage::FunctionalForms() const {
  return {kFormNames.begin(), kFormNames.begin() + HighestDegree()};
}

std::string IncomeTaxPage::SelectedFormName() const {
  // The clamp keeps the index inside kFormNames even if the stored degree is out of range.
  return kFormNames[static_cast<std::size_t>(std::clamp(SelectedForm(), 0, kMaxIncomeTaxDegree - 1))];
}

bool IncomeTaxPage::Show() {
  ModelStore& m = session_.model;
  // Writing the clamped value back through ShowPERatio also corrects the store's PERatio.
  ShowPERatio(std::clamp(m.PERatio, 1, 100));
  ShowExclusions(federalExclusions_, m, 0);
  ShowExclusions(stateExclusions_, m, 1);
  // The degree is brought inside what the current household count allows, and the polynomial flag
  // and fit degree are derived from it, so all three agree before the recalculation.
  m.IncomeTaxDegree = std::clamp(m.IncomeTaxDegree, 1, HighestDegree());
  m.PolynomialIncomeTax = m.IncomeTaxDegree > 1;
  fitDegree_ = m.IncomeTaxDegree;
  // The rate grid first shows the store, so that reading it back changes nothing.
  FillTaxRates();
  return Recalculate();
}

bool IncomeTaxPage::SelectForm(int position) {
  ModelStore& m = session_.model;
  m.IncomeTaxDegree = std::clamp(position + 1, 1, HighestDegree());
  m.PolynomialIncomeTax = m.IncomeTaxDegree > 1;
  fitDegree_ = m.IncomeTaxDegree;
  return Recalculate();
}

bool IncomeTaxPage::Recalculate() {
  StoreTypedExclusions();
  // Rates are read only in the linear form; the polynomial fit sets the marginal rates itself.
  if (LinearForm()) StoreTypedRates();
  // The rates typed are in the store now, so no edited row is handed on; refilling the grid
  // leaves its current cell where it was.
  const IncomeTaxOutcome outcome = CalibrateIncomeTax(session_, std::nullopt, fitDegree_);
  // A BudgetUnbalanced outcome leaves the grid as it was but still counts as success below.
  if (outcome == IncomeTaxOutcome::Calibrated) FillTaxRates();
  return outcome != IncomeTaxOutcome::FitFailed;
}

void IncomeTaxPage::StoreTypedExclusions() {
  TakeExclusions(federalExclusions_, session_.model, 0);
  TakeExclusions(stateExclusions_, session_.model, 1);
}

void IncomeTaxPage::StoreTypedRates() {
  ModelStore& m = session_.model;
  for (int h = 1; h <= m.NumHouseholds; ++h)
    for (int g = 0; g <= 1; ++g) {
      double& stored = m.MarginalTaxRate(g, h);
      stored = TypedOrStored(taxRates_.Text(h + 1, kFederalRateCol + g), stored, kMarginalRateFormat);
    }
}

void IncomeTaxPage::FillTaxRates() {
  const ModelStore& m = session_.model;
  for (int a = 1; a <= m.NumAgents; ++a) {
    const int row = a + 1;
    const bool household = a <= m.NumHouseholds;
    for (int g = 0; g <= 1; ++g) {
      // In the linear form each household has its own intercept; the polynomial's constant term is
      // the same for every household.
      const double function = LinearForm() ? m.TaxIntercept(g, a) : m.IncomeTaxFunction(g, 0);
      // Government rows get no rate or function, only their transfer shares.
      taxRates_.SetText(row, kFederalRateCol + g,
                        household ? FormatPattern(m.MarginalTaxRate(g, a), kMarginalRateFormat) : "");
      taxRates_.SetText(row, kFederalFunctionCol + g,
                        household ? FormatPattern(function, kTaxFunctionFormat) : "");
      taxRates_.SetText(row, kFederalShareCol + g, FormatPattern(m.TransferShares(g, a), kTaxFunctionFormat));
    }
  }
}

void IncomeTaxPage::ShowPERatio(int value) {
  peScroll_ = value;
  peText_ = std::to_string(value);
  session_.model.PERatio = value;
}

void IncomeTaxPage::SetPERatioText(std::string_view text) {
  // The cap keeps the value small before rounding; typed "250" ends as 100 and "0" as 1.
  const double typed = std::min(CellNumber(text), 32767.0);
  ShowPERatio(static_cast<int>(std::clamp(std::round(typed), 1.0, 100.0)));
}

void IncomeTaxPage::SetPERatioScroll(int value) {
  value = std::clamp(value, 1, 100);
  // The box is rewritten only when the scroll value or the shown text differs, so an unchanged
  // value does not rewrite it.
  if (value != peScroll_ || std::to_string(value) != peText_) ShowPERatio(value);
}

bool IncomeTaxPage::PERatioKeyAccepted(char key) {
  // '\b' is Backspace and '\r' Enter.
  return (key >= '0' && key <= '9') || key == '\b' || key == '\r';
}

}  // namespace parvane
