// Every command of the batch tool on input that must fail, as a user runs it: a non-zero
// exit status, a message, and no file written or replaced; and saves made to fail by a full
// disk, a read-only folder, an output name that is a folder or one of the command's inputs.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "support/batch_run.h"
#include "support/file_edits.h"
#include "support/temp_folder.h"

namespace parvane {
namespace {

namespace fs = std::filesystem;

using testing::BatchRun;
using testing::Lines;
using testing::Quoted;
using testing::ReadFileBytes;
using testing::ReplaceLine;
using testing::RunBatch;
using testing::TempFolder;
using testing::WriteFileBytes;

/// Every file under `folder` with its content (the batch tool's own stdout and stderr files
/// aside), to show that a failed command wrote nothing.
std::map<std::string, std::string> Listing(const std::string& folder) {
  std::map<std::string, std::string> files = testing::Listing(folder);
  std::erase_if(files, [](const auto& file) {
    return file.first.ends_with("stdout.txt") || file.first.ends_with("stderr.txt");
  });
  return files;
}

/// The files added (+), removed (-) or changed (~) between two listings.
std::string Changes(const std::map<std::string, std::string>& before, const std::map<std::string, std::string>& after) {
  std::string changes;
  for (const auto& [name, bytes] : after) {
    const auto old = before.find(name);
    if (old == before.end()) changes += " +" + name;
    else if (old->second != bytes) changes += " ~" + name;
  }
  for (const auto& [name, bytes] : before)
    if (!after.count(name)) changes += " -" + name;
  return changes;
}

/// A folder with a small calibrated model M.VZM/M.CFF, an existing result pair OUT.VZM/OUT.CFF
/// and a copy of the sample workspace in data/ with an empty scratch/.
class BatchFailures : public ::testing::Test {
 public:
  static void SetUpTestSuite() {
    model_ = new TempFolder;
    const BatchRun run = RunBatch(*model_, "example-model --shape small -o " + Quoted(*model_ / "M.VZM"));
    ASSERT_EQ(run.status, 0) << run.err;
  }
  static void TearDownTestSuite() { delete model_; }

  BatchFailures() {
    for (const char* name : {"M.VZM", "M.CFF"}) fs::copy_file(*model_ / name, folder / name);
    ReplaceLine(folder / "M.VZM", 1, folder / "M.CFF");
    fs::copy_file(folder / "M.VZM", folder / "OUT.VZM");
    fs::copy_file(folder / "M.CFF", folder / "OUT.CFF");
    ReplaceLine(folder / "OUT.VZM", 1, folder / "OUT.CFF");
    fs::copy(PARVANE_SAMPLE_DATA, data);
    fs::create_directories(scratch);
  }

  std::string Folders() const { return "--data " + Quoted(data) + " --scratch " + Quoted(scratch); }

  /// The model with a negative consumer demand, so that no welfare measure can be taken.
  void BreakWelfare() {
    const std::vector<std::string> lines = Lines(ReadFileBytes(folder / "M.CFF"));
    const int n = 4, h = 2, c = 2, agents = h + 2, g = 3 * n + 8, t = 3 * n + 14;
    ASSERT_EQ(lines.at(0), "4,2,2");
    const std::size_t demand = 1 + (h + 1) * 3 + n + c + (agents + 1) + (n + 1) * ((n + 1) + 26 + (g - n) + t);
    ReplaceLine(folder / "M.CFF", demand + 1, "-5");
  }

  static TempFolder* model_;
  TempFolder folder;
  const std::string data = folder / "data/", scratch = folder / "scratch/";
};

TempFolder* BatchFailures::model_ = nullptr;

TEST_F(BatchFailures, EveryCommandExitsNonZeroWithAMessageAndWritesNothing) {
  struct Case {
    const char* name;
    std::function<std::string(BatchFailures&)> arguments;  ///< after breaking what it needs
    const char* message;                                    ///< expected within standard error
    /// Pre-calibration leaves its intermediate tables in the scratch folder as it goes.
    bool scratchWritten = false;
  };
  const Case cases[] = {
      {"info of /dev/zero", [](BatchFailures&) { return std::string("info /dev/zero"); }, "It is a device"},
      {"info of a model holding -inf",
       [](BatchFailures& t) {
         ReplaceLine(t.folder / "M.VZM", 5, "-inf,1,1,1,1,1");
         return "info " + Quoted(t.folder / "M.VZM");
       },
       "Line 5: \"-inf\" is not a finite number."},
      {"errors of a pipe",
       [](BatchFailures& t) {
         ::mkfifo((t.folder / "P.VZM").c_str(), 0600);
         return "errors " + Quoted(t.folder / "P.VZM");
       },
       "It is a pipe"},
      {"welfare that cannot be measured",
       [](BatchFailures& t) {
         t.BreakWelfare();
         return "welfare " + Quoted(t.folder / "M.VZM");
       },
       "The welfare changes of this result cannot be computed."},
      {"solve of a model whose data file holds nan",
       [](BatchFailures& t) {
         ReplaceLine(t.folder / "M.CFF", 2, "nan,1,1,1");
         return "solve " + Quoted(t.folder / "M.VZM") + " -o " + Quoted(t.folder / "NEW.VZM");
       },
       "Line 2: \"nan\" is not a finite number."},
      {"solve onto its own data file",
       [](BatchFailures& t) { return "solve " + Quoted(t.folder / "M.VZM") + " -o " + Quoted(t.folder / "M.CFF"); },
       "would replace the data file"},
      {"solve onto its own model file",
       [](BatchFailures& t) { return "solve " + Quoted(t.folder / "M.VZM") + " -o " + Quoted(t.folder / "M.VZM"); },
       "would replace the model file"},
      {"solve onto a folder",
       [](BatchFailures& t) {
         fs::create_directory(t.folder / "DIR.VZM");
         return "solve " + Quoted(t.folder / "M.VZM") + " -o " + Quoted(t.folder / "DIR.VZM");
       },
       "It is a folder"},
      {"solve into a folder name",
       [](BatchFailures& t) { return "solve " + Quoted(t.folder / "M.VZM") + " -o " + Quoted(t.data); },
       "not a file name"},
      {"demo-store into a folder name", [](BatchFailures& t) { return "demo-store -o " + Quoted(t.data); },
       "not a file name"},
      {"example-model onto a folder",
       [](BatchFailures& t) { return "example-model -o " + Quoted(t.folder / "data"); }, "It is a folder"},
      {"taxes with a pipe for a matrix",
       [](BatchFailures& t) {
         fs::remove(t.data + "MARGINS.DAT");
         ::mkfifo((t.data + "MARGINS.DAT").c_str(), 0600);
         return "taxes " + t.Folders();
       },
       "MARGINS.DAT"},
      {"precalibrate with inf in a benchmark file",
       [](BatchFailures& t) {
         ReplaceLine(t.data + "PCE.DAT", 3, "inf");
         return "precalibrate " + t.Folders();
       },
       "Line 3: \"inf\" is not a finite number.", true},
      {"precalibrate onto a benchmark file",
       [](BatchFailures& t) { return "precalibrate " + t.Folders() + " -o " + Quoted(t.data + "USE.DAT"); },
       "would replace the workspace file"},
      {"calibrate with -inf in an elasticity",
       [](BatchFailures& t) {
         ReplaceLine(t.data + "SAMPLE.CAL", 2, "-inf,1.1");
         return "calibrate " + Quoted(t.data + "SAMPLE.CFF") + " --assumptions " + Quoted(t.data + "SAMPLE.CAL") +
                " -o " + Quoted(t.folder / "C.VZM");
       },
       "Line 2: \"-inf\" is not a finite number."},
      {"calibrate onto its assumptions",
       [](BatchFailures& t) {
         return "calibrate " + Quoted(t.data + "SAMPLE.CFF") + " --assumptions " + Quoted(t.data + "SAMPLE.CAL") +
                " -o " + Quoted(t.data + "SAMPLE.CAL");
       },
       "would replace the assumptions file"},
      {"sample onto a file", [](BatchFailures& t) { return "sample -o " + Quoted(t.folder / "M.VZM"); }, ""},
      {"synth onto a file",
       [](BatchFailures& t) { return "synth --industries 3 --pce 2 --households 2 -o " + Quoted(t.folder / "M.VZM"); },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string arguments = c.arguments(*this);
    const auto before = Listing(folder.Path());
    const BatchRun run = RunBatch(folder, arguments);
    EXPECT_NE(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_FALSE(run.err.empty());
    EXPECT_EQ(run.out.find("nan"), std::string::npos) << run.out;
    auto after = Listing(folder.Path());
    if (c.scratchWritten) std::erase_if(after, [](const auto& file) { return file.first.starts_with("scratch/"); });
    EXPECT_EQ(Changes(before, after), "");
    // The next case starts from whole files again.
    fs::remove_all(data);
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    fs::copy(PARVANE_SAMPLE_DATA, data);
    for (const char* name : {"M.VZM", "M.CFF"}) fs::copy_file(*model_ / name, folder / name, fs::copy_options::overwrite_existing);
    ReplaceLine(folder / "M.VZM", 1, folder / "M.CFF");
  }
}

/// A worksheet of one number cell (row 1, `column`) holding `value`, as a WK1 file's bytes.
std::string Wk1WithNumber(double value, int column = 1) {
  const auto u16 = [](int v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; };
  std::string number = std::string(1, '\x7F') + u16(column) + u16(1);
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  for (int k = 0; k < 8; ++k) number += static_cast<char>((bits >> (8 * k)) & 0xFF);
  return u16(0) + u16(2) + u16(1030) + u16(14) + u16(13) + number + u16(1) + u16(0);
}

/// A cell list with "a" at (0, 0) and "b" at (0, column).
std::string CellsUpToColumn(int column) { return "0,0,a\r\n0," + std::to_string(column) + ",b\r\n"; }

/// Commands that would write over one of their inputs (by another name, letter case or
/// link, or through a file the save writes besides the one named), take a value only in
/// part, or get an empty name: each is refused before anything is written.
TEST_F(BatchFailures, OutputsNeverReplaceInputsAndBadValuesAreRefusedWhole) {
  struct Case {
    const char* name;
    std::function<std::string(BatchFailures&)> arguments;  ///< after preparing what it needs
    const char* message;                                    ///< expected within standard error
  };
  const auto solve = [](BatchFailures& t, const std::string& controls) {
    return "solve " + Quoted(t.folder / "M.VZM") + " -o " + Quoted(t.folder / "NEW.VZM") + " " + controls;
  };
  const auto dynamicBase = [](BatchFailures& t, const std::string& options) {
    return "dynamic base " + Quoted(t.folder / "M.VZM") + " --folder " + Quoted(t.folder / "runs") + " " + options;
  };
  const Case cases[] = {
      {"results as text onto the result",
       [](BatchFailures& t) { return "results " + Quoted(t.folder / "M.VZM") + " --page 2 --format text -o " + Quoted(t.folder / "M.VZM"); },
       "would replace the result file"},
      {"results as text onto the result's data file",
       [](BatchFailures& t) { return "results " + Quoted(t.folder / "M.VZM") + " --page 2 --format text -o " + Quoted(t.folder / "M.CFF"); },
       "would replace the data file of the result file"},
      {"results onto a link to the result",
       [](BatchFailures& t) {
         fs::create_symlink(t.folder / "M.VZM", t.folder / "L.VZM");
         return "results " + Quoted(t.folder / "M.VZM") + " --page 2 --format text -o " + Quoted(t.folder / "L.VZM");
       },
       "would replace the result file"},
      {"errors onto the result",
       [](BatchFailures& t) { return "errors " + Quoted(t.folder / "M.VZM") + " --format text -o " + Quoted(t.folder / "M.VZM"); },
       "would replace the result file"},
      {"welfare onto the result's data file",
       [](BatchFailures& t) { return "welfare " + Quoted(t.folder / "M.VZM") + " --format text -o " + Quoted(t.folder / "M.CFF"); },
       "would replace the data file"},
      {"compare onto the alternative",
       [](BatchFailures& t) {
         return "compare " + Quoted(t.folder / "M.VZM") + " " + Quoted(t.folder / "OUT.VZM") + " --page 0 --format text -o " +
                Quoted(t.folder / "OUT.VZM");
       },
       "would replace the alternative case"},
      {"convert onto the input in another letter case",
       [](BatchFailures& t) { return "convert " + Quoted(t.data + "USE.DAT") + " " + Quoted(t.data + "use.dat") + " --range 0:0-2:2"; },
       "would replace the input"},
      {"convert whose second worksheet part is the input",
       [](BatchFailures& t) {
         t.folder.MakeFile("A2.WK1", Wk1WithNumber(5, 599));
         return "convert " + Quoted(t.folder / "A2.WK1") + " " + Quoted(t.folder / "A1.WK1");
       },
       "would replace the input"},
      {"convert of more columns than nine worksheets hold",
       [](BatchFailures& t) {
         t.folder.MakeFile("HUGE.TXT", CellsUpToColumn(2300));
         return "convert " + Quoted(t.folder / "HUGE.TXT") + " " + Quoted(t.folder / "HUGE.WK1");
       },
       "Save it as .CSV or .XLSX; nothing is written."},
      {"convert that would shorten the heading files other matrices read",
       [](BatchFailures& t) {
         fs::create_directory(t.folder / "copy");
         for (const char* name : {"INDUSTRY.HDG", "COMMODTY.HDG", "VA.HDG"}) fs::copy_file(t.data + name, t.folder / "copy/" + name);
         return "convert " + Quoted(t.data + "USE.DAT") + " " + Quoted(t.folder / "copy/USE.DAT") + " --range 0:0-2:2";
       },
       "names, which other matrix files read too"},
      {"convert whose heading file cannot be written",
       [](BatchFailures& t) {
         fs::create_directories(t.folder / "unit/COMMODTY.HDG");
         fs::copy_file(t.data + "MAKE.DAT", t.folder / "unit/USE.DAT");
         return "convert " + Quoted(t.data + "USE.DAT") + " " + Quoted(t.folder / "unit/USE.DAT");
       },
       "It is a folder"},
      {"convert of a worksheet holding nan",
       [](BatchFailures& t) {
         t.folder.MakeFile("NAN.WK1", Wk1WithNumber(std::nan("")));
         return "convert " + Quoted(t.folder / "NAN.WK1") + " " + Quoted(t.folder / "NAN.CSV");
       },
       "which is not a finite number"},
      {"convert of a worksheet holding inf",
       [](BatchFailures& t) {
         t.folder.MakeFile("INF.WK1", Wk1WithNumber(HUGE_VAL));
         return "convert " + Quoted(t.folder / "INF.WK1") + " " + Quoted(t.folder / "INF.TXT");
       },
       "which is not a finite number"},
      {"a decimal comma in a shock", [&](BatchFailures& t) { return solve(t, "--shock '0:*:1=X*1,1'"); },
       "a comma at position 4"},
      {"junk after a number in a shock", [&](BatchFailures& t) { return solve(t, "--shock '0:*:1=X*1.1junk'"); },
       "\"junk\" is not X, a constant or a function at position 6"},
      {"a NUL in a scenario file",
       [&](BatchFailures& t) {
         return solve(t, "--scenario " + Quoted(t.folder.MakeFile("NUL.SCN", std::string("shock 0:*:1 = X*1.1\0\r\n", 22))));
       },
       "Line 1: a control character (code 0) at position 20"},
      {"a tolerance of nan", [&](BatchFailures& t) { return solve(t, "--tolerance nan"); },
       "the tolerance must be a number from 1e-14 to 0.01"},
      {"a tolerance in hexadecimal", [&](BatchFailures& t) { return solve(t, "--tolerance 0x10"); },
       "the tolerance must be a number from 1e-14 to 0.01"},
      {"a tolerance no solution can mean", [&](BatchFailures& t) { return solve(t, "--tolerance 1e308"); },
       "a larger one accepts markets that do not clear"},
      {"an empty scenario name", [&](BatchFailures& t) { return solve(t, "--scenario ''"); }, "needs a file or folder name"},
      {"a ratio of nan", [&](BatchFailures& t) { return dynamicBase(t, "--ratio nan"); },
       "--ratio must be a number from 0 to 1, not \"nan\""},
      {"periods in hexadecimal", [&](BatchFailures& t) { return dynamicBase(t, "--periods 0x10"); },
       "--periods must be a number from 0 to 125"},
      {"an empty dynamic folder",
       [](BatchFailures& t) { return "dynamic base " + Quoted(t.folder / "M.VZM") + " --folder ''"; },
       "needs a file or folder name"},
      {"results of an empty name", [](BatchFailures&) { return std::string("results ''"); }, "needs a file or folder name"},
      {"errors of an empty name", [](BatchFailures&) { return std::string("errors ''"); }, "needs a file or folder name"},
      {"results into an empty name",
       [](BatchFailures& t) { return "results " + Quoted(t.folder / "M.VZM") + " -o ''"; }, "needs a file or folder name"},
      // A failed command leaves no output: not the pages made before the failure showed.
      {"results whose welfare measures fail, to files",
       [](BatchFailures& t) {
         t.BreakWelfare();
         return "results " + Quoted(t.folder / "M.VZM") + " --page 0 -o " + Quoted(t.folder / "R.csv");
       },
       "is not written: the tables of this result were made with the errors shown"},
      {"a comparison whose welfare measures fail, to files",
       [](BatchFailures& t) {
         t.BreakWelfare();
         return "compare " + Quoted(t.folder / "OUT.VZM") + " " + Quoted(t.folder / "M.VZM") + " -o " + Quoted(t.folder / "C.csv");
       },
       "is not written: the tables of this comparison were made with the errors shown"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string arguments = c.arguments(*this);
    const auto before = Listing(folder.Path());
    const BatchRun run = RunBatch(folder, arguments);
    EXPECT_NE(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(Changes(before, Listing(folder.Path())), "");
  }
}

/// Runs the batch tool after a shell line `prefix` (such as "ulimit -f 8; exec"), so a test can
/// set the limits or the user a save meets.
BatchRun RunBatchAfter(const TempFolder& folder, const std::string& prefix, const std::string& arguments) {
  const std::string out = folder / "stdout.txt", err = folder / "stderr.txt";
  const std::string script = prefix + " " + std::string(PARVANE_BATCH_PATH) + " " + arguments;
  std::string quoted;
  for (char ch : script) quoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
  const int raw = std::system(("sh -c '" + quoted + "' > " + Quoted(out) + " 2> " + Quoted(err)).c_str());
  BatchRun run;
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = ReadFileBytes(out);
  run.err = ReadFileBytes(err);
  return run;
}

/// A save that cannot be completed leaves the old pair as it was and no temporary file.
TEST_F(BatchFailures, SavesThatMeetAFullDiskOrAReadOnlyFolderLeaveTheOldPair) {
  struct Case {
    const char* name;
    std::string prefix;  ///< shell commands before the batch tool
    const char* message;
  };
  std::vector<Case> cases = {
      // Files may grow to 2 kB only (blocks of 512 bytes): the model file fits, its data
      // file does not, as on a disk that fills up half-way through the pair. The signal
      // would kill the program; ignored, the write fails as it does on a full disk.
      {"full disk", "ulimit -f 4; trap '' XFSZ; exec", "File too large"},
  };
  const std::string readOnly = folder / "ro/";
  fs::create_directory(readOnly);
  for (const char* name : {"OUT.VZM", "OUT.CFF"}) fs::copy_file(folder / name, readOnly + name);
  fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  // Permissions do not stop the superuser; the save then runs as an ordinary user.
  if (::geteuid() != 0) cases.push_back({"read-only folder", "exec", "Permission denied"});
  else if (std::system("command -v setpriv > /dev/null") == 0)
    cases.push_back({"read-only folder", "exec setpriv --reuid=65534 --regid=65534 --clear-groups", "Permission denied"});
  else
    std::cerr << "setpriv is missing: the read-only folder case is not run as root\n";

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool fullDisk = c.prefix.starts_with("ulimit");
    const std::string target = fullDisk ? folder.Path() : readOnly;
    const auto before = Listing(target);
    const std::string command = "solve " + Quoted(folder / "M.VZM") + " -o " + Quoted(target + "OUT.VZM");
    const BatchRun run = RunBatchAfter(folder, c.prefix, command);
    EXPECT_NE(run.status, 0) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(Changes(before, Listing(target)), "");
  }
  fs::permissions(readOnly, fs::perms::owner_all);
}

}  // namespace
}  // namespace parvane
