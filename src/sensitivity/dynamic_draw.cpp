#include "sensitivity/dynamic_draw.h"

#include <stdlib.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

#include "comparison/dynamic_comparison.h"
#include "results/simulation_results.h"
#include "results/welfare.h"
#include "shell/workflow.h"
#include "simulation/dynamic_run.h"
#include "simulation/period_advance.h"
#include "simulation/simulation_controls.h"

namespace parvane::sensitivity {

namespace {

constexpr double kNotComputed = std::numeric_limits<double>::quiet_NaN();

/// A fresh folder for one draw's sequence files: mkdtemp makes a name no other thread or
/// process holds, so draws running at once never share files. Removed with everything in
/// it when the object goes.
class DrawFolder {
 public:
  explicit DrawFolder(const std::string& root) {
    std::string pattern = (std::filesystem::path(root) / "parvane-draw-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern + "/";
    else error_ = std::strerror(errno);
  }
  ~DrawFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  DrawFolder(const DrawFolder&) = delete;
  DrawFolder& operator=(const DrawFolder&) = delete;

  /// The folder, ending with '/'; empty when it could not be made.
  const std::string& Path() const { return path_; }
  const std::string& Error() const { return error_; }

 private:
  std::string path_, error_;
};

/// One period of a path: the comparison's figures and a value per figure column.
struct PathPeriod {
  PathFigures path;
  std::vector<double> values;
};

/// A figure column's value in one period's prepared solution (the marginal cost of taxes is
/// made of present values, not of periods).
double PeriodValue(const FigureColumn& column, const ModelStore& m, const PathFigures& path) {
  switch (column.figure) {
    case FigureRequest::WelfareAgents: return m.DynamicEquivalentVariation(column.index);
    case FigureRequest::Welfare: return path.welfare;
    case FigureRequest::Efficiency: return path.efficiency;
    case FigureRequest::Revenue: return m.AchievedRevenue(column.part);
    case FigureRequest::Price: return m.IndustryAccounts(column.index, account::kBasicPrice);
    case FigureRequest::Output: return m.IndustryAccounts(column.index, account::kGrossOutput);
    case FigureRequest::MarginalCost: break;
  }
  return kNotComputed;
}

/// Reads periods 0..last of a path as the dynamic comparison reads them. `first` and
/// `final`, when given, receive periods 0 and last. False after the reader's message.
bool ReadPath(Session& session, const std::string& prefix, int last, const std::vector<FigureColumn>& figures,
              std::vector<PathPeriod>& periods, ModelStore* first, ModelStore* final) {
  periods.clear();
  for (int p = 0; p <= last; ++p) {
    const std::string path = SequenceFileName(session.workspace.DynamicFolder, prefix, p);
    if (!LoadSolutionForViewing(session, kSimulationMessageTitle, path)) return false;
    PrepareResults(session, kSimulationMessageTitle);
    PathPeriod period{PathFiguresOf(session.model), {}};
    for (const FigureColumn& column : figures) period.values.push_back(PeriodValue(column, session.model, period.path));
    periods.push_back(std::move(period));
    if (p == 0 && first != nullptr) *first = session.model;
    if (p == last && final != nullptr) *final = session.model;
  }
  return true;
}

/// The paths side by side as the comparison sets them, with the welfare columns holding
/// `column`'s values (the comparison's own welfare when `column` is negative).
std::vector<PeriodFigures> SideBySide(const std::vector<PathPeriod>& base, const std::vector<PathPeriod>& policy,
                                      int column) {
  std::vector<PeriodFigures> periods;
  for (std::size_t k = 0; k < base.size(); ++k) {
    const PathFigures& b = base[k].path;
    const PathFigures& a = policy[k].path;
    PeriodFigures f{b.welfare, b.efficiency, a.welfare, a.efficiency, b.population, b.growth, b.revenue, a.revenue};
    if (column >= 0) {
      f.referenceWelfare = base[k].values[static_cast<std::size_t>(column)];
      f.alternateWelfare = policy[k].values[static_cast<std::size_t>(column)];
    }
    periods.push_back(f);
  }
  return periods;
}

/// -a / b, the comparison's marginal cost of taxes; not computed when b is 0.
double Cost(double a, double b) { return b != 0 && std::isfinite(a) && std::isfinite(b) ? -a / b : kNotComputed; }

/// Adds a period's solve statistics to a path's: passes summed, the rest the last period's.
DynamicRunObserver Counting(SolverSummary& total) {
  total = SolverSummary{};
  DynamicRunObserver observer;
  observer.solveSummary = [&total](const SolverSummary& period) {
    const int passes = total.passes + period.passes;
    total = period;
    total.passes = passes;
  };
  return observer;
}

}  // namespace

std::string SolveDynamicDraw(Session& session, const SweepModel& model, DrawOutcome& outcome, ModelStore* baseSolution,
                             ModelStore* policySolution) {
  const DrawFolder folder(model.scratchRoot);
  if (folder.Path().empty()) return "no folder for the dynamic runs in " + model.scratchRoot + ": " + folder.Error();
  session.workspace.DynamicFolder = folder.Path();
  const ModelStore calibrated = session.model;
  SimulationState state;
  state.dynamic.NumPeriods = *model.periods;
  state.dynamic.BiologicalRatio = 0.5;
  state.dynamic.InitialGrowthRate = NetInvestmentGrowthRate(calibrated);
  RunSettings settings;
  if (!ApplyControls(session, state, model.base, settings) ||
      !RunDynamicBaseCase(session, state, settings, Counting(outcome.base)))
    return "base case";
  session.model = calibrated;
  settings = RunSettings{};
  if (!ApplyControls(session, state, model.policy, settings) ||
      !RunDynamicScenario(session, state, settings, Counting(outcome.policy)))
    return "policy";
  std::vector<PathPeriod> base, policy;
  ModelStore first;
  if (!ReadPath(session, kBasePrefix, *model.periods, model.figures, base, &first, nullptr)) return "base case";
  if (const std::string problem = ReplicationProblem(first); !problem.empty())
    return "the base case does not replicate the benchmark: " + problem;
  if (baseSolution != nullptr) *baseSolution = std::move(first);
  if (!ReadPath(session, kScenarioPrefix, *model.periods, model.figures, policy, nullptr, policySolution)) return "policy";
  // Discounted as the comparison discounts: with the price-earnings ratio of the last file read.
  const double peRatio = session.model.PERatio;
  const PresentValues totals = ComputePresentValues(SideBySide(base, policy, -1), peRatio);
  for (std::size_t k = 0; k < model.figures.size(); ++k) {
    const FigureColumn& column = model.figures[k];
    if (column.figure == FigureRequest::MarginalCost)
      outcome.figures.push_back(Cost(column.part == 0 ? totals.PW : totals.PE, totals.RG));
    else
      outcome.figures.push_back(ComputePresentValues(SideBySide(base, policy, static_cast<int>(k)), peRatio).PW);
  }
  return {};
}

}  // namespace parvane::sensitivity
