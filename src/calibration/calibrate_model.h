#pragma once
// Calibration of a whole pre-calibrated benchmark with one set of elasticities, in the
// order the calibration workbench takes its pages, finishing the model as the saved
// calibrated model file holds it. Used by the batch tool, tests and benchmarks.

#include <vector>

#include "model/session.h"

namespace parvane {

/// The analyst's choices: one elasticity a block (per industry where given).
struct ElasticityChoice {
  double productionSigma = 0.9;            ///< labor-capital substitution
  std::vector<double> sigmaByIndustry;     ///< overrides productionSigma where given (1-based - 1)
  double exportElasticity = 2.0;           ///< typed positive; stored negative
  double armington = 2.0;                  ///< domestic-import substitution
  double householdGoods = 0.8;             ///< substitution among consumer goods
  double governmentGoods = 0.5;            ///< substitution among public goods
  double leisure = 1.3;                    ///< goods against leisure
  double saving = 1.5;                     ///< current consumption against saving
  bool polynomialIncomeTax = false;
  int incomeTaxDegree = 3;                 ///< polynomial form only
  double marginalOverAverage = 1.4;        ///< linear form: marginal over average tax rate
  double savingExcluded[2] = {0, 0};       ///< share of saving out of the tax base, by government
  double capitalExcluded[2] = {0, 0};      ///< share of capital income out of the tax base
};

/// Calibrates every block of the benchmark in the session's model. False when a block
/// fails (its message has been shown).
bool CalibrateModel(Session& session, const ElasticityChoice& choice);

/// The values a calibrated model file holds besides the parameters: unit factor prices and
/// exchange rate, benchmark saving-good price, tolerance 0.001, the revenue targets as the
/// initial revenues, no endogenous taxes, and the inventories' benchmark welfare levels.
void FinishCalibratedModel(ModelStore& store);

}  // namespace parvane
