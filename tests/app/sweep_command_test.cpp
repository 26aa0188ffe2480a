/*
 * Tests the sweep and sweep-report commands through the batch program. SweepFile writes a
 * labor-tax sweep over the sample with a given number of draws and seed. Sweep runs it and returns
 * the rows file's bytes. Lines counts the rows, where a sweep of n draws has a header and n rows,
 * so n + 1 lines. Most tests compare whole rows files byte for byte across job counts, shards, a
 * killed-and-resumed run and two ways of naming the input. Others check that bad arguments and
 * paths that would overwrite inputs are refused before anything is written.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/batch_run.h"
#include "support/temp_folder.h"

namespace parvane {
namespace {

using testing::BatchRun;
using testing::Quoted;
using testing::ReadFileBytes;
using testing::RunBatch;
using testing::TempFolder;

const std::string kSample = PARVANE_SAMPLE_DATA;

/// The sample's labor-tax sweep with fewer draws, so that the identities run quickly.
std::string SweepFile(const TempFolder& folder, int draws, int seed = 20261216, const std::string& name = "LABOR.SWEEP") {
  // The sweep varies two groups of parameters and reports welfare and mct. The draws and seed set
  // which rows appear, so two sweeps with equal values must give equal rows.
  return folder.MakeFile(name, "data " + kSample + "/SAMPLE.CFF\n" + "assumptions " + kSample + "/SAMPLE.CAL\n" +
                                            "scenario " + kSample + "/LABOR_TAX.SCN\n" +
                                            "base instrument state:16\n"
                                            "vary armington all factor uniform 0.5 1.5\n"
                                            "vary labor-supply all factor triangular 0.95 1.2 1.45\n"
                                            "draws " + std::to_string(draws) + "\nseed " + std::to_string(seed) +
                                            "\nreport welfare\nreport mct\n");
}

// This uses EXPECT and not ASSERT, so a failed run is recorded but the file is still read,
// possibly empty, and the caller's comparison fails too.
std::string Sweep(const TempFolder& folder, const std::string& sweep, const std::string& rows, const std::string& more = "") {
  const BatchRun run = RunBatch(folder, "sweep " + Quoted(sweep) + " -o " + Quoted(rows) + " " + more);
  EXPECT_EQ(run.status, 0) << run.err;
  return ReadFileBytes(rows);
}

// Counts newline characters, so a last row without a newline is not counted.
int Lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

TEST(SweepCommand, RowsAreTheSameForEverySplitOfTheWork) {
  TempFolder folder;
  const std::string sweep = SweepFile(folder, 8);
  const std::string one = Sweep(folder, sweep, folder / "ONE.csv", "--jobs 1");
  // Eight draws give a header and 8 rows, so 9 lines.
  ASSERT_EQ(Lines(one), 9);
  EXPECT_EQ(one.find("failed"), std::string::npos) << one;
  EXPECT_EQ(Sweep(folder, sweep, folder / "TWO.csv", "--jobs 2"), one);

  std::string shards;
  for (int k = 1; k <= 4; ++k) {
    const std::string part = folder / ("PART" + std::to_string(k) + ".csv");
    // Each of the four shards of 8 draws holds 2 rows plus its header, so 3 lines.
    EXPECT_EQ(Lines(Sweep(folder, sweep, part, "--jobs 1 --shard " + std::to_string(k) + "/4")), 3);
    shards += " " + Quoted(part);
  }
  // The merged rows must match the single-job run byte for byte, so the merge restores both the
  // order of the draws and the header.
  const BatchRun report = RunBatch(folder, "sweep-report" + shards + " -o " + Quoted(folder / "REPORT.csv") + " --rows " +
                                               Quoted(folder / "MERGED.csv"));
  ASSERT_EQ(report.status, 0) << report.err;
  EXPECT_EQ(ReadFileBytes(folder / "MERGED.csv"), one);
  EXPECT_NE(ReadFileBytes(folder / "REPORT.csv").find("EV total"), std::string::npos);
  // The report writes an .xlsx workbook beside the .csv named by -o.
  EXPECT_NE(ReadFileBytes(folder / "REPORT.xlsx").size(), 0u);
  EXPECT_NE(report.out.find("8 draws (monte-carlo): 8 solved, 0 failed"), std::string::npos) << report.out;
}

TEST(SweepCommand, AKilledSweepResumesToTheSameRows) {
  // Enough draws that the kill comes long before the end.
  TempFolder folder;
  // 400 draws give 401 lines, so a kill after 3 lines leaves most of the draws to be resumed.
  const std::string sweep = SweepFile(folder, 400);
  const std::string whole = Sweep(folder, sweep, folder / "WHOLE.csv", "--jobs 2");
  ASSERT_EQ(Lines(whole), 401);
  const std::string killed = folder / "KILLED.csv";
  // Starts the sweep in the background and polls every 5 ms until the rows file has at least 3
  // lines, then sends SIGKILL so that no shutdown code runs.
  const std::string command = "(" + std::string(PARVANE_BATCH_PATH) + " sweep " + Quoted(sweep) + " -o " + Quoted(killed) +
                              " --jobs 1 2>/dev/null & pid=$!; while [ \"$(cat " + Quoted(killed) +
                              " 2>/dev/null | wc -l)\" -lt 3 ]; do sleep 0.005; done; kill -9 $pid; wait $pid) 2>/dev/null";
  std::system(command.c_str());
  const std::string partial = ReadFileBytes(killed);
  ASSERT_GE(Lines(partial), 3);
  ASSERT_LT(Lines(partial), 401) << "the sweep ended before it was killed";
  // The kill may also cut a row short: the resumed sweep drops it and runs its draw again.
  testing::WriteFileBytes(killed, partial + "399,400,monte-carlo,0.0025,1.0");
  const BatchRun resumed = RunBatch(folder, "sweep " + Quoted(sweep) + " -o " + Quoted(killed) + " --jobs 2");
  ASSERT_EQ(resumed.status, 0) << resumed.err;
  EXPECT_NE(resumed.err.find("was cut short; its draw runs again"), std::string::npos) << resumed.err;
  // The resumed rows must equal an uninterrupted run's rows, so dropping the cut row and running
  // its draw again loses and doubles nothing.
  EXPECT_EQ(ReadFileBytes(killed), whole);
}

TEST(SweepCommand, ADynamicSweepGivesTheSameRowsOnEveryJobCountAndLeavesNoFiles) {
  TempFolder folder;
  // The same labor-tax sweep over three periods, with 4 draws and seed 11.
  const std::string sweep = folder.MakeFile(
      "DYNAMIC.SWEEP", "data " + kSample + "/SAMPLE.CFF\nassumptions " + kSample + "/SAMPLE.CAL\nscenario " + kSample +
                           "/LABOR_TAX.SCN\nbase instrument state:16\nperiods 3\n"
                           "vary armington all factor uniform 0.5 1.5\n"
                           "vary labor-supply all factor triangular 0.95 1.2 1.45\ndraws 4\nseed 11\nreport welfare\nreport mct\n");
  // The draws' folders go to the temporary folder the sweep is given.
  const std::string scratch = folder / "scratch";
  std::filesystem::create_directory(scratch);
  // TMPDIR is saved and restored afterwards, so the redirect does not leak into the tests that
  // follow in this process.
  const char* saved = std::getenv("TMPDIR");
  const std::string previous = saved != nullptr ? saved : "";
  ::setenv("TMPDIR", scratch.c_str(), 1);
  const std::string one = Sweep(folder, sweep, folder / "ONE.csv", "--jobs 1");
  const std::string two = Sweep(folder, sweep, folder / "TWO.csv", "--jobs 2");
  if (saved != nullptr) ::setenv("TMPDIR", previous.c_str(), 1);
  else ::unsetenv("TMPDIR");
  // Four draws give 5 lines.
  ASSERT_EQ(Lines(one), 5);
  EXPECT_NE(one.find("PV EV total"), std::string::npos) << one;
  EXPECT_EQ(one.find("failed"), std::string::npos) << one;
  EXPECT_EQ(two, one);
  // An empty scratch folder shows that every draw's run folder was removed after use.
  EXPECT_TRUE(std::filesystem::is_empty(scratch));
}

TEST(SweepCommand, AModelFileWithItsAssumptionsSweepsAsItsDataFileDoes) {
  TempFolder folder;
  // A copy of the sample's model, which names SAMPLE.CFF: found beside it.
  for (const char* name : {"SAMPLE.VZM", "SAMPLE.CFF"})
    testing::WriteFileBytes(folder / name, ReadFileBytes(kSample + "/" + name));
  std::string text = ReadFileBytes(SweepFile(folder, 3));
  const std::string data = "data " + kSample + "/SAMPLE.CFF";
  // Only the data line changes, so the two sweeps differ in nothing but how the input is named.
  text.replace(text.find(data), data.size(), "model SAMPLE.VZM");
  const std::string byModel = folder.MakeFile("MODEL.SWEEP", text);
  EXPECT_EQ(Sweep(folder, byModel, folder / "MODEL.csv", "--jobs 1"),
            Sweep(folder, SweepFile(folder, 3), folder / "DATA.csv", "--jobs 1"));

  // The model file is an input the rows may not replace; a model file that cannot be read
  // is refused before any draw.
  const BatchRun over = RunBatch(folder, "sweep " + Quoted(byModel) + " -o " + Quoted(folder / "SAMPLE.VZM"));
  EXPECT_EQ(over.status, 1);
  EXPECT_NE(over.err.find("the model file"), std::string::npos) << over.err;
  // 10 is the length of "SAMPLE.VZM". Its first occurrence is in the model line, so the sweep now
  // names a model that does not exist.
  text.replace(text.find("SAMPLE.VZM"), 10, "NOSUCH.VZM");
  const BatchRun missing = RunBatch(folder, "sweep " + Quoted(folder.MakeFile("NOSUCH.SWEEP", text)) + " -o " +
                                                Quoted(folder / "NOSUCH.csv"));
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("NOSUCH.VZM"), std::string::npos) << missing.err;
  // No rows file is created for a sweep that fails before its first draw.
  EXPECT_FALSE(std::ifstream(folder / "NOSUCH.csv").good());
}

TEST(SweepCommand, TheReportDrawsTheWelfareHistogramAsPngOrSvg) {
  TempFolder folder;
  const std::string rows = folder / "ROWS.csv";
  Sweep(folder, SweepFile(folder, 6), rows, "--jobs 2");
  const std::string png = folder / "WELFARE.png", svg = folder / "WELFARE.svg";
  BatchRun run = RunBatch(folder, "sweep-report " + Quoted(rows) + " -o " + Quoted(folder / "R.csv") + " --chart " + Quoted(png));
  // A build without charts says so on standard error, and the test is skipped rather than failed.
  if (run.err.find("built without the workbench's charts") != std::string::npos) GTEST_SKIP() << run.err;
  ASSERT_EQ(run.status, 0) << run.err;
  // A PNG: its signature, then the header chunk with the picture's size (1200 x 800).
  const std::string picture = ReadFileBytes(png);
  // At least 24 bytes must be present for the header checks at offsets 16 to 23 to read inside the
  // file.
  ASSERT_GT(picture.size(), 24u);
  EXPECT_EQ(picture.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  EXPECT_EQ(picture.substr(12, 4), "IHDR");
  // The IHDR data starts with the width and then the height, each a four-byte big-endian number.
  EXPECT_EQ(picture.substr(16, 8), std::string("\0\0\x04\xb0\0\0\x03\x20", 8));
  run = RunBatch(folder, "sweep-report " + Quoted(rows) + " -o " + Quoted(folder / "R.csv") + " --chart " + Quoted(svg));
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string drawing = ReadFileBytes(svg);
  EXPECT_NE(drawing.find("<svg"), std::string::npos);
  EXPECT_NE(drawing.find("</svg>"), std::string::npos);
  EXPECT_NE(drawing.find("EV total"), std::string::npos);

  // Another picture format, or a chart over a rows file, is refused before anything is written.
  const struct {
    std::string chart, message;
  } refused[] = {{folder / "WELFARE.csv", "A chart is written as .png or .svg"}, {rows, "ROWS.csv"}};
  for (const auto& c : refused) {
    SCOPED_TRACE(c.chart);
    run = RunBatch(folder, "sweep-report " + Quoted(rows) + " -o " + Quoted(folder / "NEW.csv") + " --chart " + Quoted(c.chart));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // NEW.csv never appearing shows the refusal came before any output was written.
    EXPECT_FALSE(std::ifstream(folder / "NEW.csv").good());
  }
}

TEST(SweepCommand, MissingDoubledOrForeignRowsAreRefused) {
  TempFolder folder;
  const std::string sweep = SweepFile(folder, 4);
  // With two shards, shard 1 holds draws 1 and 3 and shard 2 holds draws 2 and 4, as the "missing:
  // 2 4" message below requires.
  for (int k = 1; k <= 2; ++k) Sweep(folder, sweep, folder / ("P" + std::to_string(k) + ".csv"), "--shard " + std::to_string(k) + "/2");
  const std::string p1 = Quoted(folder / "P1.csv"), p2 = Quoted(folder / "P2.csv"), out = Quoted(folder / "R.csv");
  struct Case {
    std::string arguments, message;
  };
  // Every case must exit with status 1 and leave R.csv unwritten.
  const Case cases[] = {
      {"sweep-report " + p1 + " -o " + out, "2 of 4 draws are missing: 2 4"},
      {"sweep-report " + p1 + " " + p2 + " " + p1 + " -o " + out, "Draw 1 is in"},
      {"sweep-report " + p1 + " " + p2 + " -o " + p1, "P1.csv"},  // the report would replace a rows file
      // A rows file of another seed is not resumed, nor one of another shard.
      {"sweep " + Quoted(SweepFile(folder, 4, 7, "SEED7.SWEEP")) + " -o " + p1, "was made by another sweep (other seed, draws or distributions)"},
      {"sweep " + Quoted(sweep) + " -o " + p1 + " --shard 2/2", "was made by another sweep shard"},
      {"sweep " + Quoted(sweep) + " -o " + Quoted(sweep), "the sweep file"},
      {"sweep " + Quoted(sweep) + " -o " + out + " --shard 3/2", "--shard takes K/N with 1 <= K <= N"},
      {"sweep " + Quoted(sweep) + " -o " + out + " --shards 3", "--shards goes with --slurm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const BatchRun run = RunBatch(folder, c.arguments);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  EXPECT_FALSE(std::ifstream(folder / "R.csv").good());
}

TEST(SweepCommand, SlurmScriptsQuoteEveryPath) {
  TempFolder folder;
  const std::string sweep = SweepFile(folder, 4);
  // The apostrophe in the folder name tests shell quoting in every script.
  const std::string jobs = folder / "it's jobs";
  const BatchRun run = RunBatch(folder, "sweep " + Quoted(sweep) + " -o " + Quoted(folder / "ROWS.csv") + " --slurm \"" +
                                            jobs + "\" --shards 2");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(std::ifstream(folder / "ROWS.csv").good());  // nothing is run
  const std::string array = ReadFileBytes(jobs + "/array.sbatch");
  EXPECT_NE(array.find("#SBATCH --array=1-2"), std::string::npos) << array;
  // Inside single quotes the apostrophe is written as '\'', and the task id is spliced in outside
  // the quotes so the shell expands it.
  EXPECT_NE(array.find("it'\\''s jobs/rows_'\"$SLURM_ARRAY_TASK_ID\"'.csv' --jobs 1 --shard \"$SLURM_ARRAY_TASK_ID\"/2"),
            std::string::npos)
      << array;
  EXPECT_NE(ReadFileBytes(jobs + "/report.sbatch").find("rows_2.csv' -o"), std::string::npos);
  for (const char* script : {"/array.sbatch", "/report.sbatch", "/submit.sh"})
    EXPECT_EQ(std::system(("sh -n \"" + jobs + script + "\" 2>/dev/null").c_str()), 0) << script;
}

}  // namespace
}  // namespace parvane
