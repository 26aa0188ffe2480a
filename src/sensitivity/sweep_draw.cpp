/*
 * Runs one sweep draw from start to finish on a session that the draw creates for itself. RunDraw
 * copies the sweep's assumptions, puts the drawn values into them with ApplyDraw, calibrates
 * through the workbench, and hands the finished model to the dynamic or the static solve. The
 * static solve runs the base case, checks it with ReplicationProblem, puts the calibrated model
 * back, runs the policy and reads one value per FigureColumns column with FigureValue. A failure
 * returns the stage's name, joined to whatever the session's log holds.
 */
#include "sensitivity/sweep_draw.h"

#include <cmath>
#include <limits>

#include "calibration/calibrate_model.h"
#include "calibration/calibration.h"
#include "common/numbers.h"
#include "engine/marginal_cost.h"
#include "results/welfare.h"
#include "sensitivity/dynamic_draw.h"
#include "sensitivity/message_log_ui.h"
#include "shell/workflow.h"
#include "simulation/static_run.h"

namespace parvane::sensitivity {

namespace {

// A quiet NaN, so a figure that could not be computed cannot be mistaken for any real value, zero
// included.
constexpr double kNotComputed = std::numeric_limits<double>::quiet_NaN();

/// The elasticity of a group's member in the assumptions.
double& Elasticity(CalibrationAssumptions& a, ElasticityGroup group, int member) {
  // Members are 1-based. at() throws std::out_of_range for a member past the list; member 0 wraps
  // to a huge index and throws too.
  const auto k = static_cast<std::size_t>(member - 1);
  switch (group) {
    case ElasticityGroup::Armington: return a.industries.at(k).armington;
    case ElasticityGroup::Export: return a.industries.at(k).exportElasticity;
    case ElasticityGroup::Production: return a.industries.at(k).sigma;
    case ElasticityGroup::LaborSupply: return a.agents.at(k).omega;
    case ElasticityGroup::Saving: return a.agents.at(k).beta;
    // Goods leaves the switch and takes the subBeta return below, as would any value outside the
    // enum.
    case ElasticityGroup::Goods: break;
  }
  return a.agents.at(k).subBeta;
}

/// Solves the session's model with `controls`; false with the stage in the log.
bool Solve(Session& session, const SimulationControls& controls, SolverSummary& statistics) {
  // A fresh state and fresh settings for each solve, so nothing from the base solve reaches the
  // policy solve.
  SimulationState state;
  RunSettings settings;
  if (!ApplyControls(session, state, controls, settings)) return false;
  // Only a Solved end counts as success; every other end of the run is a failure of this stage.
  return RunStaticSimulation(session, state, settings, &statistics) == StaticRunEnd::Solved;
}

std::vector<WelfareLine> Lines(const ModelStore& m) { return StaticWelfareLines(m); }

/// Solves the calibrated model in the session as the base case, checks that it replicates
/// the benchmark, solves the policy from the calibrated model and takes the figures. Empty,
/// or the stage that failed.
std::string SolveStaticDraw(Session& session, const SweepModel& model, DrawOutcome& outcome, ModelStore* baseSolution,
                            ModelStore* policySolution) {
  // The calibrated model is kept because the base solve overwrites session.model; it is put back
  // before the policy solve so the policy starts from calibration, not from the base solution.
  const ModelStore calibrated = session.model;
  if (!Solve(session, model.base, outcome.base)) return "base case";
  PrepareResults(session, kSimulationMessageTitle);
  if (const std::string problem = ReplicationProblem(session.model); !problem.empty())
    return "the base case does not replicate the benchmark: " + problem;
  if (baseSolution != nullptr) *baseSolution = session.model;
  session.model = calibrated;
  // model.policy already holds the base controls followed by the policy's, so the policy solve
  // repeats the base case's settings.
  if (!Solve(session, model.policy, outcome.policy)) return "policy";
  PrepareResults(session, kSimulationMessageTitle);
  // One value per column, in column order, which keeps DrawOutcome's invariant that figures match
  // the columns.
  for (const FigureColumn& column : model.figures) outcome.figures.push_back(FigureValue(column, session.model));
  if (policySolution != nullptr) *policySolution = session.model;
  return {};
}

}  // namespace

std::vector<FigureColumn> FigureColumns(const std::vector<ReportRequest>& reports, const ModelStore& data, bool dynamic) {
  std::vector<ReportRequest> asked = reports;
  // With no reports on a static model this yields four columns: CV total, EV total, MC of taxes,
  // Efficiency cost. On a dynamic model it yields three, because CV is left out.
  if (asked.empty()) asked = {{FigureRequest::Welfare, 0}, {FigureRequest::MarginalCost, 0}};
  const std::string pv = dynamic ? "PV " : "";
  const std::string change = dynamic ? " change" : "";
  std::vector<FigureColumn> columns;
  // Industry 0 means every industry. With industries A and B and "price all", a static sweep gets
  // "Price A" and "Price B"; a dynamic one gets "PV Price change A" and "PV Price change B".
  const auto industries = [&](const ReportRequest& r, FigureRequest figure, const std::string& title) {
    for (int i = 1; i <= data.NumIndustries; ++i)
      if (r.industry == 0 || r.industry == i) columns.push_back({figure, i, 0, title + " " + data.IndustryName(i)});
  };
  for (const ReportRequest& r : asked) {
    switch (r.figure) {
      case FigureRequest::WelfareAgents:
        // The dynamic paths' welfare sums the agents from 1 (agent 0 holds inventories).
        for (int a = dynamic ? 1 : 0; a <= data.NumAgents; ++a)
          columns.push_back({r.figure, a, 1, pv + "EV " + data.AgentName(a)});
        // The agents' columns are followed by the totals, so "welfare agents" also reports total
        // welfare.
        [[fallthrough]];
      case FigureRequest::Welfare:
        // A dynamic path measures welfare by equivalent variations alone.
        if (!dynamic) columns.push_back({FigureRequest::Welfare, 0, 0, "CV total"});
        columns.push_back({FigureRequest::Welfare, 0, 1, pv + "EV total"});
        break;
      case FigureRequest::Efficiency:
        columns.push_back({r.figure, 0, 0, dynamic ? "PV efficiency gain" : "Efficiency gain"});
        break;
      case FigureRequest::MarginalCost:
        columns.push_back({r.figure, 0, 0, "MC of taxes"});
        columns.push_back({r.figure, 0, 1, "Efficiency cost"});
        break;
      case FigureRequest::Revenue:
        columns.push_back({r.figure, 0, 0, (dynamic ? "PV revenue change" : "Revenue") + std::string(" Federal")});
        columns.push_back({r.figure, 0, 1, (dynamic ? "PV revenue change" : "Revenue") + std::string(" State/Local")});
        break;
      case FigureRequest::Price:
        industries(r, r.figure, pv + "Price" + change);
        break;
      case FigureRequest::Output:
        industries(r, r.figure, pv + "Output" + change);
        break;
    }
  }
  return columns;
}

double FigureValue(const FigureColumn& column, const ModelStore& m) {
  const std::vector<WelfareLine> lines = Lines(m);
  // The total is the third line from the end and the efficiency gain is the last, so the welfare
  // lines must number at least three or at() throws.
  const WelfareLine& total = lines.at(lines.size() - 3);
  switch (column.figure) {
    case FigureRequest::WelfareAgents:
      // The column's index picks the welfare line directly, so agent a reads line a.
      return lines.at(static_cast<std::size_t>(column.index)).equivalent;
    case FigureRequest::Welfare:
      return column.part == 0 ? total.compensating : total.equivalent;
    case FigureRequest::Efficiency:
      return lines.back().equivalent;
    case FigureRequest::MarginalCost: {
      const auto cost = MarginalCostOfTaxes(m, total.equivalent, m.TermsOfTradeGain);
      // No marginal cost can be computed, for example without a revenue change, so the figure is
      // NaN.
      if (!cost) return kNotComputed;
      return column.part == 0 ? cost->cost : cost->efficiencyCost;
    }
    case FigureRequest::Revenue:
      return m.AchievedRevenue(column.part);
    case FigureRequest::Price:
      return m.IndustryAccounts(column.index, account::kBasicPrice);
    case FigureRequest::Output:
      return m.IndustryAccounts(column.index, account::kGrossOutput);
  }
  return kNotComputed;
}

// Base lists come first and the policy's are appended. A single value replaces the base's only
// when the policy sets it: a base tolerance with no policy tolerance is kept.
SimulationControls FollowedBy(const SimulationControls& base, const SimulationControls& policy) {
  SimulationControls c = base;
  c.shocks.insert(c.shocks.end(), policy.shocks.begin(), policy.shocks.end());
  c.instruments.insert(c.instruments.end(), policy.instruments.begin(), policy.instruments.end());
  c.borders.insert(c.borders.end(), policy.borders.begin(), policy.borders.end());
  if (policy.regime) c.regime = policy.regime;
  if (policy.description) c.description = policy.description;
  if (policy.tolerance) c.tolerance = policy.tolerance;
  if (policy.method) c.method = policy.method;
  return c;
}

// values[k] belongs to dimensions[k]. Worked examples: factor 1.2 on an Armington elasticity of 2
// gives 2.4; an export level of 3 gives -3; an export factor of 1.5 on -2 gives -3.
void ApplyDraw(const std::vector<Dimension>& dimensions, const std::vector<double>& values,
               CalibrationAssumptions& assumptions) {
  for (std::size_t k = 0; k < dimensions.size(); ++k) {
    const Dimension& d = dimensions[k];
    const int members = PerIndustry(d.group) ? assumptions.numIndustries : assumptions.numHouseholds;
    for (int m = 1; m <= members; ++m) {
      // Member 0 applies the value to every member of the group.
      if (d.member != 0 && d.member != m) continue;
      double& e = Elasticity(assumptions, d.group, m);
      e = d.factor ? e * values[k] : values[k];
      if (d.group == ElasticityGroup::Export) e = -std::fabs(e);  // stored negative
    }
  }
}

std::string ReplicationProblem(const ModelStore& m) {
  // Example: a tolerance of 1e-6 gives a slack of 1e-4, so a wage of 1.00005 passes and 1.0002
  // fails.
  const double slack = 100 * m.Tolerance;
  // The test is written as not-within rather than beyond, so a NaN value also counts as off.
  const auto off = [&](double value) { return !(std::fabs(value - 1) <= slack); };
  if (off(m.WageRate)) return "the wage rate is" + Str(m.WageRate);
  if (off(m.RateOfReturn)) return "the rate of return is" + Str(m.RateOfReturn);
  if (off(m.ExchangeRate)) return "the exchange rate is" + Str(m.ExchangeRate);
  // Industries with no gross output are skipped; their basic price is not checked.
  for (int i = 1; i <= m.NumIndustries; ++i)
    if (m.IndustryAccounts(i, account::kGrossOutput) > 0 && off(m.IndustryAccounts(i, account::kBasicPrice)))
      return "the price of " + m.IndustryName(i) + " is" + Str(m.IndustryAccounts(i, account::kBasicPrice));
  const std::vector<WelfareLine> lines = Lines(m);
  const double ev = lines.at(lines.size() - 3).equivalent;
  // The welfare slack scales with benchmark GNP. With a GNP of 1000 and a slack of 1e-4, a change
  // of up to 0.1 passes.
  if (!(std::fabs(ev) <= slack * std::fabs(m.BenchmarkGNP))) return "the total welfare change is" + Str(ev);
  return {};
}

DrawOutcome RunDraw(const SweepModel& model, const std::vector<Dimension>& dimensions,
                    const std::vector<double>& values, ModelStore* baseSolution, ModelStore* policySolution) {
  // The log collects every message of the draw; it becomes outcome.message, whether the draw
  // succeeds or fails.
  MessageLogUi log;
  Session session(log);
  DrawOutcome outcome;
  const auto fail = [&](const std::string& stage) {
    outcome.message = log.Text().empty() ? stage : stage + ": " + log.Text();
    return outcome;
  };
  // A copy, so the shared SweepModel is never changed and other draws start from the same
  // assumptions.
  CalibrationAssumptions assumptions = model.assumptions;
  ApplyDraw(dimensions, values, assumptions);
  {
    Calibration workbench(session);
    if (!workbench.OpenAggregatedData(model.dataPath)) return fail("calibration");
    workbench.UseAssumptions(assumptions, "");
    if (!workbench.CheckCalibrationComplete()) return fail("calibration");
  }
  FinishCalibratedModel(session.model);
  // A set number of periods selects the dynamic solve; without one the draw is static.
  const std::string failed = model.periods ? SolveDynamicDraw(session, model, outcome, baseSolution, policySolution)
                                           : SolveStaticDraw(session, model, outcome, baseSolution, policySolution);
  if (!failed.empty()) return fail(failed);
  outcome.solved = true;
  outcome.message = log.Text();
  return outcome;
}

}  // namespace parvane::sensitivity
