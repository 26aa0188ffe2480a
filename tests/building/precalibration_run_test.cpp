// Pre-calibration as long work: aborted between any two steps it leaves the model and the
// data folder as they were, and the next run builds what an uninterrupted one builds.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "building/precalibrate_workspace.h"
#include "model/model_file.h"
#include "support/fake_ui.h"
#include "support/temp_folder.h"

namespace parvane {
namespace {

namespace fs = std::filesystem;

/// A copy of data/sample with an empty scratch folder beside it, and a session on it.
struct SampleCopy {
  SampleCopy() {
    fs::copy(PARVANE_SAMPLE_DATA, folder / "data/");
    fs::create_directories(folder / "scratch/");
    session.workspace.DataFolder = folder / "data/";
    session.workspace.ScratchFolder = folder / "scratch/";
  }
  /// The benchmark built and saved as `name` in the folder; its bytes, with the folder's
  /// own path (the file names the data and scratch folders) left out.
  std::string SavedDataFile(const std::string& name) {
    session.model.DataFileName = folder / name;
    EXPECT_TRUE(WriteDataFile(session)) << ui.messages.back().text;
    std::string bytes = testing::ReadFileBytes(folder / name);
    for (std::size_t at = bytes.find(folder.Path()); at != std::string::npos; at = bytes.find(folder.Path()))
      bytes.erase(at, folder.Path().size());
    return bytes;
  }
  std::map<std::string, std::string> DataFolder() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder / "data/"))
      files[entry.path().filename().string()] = testing::ReadFileBytes(entry.path().string());
    return files;
  }

  testing::TempFolder folder;
  testing::FakeUi ui;
  Session session{ui};
};

TEST(PreCalibrationRun, AnAbortKeepsTheModelAndTheNextRunBuildsWhatTheBatchToolBuilds) {
  SampleCopy batch;
  ASSERT_TRUE(PreCalibrateWorkspace(batch.session, "Pre-Calibration", true).built) << batch.ui.messages.back().text;
  const std::string expected = batch.SavedDataFile("BATCH.CFF");

  SampleCopy window;
  const auto dataBefore = window.DataFolder();
  const SchemePreparationOptions options;
  int steps = 0;
  for (int abortAfter = 0;; ++abortAfter) {
    PreCalibrationRun run(window.session, "Pre-Calibration", true, options);
    run.Start();
    for (int k = 0; k < abortAfter && !run.Finished(); ++k) run.Step();
    if (run.Finished()) {
      steps = abortAfter;
      ASSERT_TRUE(run.Outcome().built) << window.ui.messages.back().text;
      break;
    }
    run.Abort();
    EXPECT_TRUE(run.Aborted() && run.Finished() && !run.Outcome().built) << abortAfter;
    // Nothing of the benchmark reached the model, not even the sector positions.
    EXPECT_EQ(window.session.model.NumIndustries, 0) << abortAfter;
    EXPECT_EQ(window.session.model.TradeIndustry, 0) << abortAfter;
    EXPECT_EQ(window.session.model.RestOfWorldIndustry, 0) << abortAfter;
    EXPECT_EQ(window.DataFolder(), dataBefore) << "aborted after " << abortAfter << " steps";
  }
  EXPECT_EQ(steps, 19);  // the schemes, the market shares, sixteen tables, the benchmark
  EXPECT_TRUE(window.ui.messages.empty()) << window.ui.messages.front().text;
  EXPECT_EQ(window.SavedDataFile("WINDOW.CFF"), expected);
}

}  // namespace
}  // namespace parvane
