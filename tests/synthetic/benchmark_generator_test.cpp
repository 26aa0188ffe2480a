#include "synthetic/benchmark_generator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "synthetic/example_economies.h"
#include "building/precalibrate_workspace.h"
#include "synthetic/reduction_schemes.h"
#include "calibration/calibrate_model.h"
#include "engine/model_check.h"
#include "engine/solver.h"
#include "support/equilibrium_check.h"
#include "support/fake_ui.h"
#include "support/temp_folder.h"

namespace parvane {
namespace {

/// Runs a workspace through aggregation (with the schemes its data folder holds) and
/// pre-calibration into `s.model`; false after a message.
bool PreCalibrateIn(Session& s, const std::string& data, const std::string& scratch) {
  std::filesystem::create_directories(scratch);
  s.workspace.DataFolder = data;
  s.workspace.ScratchFolder = scratch;
  return PreCalibrateWorkspace(s, "Pre-Calibration", true).built;
}

/// Calibrates the pre-calibrated model with plain elasticities and solves it unchanged.
void ExpectReplication(Session& s, testing::FakeUi& ui) {
  ASSERT_TRUE(CalibrateModel(s, ElasticityChoice())) << ui.messages.back().text;
  ASSERT_TRUE(CheckModel(s, "Simulation Error")) << ui.messages.back().text;
  s.model.Tolerance = 1e-6;
  ASSERT_TRUE(SolveEquilibrium(s, "Simulation Error")) << ui.messages.back().text;
  testing::ExpectBenchmarkPrices(s.model, 1e-5);
}

/// A generated workspace goes through the tax margins, aggregation and pre-calibration
/// without a data error, and the calibrated result solves back to its benchmark: with one
/// industry per commodity it is the built benchmark itself.
TEST(BenchmarkGenerator, WorkspaceRunsThroughThePipelineAndReplicates) {
  for (const ExampleShape shape : {ExampleShape::Small, ExampleShape::World}) {
    testing::FakeUi ui;
    testing::TempFolder folder;
    Session built(ui);
    ASSERT_TRUE(WriteBenchmarkWorkspace(built, "Benchmark Generator", ExampleEconomy(shape), folder.Path())) << ui.messages.back().text;

    Session s(ui);
    ASSERT_TRUE(PreCalibrateIn(s, folder.Path(), folder / "scratch/")) << ui.messages.back().text;
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
    EXPECT_NEAR(s.model.BenchmarkGNP, built.model.BenchmarkGNP, 1e-9 * built.model.BenchmarkGNP);
    ExpectReplication(s, ui);
  }
}

/// Industries that make several commodities, and commodities made by several industries,
/// in both directions of the make table's shape.
TEST(BenchmarkGenerator, SecondaryProductsGiveAConsistentIndustryBenchmark) {
  struct Case {
    int commodities, industries;
  };
  for (const Case c : {Case{20, 14}, Case{12, 18}, Case{15, 15}}) {
    SCOPED_TRACE(std::to_string(c.commodities) + " commodities, " + std::to_string(c.industries) + " industries");
    testing::FakeUi ui;
    testing::TempFolder folder;
    const EconomyDesign economy = GeneratedEconomy(c.commodities, 6, 5, 7);
    const MakeStructure make = SecondaryProducts(CommodityNames(economy), c.industries, 1, 7);
    Session built(ui);
    ASSERT_TRUE(WriteBenchmarkWorkspace(built, "Benchmark Generator", economy, make, folder.Path())) << ui.messages.back().text;

    Session s(ui);
    ASSERT_TRUE(PreCalibrateIn(s, folder.Path(), folder / "scratch/")) << ui.messages.back().text;
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
    EXPECT_EQ(s.model.NumIndustries, c.industries);
    // Other industries produce some of what the built economy did, but the nation's income
    // is what it was.
    EXPECT_NEAR(s.model.BenchmarkGNP, built.model.BenchmarkGNP, 1e-9 * built.model.BenchmarkGNP);
    ExpectReplication(s, ui);
  }
}

/// A good that is imported but has no final use leaves no imports for final use: rounding in
/// the import requirements must not make them negative.
TEST(BenchmarkGenerator, GoodsImportedForIntermediateUseOnlyPass) {
  testing::FakeUi ui;
  testing::TempFolder folder;
  const EconomyDesign economy = GeneratedEconomy(40, 8, 6, 2026);
  int intermediateOnly = 0;
  for (std::size_t k = 0; k < economy.industries.size(); ++k) {
    bool finalUse = false;
    for (const auto* good : {&economy.replacement, &economy.fixedInvestment, &economy.inventoryChange})
      finalUse |= good->composition[k] > 0;
    for (const CompositeDesign& good : economy.consumerGoods) finalUse |= good.composition[k] > 0;
    for (const CompositeDesign& good : economy.publicGoods) finalUse |= good.composition[k] > 0;
    if (!finalUse && economy.industries[k].importShare > 0) ++intermediateOnly;
  }
  ASSERT_GT(intermediateOnly, 0) << "the draw no longer has the case";
  Session built(ui);
  ASSERT_TRUE(WriteBenchmarkWorkspace(built, "Benchmark Generator", economy, folder.Path()));
  Session s(ui);
  ASSERT_TRUE(PreCalibrateIn(s, folder.Path(), folder / "scratch/")) << ui.messages.back().text;
  EXPECT_TRUE(ui.messages.empty());
}

/// Raw lists longer than a model may be come with schemes that bring them down to size.
TEST(BenchmarkGenerator, LongRawListsAreAggregatedByTheSchemesWrittenWithThem) {
  testing::FakeUi ui;
  testing::TempFolder folder;
  const int commodities = kLargestAggregate + 10, industries = kLargestAggregate + 4, households = kLargestAggregate + 2;
  const EconomyDesign economy = GeneratedEconomy(commodities, kLargestAggregate + 1, households, 11);
  Session built(ui);
  built.workspace.DataFolder = folder.Path();
  ReducedSizes sizes;
  ASSERT_TRUE(WriteBenchmarkWorkspace(built, "Benchmark Generator", economy, SecondaryProducts(CommodityNames(economy), industries, 1, 11),
                                      folder.Path()));
  ASSERT_TRUE(WriteReductionSchemes(built, industries, 1, kLargestAggregate + 1, households, sizes));
  EXPECT_EQ(sizes.industries, kLargestAggregate);
  EXPECT_EQ(sizes.consumerGoods, kLargestAggregate);
  EXPECT_EQ(sizes.households, kLargestAggregate);

  Session s(ui);
  ASSERT_TRUE(PreCalibrateIn(s, folder.Path(), folder / "scratch/")) << ui.messages.back().text;
  EXPECT_EQ(s.model.NumIndustries, kLargestAggregate);
  EXPECT_EQ(s.model.NumConsumerGoods, kLargestAggregate);
  EXPECT_EQ(s.model.NumHouseholds, kLargestAggregate);
  EXPECT_EQ(s.model.IndustryName(s.model.TradeIndustry), "Wholesale and retail trade");
  EXPECT_NEAR(s.model.BenchmarkGNP, built.model.BenchmarkGNP, 1e-9 * built.model.BenchmarkGNP);
}

}  // namespace
}  // namespace parvane
