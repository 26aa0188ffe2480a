/*
 * Tests PreCalibrate, which rebuilds a model from the scratch tables of a built benchmark. Each
 * test builds an example economy with BuildBenchmark and writes its scratch files with
 * WriteScratchFilesFor. It may then spoil one table, and finally runs PreCalibrate on a fresh
 * Session that shares only the workspace folders and the special industry indices. The round-trip
 * test compares the derived tables with the built model. The ScratchSet cases check that bad data
 * makes PreCalibrate return false with a "Pre-Calibration" message whose text starts as expected.
 * A last test checks which scratch files the kill flag removes.
 */
#include "building/precalibration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include "synthetic/example_economies.h"
#include "model/benchmark_files.h"
#include "support/fake_ui.h"
#include "support/scratch_files.h"
#include "support/temp_folder.h"

namespace parvane {
namespace {

// Bounds are inclusive and start at 0, so row and column 0 are compared too. The tolerance is
// relative with a floor of 1e-9: an expected 1000 allows 1.001e-6, and an expected 0 allows 1e-9.
void ExpectNearArray(const Matrix& expected, const Matrix& actual, int rows, int cols, const char* name) {
  for (int r = 0; r <= rows; ++r)
    for (int c = 0; c <= cols; ++c)
      EXPECT_NEAR(actual(r, c), expected(r, c), 1e-9 * (1 + std::fabs(expected(r, c))))
          << name << "(" << r << "," << c << ")";
}

/// Pre-calibration of the scratch tables of a built benchmark gives that benchmark back.
TEST(PreCalibration, ReproducesTheBenchmarkItsTablesCameFrom) {
  // Each shape gets its own fake UI and temp folder, so files and messages of one shape cannot
  // reach the other.
  for (const ExampleShape shape : {ExampleShape::Small, ExampleShape::World}) {
    testing::FakeUi ui;
    testing::TempFolder folder;
    Session built(ui);
    // Data and scratch share one folder, so the scratch files written next are where PreCalibrate
    // looks for them.
    built.workspace.DataFolder = built.workspace.ScratchFolder = folder.Path();
    ASSERT_TRUE(BuildBenchmark(built, "Benchmark Generator", ExampleEconomy(shape)));
    testing::WriteScratchFilesFor(built);

    // The new session starts with an empty model, so every table it ends with comes from the
    // files, apart from the two industry indices copied below.
    Session s(ui);
    s.workspace = built.workspace;
    s.model.TradeIndustry = built.model.TradeIndustry;
    s.model.RestOfWorldIndustry = built.model.RestOfWorldIndustry;
    // Passing true lets PreCalibrate delete the scratch files it read; on failure the last message
    // is printed.
    ASSERT_TRUE(PreCalibrate(s, true)) << ui.messages.back().text;
    const ModelStore &e = built.model, &m = s.model;
    const int n = e.NumIndustries;
    ASSERT_EQ(m.NumIndustries, n);
    ASSERT_EQ(m.NumConsumerGoods, e.NumConsumerGoods);
    ASSERT_EQ(m.NumHouseholds, e.NumHouseholds);
    // Row n+1 of the benchmark's accounts is overwritten with the rebuilt row, so only rows 0 to n
    // are held to the benchmark.
    Matrix accounts = e.IndustryAccounts;
    for (int col = 0; col <= account::kLast; ++col) accounts(n + 1, col) = m.IndustryAccounts(n + 1, col);
    ExpectNearArray(accounts, m.IndustryAccounts, n + 1, account::kLast, "IndustryAccounts");
    ExpectNearArray(e.DomesticInputCoef, m.DomesticInputCoef, n, n, "DomesticInputCoef");
    ExpectNearArray(e.ImportedInputCoef, m.ImportedInputCoef, n, n, "ImportedInputCoef");
    ExpectNearArray(e.FederalTaxRates, m.FederalTaxRates, n, m.NumTaxItems, "FederalTaxRates");
    ExpectNearArray(e.StateTaxRates, m.StateTaxRates, n, m.NumTaxItems, "StateTaxRates");
    // Only the columns after the n industries are compared, with a plain absolute tolerance.
    for (int c = n + 1; c <= m.NumGoodColumns; ++c)
      for (int j = 0; j <= n; ++j)
        EXPECT_NEAR(m.GoodCoefficients(j, c), e.GoodCoefficients(j, c), 1e-9) << "GoodCoefficients " << j << "," << c;
    // ConsumerDemand is compared down to three rows past the consumer goods; GovernmentDemand over
    // a fixed 4 by 2 block.
    ExpectNearArray(e.ConsumerDemand, m.ConsumerDemand, e.NumConsumerGoods + 3, e.NumHouseholds, "ConsumerDemand");
    ExpectNearArray(e.GovernmentDemand, m.GovernmentDemand, 4, 2, "GovernmentDemand");
    for (int h = 0; h <= e.NumHouseholds; ++h) {
      // No 1 is added to the relative term here, so a zero capital endowment must come back within
      // 1e-12.
      EXPECT_NEAR(m.CapitalEndowment(h), e.CapitalEndowment(h), 1e-9 * e.CapitalEndowment(h) + 1e-12);
      EXPECT_NEAR(m.LaborSupply(h), e.LaborSupply(h), 1e-9 * (1 + e.LaborSupply(h)));
      EXPECT_NEAR(m.LaborEndowment(h), e.LaborEndowment(h), 1e-9 * (1 + e.LaborEndowment(h)));
    }
    EXPECT_NEAR(m.ForeignSaving, e.ForeignSaving, 1e-9 * (1 + std::fabs(e.ForeignSaving)));
    // Purely relative tolerance: 1e-9 of the benchmark GNP.
    EXPECT_NEAR(m.BenchmarkGNP, e.BenchmarkGNP, 1e-9 * e.BenchmarkGNP);
    // Compares AchievedRevenue entries 0 and 1.
    for (int g = 0; g <= 1; ++g) EXPECT_NEAR(m.AchievedRevenue(g), e.AchievedRevenue(g), 1e-9 * e.AchievedRevenue(g));
  }
}

}  // namespace
}  // namespace parvane

namespace parvane {
namespace {

/// Scratch files of the small example economy in a folder of their own.
struct ScratchSet {
  // ui is declared before session, so it is constructed first and session can be bound to it here.
  ScratchSet() : session(ui) {
    session.workspace.DataFolder = session.workspace.ScratchFolder = folder.Path();
    EXPECT_TRUE(BuildBenchmark(session, "Benchmark Generator", ExampleEconomy(ExampleShape::Small)));
    testing::WriteScratchFilesFor(session);
    // Kept so that every Run can hand the same trade index to its fresh model.
    trade = session.model.TradeIndustry;
  }

  /// Pre-calibrates into a fresh model; the message shown, if any.
  std::string Run(bool kill = true) {
    // A new UI per run keeps messages of earlier runs out of the result, so success must coincide
    // with an empty message list.
    testing::FakeUi runUi;
    Session s(runUi);
    s.workspace = session.workspace;
    s.model.TradeIndustry = trade;
    ok = PreCalibrate(s, kill);
    EXPECT_EQ(ok, runUi.messages.empty());
    if (!runUi.messages.empty()) {
      EXPECT_EQ(runUi.messages.back().title, "Pre-Calibration");
    }
    return runUi.messages.empty() ? "" : runUi.messages.back().text;
  }

  /// Replaces value (row, col) of a scratch matrix (in file units, times 1000).
  void Set(const char* file, int row, int col, double value) {
    // The whole matrix is read with its description and written back with the same description and
    // dimensions, so only one entry changes.
    int rows = 0, cols = 0;
    Matrix m;
    const std::string path = folder / file;
    std::string description;
    ASSERT_TRUE(ReadDataMatrix(session, path, rows, cols, m, &description));
    m(row, col) = value;
    ASSERT_TRUE(WriteDataMatrix(session, path, description, rows, cols, m));
  }

  /// Households stop buying good 1 while its output stays: nothing absorbs that output, so
  /// income exceeds expenditure.
  void LeaveGoodOneUnconsumed() {
    // Row 1 is zeroed in the consumption file and in both of its tax-margin files, for every
    // consumer good.
    for (const char* file : {"PCE.SQR", "PCETAXF.SQR", "PCETAXS.SQR"})
      for (int k = 1; k <= session.model.NumConsumerGoods; ++k) Set(file, 1, k, 0);
  }

  // Members are constructed in this order, so the folder and the UI exist before the session is
  // made from the UI.
  testing::TempFolder folder;
  testing::FakeUi ui;
  Session session;
  int trade = 0;
  bool ok = false;
};

// Each case spoils one table of a fresh scratch set and expects failure with a message starting
// with the given text.
TEST(PreCalibration, BadDataIsCaughtWithItsMessageAndNothingIsBuilt) {
  struct Case {
    const char* name;
    std::function<void(ScratchSet&)> spoil;
    const char* message;  // the start of the message
  };
  const Case cases[] = {
      {"scratch tables of other sizes", [](ScratchSet& d) {
         // A 3 by 3 IMPORTS.SQR no longer matches the size of the other scratch tables.
         Matrix m(3, 3);
         ASSERT_TRUE(WriteDataMatrix(d.session, d.folder / "IMPORTS.SQR", "x", 3, 3, m));
       }, "Inconsistent dimensions of the scratch files"},
      {"negative intermediate use", [](ScratchSet& d) { d.Set("USE.SQR", 1, 2, -5); },
       "Illegal negative intermediate use of \"Agriculture and mining\" by \"Manufacturing\"\rRevise the MAKE matrix."},
      {"factor taxes for other industries", [](ScratchSet& d) {
         // TAXES.AGG is rewritten with 3 columns where 4 are expected, as the message states.
         Matrix m(7, 3);
         ASSERT_TRUE(WriteDataMatrix(d.session, d.folder / "TAXES.AGG", "x", 7, 3, m));
       }, "File TAXES.AGG should have 4 columns but has 3"},
      {"gross output below final demand", [](ScratchSet& d) { d.Set("FD.SQR", 2, 4, 900000); },
       "Manufacturing gross output inconsistent with final demand."},
      {"negative consumption", [](ScratchSet& d) {
         // Both households get a negative entry in row 1, so the message lists each household and
         // then the total.
         d.Set("FAMEX.AGG", 1, 1, -1);
         d.Set("FAMEX.AGG", 1, 2, -1);
       }, "Lower half demands negative Food and goods\rUpper half demands negative Food and goods\rNegative consumption of Food and goods"},
      {"no saving", [](ScratchSet& d) { d.Set("FAMEX.AGG", 3, 1, 0); d.Set("FAMEX.AGG", 3, 2, 0); },
       "Total saving by residents in file FAMEX.AGG is 0"},
      {"no earned income", [](ScratchSet& d) { d.Set("ENDOW.AGG", 4, 1, 0); d.Set("ENDOW.AGG", 4, 2, 0); },
       "in ENDOW file: Zero earned income"},
      {"no net worth", [](ScratchSet& d) { d.Set("ENDOW.AGG", 1, 1, 0); d.Set("ENDOW.AGG", 1, 2, 0); },
       "in ENDOW file: Zero net worth"},
      {"a household that does not work", [](ScratchSet& d) { d.Set("ENDOW.AGG", 2, 1, 0); },
       "There are 1 errors in the data.\rLower half does not work."},
      {"a time endowment below the hours worked", [](ScratchSet& d) { d.Set("ENDOW.AGG", 2, 1, 52); d.Set("ENDOW.AGG", 3, 1, 0.5); },
       "There are 1 errors in the data.\rLower half has no leisure."},
      {"accounts that do not add up", [](ScratchSet& d) { d.LeaveGoodOneUnconsumed(); },
       "There are 1 errors in the data.\r"},
      {"imports below what industries import", [](ScratchSet& d) { d.Set("FD.SQR", 2, 5, -1); },
       "Negative imports of good 2"},
      {"revenue on a zero base", [](ScratchSet& d) { d.Set("PCETAXF.SQR", 3, 1, 5000); },
       "Unexpected revenue on a zero base in Federal (3,"},
      {"more consumer goods than industries", [](ScratchSet& d) {
         Matrix m(4, 5);
         ASSERT_TRUE(WriteDataMatrix(d.session, d.folder / "PCE.SQR", "x", 4, 5, m));
       }, "There are more consumer goods (5) than industries (4)."},
  };
  // Each case uses its own ScratchSet, so one spoiled table never carries over into the next case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchSet data;
    c.spoil(data);
    const std::string message = data.Run();
    EXPECT_FALSE(data.ok);
    // rfind with position 0 can only match at the start, so it returns 0 exactly when the message
    // begins with the expected text.
    EXPECT_EQ(message.rfind(c.message, 0), 0u) << message;
  }
}

// The trade sector imports nothing. Imports of one unit of the data's last decimal written
// the wrong way round are a rounding slip and taken as none; two units are an error, named
// with the good, the figures that disagree and what to change.
TEST(PreCalibration, ImportsOffByARoundingSlipAreTakenAsNone) {
  ScratchSet slip;
  // Puts the value into column 5 of FD.SQR in the trade row; the spoil case "imports below what
  // industries import" shows this column feeds the imports check.
  slip.Set("FD.SQR", slip.trade, 5, 0.0001);
  EXPECT_EQ(slip.Run(), "");
  ScratchSet error;
  error.Set("FD.SQR", error.trade, 5, 0.0002);
  const std::string message = error.Run();
  EXPECT_EQ(message.rfind("Negative imports of good " + std::to_string(error.trade) + " (" +
                              error.session.model.IndustryName(error.trade) + "): its imports",
                          0),
            0u)
      << message;
  // The imported intermediate inputs of trade are reported as 0, which is consistent with the
  // trade sector importing nothing.
  EXPECT_NE(message.find("are less than its imported intermediate inputs 0 by"), std::string::npos) << message;
  EXPECT_NE(message.find("raise its imports"), std::string::npos) << message;
}

TEST(PreCalibration, NationalAccountsMessageSaysGdpWithoutARestOfWorldIndustry) {
  // Run copies only the trade index, so the fresh model has no rest-of-world industry, and the
  // unbalanced accounts are reported as GDE against GDP.
  ScratchSet data;
  data.LeaveGoodOneUnconsumed();
  EXPECT_NE(data.Run().find(" = GDE <> GDP ="), std::string::npos);
}

TEST(PreCalibration, KillScratchFilesDeletesWhatItReadOnlyWhenAsked) {
  // Run is given no spoiled data, so it succeeds in both passes. Only the kill flag decides
  // whether the four read files survive; INDIRECT.TAX stays either way.
  for (const bool kill : {false, true}) {
    ScratchSet data;
    EXPECT_EQ(data.Run(kill), "");
    for (const char* name : {"USE.SQR", "FD.SQR", "FAMEX.AGG", "INDNAMES.SCR"})
      EXPECT_EQ(std::filesystem::exists(data.folder / name), !kill) << name;
    EXPECT_TRUE(std::filesystem::exists(data.folder / "INDIRECT.TAX"));
  }
}

}  // namespace
}  // namespace parvane
