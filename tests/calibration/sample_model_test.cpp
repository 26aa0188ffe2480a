// The calibrated sample model committed in data/sample: it is what the pipeline makes of the
// sample workspace and its assumptions, and it opens and solves back to its benchmark
// wherever the folder is copied.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "common/numbers.h"
#include "engine/model_check.h"
#include "engine/solver.h"
#include "model/model_file.h"
#include "support/batch_run.h"
#include "support/equilibrium_check.h"
#include "support/fake_ui.h"
#include "support/file_edits.h"
#include "support/temp_folder.h"

namespace parvane {
namespace {

namespace fs = std::filesystem;
using testing::Lines;

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
  return fields;
}

/// A file date as the program writes it (mm-dd-yyyy); numbers such as 4E-04 are not dates.
const std::regex kDate("[0-9]{2}-[0-9]{2}-[0-9]{4}");

/// The two files hold the same items, numbers equal to 1e-9 relative (another build may
/// round differently in the last digits); file paths and the date are where it was made.
void ExpectSameFileContent(const std::string& expectedPath, const std::string& actualPath) {
  const auto expected = Lines(testing::ReadFileBytes(expectedPath)), actual = Lines(testing::ReadFileBytes(actualPath));
  ASSERT_EQ(expected.size(), actual.size()) << actualPath;
  for (std::size_t l = 0; l < expected.size(); ++l) {
    const auto e = Fields(expected[l]), a = Fields(actual[l]);
    ASSERT_EQ(e.size(), a.size()) << actualPath << " line " << l + 1;
    for (std::size_t f = 0; f < e.size(); ++f) {
      const bool pathOrDate = e[f].find('/') != std::string::npos || std::regex_match(e[f], kDate);
      if (pathOrDate) continue;
      const auto x = ParseNumber(e[f]), y = ParseNumber(a[f]);
      if (x && y)
        EXPECT_NEAR(*y, *x, 1e-9 * (1 + std::fabs(*x))) << actualPath << " line " << l + 1;
      else
        EXPECT_EQ(a[f], e[f]) << actualPath << " line " << l + 1;
    }
  }
}

TEST(SampleModel, IsWhatThePipelineMakesOfTheSample) {
  testing::TempFolder folder;
  const std::string data = folder / "data", scratch = folder / "scratch";
  fs::copy(PARVANE_SAMPLE_DATA, data);
  fs::create_directories(scratch);
  const std::string folders = " --data " + testing::Quoted(data) + " --scratch " + testing::Quoted(scratch);
  for (const std::string& arguments :
       {"taxes" + folders, "precalibrate" + folders + " -o " + testing::Quoted(folder / "SAMPLE.CFF"),
        "calibrate " + testing::Quoted(folder / "SAMPLE.CFF") + " --assumptions " + testing::Quoted(data + "/SAMPLE.CAL") +
            " -o " + testing::Quoted(folder / "SAMPLE.VZM") +
            " --description 'Sample economy, calibrated with SAMPLE.CAL'"}) {
    const testing::BatchRun run = testing::RunBatch(folder, arguments);
    ASSERT_EQ(run.status, 0) << arguments << "\n" << run.err;
  }
  const std::string committed = std::string(PARVANE_SAMPLE_DATA) + "/";
  ExpectSameFileContent(committed + "SAMPLE.CFF", folder / "SAMPLE.CFF");
  // The shipped model names its data file without a folder, so that it is the one beside it
  // wherever the sample is copied; the program names it by its full path.
  const std::string shipped = testing::ReadFileBytes(committed + "SAMPLE.VZM");
  ASSERT_EQ(shipped.rfind("SAMPLE.CFF\r\n", 0), 0u);
  const std::string made = testing::ReadFileBytes(folder / "SAMPLE.VZM");
  testing::WriteFileBytes(folder / "MADE.VZM", "SAMPLE.CFF\r\n" + made.substr(made.find('\n') + 1));
  ExpectSameFileContent(committed + "SAMPLE.VZM", folder / "MADE.VZM");
}

TEST(SampleModel, OpensFromACopyAndSolvesBackToItsBenchmark) {
  testing::TempFolder folder;
  fs::copy(PARVANE_SAMPLE_DATA, folder / "sample");
  testing::FakeUi ui;
  Session s(ui);
  ASSERT_TRUE(ReadModelFile(s, folder / "sample/SAMPLE.VZM")) << ui.messages.back().text;
  EXPECT_EQ(s.model.DataFileName, folder / "sample/SAMPLE.CFF");
  ASSERT_TRUE(CheckModel(s, "Simulation Error")) << ui.messages.back().text;
  s.model.Tolerance = 1e-6;
  ASSERT_TRUE(SolveEquilibrium(s, "Simulation Error")) << ui.messages.back().text;
  testing::ExpectBenchmarkPrices(s.model, 1e-5);
}

}  // namespace
}  // namespace parvane
