// The grid files open in a real spreadsheet program: LibreOffice converts each to CSV and
// the cells come back with the grid's values. Skipped when LibreOffice is not installed.

#include <gtest/gtest.h>

#include <cmath>

#include "common/numbers.h"
#include "results/grid_files.h"
#include "support/fake_ui.h"
#include "support/libreoffice.h"
#include "support/temp_folder.h"

namespace parvane {
namespace {

using testing::ConvertToCsv;
using testing::HaveLibreOffice;
using testing::ReadCsv;
using testing::TempFolder;

/// A results-like grid: headings, numbers over many magnitudes, a text among the numbers.
Grid Table() {
  Grid grid(4, 4, 1, 1);
  const double values[3][3] = {{0.1234567890123456, -1500, 2.5e-7}, {1e20, 3, -0.75}, {42, 123456.789, 1.0 / 3}};
  const char* heads[] = {"Sector", "Labor", "Capital, net", "Size \"m\""};
  for (int c = 0; c < 4; ++c) grid.SetText(0, c, heads[c]);
  const char* rows[] = {"Farms", "Mines", "Services"};
  for (int r = 1; r < 4; ++r) {
    grid.SetText(r, 0, rows[r - 1]);
    for (int c = 1; c < 4; ++c) {
      const double v = values[r - 1][c - 1];
      grid.SetNumber(r, c, v, FormatFileNumber(v));
    }
  }
  grid.SetText(2, 3, "n/a");
  return grid;
}

/// Every cell as LibreOffice gives it back: texts equal, numbers within `relative`.
void ExpectCells(const Grid& grid, const std::vector<std::vector<std::string>>& back, const std::string& format,
                 double relative) {
  ASSERT_EQ(back.size(), static_cast<std::size_t>(grid.Rows())) << format;
  for (int r = 0; r < grid.Rows(); ++r) {
    ASSERT_EQ(back[r].size(), static_cast<std::size_t>(grid.Cols())) << format << " row " << r;
    for (int c = 0; c < grid.Cols(); ++c) {
      const std::string& text = back[r][c];
      const std::optional<double> expected = r > 0 && c > 0 ? ParseNumber(grid.Text(r, c)) : std::nullopt;
      if (!expected) {
        EXPECT_EQ(text, grid.Text(r, c)) << format << " cell " << r << "," << c;
        continue;
      }
      const std::optional<double> value = ParseNumber(text);
      ASSERT_TRUE(value) << format << " cell " << r << "," << c << " came back as \"" << text << "\"";
      EXPECT_NEAR(*value, *expected, relative * std::fabs(*expected)) << format << " cell " << r << "," << c;
    }
  }
}

TEST(SpreadsheetRoundTrip, DifWk1AndCsvOpenInLibreOffice) {
  if (!HaveLibreOffice())
    GTEST_SKIP() << testing::kNoLibreOffice;
  TempFolder folder;
  const Grid grid = Table();
  testing::FakeUi ui;
  WriteDifFile(grid, folder / "dif_table.dif");
  WriteWk1Files(grid, folder / "wk1_table.wk1", {}, ui, "");
  WriteCsvFile(grid, folder / "csv_table.csv");
  ConvertToCsv(folder, {folder / "dif_table.dif", folder / "wk1_table.wk1"});
  ConvertToCsv(folder, {folder / "csv_table.csv"}, "CSV:44,34,76,1");

  // DIF holds 15 significant digits and LibreOffice writes CSV with 15. Its WK1 import
  // keeps about 8 (the file holds the exact double: see the byte-for-byte test).
  ExpectCells(grid, ReadCsv(testing::ReadFileBytes(folder / "out/dif_table.csv")), "DIF", 1e-14);
  ExpectCells(grid, ReadCsv(testing::ReadFileBytes(folder / "out/wk1_table.csv")), "WK1", 1e-8);
  ExpectCells(grid, ReadCsv(testing::ReadFileBytes(folder / "out/csv_table.csv")), "CSV", 1e-14);
}

}  // namespace
}  // namespace parvane
