// Saves of several files as the batch tool makes them: every part of a wide worksheet
// under a name of its own, every page of a table set, a workbook whose temporary file lies
// beside it, and no file at all from a command that fails.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/batch_run.h"
#include "support/temp_folder.h"

namespace parvane {
namespace {

namespace fs = std::filesystem;

using testing::BatchRun;
using testing::Quoted;
using testing::ReadFileBytes;
using testing::RunBatch;
using testing::TempFolder;

const std::string kSample = std::string(PARVANE_SAMPLE_DATA) + "/SAMPLE.VZM";

TEST(UnitSaves, EveryWorksheetPartHasANameOfItsOwn) {
  TempFolder folder;
  folder.MakeFile("IN.TXT", "0,0,a\r\n0,300,b\r\n");
  BatchRun run = RunBatch(folder, "convert " + Quoted(folder / "IN.TXT") + " " + Quoted(folder / "Q2.WK1"));
  ASSERT_EQ(run.status, 0) << run.err;
  // Replacing the last character of Q2 by the file's own digit would give Q2 again.
  for (const auto& [part, cell] : {std::pair{"Q2.WK1", "a"}, std::pair{"Q22.WK1", "b"}}) {
    SCOPED_TRACE(part);
    run = RunBatch(folder, "convert " + Quoted(folder / part) + " " + Quoted(folder / (std::string(part) + ".csv")));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(ReadFileBytes(folder / (std::string(part) + ".csv")).find(cell), std::string::npos);
  }
}

TEST(UnitSaves, SeveralPagesGoToTheFilesTheHelpNames) {
  TempFolder folder;
  BatchRun run = RunBatch(folder, "results --help");
  EXPECT_NE(run.out.find("FILE_0.ext .. FILE_12.ext"), std::string::npos) << run.out;
  run = RunBatch(folder, "results " + Quoted(kSample) + " -o " + Quoted(folder / "R.csv"));
  ASSERT_EQ(run.status, 0) << run.err;
  for (int page = 0; page <= 12; ++page) EXPECT_TRUE(fs::exists(folder / ("R_" + std::to_string(page) + ".csv"))) << page;
  run = RunBatch(folder, "compare-dynamic --help");
  EXPECT_NE(run.out.find("FILE_details.ext"), std::string::npos) << run.out;
}

/// The workbook's temporary file is the save's own, beside the target: a save works where
/// the system's temporary folder cannot be written, and leaves nothing in it.
TEST(UnitSaves, AWorkbookIsWrittenBesideItsTarget) {
  TempFolder folder;
  folder.MakeFile("IN.TXT", "0,0,a\r\n1,1,2.5\r\n");
  const char* old = std::getenv("TMPDIR");
  const std::string kept = old ? old : "";
  ::setenv("TMPDIR", (folder / "missing").c_str(), 1);
  const BatchRun run = RunBatch(folder, "convert " + Quoted(folder / "IN.TXT") + " " + Quoted(folder / "OUT.XLSX"));
  if (old) ::setenv("TMPDIR", kept.c_str(), 1);
  else ::unsetenv("TMPDIR");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadFileBytes(folder / "OUT.XLSX").substr(0, 2), "PK");
  int files = 0;
  for (const auto& entry : fs::directory_iterator(folder.Path())) files += entry.path().filename().string().starts_with(".");
  EXPECT_EQ(files, 0) << "no temporary file is left";
}

}  // namespace
}  // namespace parvane
