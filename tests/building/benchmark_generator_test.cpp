/*
 * Builds each example economy, Small and World, as a workspace, then takes it through scheme
 * preparation, benchmark preparation and pre-calibration with no message. It checks that GNP
 * matches the generator's value, then calibrates, checks and solves the model. A solution at
 * tolerance 1e-6 should bring every basic price and the rate of return back to 1.
 */
#include "building/benchmark_generator.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "building/aggregation_schemes.h"
#include "building/example_economies.h"
#include "building/precalibration.h"
#include "building/prepare_benchmark.h"
#include "calibration/calibrate_model.h"
#include "engine/model_check.h"
#include "engine/solver.h"
#include "support/fake_ui.h"
#include "support/temp_folder.h"

namespace parvane {
namespace {

/// A generated workspace goes through the tax margins, aggregation and pre-calibration
/// without a data error, and the calibrated result solves back to its benchmark.
TEST(BenchmarkGenerator, WorkspaceRunsThroughThePipelineAndReplicates) {
  for (const ExampleShape shape : {ExampleShape::Small, ExampleShape::World}) {
    testing::FakeUi ui;
    testing::TempFolder folder;
    const std::string data = folder.Path(), scratch = folder / "scratch/";
    std::filesystem::create_directories(scratch);
    Session s(ui);
    ASSERT_TRUE(WriteBenchmarkWorkspace(s, ExampleEconomy(shape), data)) << ui.messages.back().text;

    Session pipeline(ui);
    pipeline.workspace.DataFolder = data;
    pipeline.workspace.ScratchFolder = scratch;
    const PreparedSchemes prepared = PrepareSchemesForPreCalibration(pipeline);
    ASSERT_EQ(prepared.outcome, PreparedSchemes::Outcome::Ready) << ui.messages.back().text;
    // The three prepared schemes are passed on in the order they were prepared.
    AggregationSchemes schemes{prepared.schemes[0].entries, prepared.schemes[1].entries, prepared.schemes[2].entries};
    ASSERT_TRUE(PrepareBenchmark(pipeline, schemes, true)) << ui.messages.back().text;
    ASSERT_TRUE(PreCalibrate(pipeline, true)) << ui.messages.back().text;
    // The streamed text is evaluated only when the check fails. In that case messages is not
    // empty, so front() is valid.
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
    // The tolerance is relative: one millionth of the generator's GNP.
    EXPECT_NEAR(pipeline.model.BenchmarkGNP, s.model.BenchmarkGNP, 1e-6 * s.model.BenchmarkGNP);

    ASSERT_TRUE(CalibrateModel(pipeline, ElasticityChoice())) << ui.messages.back().text;
    ASSERT_TRUE(CheckModel(pipeline)) << ui.messages.back().text;
    pipeline.model.Tolerance = 1e-6;
    ASSERT_TRUE(SolveEquilibrium(pipeline)) << ui.messages.back().text;
    for (int i = 1; i <= pipeline.model.NumIndustries; ++i)
      EXPECT_NEAR(pipeline.model.IndustryAccounts(i, account::kBasicPrice), 1, 1e-5);
    EXPECT_NEAR(pipeline.model.RateOfReturn, 1, 1e-5);
  }
}

}  // namespace
}  // namespace parvane
