// The sheet's file layouts: round trips of the sample's benchmark matrices through every
// exchange format, the readers' handling of hand-made files, and the refusal of files whose
// counts, lengths or indices run beyond what they hold.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

using namespace std::string_literals;

#include "common/numbers.h"
#include "model/benchmark_files.h"
#include "results/grid_files.h"
#include "spreadsheet/sheet.h"
#include "spreadsheet/sheet_cells.h"
#include "spreadsheet/sheet_files.h"
#include "support/fake_ui.h"
#include "support/temp_folder.h"

namespace parvane {
namespace {

using testing::FakeUi;
using testing::ReadFileBytes;
using testing::TempFolder;
using testing::WriteFileBytes;

std::string Trimmed(const std::string& s) {
  const std::size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

/// A data cell's number: empty is 0.
double Value(const Grid& g, int r, int c) {
  const std::string t = Trimmed(g.Text(r, c));
  if (t.empty()) return 0;
  const std::optional<double> v = ParseNumber(t);
  EXPECT_TRUE(v) << "cell " << r << "," << c << " holds \"" << t << "\"";
  return v.value_or(NAN);
}

/// Same size, same headings, same numbers within `relative`.
void ExpectSameSheet(const Grid& a, const Grid& b, double relative, const std::string& what) {
  ASSERT_EQ(a.Rows(), b.Rows()) << what;
  ASSERT_EQ(a.Cols(), b.Cols()) << what;
  for (int r = 0; r < a.Rows(); ++r)
    for (int c = 0; c < a.Cols(); ++c) {
      if (r == 0 || c == 0) {
        EXPECT_EQ(Trimmed(a.Text(r, c)), Trimmed(b.Text(r, c))) << what << " heading " << r << "," << c;
        continue;
      }
      const double x = Value(a, r, c), y = Value(b, r, c);
      EXPECT_NEAR(x, y, relative * std::fabs(x)) << what << " cell " << r << "," << c;
    }
}

std::string U16(int v) { return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }
std::string Record(int type, const std::string& body) { return U16(type) + U16(static_cast<int>(body.size())) + body; }
std::string Bof(int version = 1030) { return Record(0, U16(version)); }
std::string Eof() { return Record(1, ""); }
std::string DoubleBytes(double v) {
  std::string out(8, '\0');
  std::memcpy(out.data(), &v, 8);
  return out;
}
std::string CellHead(int col, int row) { return std::string(1, '\x7F') + U16(col) + U16(row); }

class SheetFilesTest : public ::testing::Test {
 protected:
  FakeUi ui;
  Session session{ui};
  TempFolder folder;

  SheetData Read(const std::string& path, bool expectOk = true) {
    SheetData sheet;
    EXPECT_EQ(ReadSheetFile(session, path, sheet), expectOk) << path << (ui.messages.empty() ? "" : ": " + ui.messages.back().text);
    return sheet;
  }
  bool Write(const std::string& path, SheetData& sheet, const SheetSaveRange* range = nullptr) {
    return WriteSheetFile(session, path, sheet, range ? *range : SheetSaveRange::Whole(sheet.cells));
  }
};

// Every benchmark matrix of the sample, with its headings, out to each exchange format and
// back to a .DAT gives the same numbers and headings; the pipeline's matrix reader reads the
// .DAT written to the same values it reads from the sample.
TEST_F(SheetFilesTest, SampleMatricesSurviveEveryExchangeFormat) {
  const struct {
    const char* extension;
    double relative;  // DIF holds 15 significant digits, the others the exact double
  } kFormats[] = {{"wk1", 0}, {"dif", 1e-14}, {"csv", 0}, {"txt", 0}};
  int matrices = 0;
  for (const auto& entry : std::filesystem::directory_iterator(PARVANE_SAMPLE_DATA)) {
    const std::string path = entry.path().string();
    const std::string name = entry.path().filename().string();
    if (SheetFormatOf(name) != SheetFormat::Dat || !Valid_FileName(name)) continue;
    ++matrices;
    const SheetData original = Read(path);
    ASSERT_TRUE(ui.messages.empty()) << name << ": " << ui.messages.front().text;
    int rows = 0, cols = 0;
    Matrix expected;
    ASSERT_TRUE(ReadDataMatrix(session, path, rows, cols, expected));
    ASSERT_EQ(original.cells.Rows(), rows + 1) << name;
    for (const auto& format : kFormats) {
      const std::string what = name + " via " + format.extension;
      const std::string there = folder / (entry.path().stem().string() + "." + format.extension);
      SheetData out = original;
      ASSERT_TRUE(Write(there, out)) << what;
      SheetData back = Read(there);
      std::filesystem::create_directories(folder / format.extension);
      const std::string dat = folder / (std::string(format.extension) + "/" + name);
      ASSERT_TRUE(Write(dat, back)) << what;
      ExpectSameSheet(original.cells, Read(dat).cells, format.relative, what);
      Matrix again;
      ASSERT_TRUE(ReadDataMatrix(session, dat, rows, cols, again)) << what;
      for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= cols; ++j)
          ASSERT_NEAR(again(i, j), expected(i, j), format.relative * std::fabs(expected(i, j))) << what;
    }
  }
  EXPECT_GE(matrices, 9);
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(SheetFilesTest, ZerosOpenEmptyAndEmptyCellsSaveAsZero) {
  const std::string path = folder.MakeFile("MAKE.DAT", "Make\r\n2,2\r\n1.5\r\n0\r\n-2\r\n1E+03\r\n");
  folder.MakeFile("COMMODTY.HDG", "\r\n2\r\nWheat\r\nCoal, hard\r\n");
  folder.MakeFile("INDUSTRY.HDG", "\r\n2\r\nFarms\r\nMines\r\n");
  SheetData sheet = Read(path);
  EXPECT_EQ(sheet.description, "Make");
  EXPECT_EQ(sheet.cells.Text(1, 2), "");
  EXPECT_EQ(sheet.cells.Text(2, 2), "1000");
  EXPECT_EQ(sheet.cells.Text(0, 2), "Coal, hard");
  EXPECT_EQ(sheet.cells.Text(2, 0), "Mines");
  sheet.cells.SetText(2, 1, "");
  ASSERT_TRUE(Write(path, sheet));
  EXPECT_EQ(ReadFileBytes(path), "Make\r\n2,2\r\n1.5\r\n0\r\n0\r\n1000\r\n");
}

TEST_F(SheetFilesTest, UseMatrixSavesItsValueAddedRowsToTheirOwnHeadingFile) {
  SheetData sheet{Grid(14, 9, 0, 0), "Use"};
  for (int j = 1; j <= 8; ++j) sheet.cells.SetText(0, j, "Industry " + std::to_string(j));
  for (int i = 1; i <= 13; ++i) sheet.cells.SetText(i, 0, (i <= 10 ? "Good " : "Factor ") + std::to_string(i));
  ASSERT_TRUE(Write(folder / "USE.DAT", sheet));
  EXPECT_EQ(ReadFileBytes(folder / "COMMODTY.HDG").substr(0, 6), "\r\n10\r\n");
  EXPECT_EQ(ReadFileBytes(folder / "VA.HDG"), "Primary factors\r\n3\r\nFactor 11\r\nFactor 12\r\nFactor 13\r\n");
  EXPECT_EQ(ReadFileBytes(folder / "INDUSTRY.HDG").substr(0, 5), "\r\n8\r\n");
  // And it opens again with the value-added names below the goods.
  EXPECT_EQ(Read(folder / "USE.DAT").cells.Text(12, 0), "Factor 12");
}

TEST_F(SheetFilesTest, ARangeSavedAsTextIsNumberedFromItsFirstRowAndColumn) {
  SheetData sheet{Grid(8, 4, 0, 0), ""};
  sheet.cells.SetText(5, 2, "0.5");
  sheet.cells.SetText(6, 3, "x");
  SheetSaveRange range = SheetSaveRange::Rectangle(sheet.cells, {5, 2, 7, 3});
  ASSERT_TRUE(Write(folder / "part.txt", sheet, &range));
  EXPECT_EQ(ReadFileBytes(folder / "part.txt"), " 0 , 0 ,0.5\r\n 1 , 1 ,x\r\n");
}

TEST_F(SheetFilesTest, PrnQuotedFieldsKeepTheirCommas) {
  const SheetData sheet = Read(folder.MakeFile("a.prn", "Name, 2\r\n\"Smith, John\" , 3.5,,x\r\n"));
  EXPECT_EQ(sheet.cells.Text(1, 0), "Smith, John");
  EXPECT_EQ(sheet.cells.Text(1, 1), "3.5");
  EXPECT_EQ(sheet.cells.Text(1, 2), "");
  EXPECT_EQ(sheet.cells.Text(1, 3), "x");
  EXPECT_EQ(sheet.cells.Text(0, 1), "2");
}

// The PRN reader counts its lines in memory to size the sheet before reading them: whatever
// ends the lines (or the last one), each line is one row, and rows longer than the first are
// read whole.
TEST_F(SheetFilesTest, PrnLinesAreRowsWhateverEndsThem) {
  for (const char* end : {"\r\n", "\n", "\r"}) {
    for (const char* last : {"", end}) {
      const std::string text = std::string("a,1") + end + "b,2,3.5" + end + end + "c" + last;
      const SheetData sheet = Read(folder.MakeFile("a.prn", text));
      const std::string what = "line end " + std::to_string(std::string(end).size()) + (*last ? " at the end" : "");
      ASSERT_EQ(sheet.cells.Rows(), 4) << what;
      ASSERT_EQ(sheet.cells.Cols(), 3) << what;
      EXPECT_EQ(sheet.cells.Text(1, 2), "3.5") << what;
      EXPECT_EQ(sheet.cells.NumeralValue(1, 2), 3.5) << what;
      EXPECT_EQ(sheet.cells.Text(2, 0), "") << what;
      EXPECT_EQ(sheet.cells.Text(3, 0), "c") << what;
    }
  }
}

TEST_F(SheetFilesTest, CsvFieldsFollowRfc4180) {
  const SheetData sheet =
      Read(folder.MakeFile("a.csv", "\xEF\xBB\xBFname,\"a \"\"quoted\"\", text\",\"two\r\nlines\"\r\n,1e3,-0.5\n"));
  ASSERT_EQ(sheet.cells.Rows(), 2);
  ASSERT_EQ(sheet.cells.Cols(), 3);
  EXPECT_EQ(sheet.cells.Text(0, 0), "name");
  EXPECT_EQ(sheet.cells.Text(0, 1), "a \"quoted\", text");
  EXPECT_EQ(sheet.cells.Text(0, 2), "two\r\nlines");
  EXPECT_EQ(sheet.cells.Text(1, 1), "1e3");
}

// A cell list's row and column are read in one walk when they are plain digits; every other
// way of writing them is read, or refused with its line and the index named, as ever.
TEST_F(SheetFilesTest, CellListIndicesReadWhateverTheirForm) {
  const struct {
    const char* line;
    int row, col;         // where the text lands; -1: refused
    const char* message;  // the text, or part of the message when refused
  } kLines[] = {
      {" 2 , 1 ,x", 2, 1, "x"},
      {"2,1,x", 2, 1, "x"},
      {"  02,1  ,  5.5  ", 2, 1, "5.5"},
      {"2097152,0,x", -1, -1, "the row \"2097152\" is not a cell index"},
      {"2.0, 1e1 ,x", 2, 10, "x"},
      {"2,1,a,b", 2, 1, "a,b"},
      {"2 3,1,x", -1, -1, "the row \"2 3\" is not a cell index"},
      {"12345678,0,x", -1, -1, "the row \"12345678\" is not a cell index"},
      {" , 1 ,x", -1, -1, "the row \"\" is not a cell index"},
      {"2,-1,x", -1, -1, "the column \"-1\" is not a cell index"},
      {"2,1", -1, -1, "a row, a column and a text are expected"},
  };
  for (const auto& c : kLines) {
    ui.messages.clear();
    const bool ok = c.row >= 0;
    const SheetData sheet = Read(folder.MakeFile("a.txt", std::string(" 0 , 0 ,h\r\n\r\n") + c.line + "\r\n"), ok);
    EXPECT_EQ(sheet.cells.Text(0, 0), "h") << c.line;
    if (ok) {
      EXPECT_EQ(sheet.cells.Text(c.row, c.col), c.message) << c.line;
      EXPECT_EQ(sheet.cells.Rows(), c.row + 1) << c.line;
      EXPECT_EQ(sheet.cells.Cols(), c.col + 1) << c.line;
    } else {
      ASSERT_EQ(ui.messages.size(), 1u) << c.line;
      EXPECT_NE(ui.messages[0].text.find(std::string("Line 3: ") + c.message), std::string::npos)
          << c.line << ": " << ui.messages[0].text;
    }
  }
}

// A cell list's last line may name any cell, not the last of the sheet; a long last line, or
// one that is no cell, tells nothing: every list gives its own cells and span.
TEST_F(SheetFilesTest, CellListsInAnyOrderGiveTheirCells) {
  const std::string longText(300, 'x');
  const struct {
    const char* name;
    std::string text;
    int rows, cols;
  } kLists[] = {
      {"last-inside.txt", " 5 , 1 ,far\r\n 0 , 3 ,wide\r\n 1 , 1 ,0.25\r\n", 6, 4},
      {"last-long.txt", " 2 , 2 ,a\r\n 0 , 0 ," + longText + "\r\n", 3, 3},
      {"last-blank.txt", " 1 , 4 ,a\r\n\r\n  \r\n", 2, 5},
  };
  for (const auto& list : kLists) {
    const SheetData sheet = Read(folder.MakeFile(list.name, list.text));
    EXPECT_EQ(sheet.cells.Rows(), list.rows) << list.name;
    EXPECT_EQ(sheet.cells.Cols(), list.cols) << list.name;
  }
  const SheetData inside = Read(folder / "last-inside.txt");
  EXPECT_EQ(inside.cells.Text(5, 1), "far");
  EXPECT_EQ(inside.cells.Text(0, 3), "wide");
  EXPECT_EQ(inside.cells.NumeralValue(1, 1), 0.25);
  EXPECT_EQ(Read(folder / "last-long.txt").cells.Text(0, 0), longText);
}

TEST_F(SheetFilesTest, DifItemsBecomeCells) {
  const std::string dif =
      "TABLE\r\n0,1\r\n\"\"\r\nVECTORS\r\n0,2\r\n\"\"\r\nTUPLES\r\n0,2\r\n\"\"\r\nDATA\r\n0,0\r\n\"\"\r\n"
      "-1,0\r\nBOT\r\n1,0\r\n\"say \"\"hi\"\", all\"\r\n0,-1.25\r\nV\r\n"
      "-1,0\r\nBOT\r\n0,7\r\nV\r\n0,0\r\nNA\r\n-1,0\r\nEOD\r\n";
  const SheetData sheet = Read(folder.MakeFile("a.dif", dif));
  EXPECT_EQ(sheet.cells.Text(0, 0), "say \"hi\", all");
  EXPECT_EQ(sheet.cells.Text(0, 1), "-1.25");
  EXPECT_EQ(sheet.cells.Text(1, 0), " 7");
  EXPECT_EQ(sheet.cells.Text(1, 1), "NA");
}

TEST_F(SheetFilesTest, Wk1RecordsOfEveryKindAreReadOrSkipped) {
  const std::string wk1 = Bof(1028) + Record(8, U16(1) + std::string(1, '\x0C')) +
                          Record(13, CellHead(1, 2) + U16(-5 & 0xFFFF)) + Record(14, CellHead(0, 0) + DoubleBytes(0.1)) +
                          Record(16, CellHead(2, 1) + DoubleBytes(2.5) + U16(3) + "abc") +
                          Record(15, CellHead(0, 2) + "'  Farms, big \0"s) + Record(12, CellHead(3, 3)) +
                          Record(99, "whatever") + Eof() + "trailing bytes";
  const SheetData sheet = Read(folder.MakeFile("a.wk1", wk1));
  EXPECT_EQ(sheet.cells.Text(2, 1), "-5");
  EXPECT_EQ(sheet.cells.Text(0, 0), "0.1");
  EXPECT_EQ(sheet.cells.Text(1, 2), "2.5");
  EXPECT_EQ(sheet.cells.Text(2, 0), "Farms, big");
  EXPECT_EQ(sheet.cells.ColumnWidth(1), 11 * kTwipsPerCharacter);  // less the writer's extra character
  EXPECT_EQ(sheet.cells.Rows(), 3);  // the BLANK record does not grow the sheet
}

// Every reader refuses, with a message and without reading out of bounds, a file that
// claims more than it holds or is not of its layout; what was read before stays.
TEST_F(SheetFilesTest, FilesThatClaimMoreThanTheyHoldAreRefused) {
  const std::string difHead = "TABLE\r\n0,1\r\n\"\"\r\nVECTORS\r\n0,";
  const struct {
    const char* name;
    std::string bytes;
    const char* message;  // part of the message shown
    const char* title;
  } kCases[] = {
      {"bof.wk1", Bof(1031) + Eof(), "is not a Lotus v. 1.0 or 2.2 file.", "Spreadsheet Error"},
      {"text.wk1", "TABLE\r\n", "is not a Lotus v. 1.0 or 2.2 file.", "Spreadsheet Error"},
      {"long.wk1", Bof() + U16(14) + U16(200) + "short", "claims 200 bytes", "Spreadsheet Error"},
      {"number.wk1", Bof() + Record(14, CellHead(0, 0) + "abc"), "needs at least 13", "Spreadsheet Error"},
      {"formula.wk1", Bof() + Record(16, CellHead(0, 0) + DoubleBytes(1) + U16(50) + "ab"), "runs past the end",
       "Spreadsheet Error"},
      {"far.wk1", Bof() + Record(14, CellHead(60000, 60000) + DoubleBytes(1)) + Eof(), "at most 2097152 cells",
       "Spreadsheet Error"},
      {"noeof.wk1", Bof() + Record(14, CellHead(0, 0) + DoubleBytes(1)), "before its end record", "Spreadsheet Error"},
      {"nobof.wk1", Record(14, CellHead(0, 0) + DoubleBytes(1)) + Eof(), "is not a Lotus v. 1.0 or 2.2 file.",
       "Spreadsheet Error"},
      {"nan.wk1", Bof() + Record(14, CellHead(0, 0) + DoubleBytes(1)) + Record(14, CellHead(0, 1) + DoubleBytes(NAN)) + Eof(),
       "which is not a finite number", "Spreadsheet Error"},
      {"nodata.dif", difHead + "1\r\n\"\"\r\n", "is not a valid DIF file", kInvalidDifTitle},
      {"huge.dif", difHead + "100000\r\n\"\"\r\nTUPLES\r\n0,100000\r\n\"\"\r\nDATA\r\n0,0\r\n\"\"\r\n-1,0\r\nEOD\r\n",
       "a sheet holds at most", kInvalidDifTitle},
      {"short.dif", difHead + "3\r\n\"\"\r\nTUPLES\r\n0,5\r\n\"\"\r\nDATA\r\n0,0\r\n\"\"\r\n-1,0\r\nBOT\r\n-1,0\r\nEOD\r\n",
       "declares 5 rows of 3 columns but holds 1 rows", kInvalidDifTitle},
      {"cut.dif", difHead + "1\r\n\"\"\r\nDATA\r\n0,0\r\n\"\"\r\n-1,0\r\nBOT\r\n0,1\r\n", "ends before its EOD",
       "Spreadsheet Error 2"},
      {"far.txt", " 0 , 0 ,a\r\n 9999999 , 0 ,b\r\n", "is not a cell index", "Spreadsheet Error"},
      {"wide.txt", " 3000 , 3000 ,b\r\n", "at most 2097152 cells", "Spreadsheet Error"},
      {"counts.DAT", "x\r\n30000,30000\r\n1\r\n", "more than the", "Spreadsheet Error"},
      {"short.sqr", "x\r\n2,2\r\n1\r\n2\r\n", "Line", "Spreadsheet Error"},
      {"open.csv", "a,\"b\r\n", "without its closing quote", "Spreadsheet Error"},
  };
  for (const auto& c : kCases) {
    ui.messages.clear();
    const SheetData sheet = Read(folder.MakeFile(c.name, c.bytes), false);
    ASSERT_EQ(ui.messages.size(), 1u) << c.name;
    EXPECT_NE(ui.messages[0].text.find(c.message), std::string::npos) << c.name << ": " << ui.messages[0].text;
    EXPECT_EQ(ui.messages[0].title, c.title) << c.name;
    EXPECT_LE(static_cast<long long>(sheet.cells.Rows()) * sheet.cells.Cols(), kMaxSheetCells) << c.name;
  }
  // What came before the fault is kept.
  ui.messages.clear();
  EXPECT_EQ(Read(folder / "far.txt", false).cells.Text(0, 0), "a");
  EXPECT_EQ(Read(folder / "short.sqr", false).cells.Text(1, 2), "2");
}

TEST_F(SheetFilesTest, MissingHeadingFileIsNamedAndTheNumbersStay) {
  const std::string path = folder.MakeFile("FD.DAT", "Final\r\n1,1\r\n4\r\n");
  const SheetData sheet = Read(path);
  EXPECT_EQ(ui.OnlyMessage(), "Can not find file \"" + folder.Path() + "FINALCAT.HDG\"");
  EXPECT_EQ(ui.messages[0].title, kOpenFilesTitle);
  EXPECT_EQ(sheet.cells.Text(1, 1), "4");
}

TEST_F(SheetFilesTest, SixHundredColumnsSaveAsThreeWorksheetsEachFromColumnZero) {
  SheetData sheet{Grid(2, 601, 0, 0), ""};
  for (int c = 1; c <= 600; ++c) sheet.cells.SetText(1, c, std::to_string(c));
  // The range leaves out column 0, so the 600 included columns split 254, 254, 92.
  SheetSaveRange range = SheetSaveRange::Rectangle(sheet.cells, {0, 1, 1, 600});
  ASSERT_TRUE(Write(folder / "wide.wk1", sheet, &range));
  const char* names[] = {"wide.wk1", "wid2.wk1", "wid3.wk1"};
  const int firsts[] = {1, 255, 509}, counts[] = {254, 254, 92};
  for (int k = 0; k < 3; ++k) {
    SheetCells cells;
    ReadWk1Sheet(folder / names[k], cells, "");
    const Grid grid = cells.Build();
    EXPECT_EQ(grid.Cols(), counts[k]) << names[k];
    EXPECT_EQ(grid.Text(1, 0), std::to_string(firsts[k])) << names[k];
  }
  EXPECT_FALSE(std::filesystem::exists(folder / "wid4.wk1"));
}

TEST_F(SheetFilesTest, NamesOfNoWritableLayoutWriteNothing) {
  SheetData sheet{Grid(2, 2, 0, 0), ""};
  for (const char* name : {"a.prn", "a.sqr", "a.xyz", "IMPORTS.DAT"}) {
    ui.messages.clear();
    EXPECT_FALSE(Write(folder / name, sheet)) << name;
    EXPECT_EQ(ui.messages.size(), 1u) << name;
    EXPECT_FALSE(std::filesystem::exists(folder / name)) << name;
  }
  EXPECT_EQ(ui.messages[0].text, kInvalidDatNameMessage);
}

TEST_F(SheetFilesTest, ReadingAnUnknownLayoutIsRefused) {
  const SheetData sheet = Read(folder.MakeFile("a.xlsx", "PK"), false);
  EXPECT_NE(ui.OnlyMessage().find("is not a sheet this program reads"), std::string::npos);
  EXPECT_EQ(sheet.cells.Rows() * sheet.cells.Cols(), 1);
}

/// A sheet as files hold them: a heading row and stub column, numbers over many magnitudes
/// and both signs, empty cells and, with `lookalikes`, texts that read as numbers but are not
/// written as this program writes them ("1.50", "1e3", "-0", " 2") beside plain texts.
SheetData MixedSheet(bool lookalikes) {
  SheetData sheet{Grid(6, 5, 0, 0), "Mixed"};
  Grid& g = sheet.cells;
  for (int c = 1; c < 5; ++c) g.SetText(0, c, "Column " + std::to_string(c));
  for (int r = 1; r < 6; ++r) g.SetText(r, 0, "Row " + std::to_string(r));
  const double values[] = {0.1, -1500, 2.5e-7, 1e20, 1.0 / 3, 12771.22709573159, -0.75, 42, 100000, 7};
  int k = 0;
  for (int r = 1; r < 6; ++r)
    for (int c = 1; c < 5; ++c)
      if ((r + c) % 4 != 0) g.SetText(r, c, FormatFileNumber(values[k++ % 10]));
  if (lookalikes) {
    g.SetText(1, 4, "1.50");
    g.SetText(2, 4, "1e3");
    g.SetText(3, 4, "-0");
    g.SetText(4, 4, "n/a");
    g.SetText(5, 4, "0");
  }
  return sheet;
}

// A file this program wrote, read and saved again, gives the same bytes in every layout it
// writes: numbers kept as doubles write back as they were read, and texts that only look
// like numbers stay as typed. Through a sheet window too, whose readable display format
// must not reach the file.
TEST_F(SheetFilesTest, EveryLayoutReadAndSavedAgainGivesTheSameBytes) {
  for (const std::string name : {"m.txt", "m.dif", "m.wk1", "m.csv", "USE.DAT"}) {
    const bool matrix = name == "USE.DAT";
    for (const bool window : {false, true}) {
      const std::string what = name + (window ? " in a sheet window" : "");
      const std::string one = folder / (window ? "w1/" : "f1/"), two = folder / (window ? "w2/" : "f2/");
      std::filesystem::create_directories(one);
      std::filesystem::create_directories(two);
      // A worksheet carries the display format and column widths a window sets on opening.
      if (window && name == "m.wk1") continue;
      SheetData sheet = MixedSheet(!matrix && !window);
      ASSERT_TRUE(Write(one + name, sheet)) << what;
      if (window) {
        SheetDialogs dialogs;
        dialogs.saveFileName = [&](const std::string&) { return std::optional<std::string>(two + name); };
        Sheet opened(session, 0, dialogs);
        ASSERT_TRUE(opened.OpenFile(one + name)) << what;
        ASSERT_TRUE(opened.SaveAs()) << what;
      } else {
        SheetData back = Read(one + name);
        ASSERT_TRUE(Write(two + name, back)) << what;
      }
      for (const std::string& file : SheetFilesWritten(name))
        EXPECT_EQ(ReadFileBytes(two + file), ReadFileBytes(one + file)) << what << ": " << file;
    }
  }
  EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
}

// The sheet keeps a read number as a double only when the number gives back the very text
// the file held; every other text stays as it was, byte for byte.
TEST_F(SheetFilesTest, AFieldIsKeptAsANumberOnlyWhenItsTextComesBack) {
  const struct {
    const char* text;
    bool number;
  } kFields[] = {{"1.5", true},     {"0", true},      {"-0.75", true},  {"1E+20", true}, {"1E+05", true},
                 {"2.5E-07", true}, {"0.1", true},    {"1.50", false},  {"-0", false},   {"1e+20", false},
                 {"100000", false}, {".5", false},    {"+1", false},    {"1e3", false},  {"0x10", false},
                 {"inf", false},    {"1e999", false}, {"12%", false},   {"1,5", false},  {"007", false},
                 // Decided from the characters: ties between fixed and scientific, the longest
                 // digit strings, and leading or trailing zeros around the point.
                 {"10000", true},   {"-10000", true}, {"0.001", true},  {"0.0001", false}, {"0.05", true},
                 {"1.", false},     {"0.0", false},   {"-0.0", false},  {"00", false},     {"-01", false},
                 {"100.5", true},   {"123456789012345", true},          {"1234567890123456", true},
                 {"1.000000000000001", true},         {"0.30000000000000004", true},  {"0.3000000000000000", false},
                 // Not a double: the file form of the number it reads as gives the double's digits.
                 {"60474676770687500", false}};
  SheetCells cells;
  for (int i = 0; i < static_cast<int>(std::size(kFields)); ++i) cells.Set(i, 0, kFields[i].text);
  const Grid grid = cells.Build();
  for (int i = 0; i < static_cast<int>(std::size(kFields)); ++i) {
    EXPECT_EQ(grid.Text(i, 0), kFields[i].text);
    EXPECT_EQ(grid.NumeralValue(i, 0).has_value(), kFields[i].number) << kFields[i].text;
  }
  // Texts of numbers over many magnitudes in fixed notation with 0 to 7 decimals: kept as
  // a number exactly when the number's file form gives the text back.
  for (int e = -8; e <= 17; ++e)
    for (const double m : {1.0, 1.5, -2.25, 3.0 / 7, 9.999, 123.456789}) {
      const double x = m * std::pow(10.0, e);
      for (int decimals = 0; decimals <= 7; ++decimals) {
        char text[64];
        const auto end = std::to_chars(text, text + sizeof text, x, std::chars_format::fixed, decimals).ptr;
        const std::string field(text, end);
        const std::optional<double> value = ParseNumber(field);
        const bool number = value && FormatFileNumber(*value) == field;
        SheetCells one;
        one.Set(0, 0, field);
        EXPECT_EQ(one.Build().NumeralValue(0, 0).has_value(), number) << field;
      }
    }
  // A Lotus INTEGER is kept as a number shown after a blank: its digits are its file form.
  for (int v = -32768; v <= 32767; ++v) ASSERT_EQ(FormatFileNumber(v), std::to_string(v));
}

/// Decimals of 1 to 18 digits before the point and 0 to 17 after it, signed or not, some
/// ending in a zero; with texts that start like a number and are not one.
std::vector<std::string> NumberLikeFields() {
  std::mt19937_64 random(38);
  const auto digit = [&](int least) { return static_cast<char>('0' + least + static_cast<int>(random() % (10 - least))); };
  std::vector<std::string> fields{"1.5x", "12%", "1e3", "-", "1.", "007", "-0", "3.25 kg", "0.5.5", "7-"};
  for (int intDigits = 1; intDigits <= 18; ++intDigits)
    for (const int fractionDigits : {0, 1, 3, 7, 8, 9, 12, 15, 16, 17}) {
      std::string field = random() % 3 == 0 ? "-" : "";
      field += intDigits == 1 && random() % 2 ? '0' : digit(1);
      for (int k = 1; k < intDigits; ++k) field += digit(0);
      if (fractionDigits > 0) field += '.';
      for (int k = 0; k < fractionDigits; ++k) field += digit(0);
      fields.push_back(field);
    }
  return fields;
}

/// Expects cell (r, c) of `g` to hold `field`, as a number exactly when the number it reads
/// as gives `field` back.
void ExpectFieldKept(const Grid& g, int r, int c, const std::string& field) {
  EXPECT_EQ(g.Text(r, c), field) << "cell " << r << "," << c;
  const std::optional<double> value = ParseNumber(field);
  const bool number = value && std::isfinite(*value) && FormatFileNumber(*value) == field;
  EXPECT_EQ(g.NumeralValue(r, c), number ? value : std::nullopt) << field;
}

// A field is read where it lies in the file, a number's digits eight bytes at a time: at every
// offset, before every kind of field end and within the last bytes of the file, what is kept
// is what the field's text says, and a number that something other than its field's end
// follows is not cut short.
TEST_F(SheetFilesTest, FieldsReadInPlaceKeepWhatTheirTextSays) {
  const std::vector<std::string> fields = NumberLikeFields();
  const char* const kLineEnds[] = {"\r\n", "\n", "\r"};
  for (const char* layout : {"a.csv", "a.prn"}) {
    const bool prn = layout == std::string("a.prn");
    std::string text;
    // Line k holds k % 5 padding fields, then field k, then on every other line one more
    // field: a field starts at every offset and ends at a comma, a line end or the file's end.
    for (std::size_t k = 0; k < fields.size(); ++k) {
      for (std::size_t pad = 0; pad < k % 5; ++pad) text += std::string(pad + 1, 'p') + ',';
      text += (prn && k % 3 == 1 ? "  " : "") + fields[k] + (prn && k % 3 == 2 ? " " : "");
      if (k % 2 && k + 1 < fields.size()) text += ",t";
      if (k + 1 < fields.size()) text += prn ? "\r\n" : kLineEnds[k % 3];
    }
    const SheetData sheet = Read(folder.MakeFile(layout, text));
    for (std::size_t k = 0; k < fields.size(); ++k)
      ExpectFieldKept(sheet.cells, static_cast<int>(k), static_cast<int>(k % 5), fields[k]);
  }
}

}  // namespace
}  // namespace parvane
