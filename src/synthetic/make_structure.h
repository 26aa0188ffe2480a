#pragma once
// Which industries make which commodities: the make table of a benchmark workspace in the
// form its writer needs. Industries are the columns of the use table and the rows of the
// make table; commodities are the rows of the use and final-demand tables.
//
// Market shares say how much of each commodity each industry makes. Writing the use table
// with every industry's inputs as the share-weighted sum of the inputs of the commodities it
// makes (commodity technology), and the make table as shares times commodity output, keeps
// every commodity row and every industry column balanced, so conversion to industry by
// industry tables with the same shares gives a consistent benchmark again.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace parvane {

struct MakeStructure {
  int commodities = 0;
  std::vector<std::string> industryNames;  ///< industry i at index i - 1
  /// For industry i at index i - 1: the commodities it makes (1-based) with its market share
  /// in each. Over all industries the shares of every commodity add up to 1.
  std::vector<std::vector<std::pair<int, double>>> output;

  int Industries() const { return static_cast<int>(industryNames.size()); }
};

/// Every commodity made by the industry of the same name and number.
MakeStructure OneIndustryPerCommodity(const std::vector<std::string>& commodityNames);

/// `industries` industries making `commodityNames.size()` commodities. The last `special`
/// commodities (trade, rest of the world) are made each by one industry of their own, the
/// last industries, which make nothing else and take the commodity's name. The ordinary
/// commodities are spread over the ordinary industries ("Industry 1", ...) as their primary
/// products; about a third of them also come, for 5 to 20 per cent, from a second industry,
/// and an industry left without a primary product makes a share of one as a secondary product.
/// Deterministic in `seed`. Needs at least one ordinary commodity and industry.
MakeStructure SecondaryProducts(const std::vector<std::string>& commodityNames, int industries, int special,
                                std::uint64_t seed);

}  // namespace parvane
