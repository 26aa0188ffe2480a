#include "synthetic/sample_workspace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "building/precalibrate_workspace.h"
#include "calibration/calibrate_model.h"
#include "engine/model_check.h"
#include "engine/solver.h"
#include "model/benchmark_files.h"
#include "support/equilibrium_check.h"
#include "support/fake_ui.h"
#include "support/temp_folder.h"

namespace parvane {
namespace {

namespace fs = std::filesystem;

/// data/sample is exactly what the sample's description writes: no file edited by hand, none
/// missing, none left over.
TEST(SampleWorkspace, CommittedFilesAreWhatTheDescriptionWrites) {
  testing::FakeUi ui;
  testing::TempFolder folder;
  Session s(ui);
  ASSERT_TRUE(WriteSampleWorkspace(s, "Sample Workspace", folder.Path())) << ui.messages.back().text;
  const fs::path committed(PARVANE_SAMPLE_DATA);
  int compared = 0;
  for (const auto& entry : fs::directory_iterator(folder.Path())) {
    const std::string name = entry.path().filename().string();
    ASSERT_TRUE(fs::exists(committed / name)) << name << " is missing from data/sample";
    EXPECT_EQ(testing::ReadFileBytes((committed / name).string()), testing::ReadFileBytes(entry.path().string()))
        << name << " differs from what the sample writes";
    ++compared;
  }
  for (const auto& entry : fs::directory_iterator(committed)) {
    const std::string name = entry.path().filename().string();
    const bool documentation = entry.path().extension() == ".md";
    const bool pipelineOutput = name.rfind("SAMPLE.", 0) == 0;  // the calibrated sample model
    // the scenario and sweep files of policy studies
    const bool study = entry.path().extension() == ".SCN" || entry.path().extension() == ".SWEEP";
    if (!documentation && !pipelineOutput && !study) {
      EXPECT_TRUE(fs::exists(folder / name)) << name << " is not written";
    }
  }
  EXPECT_GT(compared, 30);
}

/// The sample goes through tax margins, aggregation and pre-calibration without a message,
/// to the eleven industries, eight goods and five quintiles its schemes name, and the
/// calibrated result solves back to its benchmark.
TEST(SampleWorkspace, PreCalibratesToItsAggregatesAndReplicates) {
  testing::FakeUi ui;
  testing::TempFolder folder;
  Session built(ui);
  ASSERT_TRUE(WriteSampleWorkspace(built, "Sample Workspace", folder.Path())) << ui.messages.back().text;

  Session s(ui);
  s.workspace.DataFolder = folder.Path();
  s.workspace.ScratchFolder = folder / "scratch/";
  fs::create_directories(s.workspace.ScratchFolder);
  ASSERT_TRUE(PreCalibrateWorkspace(s, "Pre-Calibration", true).built) << ui.messages.back().text;
  EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
  const ModelStore& m = s.model;
  EXPECT_EQ(m.NumIndustries, 11);
  EXPECT_EQ(m.NumConsumerGoods, 8);
  EXPECT_EQ(m.NumHouseholds, 5);
  EXPECT_GT(m.TradeIndustry, 0);
  EXPECT_GT(m.RestOfWorldIndustry, 0);
  EXPECT_NEAR(m.BenchmarkGNP, built.model.BenchmarkGNP, 1e-9 * built.model.BenchmarkGNP);

  ElasticityChoice choice;
  choice.polynomialIncomeTax = true;
  ASSERT_TRUE(CalibrateModel(s, choice)) << ui.messages.back().text;
  ASSERT_TRUE(CheckModel(s, "Simulation Error")) << ui.messages.back().text;
  s.model.Tolerance = 1e-6;
  ASSERT_TRUE(SolveEquilibrium(s, "Simulation Error")) << ui.messages.back().text;
  testing::ExpectBenchmarkPrices(m, 1e-5);
}

}  // namespace
}  // namespace parvane
