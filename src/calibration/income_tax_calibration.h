#pragma once
// Calibration of the two governments' income-tax functions, linear per household or one
// polynomial per government, and of the transfer shares that close every budget at the
// benchmark. Governments are numbered g = 1 (Federal) and 2 (State/Local) here; the store's
// two-row tables use g - 1.

#include <optional>
#include <string_view>

namespace parvane {

struct Session;
struct ModelStore;

/// Household h's income taxable by government g: gross income less the excluded fractions
/// of its saving and of its capital income, both valued at the saving-good price.
double ComputeTaxableIncome(const ModelStore& store, int h, int g);

/// Linear tax of government g for every household: the benchmark tax becomes IncomeTaxPaid
/// and the intercept is chosen so that the household's own marginal rate reproduces it.
void CalibrateLinearIncomeTax(ModelStore& store, int g);

/// Least-squares polynomial of degree `degree` of government g's benchmark taxes in the
/// households' taxable incomes, into IncomeTaxFunction(g - 1, 0..degree); higher coefficients
/// become 0 so that the polynomial has the same value at any higher degree. Sets every
/// household's marginal rate to the slope at its income and IncomeTaxPaid to its benchmark
/// tax. The Federal fit starts from IncomeTaxDegree, the State/Local fit from `degree` as
/// given (the degree the Federal fit ended with). With a single household, or when the
/// normal equations are singular, the polynomial is the average tax rate times income.
/// A fit that overflows is retried one degree lower; `degree` returns the degree that was
/// fitted. False after "Too many terms in polynomial income tax function." (a power overflowed
/// while the equations were built) or "Bad tax data" (no degree down to 1 could be fitted);
/// the store is then unchanged. The overflow and "Bad tax data" carry `title`.
bool FitIncomeTaxPolynomial(Session& session, std::string_view title, int g, int& degree);

/// Marginal rates typed in the workbench for one household row of the linear form.
struct EditedTaxRates {
  int household = 0;
  double federalRate = 0;
  double stateRate = 0;
};

enum class IncomeTaxOutcome {
  Calibrated,        ///< taxes, intercepts or coefficients and transfer shares are in the store
  FitFailed,         ///< the polynomial fit failed after its message; the page is not done
  BudgetUnbalanced,  ///< shares computed, but a government's do not add up to 1 (message shown)
};

/// The whole income-tax block: the tax functions of both governments (Federal first; for the
/// linear form after storing the edited household's typed rates), then the transfer shares:
/// State/Local transfers from the benchmark, the State/Local surplus paid to the Federal
/// government or its deficit covered by a Federal grant, Federal transfers closing each
/// household's budget, all divided by the paying government's income. `workingDegree` is the
/// polynomial fit degree the workbench keeps (see FitIncomeTaxPolynomial).
IncomeTaxOutcome CalibrateIncomeTax(Session& session, const std::optional<EditedTaxRates>& edited,
                                    int& workingDegree);

}  // namespace parvane
