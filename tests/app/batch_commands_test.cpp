// The batch tool's commands doing their work, as a user runs them one after the other: an
// example economy built and calibrated, solved, its result read back by the table commands
// and described by info; a demonstration store; the sample workspace written out.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/batch_run.h"
#include "support/temp_folder.h"

namespace parvane {
namespace {

namespace fs = std::filesystem;

using testing::BatchRun;
using testing::Quoted;
using testing::RunBatch;
using testing::TempFolder;

BatchRun Expect(const TempFolder& folder, const std::string& arguments) {
  BatchRun run = RunBatch(folder, arguments);
  EXPECT_EQ(run.status, 0) << arguments << "\n" << run.err;
  EXPECT_EQ(run.err, "") << arguments;
  return run;
}

TEST(BatchCommands, AnExampleModelIsBuiltSolvedAndItsResultShown) {
  TempFolder folder;
  const std::string model = Quoted(folder / "WORLD.VZM"), result = Quoted(folder / "OUT.VZM");
  Expect(folder, "example-model --shape world -o " + model);
  EXPECT_TRUE(fs::exists(folder / "WORLD.CFF"));
  const BatchRun solved = Expect(folder, "solve " + model + " -o " + result + " --tolerance 1e-7");
  EXPECT_NE(solved.out.find("Solved by the "), std::string::npos) << solved.out;
  EXPECT_TRUE(fs::exists(folder / "OUT.CFF"));

  const BatchRun errors = Expect(folder, "errors " + result);
  EXPECT_EQ(errors.out.rfind("Equation Errors\n", 0), 0u) << errors.out;
  const BatchRun welfare = Expect(folder, "welfare " + result);
  EXPECT_NE(welfare.out.find("=efficiency gain"), std::string::npos) << welfare.out;
  const BatchRun info = Expect(folder, "info " + result);
  EXPECT_NE(info.out.find((folder / "OUT.CFF")), std::string::npos) << info.out;
}

TEST(BatchCommands, ADemonstrationStoreIsWrittenAndDescribed) {
  TempFolder folder;
  Expect(folder, "demo-store -o " + Quoted(folder / "DEMO.VZM") + " --industries 5 --goods 3 --households 2");
  const BatchRun info = Expect(folder, "info " + Quoted(folder / "DEMO.VZM"));
  EXPECT_NE(info.out.find('5'), std::string::npos) << info.out;
}

TEST(BatchCommands, TheSampleWorkspaceIsWrittenAsShipped) {
  TempFolder folder;
  Expect(folder, "sample -o " + Quoted(folder / "sample"));
  for (const char* name : {"USE.DAT", "MAKE.DAT", "Indirect.Tax", "INDUSTRY.AGG", "FAMEX.DAT"})
    EXPECT_EQ(testing::ReadFileBytes(folder / "sample/" + name),
              testing::ReadFileBytes(std::string(PARVANE_SAMPLE_DATA) + "/" + name))
        << name;
}

}  // namespace
}  // namespace parvane
