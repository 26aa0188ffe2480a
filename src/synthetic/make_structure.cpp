/*
 * Builds make structures. One form has one industry per commodity. The other has industries with
 * secondary products: their raw output weights are drawn from a seeded Draw, and each commodity's
 * weights are then divided by their total to become market shares.
 */
#include "synthetic/make_structure.h"

#include "synthetic/deterministic_draw.h"

namespace parvane {

MakeStructure OneIndustryPerCommodity(const std::vector<std::string>& commodityNames) {
  MakeStructure make;
  make.commodities = static_cast<int>(commodityNames.size());
  make.industryNames = commodityNames;
  // Industry k makes only commodity k, with the whole market.
  for (int k = 1; k <= make.commodities; ++k) make.output.push_back({{k, 1.0}});
  return make;
}

namespace {

/// Output weights by industry and commodity before they become market shares.
using Weights = std::vector<std::vector<double>>;

// Column 0 of the weights is unused since commodities are 1-based. Zero weights are left out, so
// an industry lists only what it makes, in increasing commodity order.
void NormalizeIntoShares(const Weights& weights, MakeStructure& make) {
  const int n = make.Industries();
  for (int k = 1; k <= make.commodities; ++k) {
    double total = 0;
    for (int i = 0; i < n; ++i) total += weights[i][k];
    for (int i = 0; i < n; ++i)
      if (weights[i][k] > 0) make.output[i].push_back({k, weights[i][k] / total});
  }
}

}  // namespace

MakeStructure SecondaryProducts(const std::vector<std::string>& commodityNames, int industries, int special,
                                std::uint64_t seed) {
  MakeStructure make;
  make.commodities = static_cast<int>(commodityNames.size());
  const int ordinaryCommodities = make.commodities - special, ordinaryIndustries = industries - special;
  for (int i = 1; i <= ordinaryIndustries; ++i) make.industryNames.push_back("Industry " + std::to_string(i));
  for (int s = 1; s <= special; ++s) make.industryNames.push_back(commodityNames[ordinaryCommodities + s - 1]);
  make.output.resize(industries);

  Draw draw(seed);
  Weights weights(industries, std::vector<double>(make.commodities + 1, 0.0));
  std::vector<bool> hasPrimary(ordinaryIndustries, false);
  for (int k = 1; k <= ordinaryCommodities; ++k) {
    // With 6 commodities over 3 industries, commodities 1 and 2 go to index 0, 3 and 4 to 1, and 5
    // and 6 to 2.
    const int primary = static_cast<int>(static_cast<long long>(k - 1) * ordinaryIndustries / ordinaryCommodities);
    weights[primary][k] = 1;
    hasPrimary[primary] = true;
    if (ordinaryIndustries > 1 && draw.Uniform(0, 1) < 0.35) {
      // An offset of 1 to ordinaryIndustries - 1, taken modulo the count, never lands on the
      // primary industry.
      const int other = (primary + 1 + draw.Index(ordinaryIndustries - 1)) % ordinaryIndustries;
      weights[other][k] += draw.Uniform(0.05, 0.2);
    }
  }
  for (int i = 0; i < ordinaryIndustries; ++i)
    if (!hasPrimary[i]) {
      // With 2 commodities over 3 industries, index 2 has no primary. It gets commodity 1 + 4/3 =
      // 2 at weight 0.1 to 0.4 beside the primary's 1.
      const int k = 1 + static_cast<int>(static_cast<long long>(i) * ordinaryCommodities / ordinaryIndustries);
      weights[i][k] += draw.Uniform(0.1, 0.4);
    }
  // Each special industry is the sole maker of its commodity, so its share becomes 1.
  for (int s = 1; s <= special; ++s) weights[ordinaryIndustries + s - 1][ordinaryCommodities + s] = 1;
  NormalizeIntoShares(weights, make);
  return make;
}

}  // namespace parvane
