#pragma once
// What the simulation windows share beyond the model store: whether the model in memory
// differs from its file, whether a dynamic base case waits for its scenario, and the
// settings and records of dynamic runs. Owned by the program (or a test) next to the
// Session, and passed by reference.

#include <array>
#include <string>
#include <vector>

#include "common/matrix.h"

namespace parvane {

/// Settings of a dynamic run and what the base case records for the scenario.
/// Invariant after a base case of N periods: GrowthRate has N + 1 entries and BaseRevenue
/// is (0..N, 0..1); entry N of both stays 0 (no period follows the last).
struct DynamicSettings {
  int NumPeriods = 0;              ///< N, the last period (0..125)
  double BiologicalRatio = 0;      ///< n/(n+g): the share of growth that is population growth
  double InitialGrowthRate = 0;    ///< n + g when growth is exogenous
  bool ExogenousGrowth = false;    ///< every period grows at InitialGrowthRate
  std::array<bool, 2> ConstantTaxRates{};  ///< per government: average income-tax rates kept
  std::vector<double> GrowthRate;  ///< the base case's growth from period p to p + 1
  Matrix BaseRevenue;              ///< (p, g): the base case's AchievedRevenue of g in period p
};

/// Largest last period a dynamic run offers.
inline constexpr int kMaxPeriods = 125;

struct SimulationState {
  /// The model differs from its file: set by every edit and by a solve, cleared by a
  /// successful save and by the setup after a run.
  bool ModelChanged = false;
  /// A dynamic base case has been run and its alternative scenario is pending.
  bool BaseCaseDone = false;
  /// The result file of the last static run, proposed at the next (may be empty).
  std::string OutputFileName;
  DynamicSettings dynamic;
};

}  // namespace parvane
