#pragma once
// Sweep files: a sensitivity analysis described in the scenario files' style, one keyword
// and its value a line. Blank lines and lines starting with '#' are skipped; relative file
// names are taken from the sweep file's folder.
//
//   data SAMPLE.CFF                       the pre-calibrated data file, or
//   model SAMPLE.VZM                      a calibrated model, whose data file is taken
//   assumptions SAMPLE.CAL                the assumptions the draws start from
//   scenario LABOR_TAX.SCN                the policy (a scenario file) ...
//   policy shock 0:*:1 = X*1.1            ... and/or its controls inline
//   base instrument state:16              a control of the base case (and of the policy)
//   periods 6                             dynamic: base case and policy over periods 0..6,
//                                         figures as present values (without: static)
//   vary armington all factor uniform 0.5 1.5
//   vary labor-supply each level lognormal 0 0.3 0.2 3
//   draws 40
//   seed 20261216
//   design monte-carlo                    or quadrature, or grid
//   report welfare agents                 figures: welfare [agents], efficiency, mct,
//                                         revenue, price N|all, output N|all

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sensitivity/distributions.h"
#include "simulation/simulation_controls.h"

namespace parvane {
struct Session;
}

namespace parvane::sensitivity {

/// The elasticities of an assumptions file a sweep may vary.
enum class ElasticityGroup { Armington, Export, Production, LaborSupply, Saving, Goods };

/// The group's name in sweep files ("armington", "export", "production", "labor-supply",
/// "saving", "goods").
const char* GroupName(ElasticityGroup group);
/// True for the groups with one elasticity per industry (the others: per household).
bool PerIndustry(ElasticityGroup group);

/// How the draws cover the uncertain values.
enum class DrawDesign { MonteCarlo, Grid, Quadrature };
const char* DesignName(DrawDesign design);

/// Which members of a group a `vary` line draws for.
enum class MemberChoice {
  Whole,  ///< one value for every member ("all")
  Each,   ///< one independent value per member ("each")
  One,    ///< one member, by its 1-based number
};

/// One `vary` line. Invariant: member >= 1 when choice is One.
struct VariedGroup {
  ElasticityGroup group = ElasticityGroup::Armington;
  MemberChoice choice = MemberChoice::Whole;
  int member = 0;
  bool factor = true;  ///< the draw multiplies the assumed value; false: it replaces it
  Distribution distribution;
  int line = 0;        ///< in the sweep file, for messages
};

/// The figures a `report` line asks for.
enum class FigureRequest { Welfare, WelfareAgents, Efficiency, MarginalCost, Revenue, Price, Output };

struct ReportRequest {
  FigureRequest figure = FigureRequest::Welfare;
  int industry = 0;  ///< Price, Output: 1-based, 0 for every industry
};

/// A sweep file as read. Paths are as the file names them, resolved against its folder.
struct SweepPlan {
  std::string path;
  std::string dataPath, assumptionsPath, scenarioPath;
  std::string modelPath;  ///< a model file naming the benchmark's data file, in place of dataPath
  SimulationControls base;    ///< controls of the base case, applied to the policy first
  SimulationControls inlinePolicy;  ///< `policy` lines, applied after the scenario file
  std::vector<VariedGroup> varied;
  int draws = 0;               ///< 0: not given (a grid or quadrature sets its own)
  std::optional<int> periods;  ///< a dynamic sweep's last period (1..kMaxPeriods); none: static
  std::uint64_t seed = 1;
  DrawDesign design = DrawDesign::MonteCarlo;
  std::vector<ReportRequest> reports;  ///< empty: welfare and the marginal cost of taxes
};

/// Reads a sweep file. A line that cannot be read is refused with the file name, its line
/// number and what is wrong, before anything is computed; so is a file without data or
/// model (or with both),
/// assumptions, policy or varied group, and a design the distributions do not allow (a grid
/// needs grids only, quadrature symmetric distributions). False after the message.
bool ReadSweepFile(Session& session, const std::string& path, SweepPlan& plan);

}  // namespace parvane::sensitivity
