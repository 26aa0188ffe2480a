/*
 * Tests InitializeModelData on a four-commodity, three-industry benchmark that BenchmarkSet holds
 * and WriteSet writes into a temporary data folder. A successful run is checked through the
 * shares, margins and special sectors it returns, and through the IMPORTS.SCR, CFT.SCR and FD.SCR
 * files that ReadScratch reads back from scratch. The captions it showed and their order are
 * checked too. Each kind of bad input must give exactly one warning and leave the caller's outputs
 * as they were. Only files written before the failing check may be in scratch.
 */
#include "building/initialize_model_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <vector>

#include "common/numbers.h"
#include "model/benchmark_files.h"
#include "support/fake_ui.h"
#include "support/temp_folder.h"

namespace parvane {
namespace {

namespace fs = std::filesystem;
using testing::FakeUi;
using testing::ReadFileBytes;
using testing::TempFolder;
using testing::WriteFileBytes;

using Rows = std::vector<std::vector<double>>;

/// A small benchmark that balances by hand: commodities Agriculture, Manufacturing, Trade
/// and Rest of the world; three industries. Every expected value below is exact in binary.
struct BenchmarkSet {
  // The third name contains "trade", which is how the trade commodity is found. The test case that
  // removes that word fails for that reason.
  std::vector<std::string> commodities{"Agriculture", "Manufacturing",
                                       "Wholesale and retail trade", "Rest of the world"};
  // Import duties, export taxes, Federal and State/Local sales taxes: b = 2, c = 1.
  Rows margins{{1, 0.5, 3, 2}, {1, 0.5, 6, 4}, {0, 0, 1, 1}, {0, 0, 0, 0}};
  // Four commodity rows, then three value-added rows. The code counts commodity rows as the row
  // count minus three.
  Rows use{{10, 20, 5}, {15, 30, 10}, {5, 10, 5}, {0, 0, 0},
           // value added; a negative entry (a subsidy) is allowed here
           {40, 50, 30}, {20, 30, -5}, {5, 5, 5}};
  // Nine columns per commodity. Dropping one brings the "does not have 9 columns" refusal.
  Rows fd{{20, 5, 0, 10, -15, 0, 0, 0, 0},
          {30, 40, 5, 20, -200, 5, 0, 0, 0},
          {15, 5, 0, 3, -3, 0, 0, 0, 0},
          {0, 0, 0, 8, -12, 0, 0, 0, 0}};
  // Seven rows. Removing one brings the "at least 7 rows" refusal.
  Rows taxes{{1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {6, 8, 2}, {2, 4, 2}};
  // Column totals 4, 4, 0 against depreciation 8, 12, 4.
  Rows cft{{2, 1, 0}, {2, 2, 0}, {0, 1, 0}, {0, 0, 0}};
};

// Writes the layout ReadDataMatrix reads back: a description line, a "rows,cols" line, then one
// value per line, row by row, all ending in CRLF. An empty matrix gets 0 columns.
std::string MatrixText(const std::string& description, const Rows& rows) {
  const std::size_t cols = rows.empty() ? 0 : rows[0].size();
  std::string text = description + "\r\n" + std::to_string(rows.size()) + "," +
                     std::to_string(cols) + "\r\n";
  for (const auto& row : rows)
    for (double x : row) text += FormatFileNumber(x) + "\r\n";
  return text;
}

// The file names are written in mixed case. The successful test runs show the reader still finds
// them.
void WriteSet(const TempFolder& folder, const BenchmarkSet& set) {
  std::string names =
      "Commodities, benchmark year\r\n" + std::to_string(set.commodities.size()) + "\r\n";
  for (const auto& name : set.commodities) names += name + "\r\n";
  // Names in the case a user might have given them.
  folder.MakeFile("Commodty.hdg", names);
  folder.MakeFile("MARGINS.DAT", MatrixText("Margins", set.margins));
  folder.MakeFile("use.dat", MatrixText("Use", set.use));
  folder.MakeFile("FD.DAT", MatrixText("Final demand", set.fd));
  folder.MakeFile("TAXES.DAT", MatrixText("Taxes, by industry", set.taxes));
  folder.MakeFile("CFT.DAT", MatrixText("Capital flows", set.cft));
}

// The column index is zero-based. DropColumn(margins, 3) leaves columns 0 to 2.
void DropColumn(Rows& rows, std::size_t column) {
  for (auto& row : rows) row.erase(row.begin() + static_cast<std::ptrdiff_t>(column));
}

class InitializeModelDataTest : public ::testing::Test {
 protected:
  InitializeModelDataTest() {
    session.workspace.DataFolder = data.Path();
    session.workspace.ScratchFolder = scratch.Path();
  }

  /// The scratch matrix `name` as read back, with its description line.
  Rows ReadScratch(const std::string& name, std::string& description) {
    // ReadDataMatrix fills a one-based Matrix. Its elements are copied into the zero-based Rows so
    // whole tables can be compared at once.
    int rows = 0, cols = 0;
    Matrix m;
    EXPECT_TRUE(ReadDataMatrix(session, scratch / name, rows, cols, m, &description));
    Rows out(static_cast<std::size_t>(rows), std::vector<double>(static_cast<std::size_t>(cols)));
    for (int i = 1; i <= rows; ++i)
      for (int j = 1; j <= cols; ++j) out[i - 1][j - 1] = m(i, j);
    return out;
  }

  TempFolder data, scratch;
  FakeUi ui;
  Session session{ui};
};

TEST_F(InitializeModelDataTest, WritesImportsCapitalReplacementAndNetFinalDemand) {
  WriteSet(data, BenchmarkSet{});
  Vector shares;
  Matrix margins;
  SpecialSectors sectors;
  ASSERT_TRUE(InitializeModelData(session, shares, margins, sectors)) << ui.OnlyMessage();
  EXPECT_TRUE(ui.messages.empty());

  EXPECT_EQ(sectors.trade, 3);
  EXPECT_EQ(sectors.restOfWorld, 4);
  // Shares: 15/60; 200/135 capped at 1; trade (3 + duties 2)/40; none without absorption.
  // The vector covers the value-added rows of USE.DAT too, with share 0.
  ASSERT_EQ(shares.Upper(), 7);
  // Index 0 is not used. Indices 5 to 7 are the value-added rows, which import nothing.
  const double expectedShares[] = {0, 0.25, 1, 0.125, 0, 0, 0, 0};
  for (int i = 0; i <= 7; ++i) EXPECT_EQ(shares(i), expectedShares[i]) << i;
  ASSERT_EQ(margins.UpperRow(), 4);
  ASSERT_EQ(margins.UpperCol(), 4);
  EXPECT_EQ(margins(2, 3), 6);

  // IMPORTS.SCR is each use row scaled by its share: row 1 is 0.25 × {10, 20, 5} = {2.5, 5, 1.25}.
  // CFT.SCR scales each column to its depreciation: column 1 by 8/4 = 2, giving {4, 4, 0, 0}, and
  // column 2 by 12/4 = 3, giving {3, 6, 3, 0}.
  std::string description;
  EXPECT_EQ(ReadScratch("IMPORTS.SCR", description),
            (Rows{{2.5, 5, 1.25}, {15, 30, 10}, {0.625, 1.25, 0.625}, {0, 0, 0}}));
  EXPECT_EQ(description, "Use of imported commodities");
  // Capital flows scaled to depreciation 8 and 12; the third industry has none to scale.
  EXPECT_EQ(ReadScratch("CFT.SCR", description),
            (Rows{{4, 3, 0}, {4, 6, 0}, {0, 3, 0}, {0, 0, 0}}));
  // In the FD check that follows, the CFT.SCR row sums are 7, 10, 3 and 0, so column 2 becomes 5 −
  // 7 = −2, 40 − 10 = 30, and 5 − 3 = 2. The trade row moves from 3 to 2 and from −3 to −5.
  EXPECT_EQ(description, "Use of commodities in replacement of depreciated capital");
  // Column 2 less replacement (7, 10, 3, 0); the trade row loses duties from imports and
  // export taxes from exports.
  EXPECT_EQ(ReadScratch("FD.SCR", description),
            (Rows{{20, -2, 0, 10, -15, 0, 0, 0, 0},
                  {30, 30, 5, 20, -200, 5, 0, 0, 0},
                  {15, 2, 0, 2, -5, 0, 0, 0, 0},
                  {0, 0, 0, 8, -12, 0, 0, 0, 0}}));
  EXPECT_EQ(description, "FD with net fixed investment in column 2");

  const auto& captions = ui.captionHistory;
  // Comparing the iterators checks order. Checking that saving was found as well keeps the
  // comparison from passing when neither caption was shown.
  const auto imports = std::find(captions.begin(), captions.end(),
                                 "Creating imports-vector and import requirements matrix");
  const auto saving = std::find(captions.begin(), captions.end(), "Calculating base case saving");
  EXPECT_LT(imports, saving);
  EXPECT_NE(saving, captions.end());
  EXPECT_EQ(std::count(captions.begin(), captions.end(), "Writing " + scratch / "FD.SCR"), 1);
}

TEST_F(InitializeModelDataTest, RestoresCaptionAndPointer) {
  // Both a successful and a refused run must put the caption back and clear the busy state.
  for (const bool good : {true, false}) {
    BenchmarkSet set;
    if (!good) set.fd[1][1] = 10;  // no net saving
    WriteSet(data, set);
    Vector shares;
    Matrix margins;
    SpecialSectors sectors;
    EXPECT_EQ(InitializeModelData(session, shares, margins, sectors), good);
    if (!good) {
      EXPECT_EQ(ui.messages.back().title, "Initializing the model");
    }
    EXPECT_EQ(ui.caption, "Window");
    EXPECT_FALSE(ui.busy);
  }
}

TEST_F(InitializeModelDataTest, ACommodityWithoutDomesticAbsorptionImportsNothing) {
  // Inventories drawn down by as much as is used: absorption 35 + 20 + 5 - 60 = 0.
  BenchmarkSet set;
  // Column 3 of the Agriculture row.
  set.fd[0][2] = -60;
  WriteSet(data, set);
  Vector shares;
  Matrix margins;
  SpecialSectors sectors;
  ASSERT_TRUE(InitializeModelData(session, shares, margins, sectors)) << ui.OnlyMessage();
  EXPECT_EQ(shares(1), 0);
  std::string description;
  EXPECT_EQ(ReadScratch("IMPORTS.SCR", description)[0], (std::vector<double>{0, 0, 0}));
}

TEST_F(InitializeModelDataTest, InconsistentDataIsRefusedWithItsMessage) {
  struct Case {
    const char* name;
    std::function<void(BenchmarkSet&)> change;
    std::string message;  // "{D}" stands for the data folder
    bool importsWritten;
  };
  // Messages must match exactly, spacing included. The −1 case is two rows less three value-added
  // rows. The last four cases fail after IMPORTS.SCR has been written.
  const Case cases[] = {
      {"no trade commodity", [](BenchmarkSet& s) { s.commodities[2] = "Wholesale and retail"; },
       "Can not find a\"Trade\" commodity.", false},
      {"margins with 3 columns", [](BenchmarkSet& s) { DropColumn(s.margins, 3); },
       "{D}MARGINS.DAT must have at least 4 columns", false},
      {"negative intermediate use", [](BenchmarkSet& s) { s.use[1][2] = -1; },
       "Illegal negative intermediate use in row 2 and column 3 of the Use matrix.", false},
      {"final demand with 8 columns", [](BenchmarkSet& s) { DropColumn(s.fd, 8); },
       "{D}FD.DAT does not have 9 columns", false},
      {"use short of a commodity row",
       [](BenchmarkSet& s) { s.use.erase(s.use.begin() + 3); },
       "{D}USE.DAT has 3commodity rows while FD.DAT has 4", false},
      {"use without value-added rows",
       [](BenchmarkSet& s) { s.use.resize(2); },
       "{D}USE.DAT has-1commodity rows while FD.DAT has 4", false},
      {"final demand in the rest-of-world row", [](BenchmarkSet& s) { s.fd[3][6] = 1; },
       "Unexpected final demand in Rest-of-world row of FD", false},
      {"more commodity names than rows",
       [](BenchmarkSet& s) {
         // Five names against four final-demand rows.
         s.commodities = {"Agriculture", "Manufacturing", "Mining", "Rest of the world", "Trade"};
       },
       "{D}COMMODTY.HDG has 5commodity names while FD.DAT has 4", false},
      {"taxes with 6 rows", [](BenchmarkSet& s) { s.taxes.pop_back(); },
       "{D}TAXES.DAT must have at least 7 rows", true},
      {"taxes and capital flows for different industries",
       [](BenchmarkSet& s) { DropColumn(s.taxes, 2); },
       "{D}TAXES.DAT has 2industry columns while CFT.DAT has 3", true},
      {"capital flows short of a commodity row", [](BenchmarkSet& s) { s.cft.pop_back(); },
       "{D}CFT.DAT has 3commodity rows while FD.DAT has 4", true},
      {"negative depreciation", [](BenchmarkSet& s) { s.cft[0][1] = -5; },
       "Negative depreciation in industry 2", true},
      {"no net saving", [](BenchmarkSet& s) { s.fd[1][1] = 10; }, "There is no net saving", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Scratch is emptied for each case, so the check on IMPORTS.SCR sees only what this case
    // wrote.
    for (const auto& entry : fs::directory_iterator(scratch.Path())) fs::remove(entry.path());
    BenchmarkSet set;
    c.change(set);
    WriteSet(data, set);
    ui.messages.clear();

    // The outputs are filled with marker values first, so the checks after the call can show they
    // were left alone.
    Vector shares(2);
    shares(1) = 0.5;
    Matrix margins(1, 1);
    margins(1, 1) = 9;
    SpecialSectors sectors{7, 8};
    EXPECT_FALSE(InitializeModelData(session, shares, margins, sectors));

    std::string expected = c.message;
    // rfind with start 0 tests for the "{D}" prefix only, which is then replaced by the data
    // folder's path.
    if (expected.rfind("{D}", 0) == 0) expected = data.Path() + expected.substr(3);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, expected);
    EXPECT_EQ(ui.messages[0].title, "Initializing the model");
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Warning);

    // The outputs are untouched, and only files written before the failure are there.
    EXPECT_EQ(shares.Upper(), 2);
    EXPECT_EQ(shares(1), 0.5);
    EXPECT_EQ(margins(1, 1), 9);
    EXPECT_EQ(sectors.trade, 7);
    EXPECT_EQ(sectors.restOfWorld, 8);
    EXPECT_EQ(fs::exists(scratch / "IMPORTS.SCR"), c.importsWritten);
    EXPECT_FALSE(fs::exists(scratch / "CFT.SCR"));
    EXPECT_FALSE(fs::exists(scratch / "FD.SCR"));
  }
}

// A missing file and a bad count in the headings file are reported under two titles that differ by
// a space. Each title is expected exactly.
TEST_F(InitializeModelDataTest, FileErrorsAreReportedUnderTheFileTitles) {
  WriteSet(data, BenchmarkSet{});
  fs::remove(data / "CFT.DAT");
  Vector shares;
  Matrix margins;
  SpecialSectors sectors;
  EXPECT_FALSE(InitializeModelData(session, shares, margins, sectors));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, data / "CFT.DAT" + "\rNo such file or directory");
  EXPECT_EQ(ui.messages[0].title, "File read...");

  // A bad number in the commodity names' count is a heading-file error.
  ui.messages.clear();
  WriteSet(data, BenchmarkSet{});
  WriteFileBytes(data / "Commodty.hdg", "Commodities\r\nfour\r\n");
  EXPECT_FALSE(InitializeModelData(session, shares, margins, sectors));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, data / "Commodty.hdg" + "\rLine 2: \"four\" is not a number.");
  EXPECT_EQ(ui.messages[0].title, "File read ...");
}

// Two names now contain "trade". The earlier one, position 2, is taken, and the run still
// succeeds, with one message that has no icon.
TEST_F(InitializeModelDataTest, ASecondTradeCommodityIsNoticedButDoesNotStopIt) {
  BenchmarkSet set;
  set.commodities[1] = "Trade in manufactures";
  WriteSet(data, set);
  Vector shares;
  Matrix margins;
  SpecialSectors sectors;
  ASSERT_TRUE(InitializeModelData(session, shares, margins, sectors));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].title, "Initializing the model");
  EXPECT_EQ(ui.messages[0].icon, MessageIcon::None);
  EXPECT_EQ(sectors.trade, 2);
}

}  // namespace
}  // namespace parvane
