// The sheet's DIF, WK1, CSV and XLSX files open in a real spreadsheet program with the same
// cells: LibreOffice converts each to CSV. Skipped when LibreOffice is not installed.

#include <gtest/gtest.h>

#include <cmath>

#include "common/numbers.h"
#include "spreadsheet/sheet_files.h"
#include "support/fake_ui.h"
#include "support/libreoffice.h"
#include "support/temp_folder.h"

namespace parvane {
namespace {

using testing::ReadCsv;
using testing::ReadFileBytes;
using testing::TempFolder;

TEST(SheetInLibreOffice, ExchangeFilesOpenWithTheSameCells) {
  if (!testing::HaveLibreOffice()) GTEST_SKIP() << testing::kNoLibreOffice;
  testing::FakeUi ui;
  Session session(ui);
  TempFolder folder;
  SheetData sheet;
  ASSERT_TRUE(ReadSheetFile(session, std::string(PARVANE_SAMPLE_DATA) + "/USE.DAT", sheet));
  sheet.cells.SetText(1, 1, "a \"quoted\" text, with a comma");  // a text among the numbers
  const struct {
    const char* name;
    double relative;  // DIF holds 15 digits; LibreOffice's WK1 import keeps 8 digits
  } kFiles[] = {{"use.dif", 1e-14}, {"use.wk1", 1e-7}, {"use.csv", 1e-14}, {"use.xlsx", 1e-14}};
  for (const auto& f : kFiles) {
    SheetData out = sheet;
    ASSERT_TRUE(WriteSheetFile(session, folder / f.name, out, SheetSaveRange::Whole(sheet.cells))) << f.name;
    if (std::string(f.name) == "use.csv")
      testing::ConvertToCsv(folder, {folder / f.name}, "CSV:44,34,76,1");
    else
      testing::ConvertToCsv(folder, {folder / f.name});
    // Each conversion writes out/use.csv; read it before the next one replaces it.
    const auto back = ReadCsv(ReadFileBytes(folder / "out/use.csv"));
    ASSERT_FALSE(back.empty()) << f.name;
    for (int r = 0; r < sheet.cells.Rows(); ++r)
      for (int c = 0; c < sheet.cells.Cols(); ++c) {
        const std::string got = r < static_cast<int>(back.size()) && c < static_cast<int>(back[r].size()) ? back[r][c] : "";
        const std::string& text = sheet.cells.Text(r, c);
        const std::optional<double> number = r > 0 && c > 0 ? ParseNumber(text.empty() ? "0" : text) : std::nullopt;
        if (!number) {
          EXPECT_EQ(got, text) << f.name << " cell " << r << "," << c;
          continue;
        }
        // An empty data cell comes back empty, or as 0 from DIF, which writes every data cell.
        const std::optional<double> value = ParseNumber(got.empty() ? "0" : got);
        ASSERT_TRUE(value) << f.name << " cell " << r << "," << c << " came back as \"" << got << "\"";
        EXPECT_NEAR(*value, *number, f.relative * std::fabs(*number)) << f.name << " cell " << r << "," << c;
      }
  }
}

}  // namespace
}  // namespace parvane
