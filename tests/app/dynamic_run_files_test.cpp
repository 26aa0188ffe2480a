// The files of dynamic runs as units: a run removes only the files of earlier runs, never
// its own input; a reader takes a sequence only when its record vouches for every file; the
// record itself is read with every check.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "simulation/dynamic_run.h"
#include "simulation/dynamic_run_files.h"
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
using testing::WriteFileBytes;

// Tests the folder of dynamic runs end to end through the batch program. The suite makes one base
// case over periods 0 to 2 and one shocked scenario in a shared folder. Each test copies that
// folder and then spoils it, replaces it or kills the program on it. The tests check that runs
// clear only the files of earlier runs, never touch their own input, and that readers refuse any
// sequence whose record does not vouch for every file. The run folder path ends in a slash, so
// file names are joined by plain string concatenation.
const std::string kSample = std::string(PARVANE_SAMPLE_DATA) + "/SAMPLE.VZM";

/// A base case and its scenario over periods 0..2 of the sample in runs/, made once; each
/// test works on a copy.
class DynamicRunFiles : public ::testing::Test {
 public:
  // Runs once for the whole suite, so the two solves happen only once. The scenario must come
  // second because it reads the base case's record from the same folder.
  static void SetUpTestSuite() {
    made_ = new TempFolder;
    const std::string runs = Quoted(*made_ / "runs");
    BatchRun run = RunBatch(*made_, "dynamic base " + Quoted(kSample) + " --folder " + runs + " --periods 2");
    ASSERT_EQ(run.status, 0) << run.err;
    run = RunBatch(*made_, "dynamic scenario " + Quoted(kSample) + " --folder " + runs + " --shock '0:*:1=X*1.1'");
    ASSERT_EQ(run.status, 0) << run.err;
  }
  // made_ is owned here and freed only after every test of the suite has run.
  static void TearDownTestSuite() { delete made_; }

  // Gives each test its own copy of the finished runs, so a test that spoils or replaces them
  // leaves the shared folder intact for the next test.
  DynamicRunFiles() { fs::copy(*made_ / "runs", runs); }

  BatchRun Compare() { return RunBatch(folder, "compare-dynamic " + Quoted(runs)); }
  BatchRun Scenario(const std::string& model = kSample) {
    return RunBatch(folder, "dynamic scenario " + Quoted(model) + " --folder " + Quoted(runs));
  }

  // The suite-wide folder holding the runs that every test copies; it is null until SetUpTestSuite
  // runs.
  static TempFolder* made_;
  TempFolder folder;
  // Declared after folder so that folder is constructed first. The trailing slash lets names such
  // as "BASE_001.VZM" be appended directly.
  const std::string runs = folder / "runs/";
};

// Stays null outside the suite, so the fixture constructor depends on SetUpTestSuite having run.
TempFolder* DynamicRunFiles::made_ = nullptr;

TEST_F(DynamicRunFiles, AFinishedPairOfRunsIsCompared) {
  const BatchRun run = Compare();
  EXPECT_EQ(run.status, 0) << run.err;
}

// Unrelated files, a file named like a run file (BASE_X.VZM) and the starting model with its data
// file must survive the --replace. A one-period run writes only BASE_000 and BASE_001, so BASE_002
// from the earlier two-period run could only vanish by being removed, not overwritten.
TEST_F(DynamicRunFiles, ReplaceRemovesOnlyTheFilesOfEarlierRuns) {
  for (const char* name : {"OTHER.VZM", "OTHER.CFF", "notes.txt", "BASE_X.VZM"}) WriteFileBytes(runs + name, "mine");
  fs::copy_file(kSample, runs + "START.VZM");  // its data file SAMPLE.CFF is found beside it
  fs::copy_file(std::string(PARVANE_SAMPLE_DATA) + "/SAMPLE.CFF", runs + "SAMPLE.CFF");
  BatchRun run = RunBatch(folder, "dynamic base " + Quoted(runs + "START.VZM") + " --folder " + Quoted(runs) +
                                      " --periods 1 --replace");
  ASSERT_EQ(run.status, 0) << run.err;
  for (const char* name : {"OTHER.VZM", "OTHER.CFF", "notes.txt", "BASE_X.VZM", "START.VZM", "SAMPLE.CFF"})
    EXPECT_TRUE(fs::exists(runs + name)) << name;
  EXPECT_FALSE(fs::exists(runs + "BASE_002.VZM"));
  EXPECT_FALSE(fs::exists(runs + "SCEN_000.VZM"));
  EXPECT_FALSE(fs::exists(runs + kScenarioRecordName));
}

TEST_F(DynamicRunFiles, ARunNeverRemovesOrOverwritesTheModelItStartsFrom) {
  struct Case {
    const char* name;
    std::string arguments;
  };
  // Each case points the starting model at a file that the run would otherwise remove or rewrite.
  const Case cases[] = {
      {"scenario from one of its own files", "dynamic scenario " + Quoted(runs + "SCEN_001.VZM") + " --folder " + Quoted(runs)},
      {"base case from one of the files it replaces",
       "dynamic base " + Quoted(runs + "BASE_001.VZM") + " --folder " + Quoted(runs) + " --replace"},
      {"base case from a scenario file it removes",
       "dynamic base " + Quoted(runs + "SCEN_002.VZM") + " --folder " + Quoted(runs) + " --periods 0 --replace"},
  };
  // The folder is not reset between cases, so each case also relies on the refusals before it
  // having left every file as it was.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string before = ReadFileBytes(runs + "SCEN_001.VZM") + ReadFileBytes(runs + "BASE_001.VZM");
    const BatchRun run = RunBatch(folder, c.arguments);
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.err.find("which this command reads"), std::string::npos) << run.err;
    EXPECT_EQ(ReadFileBytes(runs + "SCEN_001.VZM") + ReadFileBytes(runs + "BASE_001.VZM"), before);
    // A comparison that still succeeds shows the base case, the scenario and both records stayed
    // consistent, not only the two files that were read back.
    EXPECT_EQ(Compare().status, 0) << "the runs are left whole";
  }
}

// Each output path is one file of the run: a period model, a period data file and the scenario
// record. A refused comparison must leave that file's bytes as they were.
TEST_F(DynamicRunFiles, TheComparisonNeverWritesOverTheRunItReads) {
  for (const char* name : {"BASE_000.VZM", "SCEN_002.CFF", "SCEN_RUN.TXT"}) {
    SCOPED_TRACE(name);
    const std::string before = ReadFileBytes(runs + name);
    const BatchRun run = RunBatch(folder, "compare-dynamic " + Quoted(runs) + " --format text -o " + Quoted(runs + name));
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.err.find("a file of the dynamic run"), std::string::npos) << run.err;
    EXPECT_EQ(ReadFileBytes(runs + name), before);
  }
}

/// What a killed, mixed or hand-changed folder looks like to the readers: refused, with a
/// message, by the comparison (and by a scenario where the base case is the problem).
TEST_F(DynamicRunFiles, ReadersRefuseSequencesThatAreNotOneFinishedRun) {
  struct Case {
    const char* name;
    std::function<void(const std::string& runs)> spoil;
    const char* message;
    bool baseSpoiled;
  };
  // baseSpoiled marks the spoils that the scenario command must also refuse, because a scenario
  // starts by reading the base case.
  const Case cases[] = {
      {"a scenario killed after it cleared its record", [](const std::string& r) { fs::remove(r + kScenarioRecordName); },
       "No finished scenario", false},
      {"a period of the scenario from another run",
       [](const std::string& r) { fs::copy_file(r + "BASE_001.VZM", r + "SCEN_001.VZM", fs::copy_options::overwrite_existing); },
       "SCEN_001.VZM is not the file this scenario saved", false},
      {"a later period left by a longer scenario",
       [](const std::string& r) { fs::copy_file(r + "SCEN_002.VZM", r + "SCEN_003.VZM"); },
       "SCEN_003.VZM does not belong to this scenario", false},
      {"a base case killed after it cleared its record", [](const std::string& r) { fs::remove(r + kBaseCaseRecordName); },
       "No base case in", true},
      {"a period of the base case changed",
       [](const std::string& r) { WriteFileBytes(r + "BASE_002.CFF", ReadFileBytes(r + "BASE_001.CFF")); },
       "BASE_002.VZM is not the file this base case saved", true},
      {"a later period left by a longer base case",
       [](const std::string& r) { fs::copy_file(r + "BASE_002.VZM", r + "BASE_003.VZM"); },
       "BASE_003.VZM does not belong to this base case", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The folder is rebuilt from the shared copy each time, so each spoil is tested alone rather
    // than on top of the spoils before it.
    fs::remove_all(runs);
    fs::copy(*made_ / "runs", runs);
    c.spoil(runs);
    BatchRun run = Compare();
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // A refusal prints nothing on standard output, so no partial comparison reaches the reader.
    EXPECT_EQ(run.out, "");
    if (!c.baseSpoiled) continue;
    run = Scenario();
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}

/// The record's own lines: every value in range, every line whole, nothing after its end.
TEST_F(DynamicRunFiles, TheBaseCaseRecordIsReadWithEveryCheck) {
  // The record's lines end in CRLF. line2 is the offset where the second line (the settings)
  // starts, and line3 is the offset where the third line starts.
  const std::string record = ReadFileBytes(runs + kBaseCaseRecordName);
  const std::size_t line2 = record.find("\r\n") + 2, line3 = record.find("\r\n", line2) + 2;
  const std::string settings = record.substr(line2, line3 - line2 - 2);
  // Rebuilds the record with only its second line replaced by text, keeping its first line and
  // everything after the second line byte for byte.
  const auto withSettings = [&](const std::string& text) { return record.substr(0, line2) + text + "\r\n" + record.substr(line3); };
  // For a settings line such as "2,a,b", rest is ",a,b", so "0" + rest changes only the first
  // number. The ratio case drops the second number to give "2,7,b".
  const std::string rest = settings.substr(settings.find(','));
  struct Case {
    const char* name;
    std::string bytes;
    const char* message;
  };
  const Case cases[] = {
      {"a period count of 0", withSettings("0" + rest), "expected the fingerprints of BASE_000.VZM"},
      {"a period count of 200", withSettings("200" + rest), "the last period must be a whole number from 0 to 125"},
      {"a ratio of 7", withSettings("2,7" + rest.substr(rest.find(',', 1))), "the biological growth ratio must be between 0 and 1"},
      {"a switch of 2", withSettings(settings.substr(0, settings.rfind(',')) + ",2"), "a switch must be 0 or 1"},
      {"an extra number", withSettings(settings + ",1"), "more than 6 numbers"},
      {"trailing NUL bytes", record + std::string(4, '\0'), "the record does not end where it should"},
      {"no end line", record.substr(0, record.rfind("end")), "the record does not end where it should"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFileBytes(runs + kBaseCaseRecordName, c.bytes);
    const BatchRun run = Scenario();
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // The record's bytes being unchanged shows the refusal came before any run could rewrite it.
    EXPECT_EQ(ReadFileBytes(runs + kBaseCaseRecordName), c.bytes) << "nothing was run";
  }
}

/// A base case killed while it clears the earlier run (the sixth removal, as
/// `strace -e inject` does it) leaves no record a scenario could follow.
TEST_F(DynamicRunFiles, AKillDuringTheClearingLeavesNoRecordToFollow) {
  // Skipped rather than failed where strace is not available.
  if (std::system("command -v strace > /dev/null") != 0) GTEST_SKIP() << "strace is missing";
  // With -f, strace follows forked children too. The program receives SIGKILL at the sixth unlink
  // or unlinkat call it makes.
  const std::string command = "strace -f -o /dev/null -e inject=unlink,unlinkat:signal=SIGKILL:when=6 " +
                              std::string(PARVANE_BATCH_PATH) + " dynamic base " + Quoted(kSample) + " --folder " +
                              Quoted(runs) + " --periods 2 --replace > /dev/null 2>&1";
  EXPECT_NE(std::system(command.c_str()), 0);
  // The record must already be gone once the clearing has begun, so a killed clearing can never
  // leave a record that names removed files.
  EXPECT_FALSE(fs::exists(runs + kBaseCaseRecordName));
  const BatchRun run = Scenario();
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.err.find("No base case in"), std::string::npos) << run.err;
  EXPECT_NE(Compare().status, 0);
}

}  // namespace
}  // namespace parvane
