/*
 * Tests the indirect tax window and the taxes batch command against a small benchmark whose raw
 * files RawBenchmark writes. The TaxSystem window is driven in the order the UI uses it. Activate
 * reads the code file, heading lists and exemption files, and the Select and SetExempt calls
 * change only the window. Ok then writes the code, exemption and margin files and closes the
 * window, while Cancel or a failed activation closes it with nothing written. Written margins are
 * read back and summed against the benchmark revenues in TaxBenchmark::kMargins. The batch command
 * runs through RunBatch on the same benchmark and is judged by exit status, error text and files.
 */
#include "building/tax_system.h"

#include <gtest/gtest.h>
#include <filesystem>
#include <set>

#include "building/tax_benchmark_fixture.h"
#include "support/batch_run.h"

namespace parvane {
namespace {

using testing::BatchRun;
using testing::kCommodities;
using testing::ReadFileBytes;
using testing::RunBatch;
using testing::TaxBenchmark;
using testing::WriteFlagsFile;

// Collects the names in one folder, without recursion, so a before-and-after comparison shows any
// file added, removed or renamed.
std::set<std::string> FilesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

/// A benchmark from which the window can prepare its own intermediate files.
struct RawBenchmark : TaxBenchmark {
  // Only raw files are written, so Activate has to prepare the intermediate files itself.
  RawBenchmark() { WriteRawFiles(); }
};

/// Sum of the margins of commodity i over the four tables of one government.
double MarginTotal(TaxBenchmark& b, char suffix, int i) {
  // Adds row i across every column of USETAX, PCETAX, CFTTAX and FDTAX for the government picked
  // by the suffix letter F or S; matrices are indexed from 1.
  double total = 0;
  for (const std::string table : {"USETAX", "PCETAX", "CFTTAX", "FDTAX"}) {
    int rows = 0, cols = 0;
    const Matrix m = b.ReadOutput(table + suffix + ".DAT", rows, cols);
    for (int j = 1; j <= cols; ++j) total += m(i, j);
  }
  return total;
}

TEST(TaxSystem, OpensWithTheDefaultSystemAndNothingExempt) {
  RawBenchmark b;
  b.ui.caption = kTaxWindowCaption;
  TaxSystem w(b.session);
  ASSERT_TRUE(w.Activate()) << b.ui.OnlyMessage();
  EXPECT_TRUE(b.ui.messages.empty());
  EXPECT_EQ(w.System(), IndirectTaxSystem{});
  // The lists come from the heading files: two industries here and four State/Local government
  // items.
  EXPECT_EQ(w.List(kFederalIndustriesList).names, (std::vector<std::string>{"Farms", "Firms"}));
  EXPECT_EQ(w.List(kStateGovernmentList).names.size(), 4u);
  for (int k = 0; k < kExemptionListCount; ++k)
    for (bool exempt : w.List(k).exempt) EXPECT_FALSE(exempt) << k;
  // Activation leaves the caption as it found it and clears the busy state when done.
  EXPECT_EQ(b.ui.caption, kTaxWindowCaption);
  EXPECT_FALSE(b.ui.busy);
  EXPECT_FALSE(w.IsClosed());
}

/// "O&K" writes the code, the six exemption files and the eight margin files, whose rows add
/// up to the revenues; a window opened afterwards shows the same choices.
TEST(TaxSystem, OkWritesEverythingAndTheChoicesComeBack) {
  RawBenchmark b;
  TaxSystem w(b.session);
  ASSERT_TRUE(w.Activate()) << b.ui.OnlyMessage();
  w.SelectMethod(kFederalTax, TaxMethod::ValueAdded);
  EXPECT_TRUE(w.SelectBase(kFederalTax, TaxBase::Income));
  w.SelectBorder(kStateTax, TaxBorder::Origin);
  w.SetExempt(kFederalGoodsList, 1, true);
  w.SetExempt(kStateIndustriesList, 0, true);
  w.SetExempt(kStateGovernmentList, 3, true);
  // The State government list has four items, indices 0 to 3, so index 4 changes nothing.
  w.SetExempt(kStateGovernmentList, 4, true);  // no such item: ignored
  ASSERT_TRUE(w.Ok()) << b.ui.OnlyMessage();
  EXPECT_TRUE(w.IsClosed());
  // ValueAdded is method 3 and Income base 2, with Federal border 0 kept; State keeps sales (2)
  // and GNP (3) but takes border 1 for Origin.
  EXPECT_EQ(ReadFileBytes(b.data / "Indirect.Tax"), "F 3F 0F 2S 2S 1S 3\r\n");
  for (const char* name : {"PCECAT.TAX", "PCECAT.XAT", "INDUSTRY.TAX", "INDUSTRY.XAT", "FINALCAT.TAX", "FINALCAT.XAT"})
    EXPECT_TRUE(std::filesystem::exists(b.data / name)) << name;
  for (int i = 1; i <= kCommodities; ++i) {
    // Columns 2 and 3 of kMargins hold each commodity's Federal and State/Local revenue; the row
    // totals must match even with items exempted.
    EXPECT_NEAR(MarginTotal(b, 'F', i), TaxBenchmark::kMargins[i - 1][2], 1e-12) << i;
    EXPECT_NEAR(MarginTotal(b, 'S', i), TaxBenchmark::kMargins[i - 1][3], 1e-12) << i;
    // The rate times the taxable base from Rates() must give the same Federal revenue.
    EXPECT_NEAR(w.Rates().TaxRates(i, kFederalTax) * w.Rates().TaxableBase(i, kFederalTax),
                TaxBenchmark::kMargins[i - 1][2], 1e-12);
  }

  // A fresh window sees only what Ok wrote to the files, so matching choices show that each one
  // was saved.
  TaxSystem again(b.session);
  ASSERT_TRUE(again.Activate());
  EXPECT_EQ(again.System(), w.System());
  for (int k = 0; k < kExemptionListCount; ++k) EXPECT_EQ(again.List(k).exempt, w.List(k).exempt) << k;
}

TEST(TaxSystem, ActivationDiscardsUnconfirmedChoices) {
  RawBenchmark b;
  TaxSystem w(b.session);
  ASSERT_TRUE(w.Activate());
  w.SelectMethod(kStateTax, TaxMethod::Turnover);
  w.SetExempt(kFederalIndustriesList, 0, true);
  // Activating again rereads the files, which still hold the defaults, so the method change and
  // the exemption made since then are lost.
  ASSERT_TRUE(w.Activate());
  EXPECT_EQ(w.System(), IndirectTaxSystem{});
  EXPECT_EQ(w.List(kFederalIndustriesList).exempt, (std::vector<bool>{false, false}));
}

TEST(TaxSystem, CancelWritesNothingToTheDataFolder) {
  RawBenchmark b;
  const auto before = FilesIn(b.data.Path());
  TaxSystem w(b.session);
  ASSERT_TRUE(w.Activate());
  w.SetExempt(kFederalGoodsList, 0, true);
  w.Cancel();
  EXPECT_TRUE(w.IsClosed());
  // Once the window is closed, Ok returns false.
  EXPECT_FALSE(w.Ok());
  EXPECT_EQ(FilesIn(b.data.Path()), before);
}

/// A heading file that cannot be read, or a benchmark that cannot be prepared, closes the
/// window; "O&K" then does nothing.
TEST(TaxSystem, FailedActivationCloses) {
  // INDUSTRY.HDG is a heading file and TAXES.DAT is needed to prepare the benchmark. Either way
  // exactly one message names the file, no code file is written and the busy state is cleared.
  for (const char* missing : {"INDUSTRY.HDG", "TAXES.DAT"}) {
    RawBenchmark b;
    std::filesystem::remove(b.data / missing);
    TaxSystem w(b.session);
    EXPECT_FALSE(w.Activate()) << missing;
    EXPECT_TRUE(w.IsClosed()) << missing;
    ASSERT_EQ(b.ui.messages.size(), 1u) << missing;
    EXPECT_NE(b.ui.messages[0].text.find(missing), std::string::npos) << b.ui.messages[0].text;
    EXPECT_FALSE(w.Ok());
    EXPECT_FALSE(std::filesystem::exists(b.data / "Indirect.Tax"));
    EXPECT_FALSE(b.ui.busy);
  }
}

/// A bad code file is reported but the window stays open with the options it did reach.
TEST(TaxSystem, BadCodeFileIsReportedAndTheWindowStays) {
  RawBenchmark b;
  // Federal is turnover at origin, so base digit 3 does not matter and it reads as (Turnover, Gnp,
  // Origin). State method 9 is invalid, so State keeps the default, yet activation succeeds.
  b.data.MakeFile("INDIRECT.TAX", "F 1F 1F 3S 9S 1S 3\r\n");
  TaxSystem w(b.session);
  EXPECT_TRUE(w.Activate());
  EXPECT_EQ(b.ui.OnlyMessage(), "Bad file: " + b.data / "INDIRECT.TAX");
  EXPECT_EQ(b.ui.messages[0].title, "Tax Margin Error");
  EXPECT_EQ(w.System().government[kFederalTax], (GovernmentTaxSystem{TaxMethod::Turnover, TaxBase::Gnp, TaxBorder::Origin}));
  EXPECT_EQ(w.System().government[kStateTax], GovernmentTaxSystem{});
}

/// A turnover tax has only the GNP base, so the code written and the margins computed agree
/// with what the window shows when it is opened again.
TEST(TaxSystem, TurnoverHasOnlyTheGnpBase) {
  RawBenchmark b;
  TaxSystem w(b.session);
  ASSERT_TRUE(w.Activate());
  ASSERT_TRUE(w.SelectBase(kStateTax, TaxBase::Consumption));
  // Switching to turnover replaces the Consumption base chosen under sales with Gnp and disables
  // the base choice until the method changes again.
  w.SelectMethod(kStateTax, TaxMethod::Turnover);
  EXPECT_EQ(w.System().government[kStateTax].base, TaxBase::Gnp);
  EXPECT_FALSE(w.BaseChoiceEnabled(kStateTax));
  EXPECT_FALSE(w.SelectBase(kStateTax, TaxBase::Income));
  EXPECT_EQ(w.System().government[kStateTax].base, TaxBase::Gnp);
  EXPECT_TRUE(w.BaseChoiceEnabled(kFederalTax));
  w.SelectMethod(kStateTax, TaxMethod::Sales);
  EXPECT_TRUE(w.SelectBase(kStateTax, TaxBase::Income));
}

TEST(TaxSystem, StatusLineShowsTheControlsHelp) {
  RawBenchmark b;
  TaxSystem w(b.session);
  w.ShowHelp(kHelpOk);
  EXPECT_EQ(w.StatusText(), "Accept this indirect tax system and continue with computations");
  w.ShowHelp(kHelpStateIndustries);
  EXPECT_EQ(w.StatusText(), "Select industries exempted from State/local indirect tax");
  w.ClearHelp();
  EXPECT_EQ(w.StatusText(), "");
  // A help index at or past kTaxHelpCount leaves the status line empty.
  w.ShowHelp(kTaxHelpCount);
  EXPECT_EQ(w.StatusText(), "");
}

/// Goods exempt by either government get one row each, Federal names on the left and
/// State/Local names on the right, every name cell 20 characters wide.
TEST(TaxSystem, PrintedSummaryListsEachExemptItemOnce) {
  RawBenchmark b;
  // Replaces the goods headings with four names, the second longer than a print column, so its cut
  // can be checked.
  testing::WriteHeadingFile(b.data / "PCECAT.HDG", {"Food", "Clothing and footwear of all kinds", "Housing", "Fuel"});
  TaxSystem w(b.session);
  ASSERT_TRUE(w.Activate());
  w.SetExempt(kFederalGoodsList, 0, true);
  w.SetExempt(kFederalGoodsList, 1, true);
  w.SetExempt(kFederalGoodsList, 3, true);
  w.SetExempt(kStateGoodsList, 3, true);
  w.SetExempt(kStateIndustriesList, 1, true);
  // resize both pads and cuts a name to the column width, which is why the long name is written
  // out already cut.
  auto pad = [](std::string s) {
    s.resize(kTaxPrintColumnWidth, ' ');
    return s;
  };
  // Every row has an empty first cell. Federal exempts Food, Clothing and Fuel and State/Local
  // exempts Fuel, so Fuel gets one row with both names and Housing gets none. Firms is exempt only
  // by State/Local, and the G.C.E. heading stands with no rows below it.
  const std::vector<std::array<std::string, 3>> expected{
      {"", pad("FEDERAL"), pad("STATE & LOCAL")},
      {"", pad("EXEMPTED GOODS"), pad("")},
      {"", pad("Food"), pad("")},
      {"", "Clothing and footwea", pad("")},
      {"", pad("Fuel"), pad("Fuel")},
      {"", pad("EXEMPTED INDUSTRIES"), pad("")},
      {"", pad(""), pad("Firms")},
      {"", pad("EXEMPTED G.C.E."), pad("")},
  };
  EXPECT_EQ(w.PrintTable(), expected);

  w.ReportPrintFailure();
  // ReportPrintFailure shows a single warning under the window's error title.
  EXPECT_EQ(b.ui.OnlyMessage(), "The form could not be printed");
  EXPECT_EQ(b.ui.messages[0].title, "Tax Margin Error");
}

// ---- the batch command ----

BatchRun RunTaxes(const TaxBenchmark& b) {
  // The folders are given without their trailing '/'.
  std::string data = b.data.Path(), scratch = b.scratch.Path();
  // Drops the trailing '/' that Path() ends with, so the command has to accept folders given
  // without it.
  data.pop_back();
  scratch.pop_back();
  return RunBatch(b.scratch, "taxes --data " + testing::Quoted(data) + " --scratch " + testing::Quoted(scratch));
}

TEST(TaxesCommand, WritesTheMarginFilesWithTheDefaultSystem) {
  RawBenchmark b;
  // With these flags the checks below expect the first Federal personal-consumption column, Food,
  // to be all zero while each commodity's Federal total still matches its revenue.
  WriteFlagsFile(b.data / "PCECAT.TAX", {0, 1});
  const BatchRun run = RunTaxes(b);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // With no code file the command uses the default system and writes it out.
  EXPECT_EQ(ReadFileBytes(b.data / "Indirect.Tax"), std::string(kDefaultTaxSystemCode) + "\r\n");
  for (const char* name : kTaxMarginFiles) EXPECT_TRUE(std::filesystem::exists(b.data / name)) << name;
  int rows = 0, cols = 0;
  const Matrix pce = b.ReadOutput("PCETAXF.DAT", rows, cols);
  for (int i = 1; i <= rows; ++i) EXPECT_EQ(pce(i, 1), 0) << "Food is exempt";
  for (int i = 1; i <= kCommodities; ++i) EXPECT_NEAR(MarginTotal(b, 'F', i), TaxBenchmark::kMargins[i - 1][2], 1e-12);
}

TEST(TaxesCommand, FailsWithTheMessageAndNonZeroStatus) {
  struct Case {
    const char* code;
    const char* message;
  } cases[] = {
      {"F 2F 0F 3S 2S 0S 0\r\n", "Bad file: "},
      {"F 2F 0F 1S 2S 0S 3\r\n", "Too many tax exemptions\nZero tax base in commodity row 1"},
  };
  for (const Case& c : cases) {
    RawBenchmark b;
    b.data.MakeFile("INDIRECT.TAX", c.code);
    WriteFlagsFile(b.data / "PCECAT.TAX", {0, 0});
    WriteFlagsFile(b.data / "FINALCAT.TAX", {0, 0, 0, 0, 0, 0, 0, 0, 0});
    const BatchRun run = RunTaxes(b);
    EXPECT_NE(run.status, 0) << c.code;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // Neither failure may leave the Federal use-table margin file behind.
    EXPECT_FALSE(std::filesystem::exists(b.data / "USETAXF.DAT"));
  }
}

}  // namespace
}  // namespace parvane
