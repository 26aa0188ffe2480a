#pragma once
// One draw of a sweep: the drawn elasticities put into the assumptions, the calibration the
// workbench runs, a solve of the base case that must replicate the benchmark, a solve of the
// policy, and the figures reported. Every draw has a session of its own, so draws may run
// on several threads at once.

#include <optional>
#include <string>
#include <vector>

#include "calibration/assumptions_file.h"
#include "engine/solve_status.h"
#include "model/model_store.h"
#include "sensitivity/draws.h"
#include "simulation/simulation_controls.h"

namespace parvane::sensitivity {

/// One column of figures. `part` tells the two figures of a request apart (compensating or
/// equivalent variation, cost or efficiency cost, Federal or State/Local); `index` is the
/// agent or industry.
struct FigureColumn {
  FigureRequest figure = FigureRequest::Welfare;
  int index = 0;
  int part = 0;
  std::string title;
};

/// The columns the reports ask for, titled with the names of the model's agents and
/// industries (`data`: the pre-calibrated data with the assumptions' names). Without any
/// report: total welfare and the marginal cost of taxes. A `dynamic` sweep reports present
/// values of the changes from the base path to the policy path ("PV EV total", "PV EV "
/// and the agent, "PV efficiency gain", "PV revenue change " and the government, "PV price
/// change " and "PV output change " and the industry) and the marginal cost of taxes made of
/// them; its welfare is the equivalent variation only.
std::vector<FigureColumn> FigureColumns(const std::vector<ReportRequest>& reports, const ModelStore& data,
                                        bool dynamic = false);

/// The value of a figure in a solved, prepared policy solution; not finite when it cannot be
/// computed (a marginal cost without a revenue change).
double FigureValue(const FigureColumn& column, const ModelStore& solution);

/// What every draw starts from.
struct SweepModel {
  std::string dataPath;               ///< the pre-calibrated data file
  CalibrationAssumptions assumptions;  ///< as read for that data
  SimulationControls base;    ///< the base case's controls
  SimulationControls policy;  ///< the base case's controls followed by the policy's
  std::vector<FigureColumn> figures;
  std::optional<int> periods;  ///< a dynamic run's last period; none: static
  std::string scratchRoot;     ///< a dynamic draw's files go to a folder of its own in here
};

/// The base case's controls followed by `policy`'s: lists appended, single values of the
/// policy replacing the base's.
SimulationControls FollowedBy(const SimulationControls& base, const SimulationControls& policy);

/// The drawn values put into the assumptions: a factor multiplies the assumed elasticity, a
/// level replaces it (an export elasticity is stored negative whatever the sign drawn).
void ApplyDraw(const std::vector<Dimension>& dimensions, const std::vector<double>& values,
               CalibrationAssumptions& assumptions);

/// How a draw ended. Invariant: figures has one value per figure column when solved.
struct DrawOutcome {
  bool solved = false;
  std::vector<double> figures;
  SolverSummary base, policy;
  std::string message;  ///< every message shown, one after the other; the failure's last
};

/// Runs one draw. `baseSolution` and `policySolution`, when given, receive the solved
/// models (for checks of the equilibria; of a dynamic draw, period 0 of the base path and
/// the last period of the policy path).
DrawOutcome RunDraw(const SweepModel& model, const std::vector<Dimension>& dimensions,
                    const std::vector<double>& values, ModelStore* baseSolution = nullptr,
                    ModelStore* policySolution = nullptr);

/// Why a solved base case does not replicate its benchmark (a factor price, the exchange
/// rate or a basic price off 1, or a welfare change, by more than 100 times the tolerance
/// of their scale); empty when it does.
std::string ReplicationProblem(const ModelStore& base);

}  // namespace parvane::sensitivity
