// The simulation commands as an analyst runs them: a policy shock from the command line or
// from a scenario file, and a dynamic base case followed by its scenario.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/accounts.h"
#include "model/model_file.h"
#include "simulation/dynamic_run.h"
#include "simulation/shock_tables.h"
#include "support/batch_run.h"
#include "support/equilibrium_check.h"
#include "support/fake_ui.h"
#include "support/temp_folder.h"

namespace parvane {
namespace {

namespace fs = std::filesystem;

using testing::BatchRun;
using testing::Quoted;
using testing::RunBatch;
using testing::TempFolder;

// Tests the simulation commands through the batch program. Each test either solves the sample with
// shocks, borders, a regime or a scenario file, or runs a dynamic base case and its scenario. The
// written model files are then read into Sessions with a fake UI and compared with the sample read
// as a benchmark, with the tables filled in by hand, or with the stored dynamic records. kSample
// is already quoted for command lines; tests that read the sample directly build its unquoted path
// again.
const std::string kSample = Quoted(std::string(PARVANE_SAMPLE_DATA) + "/SAMPLE.VZM");

TEST(SimulationCommands, AShockedSolutionIsAnEquilibriumThatMeetsTheTarget) {
  TempFolder folder;
  // The same solve is checked at two tolerances, and every bound below scales with the tolerance.
  // For example, at 1e-6 an equilibrium violation of up to 2e-5 passes.
  for (const char* toleranceText : {"1e-6", "1e-9"}) {
    SCOPED_TRACE(toleranceText);
    const double tolerance = std::stod(toleranceText);
    // Table 0 column 1 is scaled by 1.1, and every good of table 28 column 1 is set to 2. The
    // State instrument row 16 is made endogenous so that the solve can meet the revenue target.
    const BatchRun run = RunBatch(folder, "solve " + kSample + " -o " + Quoted(folder / "OUT.VZM") +
                                              " --shock '0:*:1 = X*1.1' --shock '28:*:1=2' --instrument state:16"
                                              " --tolerance " + toleranceText);
    ASSERT_EQ(run.status, 0) << run.err;
    testing::FakeUi ui;
    Session s(ui);
    ASSERT_TRUE(ReadModelFile(s, folder / "OUT.VZM"));
    // The read model's solution accounts are rebuilt first, and this must succeed before the
    // equilibrium checks can run.
    ASSERT_TRUE(RebuildSolutionAccounts(s, "Simulation Error"));
    const ModelStore& m = s.model;
    Session benchmark(ui);
    ASSERT_TRUE(ReadModelFile(benchmark, std::string(PARVANE_SAMPLE_DATA) + "/SAMPLE.VZM"));
    for (int i = 1; i <= m.NumIndustries; ++i) {
      // A scaling shock must land exactly, so the tolerance is near rounding error and not the
      // solver's tolerance.
      EXPECT_NEAR(m.FederalTaxRates(i, 1), 1.1 * benchmark.model.FederalTaxRates(i, 1), 1e-15);
      EXPECT_EQ(m.ExportElasticity(i), -2) << "an export elasticity typed positive is stored negative";
    }
    EXPECT_EQ(m.EndogenousTaxFlags(1, m.NumTaxItems + 1), 1);
    // Each violation is reported as its own failure, so every broken condition shows rather than
    // only the first.
    for (const std::string& violation : testing::EquilibriumViolations(m, 20 * tolerance)) ADD_FAILURE() << violation;
    // The relative bound follows the solver's tolerance. At 1e-9 the achieved revenue may differ
    // from the target by 2e-8 of the target.
    EXPECT_NEAR(m.AchievedRevenue(1), m.TransferShares(1, 0), 20 * tolerance * m.TransferShares(1, 0));
  }
}

TEST(SimulationCommands, BorderAndRegimeGoThroughTheirTables) {
  TempFolder folder;
  testing::FakeUi ui;
  Session benchmark(ui);
  ASSERT_TRUE(ReadModelFile(benchmark, std::string(PARVANE_SAMPLE_DATA) + "/SAMPLE.VZM"));
  // Both regimes share the same border choice, so only the foreign-saving check below depends on
  // the regime.
  for (const char* regime : {"flexible", "fixed"}) {
    SCOPED_TRACE(regime);
    const BatchRun run = RunBatch(folder, "solve " + kSample + " -o " + Quoted(folder / "OUT.VZM") +
                                              " --shock '0:*:1=X*1.1' --border federal:origin"
                                              " --border state:destination --regime " + regime);
    ASSERT_EQ(run.status, 0) << run.err;
    Session s(ui);
    ASSERT_TRUE(ReadModelFile(s, folder / "OUT.VZM"));
    const ModelStore& m = s.model;
    // The tax-system code is read at fixed offsets. The test expects " 1" at offset 4 and " 0" at
    // offset 13 for federal origin with state destination, whatever the regime.
    EXPECT_EQ(m.TaxSystemCode.substr(4, 2), " 1") << m.TaxSystemCode;
    EXPECT_EQ(m.TaxSystemCode.substr(13, 2), " 0") << m.TaxSystemCode;
    EXPECT_EQ(m.BorderAdjustment(0), 1);
    // Only goods with a nonzero State rate in column 0 are checked; a destination border must
    // leave their export column at zero.
    for (int i = 1; i <= m.NumIndustries; ++i)
      if (m.StateTaxRates(i, 0) != 0) {
        EXPECT_EQ(m.StateTaxRates(i, m.ExportTaxColumn), 0) << "no export-origin tax";
      }
    // Under a fixed exchange rate foreign saving absorbs the trade balance; under a flexible
    // one it stays and the exchange rate moves.
    const bool fixed = std::string(regime) == "fixed";
    EXPECT_EQ(m.ForeignSaving == benchmark.model.ForeignSaving, !fixed) << m.ForeignSaving;
  }
}

// The export-origin rates of a switch to the origin principle are each good's average
// sales-tax rate, whether the switch comes from an option, a scenario file or the table.
TEST(SimulationCommands, ABorderSwitchStoresTheSameExportOriginRatesOnEveryPath) {
  TempFolder folder;
  const std::string sample = std::string(PARVANE_SAMPLE_DATA) + "/SAMPLE.VZM";
  const BatchRun options = RunBatch(folder, "solve " + kSample + " -o " + Quoted(folder / "OPTIONS.VZM") +
                                                " --border federal:origin --border state:origin");
  ASSERT_EQ(options.status, 0) << options.err;
  // MakeFile returns the path of the new file, which is then passed to --scenario.
  const std::string scenario = folder.MakeFile("ORIGIN.SCN", "border federal:origin\nborder state:origin\n");
  const BatchRun file = RunBatch(folder, "solve " + kSample + " --scenario " + Quoted(scenario) + " -o " +
                                             Quoted(folder / "SCENARIO.VZM"));
  ASSERT_EQ(file.status, 0) << file.err;

  testing::FakeUi ui;
  Session window(ui);  // the sample opened, "Origin" chosen in both output tables
  ASSERT_TRUE(ReadModelFile(window, sample));
  for (const int table : {kFederalOutputTable, kStateOutputTable}) {
    // The table is built from the sample just as it would be shown, and only its second option is
    // changed before it is stored back.
    ShockTableData data = BuildShockTable(window.model, table);
    data.secondOption = true;
    ASSERT_TRUE(StoreShockTable(window, data)) << ui.OnlyMessage();
  }
  Session fromOptions(ui), fromScenario(ui);
  ASSERT_TRUE(ReadModelFile(fromOptions, folder / "OPTIONS.VZM"));
  ASSERT_TRUE(ReadModelFile(fromScenario, folder / "SCENARIO.VZM"));
  const ModelStore& w = window.model;
  // Counts, for each government, the goods whose export-origin rate is positive, so the final
  // checks fail if every rate came out zero.
  int taxed[2] = {0, 0};
  for (int g = 0; g <= 1; ++g) {
    // g selects the Federal table for 0 and the State/Local table for 1; each is read at the
    // model's export-tax column.
    const auto rate = [g](const ModelStore& m, int i) {
      return (g == 0 ? m.FederalTaxRates : m.StateTaxRates)(i, m.ExportTaxColumn);
    };
    EXPECT_EQ(fromOptions.model.BorderAdjustment(g), 1);
    EXPECT_EQ(fromScenario.model.BorderAdjustment(g), 1);
    for (int i = 1; i <= w.NumIndustries; ++i) {
      SCOPED_TRACE("government " + std::to_string(g) + ", good " + std::to_string(i));
      EXPECT_DOUBLE_EQ(rate(fromOptions.model, i), rate(w, i));
      EXPECT_DOUBLE_EQ(rate(fromScenario.model, i), rate(w, i));
      EXPECT_GE(rate(w, i), 0);
      if (rate(w, i) > 0) ++taxed[g];
    }
  }
  EXPECT_GT(taxed[0], 0) << "exports carry the Federal sales taxes";
  EXPECT_GT(taxed[1], 0) << "exports carry the State/Local sales taxes";
}

TEST(SimulationCommands, BadControlsAreRefusedBeforeAnythingIsSolved) {
  TempFolder folder;
  const std::string scenario = folder.MakeFile("BAD.SCN", "# study\nshock 0:*:1 = X*1.1\nshock 2:1:1 = X*(\n");
  struct Case {
    std::string arguments;
    std::string message;
  };
  const Case cases[] = {
      {"--scenario " + Quoted(scenario), "Line 3: the formula \"X*(\" cannot be read"},
      {"--shock 32:*:1=X", "the table must be a number from 0 to 31"},
      {"--instrument state:17", "the instrument row must be a whole number from 0 to 16"},
      {"--instrument federal:2", "The Federal instrument \"Property\" (row 2) is not available"},
      {"--border federal:sideways", "origin or destination"},
      {"--regime floating", "flexible or fixed"},
  };
  for (const Case& c : cases) {
    const BatchRun run = RunBatch(folder, "solve " + kSample + " -o " + Quoted(folder / "OUT.VZM") + " " + c.arguments);
    EXPECT_NE(run.status, 0) << c.arguments;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.arguments << "\n" << run.err;
    // No output file shows that each control was refused before the solve began.
    EXPECT_FALSE(fs::exists(folder / "OUT.VZM")) << c.arguments;
  }
}

TEST(SimulationCommands, TheShippedScenarioFileSolves) {
  TempFolder folder;
  const BatchRun run = RunBatch(folder, "solve " + kSample + " --scenario " +
                                            Quoted(std::string(PARVANE_SAMPLE_DATA) + "/LABOR_TAX.SCN") + " -o " +
                                            Quoted(folder / "OUT.VZM"));
  EXPECT_EQ(run.status, 0) << run.err;
}

TEST(SimulationCommands, ADynamicBaseCaseAndItsScenarioWriteTheirSequences) {
  TempFolder folder;
  const std::string runs = Quoted(folder / "runs");
  // The base command has no --periods option, so it can be rerun below with a different period
  // count or with --replace.
  const std::string base = "dynamic base " + kSample + " --folder " + runs + " --instrument state:16";
  // Six periods: in the seventh the sample's rest-of-world industry would produce a negative output.
  BatchRun run = RunBatch(folder, base + " --periods 6");
  ASSERT_EQ(run.status, 0) << run.err;
  // Progress is written to standard error, and the test expects it to name the last period out of
  // six.
  EXPECT_NE(run.err.find("Base case: period 6 of 6"), std::string::npos);
  EXPECT_NE(run.err.find("Count down No."), std::string::npos) << "each stage shows";
  run = RunBatch(folder, "dynamic scenario " + kSample + " --folder " + runs + " --instrument state:16");
  ASSERT_EQ(run.status, 0) << run.err;
  // Six periods give seven files for each prefix, numbered 0 to 6.
  for (int p = 0; p <= 6; ++p) {
    EXPECT_TRUE(fs::exists(SequenceFileName(folder / "runs/", kBasePrefix, p))) << p;
    EXPECT_TRUE(fs::exists(SequenceFileName(folder / "runs/", kScenarioPrefix, p))) << p;
  }
  run = RunBatch(folder, base);
  EXPECT_NE(run.status, 0) << "an earlier run is not removed unasked";
  EXPECT_NE(run.err.find("--replace"), std::string::npos) << run.err;
  // A one-period replacement must remove the earlier scenario's files too, up to SCEN_006.
  EXPECT_EQ(RunBatch(folder, base + " --periods 1 --replace").status, 0);
  EXPECT_FALSE(fs::exists(SequenceFileName(folder / "runs/", kScenarioPrefix, 6)));

  // The folder "none" is never created, so the scenario finds no base case record.
  run = RunBatch(folder, "dynamic scenario " + kSample + " --folder " + Quoted(folder / "none"));
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.err.find("No base case in"), std::string::npos) << run.err;
}

// Exogenous growth without --growth takes the growth the base case's first period implies,
// as the help says: net investment over the capital stock (not foreign saving alone).
TEST(SimulationCommands, ExogenousGrowthDefaultsToTheFirstPeriodsNetInvestment) {
  TempFolder folder;
  const std::string base = "dynamic base " + kSample + " --periods 1 --folder ";
  ASSERT_EQ(RunBatch(folder, base + Quoted(folder / "fixed") + " --exogenous").status, 0);
  ASSERT_EQ(RunBatch(folder, base + Quoted(folder / "endogenous")).status, 0);
  testing::FakeUi ui;
  Session s(ui);
  DynamicSettings fixed, endogenous;
  // The folder argument ends in a slash, like the runs folders above, because the record's name is
  // appended to it.
  ASSERT_TRUE(LoadBaseCaseRecord(s, fixed, folder / "fixed/"));
  ASSERT_TRUE(LoadBaseCaseRecord(s, endogenous, folder / "endogenous/"));
  // at(0) throws if the record holds no growth rate, which fails the test instead of reading past
  // the end.
  const double implied = endogenous.GrowthRate.at(0);
  EXPECT_GT(implied, 0);
  // The two values must agree to one part in ten thousand of the implied rate.
  EXPECT_NEAR(fixed.InitialGrowthRate, implied, 1e-4 * implied);
  EXPECT_EQ(fixed.GrowthRate.at(0), fixed.InitialGrowthRate);
}

}  // namespace
}  // namespace parvane
