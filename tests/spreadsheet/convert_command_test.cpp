// parvane-batch convert, run as a user would: every writable layout from a sample matrix,
// a range, and the refusals that must leave nothing written.

#include <gtest/gtest.h>

#include <filesystem>

#include "support/batch_run.h"
#include "support/temp_folder.h"

namespace parvane {
namespace {

using testing::Quoted;
using testing::ReadFileBytes;
using testing::RunBatch;
using testing::TempFolder;

// USE.DAT from the sample data is the source matrix for both tests.
const std::string kUse = std::string(PARVANE_SAMPLE_DATA) + "/USE.DAT";

TEST(ConvertCommand, WritesTheLayoutOfTheOutputsExtension) {
  TempFolder folder;
  // The output layout follows the output name's extension. Each run must exit with status 0 and
  // write a non-empty file.
  for (const char* name : {"use.wk1", "use.dif", "use.csv", "use.txt", "use.xlsx"}) {
    const auto run = RunBatch(folder, "convert " + Quoted(kUse) + " " + Quoted(folder / name));
    EXPECT_EQ(run.status, 0) << name << ": " << run.err;
    EXPECT_TRUE(std::filesystem::file_size(folder / name) > 0) << name;
  }
  // An .xlsx file is a zip archive, so its first two bytes are "PK".
  EXPECT_EQ(ReadFileBytes(folder / "use.xlsx").substr(0, 2), "PK");
  // Back to a benchmark matrix with its heading files, a range only.
  std::filesystem::create_directory(folder / "data");
  // Rows 0 to 5 and columns 0 to 2 are the heading row and column plus 5 data rows and 2 data
  // columns. The .DAT therefore starts with an empty description line and "5,2", and the industry
  // and commodity heading files each declare 2 names.
  const auto run =
      RunBatch(folder, "convert " + Quoted(folder / "use.csv") + " " + Quoted(folder / "data/USE.DAT") + " --range 0:0-5:2");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadFileBytes(folder / "data/USE.DAT").substr(0, 7), "\r\n5,2\r\n");
  EXPECT_EQ(ReadFileBytes(folder / "data/INDUSTRY.HDG").substr(0, 5), "\r\n2\r\n");
  EXPECT_EQ(ReadFileBytes(folder / "data/COMMODTY.HDG").substr(0, 5), "\r\n2\r\n");
  EXPECT_EQ(ReadFileBytes(folder / "data/VA.HDG").substr(0, 20), "Primary factors\r\n3\r\n");
}

TEST(ConvertCommand, RefusalsWriteNothing) {
  TempFolder folder;
  // A DIF file holding only its TABLE header is invalid.
  const std::string bad = folder.MakeFile("bad.dif", "TABLE\r\n0,1\r\n\"\"\r\n");
  const struct {
    std::string arguments;
    const char* output;
    const char* message;
  } kCases[] = {
      {"convert " + Quoted(kUse) + " " + Quoted(folder / "out.ods"), "out.ods", "a sheet is written as"},
      {"convert " + Quoted(folder / "in.xlsx") + " " + Quoted(folder / "out.csv"), "out.csv", "a sheet is read from"},
      {"convert " + Quoted(bad) + " " + Quoted(folder / "out.csv"), "out.csv", "is not a valid DIF file"},
      {"convert " + Quoted(folder / "missing.csv") + " " + Quoted(folder / "out.txt"), "out.txt", "missing.csv"},
      {"convert " + Quoted(kUse) + " " + Quoted(folder / "IMPORTS.DAT"), "IMPORTS.DAT", "Invalid *.DAT file name."},
      {"convert " + Quoted(kUse) + " " + Quoted(folder / "out.csv") + " --range 0:0-99:2", "out.csv",
       "does not lie inside the sheet"},
      {"convert " + Quoted(kUse) + " " + Quoted(folder / "out.csv") + " --range 1-2", "out.csv", "--range must be"},
  };
  // Each refusal must exit with a nonzero status, name the fault on standard error and leave the
  // output file uncreated.
  for (const auto& c : kCases) {
    const auto run = RunBatch(folder, c.arguments);
    EXPECT_NE(run.status, 0) << c.arguments;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.arguments << "\n" << run.err;
    EXPECT_FALSE(std::filesystem::exists(folder / c.output)) << c.arguments;
  }
  // An output that is the input itself.
  const std::string csv = folder.MakeFile("same.csv", "1,2\r\n");
  // Converting a file onto itself is refused, and the file keeps its bytes.
  EXPECT_NE(RunBatch(folder, "convert " + Quoted(csv) + " " + Quoted(csv)).status, 0);
  EXPECT_EQ(ReadFileBytes(csv), "1,2\r\n");
}

}  // namespace
}  // namespace parvane
