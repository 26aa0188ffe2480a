#pragma once
// A three-commodity benchmark written into temporary data and scratch folders, for the tests
// of the indirect tax system: commodities Agriculture, Trade and Services; industries Farms
// and Firms; consumption goods Food and Other; the nine final-demand categories.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "building/tax_margins.h"
#include "common/numbers.h"
#include "model/benchmark_files.h"
#include "support/fake_ui.h"
#include "support/temp_folder.h"

namespace parvane::testing {

/// A matrix file in the workbench's layout, values one a line.
inline void WriteMatrixFile(const std::string& path, const std::string& description, int rows, int cols,
                            std::initializer_list<double> values) {
  ASSERT_EQ(values.size(), static_cast<std::size_t>(rows * cols)) << path;
  std::string text = description + "\r\n" + std::to_string(rows) + "," + std::to_string(cols) + "\r\n";
  for (double v : values) text += FormatFileNumber(v) + "\r\n";
  WriteFileBytes(path, text);
}

inline void WriteHeadingFile(const std::string& path, const std::vector<std::string>& names) {
  std::string text = "Names\r\n" + std::to_string(names.size()) + "\r\n";
  for (const auto& name : names) text += name + "\r\n";
  WriteFileBytes(path, text);
}

inline void WriteFlagsFile(const std::string& path, const std::vector<int>& flags) {
  std::string text = std::to_string(flags.size()) + "\r\n";
  for (int f : flags) text += std::to_string(f) + "\r\n";
  WriteFileBytes(path, text);
}

/// Entries 1..count of a flags file as written.
inline std::vector<int> ReadFlagsFile(const std::string& path) {
  std::vector<int> flags;
  std::string text = ReadFileBytes(path);
  std::size_t pos = 0;
  bool first = true;
  while (pos < text.size()) {
    const std::size_t end = text.find("\r\n", pos);
    const std::string line = text.substr(pos, end - pos);
    if (!first) flags.push_back(std::stoi(line));
    first = false;
    pos = end == std::string::npos ? text.size() : end + 2;
  }
  return flags;
}

inline constexpr int kCommodities = 3;
inline constexpr int kIndustries = 2;
inline constexpr int kGoods = 2;

struct TaxBenchmark {
  TempFolder data;
  TempFolder scratch;
  FakeUi ui;
  Session session{ui};

  /// Flows of the benchmark, 1-based like the files.
  static constexpr double kUse[kCommodities + 3][kIndustries] = {{10, 20}, {5, 8}, {7, 3},
                                                                  {30, 40}, {10, 15}, {2, 3}};
  static constexpr double kPce[kCommodities][kGoods] = {{12, 4}, {6, 9}, {3, 15}};
  static constexpr double kCftScr[kCommodities][kIndustries] = {{2, 1}, {1, 2}, {4, 3}};
  static constexpr double kFdScr[kCommodities][9] = {{16, 5, 1, 6, -8, 2, 3, 1, 2},
                                                     {15, 3, 0.5, 2, -1, 1, 1, 2, 1},
                                                     {18, 7, 0.8, 4, -3, 3, 2, 5, 4}};
  /// Columns: import duties, export taxes, Federal sales taxes, State/Local sales taxes.
  static constexpr double kMargins[kCommodities][4] = {{0.5, 0.2, 1.5, 2.0}, {0, 0, 0.8, 1.2}, {0.3, 0.1, 2.5, 3.0}};
  static constexpr double kImportShares[kCommodities + 1] = {0, 0.25, 0, 0.1};

  TaxBenchmark() {
    session.workspace.DataFolder = data.Path();
    session.workspace.ScratchFolder = scratch.Path();
    WriteHeadingFile(data / "COMMODTY.HDG", {"Agriculture", "Wholesale and retail trade", "Services"});
    WriteHeadingFile(data / "INDUSTRY.HDG", {"Farms", "Firms"});
    WriteHeadingFile(data / "PCECAT.HDG", {"Food", "Other goods"});
    WriteHeadingFile(data / "FINALCAT.HDG", {"Personal consumption", "Fixed investment", "Inventory change",
                                             "Exports", "Imports", "Defense", "Non-defense", "Education",
                                             "Other State/Local"});
    WriteMatrixFile(data / "USE.DAT", "Use", kCommodities + 3, kIndustries,
                    {10, 20, 5, 8, 7, 3, 30, 40, 10, 15, 2, 3});
    WriteMatrixFile(data / "PCE.DAT", "PCE", kCommodities, kGoods, {12, 4, 6, 9, 3, 15});
    WriteMatrixFile(data / "MARGINS.DAT", "Margins", kCommodities, 4,
                    {0.5, 0.2, 1.5, 2.0, 0, 0, 0.8, 1.2, 0.3, 0.1, 2.5, 3.0});
  }

  /// The intermediate files the benchmark initialisation would leave, with known contents.
  void WriteScratchFiles() {
    WriteMatrixFile(scratch / "CFT.SCR", "Use of commodities in replacement of depreciated capital", kCommodities,
                    kIndustries, {2, 1, 1, 2, 4, 3});
    WriteMatrixFile(scratch / "FD.SCR", "FD with net fixed investment in column 2", kCommodities, 9,
                    {16, 5, 1, 6, -8, 2, 3, 1, 2, 15, 3, 0.5, 2, -1, 1, 1, 2, 1, 18, 7, 0.8, 4, -3, 3, 2, 5, 4});
  }

  /// The raw files from which the benchmark initialisation derives the intermediate files.
  void WriteRawFiles() {
    WriteMatrixFile(data / "FD.DAT", "Final demand", kCommodities, 9,
                    {16, 8, 1, 6, -8, 2, 3, 1, 2, 15, 6, 0.5, 2, -1, 1, 1, 2, 1, 18, 14, 0.8, 4, -3, 3, 2, 5, 4});
    WriteMatrixFile(data / "CFT.DAT", "Capital flows", kCommodities, kIndustries, {2, 1, 1, 2, 4, 3});
    WriteMatrixFile(data / "TAXES.DAT", "Taxes", 7, kIndustries,
                    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 3, 2, 4, 4});
  }

  /// Inputs with every list loaded from the data folder and the known shares and revenues.
  TaxMarginInputs Inputs(const IndirectTaxSystem& system = {}) {
    TaxMarginInputs in;
    in.system = system;
    for (int k = 0; k < kExemptionListCount; ++k)
      EXPECT_TRUE(LoadExemptionList(session, k, in.lists[static_cast<std::size_t>(k)]));
    in.importShares.Redim(kCommodities);
    for (int i = 1; i <= kCommodities; ++i) in.importShares(i) = kImportShares[i];
    in.margins.Redim(kCommodities, 4);
    for (int i = 1; i <= kCommodities; ++i)
      for (int j = 1; j <= 4; ++j) in.margins(i, j) = kMargins[i - 1][j - 1];
    return in;
  }

  /// A margin file written into the data folder.
  Matrix ReadOutput(const std::string& name, int& rows, int& cols) {
    Matrix m;
    EXPECT_TRUE(ReadDataMatrix(session, data / name, rows, cols, m)) << name;
    return m;
  }
};

inline IndirectTaxSystem MakeSystem(GovernmentTaxSystem federal, GovernmentTaxSystem state) {
  IndirectTaxSystem s;
  s.government[kFederalTax] = federal;
  s.government[kStateTax] = state;
  return s;
}

}  // namespace parvane::testing
