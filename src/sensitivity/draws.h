#pragma once
// The draws of a sweep: which uncertain values there are (dimensions), how many draws the
// design makes, and each draw's values. A draw's values depend only on the sweep file and
// the draw's number, so any split of the draws into jobs or shards gives the same values.

#include <cstdint>
#include <string>
#include <vector>

#include "sensitivity/sweep_file.h"

namespace parvane::sensitivity {

/// One uncertain value: a varied group, or one member of a group varied member by member.
/// Invariant: member is 0 (every member of the group) or a 1-based industry or household.
struct Dimension {
  ElasticityGroup group = ElasticityGroup::Armington;
  int member = 0;
  bool factor = true;
  Distribution distribution;
  std::string name;  ///< "armington:all", "labor-supply:3"
};

/// The dimensions of a sweep for a model of `industries` industries and `households`
/// households, in the order of the vary lines (an `each` line gives one per member). A
/// member number beyond the model is refused with `error` naming the line.
bool ExpandDimensions(const SweepPlan& plan, int industries, int households, std::vector<Dimension>& dimensions,
                      std::string& error);

/// How many draws the design makes: the draws line, the product of the grids' sizes, or
/// 2n points of quadrature for n dimensions.
int DrawCount(const SweepPlan& plan, const std::vector<Dimension>& dimensions);

/// The weight of each draw in means and deviations: 1 / DrawCount for every design (the
/// quadrature's points weigh equally too).
double DrawWeight(const SweepPlan& plan, const std::vector<Dimension>& dimensions);

/// A number in (0, 1) that depends only on the seed, the draw and the dimension: a
/// counter-based generator (SplitMix64 finalisers), the same on every platform.
double UniformNumber(std::uint64_t seed, int draw, int dimension);

/// The values of draw `draw` (1..DrawCount), one per dimension.
std::vector<double> DrawValues(const SweepPlan& plan, const std::vector<Dimension>& dimensions, int draw);

/// Point `point` (1..2n) of Stroud's degree-3 design with 2n points for n independent
/// variables of mean 0 and variance 1: each point weighs 1/(2n), and the design integrates
/// every polynomial of degree 3 or less exactly. Its points lie within sqrt(2) of the mean
/// in every coordinate, inside the support of a uniform or triangular variable.
std::vector<double> StroudPoint(int n, int point);

}  // namespace parvane::sensitivity
