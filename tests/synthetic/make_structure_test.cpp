/*
 * Tests the make table that SecondaryProducts builds and the merging scheme that ConsecutiveScheme
 * builds. The first test checks market shares for several commodity and industry counts, with the
 * trade sector last in both lists. The second checks that each item merges, in order, into a head
 * at or below it, and that the head count and the kept tail are exact.
 */
#include "synthetic/make_structure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "synthetic/reduction_schemes.h"

namespace parvane {
namespace {

std::vector<std::string> Names(int count) {
  std::vector<std::string> names;
  // The last name is the trade sector's, so the test can check that it stays last and is made
  // alone.
  for (int k = 1; k < count; ++k) names.push_back("Commodity " + std::to_string(k));
  names.push_back("Wholesale and retail trade");
  return names;
}

/// Market shares are shares: every commodity is fully made, every industry makes something,
/// the trade sector makes its commodity alone, and some production is secondary.
TEST(MakeStructure, SharesCoverEveryCommodityAndEveryIndustryMakesSomething) {
  for (const auto& [commodities, industries] : std::vector<std::pair<int, int>>{{20, 14}, {12, 18}, {15, 15}, {2, 2}}) {
    SCOPED_TRACE(std::to_string(commodities) + " x " + std::to_string(industries));
    const MakeStructure make = SecondaryProducts(Names(commodities), industries, 1, 3);
    ASSERT_EQ(make.Industries(), industries);
    // Indexed by commodity number from 1, so slot 0 stays unused.
    std::vector<double> total(static_cast<std::size_t>(commodities) + 1, 0.0);
    int secondary = 0;
    for (const auto& output : make.output) {
      EXPECT_FALSE(output.empty());
      for (const auto& [k, share] : output) {
        EXPECT_GT(share, 0);
        total[static_cast<std::size_t>(k)] += share;
        // A share under one half counts as secondary production.
        if (share < 0.5) ++secondary;
      }
    }
    for (int k = 1; k <= commodities; ++k) EXPECT_NEAR(total[static_cast<std::size_t>(k)], 1, 1e-12) << k;
    ASSERT_EQ(make.output.back().size(), 1u);
    EXPECT_EQ(make.output.back().front().first, commodities);
    EXPECT_EQ(make.industryNames.back(), "Wholesale and retail trade");
    // With only two commodities, no secondary share is required.
    if (commodities > 2) {
      EXPECT_GT(secondary, 0);
    }
  }
}

/// Consecutive runs merge into their first item; the kept tail and the head count are exact.
TEST(ReductionSchemes, ConsecutiveSchemeKeepsTheLimitAndTheTail) {
  struct Case {
    int count, limit, keepLast;
  };
  for (const Case c : {Case{300, 126, 1}, Case{153, 129, 3}, Case{127, 126, 0}, Case{10, 126, 1}}) {
    const IntVector scheme = ConsecutiveScheme(c.count, c.limit, c.keepLast);
    int heads = 0;
    for (int k = 1; k <= c.count; ++k) {
      ASSERT_GE(scheme(k), 1);
      ASSERT_LE(scheme(k), k);
      // Every head maps to itself, so each item reaches its head in one step.
      EXPECT_EQ(scheme(scheme(k)), scheme(k)) << "item " << k << " merges into an item merged itself";
      if (k > 1) {
        EXPECT_GE(scheme(k), scheme(k - 1));
      }
      if (scheme(k) == k) ++heads;
    }
    // For Case{10, 126, 1}, ten items under the limit of 126 give ten heads, with each item its
    // own head.
    EXPECT_EQ(heads, std::min(c.count, c.limit));
    for (int k = c.count - c.keepLast + 1; k <= c.count; ++k) EXPECT_EQ(scheme(k), k);
  }
}

}  // namespace
}  // namespace parvane
