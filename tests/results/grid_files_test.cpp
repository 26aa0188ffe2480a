/*
 * Checks the writers that save a results grid as TXT, DIF, CSV or WK1, and the extension test that
 * picks among them. The grids carry both a displayed text and a number, so each expected file
 * shows which one a format writes: TXT keeps the trimmed display, while DIF, CSV and WK1 store the
 * full value. WK1 output is compared byte for byte and also split into records by ReadWk1, a
 * reader that shares no code with the writer. Grids wider than one worksheet go to numbered
 * sibling files, at most nine.
 */
#include "results/grid_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>

#include "common/numbers.h"
#include "common/text_file.h"
#include "support/fake_ui.h"
#include "support/temp_folder.h"

namespace parvane {
namespace {

using testing::ReadFileBytes;
using testing::TempFolder;

/// The records of a WK1 file, read independently of the writer: type and body.
struct Wk1Record {
  // Record type, taken from the first two bytes of the record header.
  int type;
  // The bytes after the four-byte header, as many as the header's length field gives.
  std::string body;
};

std::vector<Wk1Record> ReadWk1(const std::string& bytes) {
  std::vector<Wk1Record> records;
  std::size_t at = 0;
  // Reads a little-endian 16-bit value at i; the casts to unsigned char keep bytes of 0x80 and up
  // from turning negative before they are combined.
  const auto u16 = [&](std::size_t i) {
    return static_cast<int>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
  };
  // Stops when fewer than four bytes remain; a length that overruns the data makes substr return
  // only what is left and pushes at past the size, so the check below fails.
  while (at + 4 <= bytes.size()) {
    const int type = u16(at), length = u16(at + 2);
    records.push_back({type, bytes.substr(at + 4, static_cast<std::size_t>(length))});
    at += 4 + static_cast<std::size_t>(length);
  }
  EXPECT_EQ(at, bytes.size()) << "a record runs past the end of the file";
  return records;
}

// Turns byte values into a string, one char each; values above 127, such as 0xE0, keep their low
// eight bits.
std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (const int v : values) out += static_cast<char>(v);
  return out;
}

/// A small results table: heading row and column, numbers as displayed.
Grid SmallTable() {
  Grid grid(3, 3, 1, 1);
  grid.SetText(0, 0, "Sector");
  grid.SetText(0, 1, "Labor");
  grid.SetText(0, 2, "Capital");
  grid.SetText(1, 0, "Farms");
  // The carried value and the display differ, so the expected files show which one each format
  // writes: TXT gives the trimmed "0.2512", DIF the value 0.2512345.
  grid.SetNumber(1, 1, 0.2512345, "   0.2512 ");
  // A numeric-looking text: DIF writes it, and "1E+20" below, as number tuples (0,-1500).
  grid.SetText(1, 2, "-1500");
  // Padding is trimmed in every format, so the files hold "Mines".
  grid.SetText(2, 0, " Mines ");
  // Cell (2,1) stays empty: TXT writes no line for it, while DIF still writes the number tuple 0,0
  // so the row keeps three cells.
  grid.SetText(2, 2, "1E+20");
  return grid;
}

// An upper-case extension and a dot in a folder name do not disturb the check; "txt" alone has no
// four characters to match.
TEST(GridFormat, ChosenByTheLastFourCharactersInAnyCase) {
  EXPECT_EQ(GridFormatOf("/a/b.txt"), GridFileFormat::Txt);
  EXPECT_EQ(GridFormatOf("B.Dif"), GridFileFormat::Dif);
  EXPECT_EQ(GridFormatOf("/x.y/OUT.WK1"), GridFileFormat::Wk1);
  EXPECT_EQ(GridFormatOf("out.csv"), GridFileFormat::Csv);
  EXPECT_EQ(GridFormatOf("out.xls"), GridFileFormat::None);
  EXPECT_EQ(GridFormatOf("txt"), GridFileFormat::None);
}

// Lines run down column 0 first, then column 1, each as row, column and trimmed text ending in CR
// LF; the empty cell (2,1) gives no line.
TEST(TxtFile, OneLinePerCellColumnByColumn) {
  TempFolder folder;
  WriteTxtFile(SmallTable(), folder / "t.txt");
  EXPECT_EQ(ReadFileBytes(folder / "t.txt"),
            " 0 , 0 ,Sector\r\n 1 , 0 ,Farms\r\n 2 , 0 ,Mines\r\n"
            " 0 , 1 ,Labor\r\n 1 , 1 ,0.2512\r\n"
            " 0 , 2 ,Capital\r\n 1 , 2 ,-1500\r\n 2 , 2 ,1E+20\r\n");
}

TEST(TxtFile, HeadingsOnlyGiveOneLineEach) {
  TempFolder folder;
  // Four rows and three columns with only two headings set: empty cells and whole empty rows write
  // nothing, and the text set at column 3 does not appear.
  Grid grid(4, 3, 1, 1);
  grid.SetText(0, 1, "A");
  grid.SetText(0, 2, "B");
  grid.SetText(2, 3, "outside");  // ignored: no such column
  WriteTxtFile(grid, folder / "h.txt");
  EXPECT_EQ(ReadFileBytes(folder / "h.txt"), " 0 , 1 ,A\r\n 0 , 2 ,B\r\n");
}

// After the header, whose VECTORS and TUPLES counts are 0,3, each grid row begins with -1,0 BOT;
// strings are 1,0 with the quoted text, numbers 0,value followed by V, and the file closes with
// -1,0 EOD.
TEST(DifFile, HeaderThenRowsOfStringAndNumberCells) {
  TempFolder folder;
  WriteDifFile(SmallTable(), folder / "t.dif");
  const std::string expected =
      "TABLE\r\n0,1\r\n\"EXCEL\"\r\nVECTORS\r\n0,3\r\n\"\"\r\nTUPLES\r\n0,3\r\n\"\"\r\nDATA\r\n0,0\r\n\"\"\r\n"
      "-1,0\r\nBOT\r\n1,0\r\n\"Sector\"\r\n1,0\r\n\"Labor\"\r\n1,0\r\n\"Capital\"\r\n"
      "-1,0\r\nBOT\r\n1,0\r\n\"Farms\"\r\n0,0.2512345\r\nV\r\n0,-1500\r\nV\r\n"
      "-1,0\r\nBOT\r\n1,0\r\n\"Mines\"\r\n0,0\r\nV\r\n0,1E+20\r\nV\r\n"
      "-1,0\r\nEOD\r\n";
  EXPECT_EQ(ReadFileBytes(folder / "t.dif"), expected);
}

// Only texts that read fully as numbers become number cells: "....", a thousands comma and quoted
// words stay strings; inner quotes are doubled and a CR LF becomes two spaces, keeping the record
// on one line.
TEST(DifFile, TextsThatAreNoNumberStayTexts) {
  TempFolder folder;
  Grid grid(2, 4, 1, 1);
  grid.SetText(1, 1, "....");
  grid.SetText(1, 2, "1,234.50");
  grid.SetText(1, 3, "say \"no\"");
  grid.SetText(0, 1, "a\r\nb");
  WriteDifFile(grid, folder / "s.dif");
  const std::string dif = ReadFileBytes(folder / "s.dif");
  EXPECT_NE(dif.find("1,0\r\n\"....\"\r\n1,0\r\n\"1,234.50\"\r\n1,0\r\n\"say \"\"no\"\"\"\r\n"), std::string::npos) << dif;
  EXPECT_NE(dif.find("1,0\r\n\"a  b\"\r\n"), std::string::npos) << dif;
}

// The header row starts with an empty corner field; a field is quoted only when it holds a comma
// or a quote, so "Größe" goes out bare, and the padded text loses its spaces.
TEST(CsvFile, CarriedNumbersAtFullPrecisionTextsQuotedWhenNeeded) {
  TempFolder folder;
  Grid grid(2, 4, 1, 1);
  grid.SetText(0, 1, "a,b");
  grid.SetText(0, 2, "say \"hi\"");
  grid.SetText(0, 3, "Größe");
  const double third = 1.0 / 3, tiny = -1.2345678901234567e-7;
  grid.SetNumber(1, 1, third, "0.333");
  grid.SetNumber(1, 2, tiny, "-0.000");
  grid.SetText(1, 3, " 12.5% ");
  WriteCsvFile(grid, folder / "c.csv");
  const std::string csv = ReadFileBytes(folder / "c.csv");
  EXPECT_EQ(csv, ",\"a,b\",\"say \"\"hi\"\"\",Größe\r\n," + FormatFileNumber(third) + "," + FormatFileNumber(tiny) +
                     ",12.5%\r\n");
  // The second record begins after CR LF and the empty first field, so start is three characters
  // past the found position and the field runs to the next comma.
  const std::size_t start = csv.find("\r\n,") + 3;
  EXPECT_EQ(ParseNumber(csv.substr(start, csv.find(',', start) - start)), third);  // bit for bit
}

// 2000 values at full precision average more than 15 bytes a field (30000 / 2000); writing the
// display "x", or cutting the row short, would give a far smaller file.
TEST(CsvFile, RowsLongerThanATextLine) {
  TempFolder folder;
  Grid grid(1, 2000, 0, 0);
  for (int c = 0; c < 2000; ++c) grid.SetNumber(0, c, 1.0 / (c + 3), "x");
  WriteCsvFile(grid, folder / "wide.csv");
  EXPECT_GT(ReadFileBytes(folder / "wide.csv").size(), 30000u);
}

// Columns are written in turn, each as its row-0 label, then its width record, then the cells
// below; labels in column 0 begin with an apostrophe, others with a caret, and the text " 0.5 "
// becomes a number record whose first body byte is 2, the byte for F2.
TEST(Wk1File, RecordsByteForByte) {
  Grid grid(2, 2, 1, 1);
  grid.SetText(0, 0, "Name");
  grid.SetText(0, 1, "Value");
  grid.SetText(1, 0, "A");
  grid.SetText(1, 1, " 0.5 ");
  grid.SetColumnWidth(0, 1440);  // 1440 / 120 + 1 = 13 characters
  grid.SetColumnWidth(1, 100);   // 0 + 1 = 1 character
  const std::string expected =
      Bytes({0, 0, 2, 0, 0x06, 0x04}) +                                                  // BOF 1030
      Bytes({15, 0, 11, 0, 127, 0, 0, 0, 0}) + "'Name" + Bytes({0}) +                    // LABEL
      Bytes({8, 0, 3, 0, 0, 0, 13}) +                                                    // COLW1 col 0
      Bytes({15, 0, 8, 0, 127, 0, 0, 1, 0}) + "'A" + Bytes({0}) +                        // LABEL
      Bytes({15, 0, 12, 0, 127, 1, 0, 0, 0}) + "^Value" + Bytes({0}) +                   // LABEL
      Bytes({8, 0, 3, 0, 1, 0, 1}) +                                                     // COLW1 col 1
      Bytes({14, 0, 13, 0, 2, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0xE0, 0x3F}) +               // NUMBER 0.5
      Bytes({1, 0, 0, 0});                                                               // EOF
  // 0 and 2 cover the grid's two columns; {120, "F2"} gives the width divisor used above and the
  // number pattern.
  EXPECT_EQ(Wk1Worksheet(grid, 0, 2, {120, "F2"}), expected);
}

TEST(Wk1File, FormatBytesAndZeroTextsAsLabels) {
  Grid grid(3, 2, 1, 1);
  grid.SetText(1, 1, "0");
  grid.SetText(2, 1, "12.5%");
  struct Case {
    const char* format;
    int byte;
  };
  // For each pattern the first body byte of the number record is checked; the empty pattern, "G"
  // and "F99" all give 127.
  for (const Case c : {Case{"F2", 2}, Case{"C0", 32}, Case{"P3", 51}, Case{"", 127}, Case{"G", 127}, Case{"F99", 127}}) {
    Grid numbers(2, 2, 1, 1);
    numbers.SetText(1, 1, "-2");
    const std::vector<Wk1Record> records = ReadWk1(Wk1Worksheet(numbers, 0, 2, {120, c.format}));
    ASSERT_EQ(records[1].type, 14);
    EXPECT_EQ(static_cast<unsigned char>(records[1].body[0]), c.byte) << c.format;
  }
  // With default options "0" and "12.5%" stay text cells written as caret labels, not numbers; the
  // width record of column 1 sits between them.
  const std::vector<Wk1Record> records = ReadWk1(Wk1Worksheet(grid, 0, 2, {}));
  ASSERT_EQ(records.size(), 5u);  // BOF, two labels and a width, EOF
  EXPECT_EQ(records[1].type, 15);
  // substr(5) skips the format byte and the column and row words.
  EXPECT_EQ(records[1].body.substr(5), std::string("^0", 2) + '\0');
  EXPECT_EQ(records[3].body.substr(5), std::string("^12.5%") + '\0');
}

TEST(Wk1File, LongLabelsAreCutTo240Characters) {
  Grid grid(1, 1, 0, 0);
  grid.SetText(0, 0, std::string(300, 'x'));
  const std::vector<Wk1Record> records = ReadWk1(Wk1Worksheet(grid, 0, 1, {}));
  ASSERT_EQ(records[1].type, 15);
  // Five bytes of format and position, one prefix character, 240 kept characters and the closing
  // NUL make 247.
  EXPECT_EQ(records[1].body.size(), 240u + 7);
}

TEST(Wk1File, NamesOfTheSplitFiles) {
  EXPECT_EQ(Wk1FileName("/data/RESULTS.WK1", 1), "/data/RESULTS.WK1");
  EXPECT_EQ(Wk1FileName("/data/RESULTS.WK1", 2), "/data/RESULT2.WK1");
  EXPECT_EQ(Wk1FileName("/data/results.wk1", 9), "/data/result9.wk1");
  // A dot in the folder is not the extension; a one-character stem is replaced whole, and an empty
  // stem becomes the digit alone.
  EXPECT_EQ(Wk1FileName("/data.d/x.wk1", 3), "/data.d/3.wk1");
  EXPECT_EQ(Wk1FileName("/data/.wk1", 2), "/data/2.wk1");
  // A name ending in a part's digit keeps it and the file's own digit follows, so no part is
  // named as another.
  EXPECT_EQ(Wk1FileName("/data/Q2.WK1", 2), "/data/Q22.WK1");
  EXPECT_EQ(Wk1FileName("/data/A9.wk1", 3), "/data/A93.wk1");
  // A trailing 1 is replaced like a letter.
  EXPECT_EQ(Wk1FileName("/data/A1.wk1", 2), "/data/A2.wk1");
}

/// DIF and WK1 store numbers in full, as CSV does: the display pattern only rounds what
/// the grid shows.
TEST(GridFiles, NumbersAreStoredInFullWhateverTheyShow) {
  TempFolder folder;
  constexpr double kValue = 22.862390398625934;
  Grid grid(2, 2, 1, 1);
  grid.SetText(0, 1, "Welfare");
  grid.SetNumber(1, 1, kValue, " 22.862 ");
  WriteDifFile(grid, folder / "g.dif");
  EXPECT_NE(ReadFileBytes(folder / "g.dif").find("\r\n0,22.862390398625934\r\nV\r\n"), std::string::npos);
  const std::vector<Wk1Record> records = ReadWk1(Wk1Worksheet(grid, 0, 2, {}));
  const auto number = std::find_if(records.begin(), records.end(), [](const Wk1Record& r) { return r.type == 14; });
  ASSERT_NE(number, records.end());
  double stored = 0;
  // The eight bytes after format, column and row are the stored double, copied as they lie in the
  // record.
  std::memcpy(&stored, number->body.data() + 5, sizeof stored);
  EXPECT_EQ(stored, kValue);
  EXPECT_EQ(static_cast<unsigned char>(number->body[0]), 3) << "shown with three decimals, as in the grid";
}

/// Column numbers of every cell record of a WK1 file, with the text of its row-0 label.
std::map<int, std::string> HeadingsByColumn(const std::string& bytes) {
  std::map<int, std::string> headings;
  for (const Wk1Record& r : ReadWk1(bytes)) {
    if (r.type != 15) continue;
    // Column and row are the little-endian words at body bytes 1–2 and 3–4; the heading text skips
    // these, the format byte and the prefix character, and drops the closing NUL.
    const int col = static_cast<unsigned char>(r.body[1]) | static_cast<unsigned char>(r.body[2]) << 8;
    const int row = static_cast<unsigned char>(r.body[3]) | static_cast<unsigned char>(r.body[4]) << 8;
    if (row == 0) headings[col] = r.body.substr(6, r.body.size() - 7);
  }
  return headings;
}

Grid WideGrid(int cols) {
  Grid grid(2, cols, 1, 1);
  for (int c = 0; c < cols; ++c) {
    grid.SetText(0, c, "C" + std::to_string(c));
    // Row 1 holds numeric-looking texts "1", "2", …, so each column has a value cell below its
    // heading.
    grid.SetText(1, c, std::to_string(c + 1));
  }
  return grid;
}

TEST(Wk1File, SixHundredColumnsGiveThreeFilesEachFromColumnZero) {
  TempFolder folder;
  testing::FakeUi ui;
  const std::vector<std::string> files = WriteWk1Files(WideGrid(600), folder / "GRID.WK1", {}, ui, "Results");
  // 600 columns split as 254 + 254 + 92; parts 2 and 3 replace the last letter of "GRID" with
  // their digit.
  ASSERT_EQ(files, (std::vector<std::string>{folder / "GRID.WK1", folder / "GRI2.WK1", folder / "GRI3.WK1"}));
  const int firstGridColumn[] = {0, 254, 508};
  const std::size_t columns[] = {254, 254, 92};
  for (int k = 0; k < 3; ++k) {
    const std::map<int, std::string> headings = HeadingsByColumn(ReadFileBytes(files[static_cast<std::size_t>(k)]));
    ASSERT_EQ(headings.size(), columns[k]) << files[static_cast<std::size_t>(k)];
    // Each file renumbers its columns from 0, while its first heading names the grid column it
    // starts at.
    EXPECT_EQ(headings.begin()->first, 0);
    EXPECT_EQ(headings.begin()->second, "C" + std::to_string(firstGridColumn[k]));
    EXPECT_EQ(headings.rbegin()->first, static_cast<int>(columns[k]) - 1);
  }
  EXPECT_TRUE(ui.messages.empty());
  // The last caption is the third file's, with a trailing space; no message appears when every
  // column fits.
  EXPECT_EQ(ui.captionHistory.back(), "Saving " + folder / "GRI3.WK1" + "... ");
}

TEST(Wk1File, NineFilesAtMostThenAMessage) {
  TempFolder folder;
  testing::FakeUi ui;
  const std::vector<std::string> files = WriteWk1Files(WideGrid(2300), folder / "wide.wk1", {}, ui, "Results");
  // Nine files hold 9 × 254 = 2286 columns, so 14 of the 2300 are left out and a single
  // informational message, titled with the caller's "Results", says so.
  EXPECT_EQ(files.size(), 9u);
  EXPECT_EQ(files.back(), folder / "wid9.wk1");
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "Saved 254 columns in 9 files.  Will save no more.");
  EXPECT_EQ(ui.messages[0].title, "Results");
  EXPECT_EQ(ui.messages[0].icon, MessageIcon::Information);
}

}  // namespace
}  // namespace parvane
