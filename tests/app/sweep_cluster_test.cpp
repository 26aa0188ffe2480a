#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "support/batch_run.h"
#include "support/temp_folder.h"

namespace parvane {
namespace {

using testing::Quoted;
using testing::ReadFileBytes;
using testing::TempFolder;

const std::string kSample = PARVANE_SAMPLE_DATA;
const std::string kBatch = PARVANE_BATCH_PATH;

int Shell(const std::string& command) {
  const int raw = std::system(command.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// The sample's sweep as a Slurm job array on a one-node cluster the script starts, merged
// and compared with a local run by the script itself. The script bounds its own waits; the
// timeout here ends it (and so its cluster, which it stops on TERM) should one still hang.
TEST(SweepCluster, SlurmJobArrayGivesTheRowsOfALocalRun) {
  TempFolder folder;
  const int status = Shell("timeout -k 60 900 " + Quoted(kSample + "/../../scripts/slurm-sweep-check") + " " +
                           Quoted(kBatch) + " 4 > " + Quoted(folder / "out.txt") + " 2>&1");
  if (status == 77) GTEST_SKIP() << ReadFileBytes(folder / "out.txt");
  EXPECT_EQ(status, 0) << ReadFileBytes(folder / "out.txt");
}

// The README's GNU parallel line: four shards side by side, merged by sweep-report.
TEST(SweepCluster, GnuParallelShardsGiveTheRowsOfALocalRun) {
  if (Shell("command -v parallel >/dev/null 2>&1") != 0) GTEST_SKIP() << "GNU parallel is not installed";
  TempFolder folder;
  const std::string sweep = Quoted(kSample + "/LABOR_TAX.SWEEP");
  ASSERT_EQ(Shell(Quoted(kBatch) + " sweep " + sweep + " -o " + Quoted(folder / "local.csv") + " --jobs 1 >/dev/null 2>&1"), 0);
  ASSERT_EQ(Shell("parallel --will-cite " + Quoted(kBatch) + " sweep " + sweep + " -o " + Quoted(folder.Path()) +
                  "rows_{}.csv --jobs 1 --shard {}/4 ::: 1 2 3 4 >/dev/null 2>&1"),
            0);
  std::string shards;
  for (int k = 1; k <= 4; ++k) shards += " " + Quoted(folder / ("rows_" + std::to_string(k) + ".csv"));
  ASSERT_EQ(Shell(Quoted(kBatch) + " sweep-report" + shards + " -o " + Quoted(folder / "report.csv") + " --rows " +
                  Quoted(folder / "merged.csv") + " >/dev/null 2>&1"),
            0);
  EXPECT_EQ(ReadFileBytes(folder / "merged.csv"), ReadFileBytes(folder / "local.csv"));
}

}  // namespace
}  // namespace parvane
