// The model-building commands of the batch tool on the sample workspace and on a generated
// one, as a user runs them: exit status, messages on standard error, files written or not.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>

#include "support/batch_run.h"
#include "support/temp_folder.h"

namespace parvane {
namespace {

namespace fs = std::filesystem;

using testing::BatchRun;
using testing::RunBatch;

/// A copy of data/sample with an empty scratch folder beside it.
struct SampleCopy {
  SampleCopy() {
    fs::copy(PARVANE_SAMPLE_DATA, data);
    fs::create_directories(scratch);
  }
  std::string Folders() const { return "--data '" + data + "' --scratch '" + scratch + "'"; }

  testing::TempFolder folder;
  const std::string data = folder / "data/", scratch = folder / "scratch/";
};

TEST(BatchPipeline, SampleGoesThroughTaxesAndPreCalibrationWithoutAMessage) {
  SampleCopy sample;
  const BatchRun taxes = RunBatch(sample.folder, "taxes " + sample.Folders());
  ASSERT_EQ(taxes.status, 0) << taxes.err;
  EXPECT_EQ(taxes.err, "");
  // The committed margin files are the ones the tax system computes.
  for (const char* name : {"PCETAXS.DAT", "FDTAXF.DAT", "USETAXF.DAT"})
    EXPECT_EQ(testing::ReadFileBytes(sample.data + name), testing::ReadFileBytes(std::string(PARVANE_SAMPLE_DATA) + "/" + name))
        << name;

  const BatchRun pre = RunBatch(sample.folder, "precalibrate " + sample.Folders());
  ASSERT_EQ(pre.status, 0) << pre.err;
  EXPECT_EQ(pre.err, "");
  EXPECT_NE(pre.out.find("11 industries, 8 consumer goods and 5 households"), std::string::npos) << pre.out;
  EXPECT_TRUE(fs::exists(sample.data + "PRECALIB.CFF"));
  // Intermediate files are deleted once read; the names of the aggregates went into the data file.
  EXPECT_FALSE(fs::exists(sample.scratch + "USE.SQR"));
  EXPECT_NE(testing::ReadFileBytes(sample.data + "PRECALIB.CFF").find("Second quintile"), std::string::npos);
}

/// A workspace copied from a system that wrote its file names in lower case runs the same.
TEST(BatchPipeline, FileNamesMatchWithoutRegardToCase) {
  SampleCopy sample;
  for (const auto& entry : fs::directory_iterator(sample.data)) {
    std::string lower = entry.path().filename().string();
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    fs::rename(entry.path(), sample.data + lower);
  }
  const BatchRun taxes = RunBatch(sample.folder, "taxes " + sample.Folders());
  ASSERT_EQ(taxes.status, 0) << taxes.err;
  const BatchRun pre = RunBatch(sample.folder, "precalibrate " + sample.Folders());
  ASSERT_EQ(pre.status, 0) << pre.err;
  EXPECT_EQ(pre.err, "");
  EXPECT_NE(pre.out.find("11 industries, 8 consumer goods and 5 households"), std::string::npos) << pre.out;
  EXPECT_FALSE(fs::exists(sample.data + "USETAXF.DAT")) << "the margins went into a second, upper-case file";
}

/// A failed check leaves its message on standard error, a non-zero status and no data file.
TEST(BatchPipeline, FailedPreCalibrationSavesNothing) {
  SampleCopy sample;
  // The first decile's spending on food at home (the first value after the description and
  // dimension lines) turned into a large negative number.
  std::string famex = testing::ReadFileBytes(sample.data + "FAMEX.DAT");
  const std::size_t first = famex.find("\r\n", famex.find("\r\n") + 2) + 2;
  famex.replace(first, famex.find("\r\n", first) - first, "-1E+09");
  testing::WriteFileBytes(sample.data + "FAMEX.DAT", famex);
  const BatchRun run = RunBatch(sample.folder, "precalibrate " + sample.Folders());
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.err.find("First quintile demands negative Food, alcohol and tobacco"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(sample.data + "PRECALIB.CFF"));
}

TEST(BatchPipeline, SynthWritesSchemesForLongListsAndPreCalibratesTo126) {
  testing::TempFolder folder;
  const std::string data = folder / "data", scratch = folder / "scratch";
  fs::create_directories(scratch);
  const BatchRun synth =
      RunBatch(folder, "synth --commodities 140 --industries 130 --pce 20 --households 130 -o '" + data + "'");
  ASSERT_EQ(synth.status, 0) << synth.err;
  EXPECT_NE(synth.out.find("reduce it to 126 industries, 20 consumer goods and 126 households"), std::string::npos)
      << synth.out;
  const BatchRun pre = RunBatch(folder, "precalibrate --data '" + data + "' --scratch '" + scratch + "'");
  ASSERT_EQ(pre.status, 0) << pre.err;
  EXPECT_EQ(pre.err, "");
  EXPECT_NE(pre.out.find("126 industries, 20 consumer goods and 126 households"), std::string::npos) << pre.out;
}

}  // namespace
}  // namespace parvane
