// Opening a large benchmark matrix in the spreadsheet: a 400 x 300 USE.DAT with its heading
// files, against the pipeline's matrix reader and the bare cost of parsing its numbers; the
// same sheet saved in every layout the sheet reads, each against the bare parse of that
// file; and a 3000 x 300 CSV opened in a sheet window's logic.
// Each repetition reads the sheet, parses the bare numbers and runs the matrix reader in turn
// (thread CPU time), so the ratios "per_bare_parse" and "per_matrix_reader" compare work done
// under the same load; they are reported as the median over the repetitions with their
// smallest and largest value (_min, _max).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "common/null_ui.h"
#include "paired.h"
#include "parse_floor.h"
#include "common/numbers.h"
#include "model/benchmark_files.h"
#include "spreadsheet/sheet.h"
#include "spreadsheet/sheet_files.h"

namespace {

using namespace parvane;
using parvane::bench::CpuSecondsOf;
using parvane::bench::ParseNumbersOnce;
using parvane::bench::RatioSamples;

constexpr int kRows = 400, kCols = 300;
constexpr int kRepetitions = 15;

void WriteLines(const std::string& path, const std::vector<std::string>& lines) {
  std::ofstream out(path, std::ios::binary);
  for (const std::string& line : lines) out << line << "\r\n";
}

const std::string& LargeUsePath() {
  static const std::string path = [] {
    const auto folder = std::filesystem::temp_directory_path() / "parvane-sheet-bench";
    std::filesystem::create_directories(folder);
    std::vector<std::string> lines{"Use of commodities by industries", std::to_string(kRows) + "," + std::to_string(kCols)};
    // A benchmark table's look: most entries non-zero, magnitudes over several decades.
    for (int i = 1; i <= kRows; ++i)
      for (int j = 1; j <= kCols; ++j)
        lines.push_back((i * 7 + j * 13) % 5 == 0 ? "0" : FormatFileNumber((i * 31 + j * 17) % 997 * 12.345678901 / j));
    WriteLines((folder / "USE.DAT").string(), lines);
    const auto names = [](const char* description, const char* stem, int count) {
      std::vector<std::string> out{description, std::to_string(count)};
      for (int k = 1; k <= count; ++k) out.push_back(std::string(stem) + " " + std::to_string(k));
      return out;
    };
    WriteLines((folder / "COMMODTY.HDG").string(), names("", "Commodity", kRows - 3));
    WriteLines((folder / "VA.HDG").string(), names("Value added", "Factor", 3));
    WriteLines((folder / "INDUSTRY.HDG").string(), names("", "Industry", kCols));
    return (folder / "USE.DAT").string();
  }();
  return path;
}

void BM_ReadSheet(benchmark::State& state) {
  const std::string path = LargeUsePath();
  NullUi ui;
  Session session(ui);
  RatioSamples perBare, perMatrix;
  for (auto _ : state) {
    for (int k = 0; k < kRepetitions; ++k) {
      const double read = CpuSecondsOf([&] {
        SheetData sheet;
        benchmark::DoNotOptimize(ReadSheetFile(session, path, sheet));
      });
      const double bare = CpuSecondsOf([&] { benchmark::DoNotOptimize(ParseNumbersOnce(path)); });
      const double matrix = CpuSecondsOf([&] {
        int r = 0, c = 0;
        Matrix m;
        benchmark::DoNotOptimize(ReadDataMatrix(session, path, r, c, m));
      });
      perBare.Add(read / bare);
      perMatrix.Add(read / matrix);
    }
  }
  perBare.Report(state, "per_bare_parse");
  perMatrix.Report(state, "per_matrix_reader");
}
BENCHMARK(BM_ReadSheet)->Unit(benchmark::kMillisecond)->Iterations(1);

/// The layouts the sheet reads besides .DAT, written by the sheet's own save from the USE.DAT
/// sheet (a WK1 file holds its first 254 columns; PRN is the CSV text under another name).
constexpr const char* kLayouts[] = {"sheet.txt", "sheet.dif", "sheet.wk1", "sheet.csv", "sheet.prn"};

std::string LayoutPath(const char* name) {
  static const bool written = [] {
    NullUi ui;
    Session session(ui);
    SheetData sheet;
    ReadSheetFile(session, LargeUsePath(), sheet);
    const std::filesystem::path folder = std::filesystem::path(LargeUsePath()).parent_path();
    SheetSaveRange range = SheetSaveRange::Whole(sheet.cells);
    for (const char* layout : {"sheet.txt", "sheet.dif", "sheet.csv"})
      WriteSheetFile(session, (folder / layout).string(), sheet, range);
    range.cols.resize(254);
    WriteSheetFile(session, (folder / "sheet.wk1").string(), sheet, range);
    std::filesystem::copy_file(folder / "sheet.csv", folder / "sheet.prn",
                               std::filesystem::copy_options::overwrite_existing);
    return true;
  }();
  (void)written;
  return (std::filesystem::path(LargeUsePath()).parent_path() / name).string();
}

void BM_ReadLayout(benchmark::State& state) {
  const char* name = kLayouts[state.range(0)];
  const std::string path = LayoutPath(name);
  const bool wk1 = SheetFormatOf(path) == SheetFormat::Wk1;
  state.SetLabel(name);
  NullUi ui;
  Session session(ui);
  RatioSamples perBare;
  for (auto _ : state) {
    for (int k = 0; k < kRepetitions; ++k) {
      const double read = CpuSecondsOf([&] {
        SheetData sheet;
        benchmark::DoNotOptimize(ReadSheetFile(session, path, sheet));
      });
      const double bare = CpuSecondsOf(
          [&] { benchmark::DoNotOptimize(wk1 ? bench::ParseWk1NumbersOnce(path) : ParseNumbersOnce(path)); });
      perBare.Add(read / bare);
    }
  }
  perBare.Report(state, "per_bare_parse");
}
BENCHMARK(BM_ReadLayout)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(1);

constexpr int kWideRows = 3000, kWideCols = 300;

/// A 3000 x 300 CSV of a heading row, a stub column and numbers over several decades.
const std::string& WideCsvPath() {
  static const std::string path = [] {
    const auto file = std::filesystem::temp_directory_path() / "parvane-sheet-bench" / "wide.csv";
    std::string text = "Account";
    for (int j = 1; j < kWideCols; ++j) text += ",Column " + std::to_string(j);
    text += "\r\n";
    for (int i = 1; i < kWideRows; ++i) {
      text += "Row " + std::to_string(i);
      for (int j = 1; j < kWideCols; ++j)
        text += "," + FormatFileNumber((i * 31 + j * 17) % 997 * 12.345678901 / j);
      text += "\r\n";
    }
    std::ofstream(file, std::ios::binary) << text;
    return file.string();
  }();
  return path;
}

/// What the analyst waits for when a sheet window opens the CSV, apart from drawing: the read,
/// the readable number format fitted to it, and the first cell in the edit box.
void BM_OpenWideCsvInSheet(benchmark::State& state) {
  const std::string path = WideCsvPath();
  NullUi ui;
  Session session(ui);
  RatioSamples perBare;
  for (auto _ : state) {
    const double open = CpuSecondsOf([&] {
      Sheet sheet(session, 0);
      benchmark::DoNotOptimize(sheet.OpenFile(path));
    });
    const double bare = CpuSecondsOf([&] { benchmark::DoNotOptimize(ParseNumbersOnce(path)); });
    perBare.Add(open / bare);
    state.counters["open_s"] = open;
  }
  perBare.Report(state, "per_bare_parse");
}
BENCHMARK(BM_OpenWideCsvInSheet)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ReadDataMatrix(benchmark::State& state) {
  const std::string path = LargeUsePath();
  NullUi ui;
  Session session(ui);
  for (auto _ : state) {
    int r = 0, c = 0;
    Matrix m;
    benchmark::DoNotOptimize(ReadDataMatrix(session, path, r, c, m));
  }
}
BENCHMARK(BM_ReadDataMatrix)->Unit(benchmark::kMillisecond);

void BM_ParseNumbersOnly(benchmark::State& state) {
  const std::string path = LargeUsePath();
  for (auto _ : state) benchmark::DoNotOptimize(ParseNumbersOnce(path));
}
BENCHMARK(BM_ParseNumbersOnly)->Unit(benchmark::kMillisecond);

}  // namespace
