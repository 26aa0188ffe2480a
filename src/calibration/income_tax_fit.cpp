// FitIncomeTaxPolynomial: least squares through the normal equations, solved by
// Gauss-Jordan elimination.

#include <algorithm>
#include <cmath>
#include <vector>

#include "calibration/calibration_support.h"
#include "calibration/income_tax_calibration.h"
#include "common/ui.h"
#include "engine/income_tax.h"
#include "engine/power_chain.h"
#include "model/session.h"

namespace parvane {

namespace {

enum class FitStatus {
  Fitted,
  TooManyTerms,  // a power overflowed while the equations were built: no retry
  Overflow,      // an intermediate value is not finite: retry one degree lower
};

struct TaxPoints {
  std::vector<double> income;  // taxable income, index 1..H
  std::vector<double> tax;     // benchmark tax, index 1..H
};

struct Fit {
  FitStatus status = FitStatus::Overflow;
  std::vector<double> coefficients;   // 0..degree
  std::vector<double> marginalRates;  // index 1..H
};

bool AllFinite(const std::vector<double>& values) {
  return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

TaxPoints CollectTaxPoints(const ModelStore& store, int g) {
  const int households = store.NumHouseholds;
  TaxPoints points;
  points.income.assign(static_cast<std::size_t>(households) + 1, 0.0);
  points.tax.assign(static_cast<std::size_t>(households) + 1, 0.0);
  // The function applies to incomes and taxes divided by IncomeScale (1 at calibration;
  // it grows with the population along a dynamic run).
  const double scale = IncomeTaxScale(store);
  for (int h = 1; h <= households; ++h) {
    points.income[h] = ComputeTaxableIncome(store, h, g) / scale;
    points.tax[h] = store.ConsumerDemand(store.NumConsumerGoods + g + 1, h) / scale;
  }
  return points;
}

/// Normal equations of the least-squares polynomial with m coefficients: rows and columns
/// 1..m, right side in column m + 1. False when a power overflowed (flag cleared).
bool BuildNormalEquations(Session& session, std::string_view title, const TaxPoints& points, int m,
                          Matrix& system) {
  system.Redim(m, m + 1);
  std::vector<double> powers(static_cast<std::size_t>(2 * m - 1));
  for (std::size_t h = 1; h < points.income.size(); ++h) {
    for (int k = 0; k <= 2 * m - 2; ++k) {
      PowerChain power;
      powers[k] = power(points.income[h], k);
      if (ShowPowerError(session, title, power)) return false;  // one message is enough
    }
    for (int r = 1; r <= m; ++r) {
      for (int c = 1; c <= m; ++c) system(r, c) += powers[r + c - 2];
      system(r, m + 1) += points.tax[h] * powers[r - 1];
    }
  }
  return true;
}

/// Solves the system in place by Gauss-Jordan elimination, taking as pivot the first row
/// with a nonzero entry. The solution ends in column m + 1; false when singular.
bool SolveGaussJordan(Matrix& system, int m) {
  for (int r = 1; r <= m; ++r) {
    int pivotRow = r;
    while (pivotRow <= m && system(pivotRow, r) == 0) ++pivotRow;
    if (pivotRow > m) return false;
    if (pivotRow != r) {
      for (int c = 1; c <= m + 1; ++c) SwapValues(system(r, c), system(pivotRow, c));
    }
    const double pivot = system(r, r);
    for (int c = 1; c <= m + 1; ++c) system(r, c) /= pivot;
    for (int i = 1; i <= m; ++i) {
      const double factor = system(i, r);
      if (i == r || factor == 0) continue;
      for (int c = 1; c <= m + 1; ++c) system(i, c) -= factor * system(r, c);
    }
  }
  return true;
}

/// Slope of the polynomial at x, by Horner's scheme from the highest term.
double Slope(const std::vector<double>& coefficients, double x) {
  double slope = 0;
  for (std::size_t k = coefficients.size() - 1; k >= 1; --k) slope = slope * x + k * coefficients[k];
  return slope;
}

Fit TryFit(Session& session, std::string_view title, const TaxPoints& points, int degree) {
  const int households = static_cast<int>(points.income.size()) - 1;
  const int m = degree + 1;
  Fit fit;
  fit.coefficients.assign(static_cast<std::size_t>(m), 0.0);
  bool solved = false;
  if (households > 1) {
    Matrix system;
    if (!BuildNormalEquations(session, title, points, m, system)) {
      fit.status = FitStatus::TooManyTerms;
      return fit;
    }
    solved = SolveGaussJordan(system, m);
    for (int k = 0; solved && k < m; ++k) fit.coefficients[k] = system(k + 1, m + 1);
  }
  if (!solved) {
    // The average tax rate: a proportional tax that raises the benchmark total.
    double incomes = 0, taxes = 0;
    for (int h = 1; h <= households; ++h) {
      incomes += points.income[h];
      taxes += points.tax[h];
    }
    std::fill(fit.coefficients.begin(), fit.coefficients.end(), 0.0);
    fit.coefficients[1] = taxes / incomes;
  }
  fit.marginalRates.assign(static_cast<std::size_t>(households) + 1, 0.0);
  for (int h = 1; h <= households; ++h) fit.marginalRates[h] = Slope(fit.coefficients, points.income[h]);
  fit.status = AllFinite(fit.coefficients) && AllFinite(fit.marginalRates) ? FitStatus::Fitted
                                                                           : FitStatus::Overflow;
  return fit;
}

void StoreFit(ModelStore& store, int g, const Fit& fit, const TaxPoints& points) {
  const int row = g - 1;
  for (int k = 0; k <= kMaxIncomeTaxDegree; ++k) {
    store.IncomeTaxFunction(row, k) = k < static_cast<int>(fit.coefficients.size()) ? fit.coefficients[k] : 0.0;
  }
  for (int h = 1; h <= store.NumHouseholds; ++h) {
    store.MarginalTaxRate(row, h) = fit.marginalRates[h];
    store.IncomeTaxPaid(row, h) = points.tax[h] * IncomeTaxScale(store);
  }
}

}  // namespace

bool FitIncomeTaxPolynomial(Session& session, std::string_view title, int g, int& degree) {
  ModelStore& store = session.model;
  if (g == 1) degree = store.IncomeTaxDegree;
  degree = std::min(degree, kMaxIncomeTaxDegree);
  const TaxPoints points = CollectTaxPoints(store, g);
  for (; degree >= 1; --degree) {
    const Fit fit = TryFit(session, title, points, degree);
    if (fit.status == FitStatus::TooManyTerms) {
      calibration_detail::ShowPlain(session, "Too many terms in polynomial income tax function.");
      return false;
    }
    if (fit.status == FitStatus::Fitted) {
      StoreFit(store, g, fit, points);
      return true;
    }
  }
  degree = std::max(degree, 0);
  session.ui.Show(std::string("Bad tax data") + kCR + "Can't find polynomial tax function parameters.",
                  title, MessageIcon::Error, MessageButtons::Ok);
  return false;
}

}  // namespace parvane
