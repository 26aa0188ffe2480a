// Every reader of the program against the inputs that used to hang it or slip through as
// numbers: each is refused with a message naming the file (and the line), and nothing is
// written. A reader that waited on a pipe or read /dev/zero would never return here.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>

#include "building/tax_exemptions.h"
#include "calibration/calibration.h"
#include "common/text_file.h"
#include "model/benchmark_files.h"
#include "model/model_file.h"
#include "support/fake_ui.h"
#include "support/file_edits.h"
#include "support/temp_folder.h"

namespace parvane {
namespace {

namespace fs = std::filesystem;
using testing::FakeUi;
using testing::Listing;
using testing::ReplaceLine;
using testing::ReadFileBytes;
using testing::TempFolder;
using testing::WriteFileBytes;

struct Reader {
  const char* name;
  const char* file;  ///< in the workspace copy of the sample
  int line;          ///< a line holding a number (0: the file holds no numbers)
  /// Runs the reader on the file; false when it refused.
  std::function<bool(Session&, const std::string& folder)> read;
  /// Readers whose failure the program treats as "use the default" (by design) show nothing.
  bool silent = false;
};

bool ReadAssumptions(Session& s, const std::string& folder) {
  Calibration workbench(s);
  if (!workbench.OpenAggregatedData(folder + "SAMPLE.CFF")) {
    ADD_FAILURE() << "the sample data did not open";
    return true;
  }
  return workbench.OpenAssumptions(folder + "SAMPLE.CAL");
}

const Reader kReaders[] = {
    {"model file", "SAMPLE.VZM", 5, [](Session& s, const std::string& f) { return ReadModelFile(s, f + "SAMPLE.VZM"); }},
    {"data file of a model", "SAMPLE.CFF", 2,
     [](Session& s, const std::string& f) { return ReadModelFile(s, f + "SAMPLE.VZM"); }},
    {"data file alone", "SAMPLE.CFF", 2, [](Session& s, const std::string& f) { return OpenDataFile(s, f + "SAMPLE.CFF"); }},
    {"matrix file", "PCE.DAT", 3,
     [](Session& s, const std::string& f) {
       int rows = 0, cols = 0;
       Matrix m;
       return ReadDataMatrix(s, f + "PCE.DAT", rows, cols, m);
     }},
    {"heading file", "COMMODTY.HDG", 2,
     [](Session& s, const std::string& f) {
       int count = 0;
       NameList names;
       return ReadHeadingFile(s, f + "COMMODTY.HDG", count, names);
     }},
    {"scheme file", "PCE.AGG", 2,
     [](Session& s, const std::string& f) {
       int count = 0;
       IntVector scheme;
       return ReadSchemeFile(s, f + "PCE.AGG", count, scheme);
     }},
    {"assumptions file", "SAMPLE.CAL", 2, ReadAssumptions},
    // A list that cannot be read exempts nothing, and an unreadable tax-system code gives
    // the default system: they fall back quietly, but must neither hang nor take a non-number.
    {"exemption list", "PCECAT.TAX", 2,
     [](Session& s, const std::string&) {
       IntVector flags;
       int count = 0;
       return ReadExemptionFile(s, "PCECAT.TAX", 5, flags, count);
     },
     true},
    {"tax-system code", "Indirect.Tax", 0,
     [](Session& s, const std::string&) {
       // An unreadable file leaves the code as it was: "read" means the code changed.
       const std::string before = "F 1F 0F 1S 1S 0S 1";
       s.model.TaxSystemCode = before;
       ReadTaxSystemCode(s);
       return s.model.TaxSystemCode != before;
     },
     true},
};

struct Fault {
  const char* name;
  /// Breaks `path`; returns the text the message must hold after the path ("" for the line).
  std::function<std::string(const std::string& path, int line)> apply;
  bool needsNumber;  ///< only for files that hold numbers
};

std::function<std::string(const std::string&, int)> Token(std::string token) {
  return [token](const std::string& path, int line) {
    ReplaceLine(path, line, token);
    return "Line " + std::to_string(line) + ": ";
  };
}

const Fault kFaults[] = {
    {"inf", Token("inf"), true},
    {"-inf", Token("-inf"), true},
    {"nan", Token("nan"), true},
    {"NaN", Token("NaN"), true},
    {"1e999", Token("1e999"), true},
    {"empty field", Token(",1"), true},
    {"over-long line",
     [](const std::string& path, int line) {
       ReplaceLine(path, line == 0 ? 1 : line, std::string(kMaxLineLength + 1, '7'));
       return "Line " + std::to_string(line == 0 ? 1 : line) + ": the line is longer than";
     },
     false},
    {"folder",
     [](const std::string& path, int) {
       fs::remove(path);
       fs::create_directory(path);
       return std::string("It is a folder");
     },
     false},
    {"/dev/zero",
     [](const std::string& path, int) {
       fs::remove(path);
       fs::create_symlink("/dev/zero", path);
       return std::string("It is a device");
     },
     false},
    {"pipe",
     [](const std::string& path, int) {
       fs::remove(path);
       EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
       return std::string("It is a pipe");
     },
     false},
};

TEST(ReaderRefusals, EveryReaderRefusesNonNumbersSpecialFilesAndOverLongLines) {
  for (const Reader& reader : kReaders)
    for (const Fault& fault : kFaults) {
      if (fault.needsNumber && reader.line == 0) continue;
      SCOPED_TRACE(std::string(reader.name) + " with " + fault.name);
      TempFolder folder;
      for (const auto& entry : fs::directory_iterator(PARVANE_SAMPLE_DATA))
        fs::copy_file(entry.path(), folder / entry.path().filename().string());
      // The model names its data file in the copy, not in data/sample.
      ReplaceLine(folder / "SAMPLE.VZM", 1, folder / "SAMPLE.CFF");
      const std::string path = folder / reader.file;
      const std::string expected = fault.apply(path, reader.line);
      const auto before = Listing(folder.Path());

      FakeUi ui;
      Session session{ui};
      session.workspace.DataFolder = folder.Path();
      session.workspace.ScratchFolder = folder.Path();
      EXPECT_FALSE(reader.read(session, folder.Path()));
      EXPECT_EQ(Listing(folder.Path()), before);
      if (reader.silent) {
        EXPECT_TRUE(ui.messages.empty());
        continue;
      }
      ASSERT_EQ(ui.messages.size(), 1u);
      const std::string& text = ui.messages[0].text;
      EXPECT_EQ(text.rfind(path + "\r", 0), 0u) << text;
      EXPECT_NE(text.find(expected), std::string::npos) << text;
    }
}

}  // namespace
}  // namespace parvane
