/*
 * Tests the benchmark file readers and writers on files made in two temporary folders. It covers
 * matrix files (a description line, a count line, then values), heading files of names,
 * aggregation scheme files, the tax-system code, the mapping from a data file to its heading
 * files, and the check for required files. Each TEST_F gets a fresh fixture whose session reads
 * and writes in those folders and reports through a FakeUi, so the tests check its messages,
 * caption and caption history. Failure cases check for one warning naming the path and the line,
 * with every output argument left as it was; round trips write, read back and compare bytes or
 * values.
 */
#include "model/benchmark_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include "support/fake_ui.h"
#include "support/temp_folder.h"

namespace parvane {
namespace {

namespace fs = std::filesystem;
using testing::FakeUi;
using testing::ReadFileBytes;
using testing::TempFolder;

class BenchmarkFilesTest : public ::testing::Test {
 protected:
  // Points the data and scratch folders at the temporary folders, so paths built from the
  // workspace land in them.
  BenchmarkFilesTest() {
    session.workspace.DataFolder = data.Path();
    session.workspace.ScratchFolder = scratch.Path();
  }

  TempFolder data, scratch;
  // The UI must be declared before the session: members are built in declaration order, and the
  // session is built on this UI.
  FakeUi ui;
  Session session{ui};
};

using Rows = std::vector<std::vector<double>>;

// ---------------------------------------------------------------- matrix files

TEST_F(BenchmarkFilesTest, MatrixFilesReadInEveryAcceptedLayout) {
  // One accepted layout: the file's text and the counts and values expected from it, one vector
  // per row.
  struct Case {
    const char* name;
    std::string text;
    int rows, cols;
    Rows values;
  };
  const std::string description = "Use, at producer prices";
  // The first three cases hold the same 2 by 3 table, written with CRLF or LF line ends and with
  // one value a line, commas, or blanks. The last three give zero counts, which still read without
  // error.
  const Case cases[] = {
      {"one value a line", description + "\r\n2,3\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n", 2, 3,
       {{1, 2, 3}, {4, 5, 6}}},
      {"values on one line with commas", description + "\r\n2,3\r\n1,2,3,4,5,6\r\n", 2, 3,
       {{1, 2, 3}, {4, 5, 6}}},
      {"spreadsheet layout: blanks, LF, leading blanks, exponents",
       description + "\n 2  3\n 1 .5 -3E+02\n 4.25, 1e-3\n6\n", 2, 3,
       {{1, 0.5, -300}, {4.25, 0.001, 6}}},
      {"no rows", description + "\r\n0,3\r\n", 0, 3, {}},
      {"no columns", description + "\r\n2,0\r\n", 2, 0, {{}, {}}},
      {"nothing at all", description + "\r\n0 0\r\n", 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = data.MakeFile("M.DAT", c.text);
    // The -1 values show that the reader sets both counts, even to zero.
    int rows = -1, cols = -1;
    Matrix m;
    std::string describedAs;
    ASSERT_TRUE(ReadDataMatrix(session, path, rows, cols, m, &describedAs)) << ui.OnlyMessage();
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(cols, c.cols);
    // The matrix runs from index 0 to the counts. Row 0 and column 0 read as zero, and value (i,
    // j) is values[i-1][j-1]; for example, m(2, 3) in the first case is values[1][2] = 6.
    ASSERT_EQ(m.UpperRow(), c.rows);
    ASSERT_EQ(m.UpperCol(), c.cols);
    for (int i = 0; i <= c.rows; ++i)
      for (int j = 0; j <= c.cols; ++j)
        EXPECT_EQ(m(i, j), i == 0 || j == 0 ? 0.0 : c.values[i - 1][j - 1]);
    EXPECT_EQ(describedAs, description);
  }
  // Across all cases no message was shown, and the caption went back to "Window" after each read.
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(ui.caption, "Window");
}

TEST_F(BenchmarkFilesTest, MatrixReadFailuresNameTheFileAndTheLineAndChangeNothing) {
  struct Case {
    const char* name;
    std::string text;  // "" for no file at all
    std::string error;
  };
  const Case cases[] = {
      {"text where a number belongs", "d\r\n2,2\r\n1\r\n2\r\nthree\r\n4\r\n",
       "Line 5: \"three\" is not a number."},
      {"short file", "d\r\n2,2\r\n1\r\n2\r\n3\r\n",
       "Line 6: the file ends where a number was expected."},
      {"negative count", "d\r\n-1,2\r\n",
       "Line 2: -1 is out of range for the number of rows (0 to 32767)."},
      {"count beyond 16 bits", "d\r\n2,40000\r\n",
       "Line 2: 40000 is out of range for the number of columns (0 to 32767)."},
      {"fractional count", "d\r\n2.5,2\r\n",
       "Line 2: 2.5 is out of range for the number of rows (0 to 32767)."},
      {"huge counts and a short file", "d\r\n32767,32767\r\n1\r\n",
       "Line 4: the file ends where a number was expected."},
      {"missing file", "", "No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = data / "BAD.DAT";
    // Removing the file first lets the missing-file case find none; the other cases write it
    // again.
    fs::remove(path);
    if (!c.text.empty()) data.MakeFile("BAD.DAT", c.text);
    ui.messages.clear();
    // These values stand in for a previous read, so the test can check that a failed read leaves
    // all of them as they were.
    std::string describedAs = "before";
    int rows = 7, cols = 7;
    Matrix m(1, 1);
    m(1, 1) = 42;
    EXPECT_FALSE(ReadDataMatrix(session, path, rows, cols, m, &describedAs));
    ASSERT_EQ(ui.messages.size(), 1u);
    // The message is the path, a carriage return, and then the error for that line.
    EXPECT_EQ(ui.messages[0].text, path + "\r" + c.error);
    EXPECT_EQ(ui.messages[0].title, "File read...");
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Warning);
    EXPECT_EQ(rows, 7);
    EXPECT_EQ(cols, 7);
    EXPECT_EQ(m.UpperRow(), 1);
    EXPECT_EQ(m(1, 1), 42);
    EXPECT_EQ(describedAs, "before");
    EXPECT_EQ(ui.caption, "Window");
  }
}

TEST_F(BenchmarkFilesTest, MatrixWrittenAndReadBackIsBitIdentical) {
  // The values include the largest double, the smallest subnormal and a tiny negative, so exact
  // text output is tested at the extremes.
  const std::vector<double> values{0.1,     1.0 / 3,   -2.5e-300, 1.7976931348623157e308,
                                   5e-324,  -123456789.0123456789, 1e21,  0,
                                   2.0 / 3, 100,       -0.000123, 6.02214076e23};
  Matrix m(3, 4);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 4; ++j) m(i, j) = values[static_cast<std::size_t>((i - 1) * 4 + j - 1)];
  m(0, 2) = 99;  // totals are not written
  const std::string description = "Uses, with \"commas\", and more";
  const std::string path = scratch / "ROUND.SCR";
  ASSERT_TRUE(WriteDataMatrix(session, path, description, 3, 4, m)) << ui.OnlyMessage();

  const std::string bytes = ReadFileBytes(path);
  // The description is written as given, quotes and commas included, and the counts follow as
  // "3,4".
  EXPECT_EQ(bytes.substr(0, bytes.find("3,4\r\n") + 5),
            "Uses, with \"commas\", and more\r\n3,4\r\n");
  // Two header lines plus twelve values, one to a line, make 14 line feeds.
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 2 + 12);

  int rows = 0, cols = 0;
  Matrix back;
  std::string describedAs;
  ASSERT_TRUE(ReadDataMatrix(session, path, rows, cols, back, &describedAs)) << ui.OnlyMessage();
  EXPECT_EQ(describedAs, description);
  ASSERT_EQ(rows, 3);
  ASSERT_EQ(cols, 4);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 4; ++j)
      EXPECT_EQ(std::memcmp(&back(i, j), &m(i, j), sizeof(double)), 0) << i << "," << j;
  // Row 0 was not written, so it reads back as zero rather than 99.
  EXPECT_EQ(back(0, 2), 0);
}

TEST_F(BenchmarkFilesTest, MatrixWriteKeepsTheFileLayoutWhateverItIsGiven) {
  // A description with a line break would shift every value; it is written as one line.
  const std::string twoLines = "first\r\nsecond";
  Matrix m(1, 1);
  m(1, 1) = 7;
  ASSERT_TRUE(WriteDataMatrix(session, scratch / "ONE.SCR", twoLines, 1, 1, m));
  // The CRLF in the description is written as two spaces.
  EXPECT_EQ(ReadFileBytes(scratch / "ONE.SCR"), "first  second\r\n1,1\r\n7\r\n");

  // An empty table writes its counts only.
  ASSERT_TRUE(WriteDataMatrix(session, scratch / "NONE.SCR", twoLines, 0, 0, Matrix()));
  EXPECT_EQ(ReadFileBytes(scratch / "NONE.SCR"), "first  second\r\n0,0\r\n");

  // More rows than the table holds is refused before anything is written.
  const std::string path = scratch / "OVER.SCR";
  // Two rows are asked for, but the matrix holds one, so the call fails and the file is never
  // created.
  EXPECT_FALSE(WriteDataMatrix(session, path, twoLines, 2, 1, m));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].title, "File save...");
  EXPECT_EQ(ui.messages[0].text.substr(0, path.size() + 1), path + "\r");
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(BenchmarkFilesTest, WriteFailureIsReportedWithThePath) {
  // The subfolder does not exist, and the write does not create it.
  const std::string path = scratch / "NOFOLDER/X.SCR";
  Matrix m(1, 1);
  EXPECT_FALSE(WriteDataMatrix(session, path, "", 1, 1, m));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, path + "\rNo such file or directory");
  EXPECT_EQ(ui.messages[0].title, "File save...");
  EXPECT_EQ(ui.caption, "Window");

  // The names of the aggregates are written from the aggregation window, under its title.
  session.workspace.ScratchFolder = scratch / "NOFOLDER/";
  EXPECT_FALSE(WriteNamesFile(session, "Aggregation Error", "INDNAMES.SCR", 0, NameList()));
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[1].text, scratch / "NOFOLDER/INDNAMES.SCR" + "\rNo such file or directory");
  EXPECT_EQ(ui.messages[1].title, "Aggregation Error");
}

TEST_F(BenchmarkFilesTest, NamesMatchWithoutRegardToCaseForReadingAndWriting) {
  // The file is made in lower case and read under its upper-case name.
  data.MakeFile("use.dat", "lower\r\n1,1\r\n5\r\n");
  int rows = 0, cols = 0;
  Matrix m;
  ASSERT_TRUE(ReadDataMatrix(session, data / "USE.DAT", rows, cols, m)) << ui.OnlyMessage();
  EXPECT_EQ(m(1, 1), 5);

  // Writing under the upper-case name replaces the existing file rather than adding one.
  m(1, 1) = 6;
  ASSERT_TRUE(WriteDataMatrix(session, data / "USE.DAT", "rewritten", 1, 1, m));
  // After the write, the folder still holds only the one file, under its lower-case name, with the
  // new content.
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(data.Path()))
    files.push_back(entry.path().filename());
  EXPECT_EQ(files, std::vector<std::string>{"use.dat"});
  EXPECT_EQ(ReadFileBytes(data / "use.dat"), "rewritten\r\n1,1\r\n6\r\n");
}

TEST_F(BenchmarkFilesTest, ReadsAndWritesShowThePathInTheCaption) {
  data.MakeFile("M.DAT", "d\r\n1,1\r\n5\r\n");
  int rows = 0, cols = 0;
  Matrix m;
  ASSERT_TRUE(ReadDataMatrix(session, data / "M.DAT", rows, cols, m));
  ASSERT_TRUE(WriteDataMatrix(session, scratch / "M.SCR", "d", rows, cols, m));
  // Each read or write sets the caption to the action and the path, then puts "Window" back.
  const std::vector<std::string> expected{"Reading " + data / "M.DAT", "Window",
                                          "Writing " + scratch / "M.SCR", "Window"};
  EXPECT_EQ(ui.captionHistory, expected);
}

// ---------------------------------------------------------------- heading, names and schemes

TEST_F(BenchmarkFilesTest, HeadingNamesAreWholeLines) {
  // A heading file has a description line, a count line, then one name per line. Each name is the
  // whole line: its commas and blanks are kept, and an empty line gives an empty name.
  data.MakeFile("commodty.hdg",
                "Commodities, 1992 benchmark\r\n4\r\nAgriculture, forestry and fishing\r\n"
                "  Mining  \r\n\r\nWholesale, retail trade\r\n");
  int count = 0;
  NameList names;
  std::string describedAs;
  ASSERT_TRUE(ReadHeadingFile(session, data / "COMMODTY.HDG", count, names, &describedAs)) << ui.OnlyMessage();
  ASSERT_EQ(count, 4);
  ASSERT_EQ(names.Upper(), 4);
  // Slot 0 is not read from the file and stays empty.
  EXPECT_EQ(names(0), "");
  EXPECT_EQ(names(1), "Agriculture, forestry and fishing");
  EXPECT_EQ(names(2), "  Mining  ");
  EXPECT_EQ(names(3), "");
  EXPECT_EQ(names(4), "Wholesale, retail trade");
  EXPECT_EQ(describedAs, "Commodities, 1992 benchmark");
}

TEST_F(BenchmarkFilesTest, NamesFileRoundTripsWithAnEmptyDescription) {
  NameList names(3);
  names(1) = "Trade, wholesale";
  names(2) = " padded ";
  names(3) = "Rest of world";
  ASSERT_TRUE(WriteNamesFile(session, "Aggregation Error", "INDNAMES.SCR", 3, names)) << ui.OnlyMessage();
  // An empty description still takes its line, so the file starts with CRLF. The names file goes
  // to the scratch folder.
  EXPECT_EQ(ReadFileBytes(scratch / "INDNAMES.SCR"),
            "\r\n3\r\nTrade, wholesale\r\n padded \r\nRest of world\r\n");
  std::string describedAs = "something";
  int count = 0;
  NameList back;
  ASSERT_TRUE(ReadHeadingFile(session, scratch / "indnames.scr", count, back, &describedAs));
  EXPECT_EQ(back, names);
  EXPECT_EQ(describedAs, "");
}

TEST_F(BenchmarkFilesTest, SchemeRoundTripsThroughTheDataFolder) {
  IntVector scheme(5);
  const std::int16_t entries[] = {1, 2, 2, 4, 4};
  for (int k = 1; k <= 5; ++k) scheme(k) = entries[k - 1];
  // A scheme file has no description: the count comes first, then one entry a line. It goes to the
  // data folder, not the scratch folder.
  ASSERT_TRUE(WriteSchemeFile(session, "INDUSTRY.AGG", 5, scheme)) << ui.OnlyMessage();
  EXPECT_EQ(ReadFileBytes(data / "INDUSTRY.AGG"), "5\r\n1\r\n2\r\n2\r\n4\r\n4\r\n");
  int count = 0;
  IntVector back;
  ASSERT_TRUE(ReadSchemeFile(session, data / "industry.agg", count, back));
  EXPECT_EQ(count, 5);
  EXPECT_EQ(back, scheme);
}

TEST_F(BenchmarkFilesTest, HeadingAndSchemeFailuresUseTheirOwnTitle) {
  struct Case {
    const char* name;
    std::string text;
    bool scheme;
    std::string error;
  };
  const Case cases[] = {
      {"heading short of names", "d\r\n3\r\nA\r\nB\r\n", false,
       "Line 5: the file ends where a line of text was expected."},
      {"heading count negative", "d\r\n-2\r\n", false,
       "Line 2: -2 is out of range for the number of names (0 to 32767)."},
      {"scheme entry not a number", "3\r\n1\r\none\r\n3\r\n", true,
       "Line 3: \"one\" is not a number."},
      {"scheme count too large", "40000\r\n", true,
       "Line 1: 40000 is out of range for the number of entries (0 to 32767)."},
      {"scheme entry beyond 16 bits", "1\r\n70000\r\n", true,
       "Line 2: 70000 is out of range for a 16-bit integer (-32768 to 32767)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui.messages.clear();
    const std::string path = data.MakeFile("LIST.TXT", c.text);
    int count = 9;
    bool ok = true;
    if (c.scheme) {
      IntVector scheme;
      ok = ReadSchemeFile(session, path, count, scheme);
    } else {
      NameList names;
      ok = ReadHeadingFile(session, path, count, names);
    }
    EXPECT_FALSE(ok);
    // A failed read leaves the count at the caller's value.
    EXPECT_EQ(count, 9);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, path + "\r" + c.error);
    // Heading and scheme reads use "File read ..." with a space, unlike the matrix reader's title.
    EXPECT_EQ(ui.messages[0].title, "File read ...");
  }
}

// ---------------------------------------------------------------- tax-system code

TEST_F(BenchmarkFilesTest, TaxSystemCodeMustHaveEighteenCharacters) {
  struct Case {
    const char* name;
    const char* fileName;  // nullptr: no file
    std::string content;
    bool ok;
    std::string code;
  };
  // The code is the first comma-separated item, with its quotes removed. A 17-character code is
  // still stored, but the call returns false.
  const Case cases[] = {
      {"standard code", "INDIRECT.TAX", "F 2F 0F 3S 2S 0S 3\r\n", true, "F 2F 0F 3S 2S 0S 3"},
      {"name in mixed case", "Indirect.Tax", "F 1F 1F 3S 2S 0S 1\r\n", true, "F 1F 1F 3S 2S 0S 1"},
      {"17 characters", "INDIRECT.TAX", "F 2F 0F 3S 2S 0S3\r\n", false, "F 2F 0F 3S 2S 0S3"},
      {"written quoted", "INDIRECT.TAX", "\"F 2F 0F 3S 2S 0S 3\"\r\n", true, "F 2F 0F 3S 2S 0S 3"},
      {"only the first item", "INDIRECT.TAX", "F 2F 0F 3S 2S 0S 3,more\r\nnext\r\n", true,
       "F 2F 0F 3S 2S 0S 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The folder is emptied so only this case's file, under its own spelling, is present.
    for (const auto& entry : fs::directory_iterator(data.Path())) fs::remove(entry.path());
    data.MakeFile(c.fileName, c.content);
    session.model.TaxSystemCode = std::string(18, ' ');
    EXPECT_EQ(ReadTaxSystemCode(session), c.ok);
    EXPECT_EQ(session.model.TaxSystemCode, c.code);
  }
  // An unreadable file leaves the code as it was, and says whether that one has 18.
  for (const auto& entry : fs::directory_iterator(data.Path())) fs::remove(entry.path());
  // With no file, no message is shown, the code is kept as it was, and the result says whether it
  // has 18 characters.
  session.model.TaxSystemCode = std::string(18, ' ');
  EXPECT_TRUE(ReadTaxSystemCode(session));
  EXPECT_EQ(session.model.TaxSystemCode, std::string(18, ' '));
  session.model.TaxSystemCode = "short";
  EXPECT_FALSE(ReadTaxSystemCode(session));
  EXPECT_EQ(session.model.TaxSystemCode, "short");
  EXPECT_TRUE(ui.messages.empty());
}

// ---------------------------------------------------------------- heading files of data files

TEST(HeadingFilesFor, MapsDataFilesToTheirColumnAndRowHeadings) {
  struct Case {
    const char* data;
    const char* columns;
    const char* rows;
  };
  // Matching ignores case and any folder part of the path. Names not in the mapping, another
  // extension, or extra letters, as in XUSE.DAT, give two empty strings. The columns come first;
  // for example, TAXES.DAT has industries as columns and tax categories as rows.
  const Case cases[] = {
      {"use.dat", "INDUSTRY.HDG", "COMMODTY.HDG"},
      {"MAKE.DAT", "COMMODTY.HDG", "INDUSTRY.HDG"},
      {"UseTaxS.Dat", "INDUSTRY.HDG", "COMMODTY.HDG"},
      {"FDTAXF.DAT", "FINALCAT.HDG", "COMMODTY.HDG"},
      {"pcetaxs.dat", "PCECAT.HDG", "COMMODTY.HDG"},
      {"CFT.DAT", "INDUSTRY.HDG", "COMMODTY.HDG"},
      {"MARGINS.DAT", "MARGCAT.HDG", "COMMODTY.HDG"},
      {"TAXES.DAT", "INDUSTRY.HDG", "TAXCAT.HDG"},
      {"famex.dat", "HHCAT.HDG", "PCECAT.HDG"},
      {"ENDOW.DAT", "HHCAT.HDG", "ENDOWCAT.HDG"},
      {"/home/analyst/data/fd.dat", "FINALCAT.HDG", "COMMODTY.HDG"},
      {"IMPORTS.DAT", "", ""},
      {"USE.SQR", "", ""},
      {"XUSE.DAT", "", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    const HeadingFiles files = HeadingFilesFor(c.data);
    EXPECT_EQ(files.columns, c.columns);
    EXPECT_EQ(files.rows, c.rows);
  }
}

// ---------------------------------------------------------------- required files

TEST_F(BenchmarkFilesTest, RequiredFilesPresentInAnyCase) {
  // All seventeen required files exist in mixed case, so the check passes without a message.
  for (const char* name : {"make.dat", "Use.Dat", "FD.DAT", "PCE.DAT", "CFT.DAT", "TAXES.DAT",
                           "MARGINS.DAT", "ENDOW.DAT", "FAMEX.DAT", "commodty.hdg", "INDUSTRY.HDG",
                           "FINALCAT.HDG", "PCECAT.HDG", "ENDOWCAT.HDG", "HHCAT.HDG",
                           "MARGCAT.HDG", "TAXCAT.HDG"})
    data.MakeFile(name);
  EXPECT_TRUE(CheckRequiredFiles(session, "Tax Margin Error"));
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(BenchmarkFilesTest, MissingRequiredFilesAreListedInTheOrderOfTheCheck) {
  for (const char* name : {"MAKE.DAT", "USE.DAT", "FD.DAT", "PCE.DAT", "CFT.DAT", "TAXES.DAT",
                           "MARGINS.DAT", "ENDOW.DAT"})
    data.MakeFile(name);
  // A folder under a required name counts as missing.
  fs::create_directory(data / "TAXCAT.HDG");  // a folder is not a file
  EXPECT_FALSE(CheckRequiredFiles(session, "Tax Margin Error"));
  const std::string& d = data.Path();
  ASSERT_EQ(ui.messages.size(), 1u);
  // Missing files are listed in the check's order, with upper-case names under the data folder
  // path, each followed by a carriage return.
  EXPECT_EQ(ui.messages[0].text, "Cannot find file(s): \r" + d + "FAMEX.DAT\r" + d +
                                     "COMMODTY.HDG\r" + d + "INDUSTRY.HDG\r" + d +
                                     "FINALCAT.HDG\r" + d + "PCECAT.HDG\r" + d + "ENDOWCAT.HDG\r" +
                                     d + "HHCAT.HDG\r" + d + "MARGCAT.HDG\r" + d + "TAXCAT.HDG\r");
  EXPECT_EQ(ui.messages[0].title, "Tax Margin Error");
  EXPECT_EQ(ui.messages[0].icon, MessageIcon::Warning);
}

}  // namespace
}  // namespace parvane
