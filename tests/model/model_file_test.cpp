/*
 * Tests saving a model as a .VZM model file plus a .CFF data file and reading both back. It covers
 * round trips of demonstration models, exact record counts, how the data file is named and found,
 * Windows-written input, the trailer record, refusals of broken files, failed saves, line breaks
 * in texts and opening a data file alone. The fixture gives each test a temporary folder and two
 * sessions with their own fake UIs. The writer saves through SaveDemo, and the reader reads the
 * files and is compared against the writer.
 */
#include "model/model_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/texts.h"
#include "synthetic/demo_model.h"
#include "support/fake_ui.h"
#include "support/file_edits.h"
#include "support/model_compare.h"
#include "support/temp_folder.h"

namespace parvane {
namespace {

namespace fs = std::filesystem;
using testing::FakeUi;
using testing::ReplaceLine;
using testing::ReadFileBytes;
using testing::TempFolder;
using testing::WriteFileBytes;

// Counts CR LF pairs only, so a file whose every record ends in CR LF gives its record count, and
// an LF-only line or a final line without CR LF is not counted; the search resumes two bytes past
// each match, so "\r\n\r\n" counts 2.
int CountLines(const std::string& bytes) {
  int lines = 0;
  for (std::size_t pos = bytes.find("\r\n"); pos != std::string::npos;
       pos = bytes.find("\r\n", pos + 2))
    ++lines;
  return lines;
}

// Passed to BuildDemonstrationModel as industries, consumer goods, households, in that order.
struct Dims { int n, c, h; };

class ModelFileTest : public ::testing::Test {
 protected:
  /// Builds a demonstration model and saves it as folder/MODEL.VZM.
  std::string SaveDemo(Dims d, const std::string& name = "MODEL.VZM") {
    // EXPECT rather than ASSERT, so a failed build or save is reported but the path is still
    // returned to the caller.
    EXPECT_TRUE(BuildDemonstrationModel(writer, d.n, d.c, d.h));
    // Quotes and commas in the description check that such text survives the comma-separated
    // records.
    writer.model.ModelDescription = "Run 1, labor tax +10%, \"quoted\", with commas";
    const std::string path = folder / name;
    EXPECT_TRUE(SaveModelFile(writer, path));
    EXPECT_TRUE(writerUi.messages.empty());
    return path;
  }

  TempFolder folder;
  FakeUi writerUi, readerUi;
  // The UIs are declared before the sessions, and members are built in declaration order, so each
  // UI exists before its session takes it.
  Session writer{writerUi};
  Session reader{readerUi};
};

TEST_F(ModelFileTest, ModelReadBackIsTheModelSaved) {
  for (const Dims d : {Dims{3, 2, 2}, Dims{6, 5, 4}, Dims{1, 1, 1}, Dims{4, 4, 3}}) {
    SCOPED_TRACE("n=" + std::to_string(d.n) + " C=" + std::to_string(d.c));
    const std::string path = SaveDemo(d);
    ASSERT_TRUE(ReadModelFile(reader, path)) << readerUi.OnlyMessage();
    testing::ExpectSameModel(writer.model, reader.model);
    // The reader takes the data file's name from the model file's first record.
    EXPECT_EQ(reader.model.DataFileName, folder / "MODEL.CFF");
    // The date read back is the day of saving, so save and read are assumed to fall on the same
    // day.
    EXPECT_EQ(reader.model.ModelDate, TodayForFiles());
    EXPECT_EQ(reader.workspace.DataFolder, folder.Path());
    // After a read the caption is back to "Window" and the busy state is cleared.
    EXPECT_EQ(readerUi.caption, "Window");
    EXPECT_FALSE(readerUi.busy);
  }
}

TEST_F(ModelFileTest, FilesHaveTheRecordCountsOfTheLayout) {
  // Counted from the layout's own definition, independently of the reader and writer.
  for (const Dims d : {Dims{3, 2, 2}, Dims{5, 5, 1}}) {
    const std::string path = SaveDemo(d);
    // For {3,2,2}: a=4, k=4, g=17, t=23, so agentLines = 5*(1+6+2)+3 = 48, modelLines =
    // 3+1+48+12+24+48 = 136 and dataLines = 1+9+3+2+5+4*(4+26+14+23)+5*3+10 = 313.
    const int n = d.n, c = d.c, h = d.h, a = h + 2, k = std::max(c, 4), g = 3 * n + 8,
              t = 3 * n + 14;
    const int agentLines = (a + 1) * (1 + (k + 2) + 2) + (h + 1);
    const int modelLines = 3 + 1 + agentLines + 4 * n + 24 + 2 * (t + 1);
    const int dataLines = 1 + 3 * (h + 1) + n + c + (a + 1) +
                          (n + 1) * ((n + 1) + 26 + (g - n) + t) + (c + 3) * (h + 1) + 8 + 1 + 1;
    EXPECT_EQ(CountLines(ReadFileBytes(path)), modelLines);
    EXPECT_EQ(CountLines(ReadFileBytes(folder / "MODEL.CFF")), dataLines);
    const std::string model = ReadFileBytes(path);
    // The first record of the model file is the data file's full path.
    EXPECT_EQ(model.substr(0, model.find("\r\n")), folder / "MODEL.CFF");
  }
}

TEST_F(ModelFileTest, LowerCaseExtensionGivesUpperCaseDataFile) {
  SaveDemo({3, 2, 2}, "model.vzm");
  // Only the extension is replaced by upper-case "CFF"; the base name keeps its case.
  EXPECT_TRUE(fs::exists(folder / "model.CFF"));
  EXPECT_EQ(DataFileNameFor("/a/run.Vzm"), "/a/run.CFF");
  // A dot in a folder name is not an extension, so ".CFF" is appended.
  EXPECT_EQ(DataFileNameFor("/a.vzm/run"), "/a.vzm/run.CFF");
}

TEST_F(ModelFileTest, ModelMovedWithItsDataFileOpens) {
  SaveDemo({3, 2, 2});
  const std::string moved = folder / "moved/";
  fs::create_directory(moved);
  fs::rename(folder / "MODEL.VZM", moved + "MODEL.VZM");
  // The stored path still names the old folder and the old case, yet the reader must find the data
  // file beside the model.
  fs::rename(folder / "MODEL.CFF", moved + "model.cff");  // and its case changed
  ASSERT_TRUE(ReadModelFile(reader, moved + "MODEL.VZM")) << readerUi.OnlyMessage();
  EXPECT_EQ(reader.model.DataFileName, moved + "model.cff");
  EXPECT_EQ(reader.workspace.DataFolder, moved);
  testing::ExpectSameModel(writer.model, reader.model);
}

TEST_F(ModelFileTest, FileWrittenOnWindowsReads) {
  SaveDemo({3, 2, 2});
  // Line 1 as the old program wrote it, a data file whose name differs in case, LF or CR LF.
  ReplaceLine(folder / "MODEL.VZM", 1, "C:\\MODELS\\RUN1.CFF");
  fs::rename(folder / "MODEL.CFF", folder / "Run1.cff");
  // The first pass reads CR LF files; the second turns both files into LF-only files and reads
  // them again.
  for (const bool lfOnly : {false, true}) {
    if (lfOnly) {
      for (const std::string name : {"MODEL.VZM", "Run1.cff"}) {
        std::string bytes = ReadFileBytes(folder / name);
        std::erase(bytes, '\r');
        WriteFileBytes(folder / name, bytes);
      }
    }
    // A fresh session each pass keeps the first read from feeding the second; it shares readerUi
    // so a failure message can be printed.
    Session fresh{readerUi};
    ASSERT_TRUE(ReadModelFile(fresh, folder / "MODEL.VZM")) << readerUi.OnlyMessage();
    EXPECT_EQ(fresh.model.DataFileName, folder / "Run1.cff");
    testing::ExpectSameModel(writer.model, fresh.model);
  }
}

TEST_F(ModelFileTest, TrailerFoldersAndBlankTaxCode) {
  // Both folders are set to the existing temporary folder, so the trailer records a folder that
  // exists.
  writer.workspace.DataFolder = folder.Path();
  writer.workspace.ScratchFolder = folder.Path();
  SaveDemo({3, 2, 2});
  reader.workspace.ScratchFolder = "/previous/";
  ASSERT_TRUE(ReadModelFile(reader, folder / "MODEL.VZM"));
  // The scratch folder from the trailer replaces "/previous/" because that folder exists.
  EXPECT_EQ(reader.workspace.ScratchFolder, folder.Path());
  EXPECT_EQ(reader.model.AgentName(0), kInventoriesName);

  // A scratch folder that no longer exists is not taken; a blank code reads back empty.
  const std::string data = folder / "MODEL.CFF";
  const int lines = CountLines(ReadFileBytes(data));
  // The last record is the trailer: data folder, scratch folder, blank-padded tax code, date.
  ReplaceLine(data, lines, "/data/,/gone/away/,                  ,12-14-2026");
  reader.workspace.ScratchFolder = "/previous/";
  ASSERT_TRUE(ReadModelFile(reader, folder / "MODEL.VZM"));
  EXPECT_EQ(reader.workspace.ScratchFolder, "/previous/");
  // A tax code of only blanks reads back as empty.
  EXPECT_EQ(reader.model.TaxSystemCode, "");
  EXPECT_EQ(reader.model.ModelDate, "12-14-2026");
}

struct BrokenCase {
  const char* name;
  const char* file;  // "VZM" or "CFF"
  std::function<void(const std::string& path)> breakIt;
  const char* expectedText;  // found within the error text after the path
};

TEST_F(ModelFileTest, BrokenFilesFailWithFileErrorAndKeepThePreviousModel) {
  // Each case saves fresh 3,2,2 files and breaks the VZM or CFF one. The truncations keep 900 and
  // 300 bytes.
  const BrokenCase cases[] = {
      {"missing data file", "CFF", [](const std::string& p) { fs::remove(p); },
       "No such file"},
      {"missing model file", "VZM", [](const std::string& p) { fs::remove(p); },
       "No such file"},
      {"truncated data file", "CFF",
       [](const std::string& p) { WriteFileBytes(p, ReadFileBytes(p).substr(0, 900)); },
       "the file ends where"},
      {"truncated model file", "VZM",
       [](const std::string& p) { WriteFileBytes(p, ReadFileBytes(p).substr(0, 300)); },
       "Line 4: the file is too short for 3 industries, 2 households and 2 consumer goods"},
      {"text for a number", "VZM", [](const std::string& p) { ReplaceLine(p, 6, "abc"); },
       "Line 6: \"abc\" is not a number."},
      {"count out of range", "VZM",
       [](const std::string& p) { ReplaceLine(p, 4, "-3,2,2,1,1,1,0,1,0,0.001,1,1,25,1,1"); },
       "Line 4: -3 is out of range for the number of industries"},
      {"fractional count", "CFF", [](const std::string& p) { ReplaceLine(p, 1, "3.5,2,2"); },
       "Line 1: 3.5 is out of range"},
      {"data file of other dimensions", "CFF",
       [](const std::string& p) { ReplaceLine(p, 1, "4,2,2"); },
       "the data file is for 4 industries, 2 households and 2 consumer goods, the model for 3"},
  };
  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = SaveDemo({3, 2, 2});
    const std::string broken = folder / (std::string("MODEL.") + c.file);
    c.breakIt(broken);

    FakeUi ui;
    Session session{ui};
    // The session already holds a different 2,1,1 model, so the test can see that a failed read
    // leaves it untouched.
    ASSERT_TRUE(BuildDemonstrationModel(session, 2, 1, 1));
    const ModelStore before = session.model;
    EXPECT_FALSE(ReadModelFile(session, path));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, "File Error");
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Warning);
    // rfind at position 0 checks a prefix: the message must begin with the broken file's path and
    // a CR.
    EXPECT_EQ(ui.messages[0].text.rfind(broken + "\r", 0), 0u) << ui.messages[0].text;
    EXPECT_NE(ui.messages[0].text.find(c.expectedText), std::string::npos) << ui.messages[0].text;
    testing::ExpectSameModel(before, session.model);
    EXPECT_EQ(ui.caption, "Window");
    EXPECT_FALSE(ui.busy);
  }
}

TEST_F(ModelFileTest, DimensionsBeyondTheLimitsShowTheMemoryMessageOnce) {
  const std::string path = SaveDemo({3, 2, 2});
  // 20000 industries exceed the allocation limits. The read must show only the memory message, not
  // a File Error as well.
  ReplaceLine(path, 4, "20000,2,2,1,1,1,0,1,0,0.001,1,1,25,1,1");
  EXPECT_FALSE(ReadModelFile(reader, path));
  EXPECT_EQ(readerUi.OnlyMessage(), kMemoryMessage);
}

TEST_F(ModelFileTest, FailedSaveLeavesThePreviousFiles) {
  const std::string path = SaveDemo({3, 2, 2});
  const std::string oldModel = ReadFileBytes(path);
  // The data file cannot be replaced: the model file must not be replaced either.
  fs::remove(folder / "MODEL.CFF");
  // A non-empty folder named MODEL.CFF cannot be replaced by a file, so writing the data file
  // fails.
  fs::create_directories(folder / "MODEL.CFF/blocked");
  // Other dimensions, so any partial write would change the model file's bytes.
  ASSERT_TRUE(BuildDemonstrationModel(writer, 4, 3, 3));
  EXPECT_FALSE(SaveModelFile(writer, path));
  EXPECT_EQ(writerUi.messages.at(0).title, "File Error");
  EXPECT_EQ(ReadFileBytes(path), oldModel);
  // No temporary file may be left in the folder after the failed save.
  for (const auto& entry : fs::directory_iterator(folder.Path()))
    EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(ModelFileTest, TextsWithLineBreaksCannotShiftTheRecords) {
  ASSERT_TRUE(BuildDemonstrationModel(writer, 3, 2, 2));
  writer.model.ModelDescription = "two\r\nlines";
  writer.model.IndustryName(2) = "Oil\nand gas";
  ASSERT_TRUE(SaveModelFile(writer, folder / "MODEL.VZM"));
  ASSERT_TRUE(ReadModelFile(reader, folder / "MODEL.VZM")) << readerUi.OnlyMessage();
  // "\r\n" becomes two spaces and "\n" one, so no text can start a new record.
  EXPECT_EQ(reader.model.ModelDescription, "two  lines");
  EXPECT_EQ(reader.model.IndustryName(2), "Oil and gas");
}

TEST_F(ModelFileTest, DataFileOpensOnItsOwn) {
  SaveDemo({4, 3, 2});
  // The lower-case name differs from the saved MODEL.CFF; the test expects the data file to open
  // anyway.
  ASSERT_TRUE(OpenDataFile(reader, folder / "model.cff")) << readerUi.OnlyMessage();
  EXPECT_EQ(reader.model.NumIndustries, 4);
  EXPECT_EQ(reader.model.IndustryAccounts, writer.model.IndustryAccounts);
  EXPECT_EQ(reader.model.GoodCoefficients, writer.model.GoodCoefficients);
  // Sigma(1) reads back as 0 because parameters live in the model file, not the data file.
  EXPECT_EQ(reader.model.Sigma(1), 0.0);  // parameters live in the model file
}

}  // namespace
}  // namespace parvane
