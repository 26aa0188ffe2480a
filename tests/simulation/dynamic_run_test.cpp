/*
 * Tests the dynamic simulation on a copy of the sample model: how period files are named, base
 * case and scenario runs, growth and capital accumulation between periods, stopping on a failed
 * solve or an abort, the saved base-case record, the setup dialog's checks, and income tax under a
 * growing income scale. The SampleDynamics fixture copies the model into a temporary folder and
 * sends the run's files to a runs/ subfolder. Prepare, RunBase and ReadPeriod are meant to be used
 * in that order. Each period file is read back in a separate quiet session and checked with the
 * independent equilibrium helpers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "common/numbers.h"
#include "calibration/income_tax_calibration.h"
#include "engine/accounts.h"
#include "engine/income_tax.h"
#include "engine/solver.h"
#include "engine/model_check.h"
#include "model/model_file.h"
#include "shell/paths.h"
#include "simulation/dynamic_run.h"
#include "simulation/dynamic_setup.h"
#include "simulation/period_advance.h"
#include "simulation/simulation_setup.h"
#include "support/equilibrium_check.h"
#include "support/fake_ui.h"
#include "support/temp_folder.h"

namespace parvane {
namespace {

const std::string kSampleModel = std::string(PARVANE_SAMPLE_DATA) + "/SAMPLE.VZM";
// This is the solver tolerance; the checks below allow multiples of it (20, 50 or 100 times).
constexpr double kTolerance = 1e-8;

TEST(SequenceFiles, NumberThePeriodInThreeDigits) {
  // The period number follows the prefix and an underscore, padded to three digits, and the result
  // is appended to the folder as given: period 12 gives "BASE_012.VZM".
  EXPECT_EQ(SequenceFileName("/d/", kBasePrefix, 0), "/d/BASE_000.VZM");
  EXPECT_EQ(SequenceFileName("/d/", kBasePrefix, 12), "/d/BASE_012.VZM");
  EXPECT_EQ(SequenceFileName("/d/", kScenarioPrefix, 125), "/d/SCEN_125.VZM");
}

/// A copy of the sample model in a temporary folder (so that it can be read again after
/// the base case), with the State/Local income tax as the instrument.
class SampleDynamics : public ::testing::Test {
 protected:
  // Saving under START.VZM makes the copy the model's file name, so a run reads the copy again
  // afterwards. The runs/ folder must exist before a run writes its sequence files there.
  void SetUp() override {
    ASSERT_TRUE(ReadModelFile(s, kSampleModel));
    model = folder / "START.VZM";
    ASSERT_TRUE(SaveModelFile(s, model));
    s.workspace.DynamicFolder = folder.Path() + "runs/";
    ASSERT_TRUE(CreateFolders(s.workspace.DynamicFolder, ui));
    settings.solver.tolerance = kTolerance;
  }

  /// Checks the model and chooses the State/Local income tax as instrument.
  void Prepare() {
    // The model must pass CheckModel before instruments are offered. The enabled assertion makes
    // sure the sample offers this income tax as an instrument before it is checked.
    ASSERT_TRUE(CheckModel(s, "Simulation Error")) << ui.OnlyMessage();
    settings.instruments = ShowInstrumentChoices(s.model);
    ASSERT_TRUE(settings.instruments[1][kIncomeTaxRow].enabled);
    settings.instruments[1][kIncomeTaxRow].checked = true;
  }

  // With a biological ratio of 0.5, the income scale grows by half the growth rate each period.
  bool RunBase(int periods) {
    state.dynamic.NumPeriods = periods;
    state.dynamic.BiologicalRatio = 0.5;
    Prepare();
    return RunDynamicBaseCase(s, state, settings);
  }

  // A separate Session with its own FakeUi leaves s.model and the fixture's messages untouched.
  // Rebuilding the solution accounts gives the returned store the accounts the checks read.
  ModelStore ReadPeriod(const char* prefix, int p) {
    testing::FakeUi quiet;
    Session other(quiet);
    EXPECT_TRUE(ReadModelFile(other, SequenceFileName(s.workspace.DynamicFolder, prefix, p)));
    EXPECT_TRUE(RebuildSolutionAccounts(other, "Simulation Error"));
    return other.model;
  }

  // Members are initialized in declaration order, and s takes a reference to ui, so ui must stay
  // declared before s.
  testing::FakeUi ui;
  Session s{ui};
  SimulationState state;
  RunSettings settings;
  testing::TempFolder folder;
  std::string model;
};

TEST_F(SampleDynamics, ScenarioWithoutPolicyChangeRepeatsTheBaseCase) {
  constexpr int kPeriods = 6;  // the sample's rest-of-world industry stays an economy that long
  settings.solver.method = SolveMethod::kStandard;  // its tolerance schedule shows in the captions
  ASSERT_TRUE(RunBase(kPeriods)) << (ui.messages.empty() ? "" : ui.messages.back().text);
  // After the run, the session holds period 0, read again from the file the run started from.
  EXPECT_EQ(s.model.CurrentPeriod, 0);
  EXPECT_EQ(s.model.ModelFileName, model) << "the model the run started from is read again";
  EXPECT_EQ(ui.messages.back().title, "Dynamic simulation");
  // A later period starts from 2048 times the tolerance: count-down stage 11, not 12. (The
  // caption a save puts back after its "Writing" lines starts no stage.)
  const std::vector<std::string>& captions = ui.captionHistory;
  // The i == 0 test guards the index. rfind(..., 0) != 0 means the previous caption does not begin
  // with "Writing ", so a caption restored after a save is not counted. Exactly one start at stage
  // 12 is expected: the first period's solve.
  int startsAt12 = 0;
  for (std::size_t i = 0; i < captions.size(); ++i)
    if (captions[i] == "Count down No. 12" && (i == 0 || captions[i - 1].rfind("Writing ", 0) != 0)) ++startsAt12;
  EXPECT_EQ(startsAt12, 1);

  // The scenario must start from the same period-0 model as the base case, so the start file is
  // read again and prepared again.
  ASSERT_TRUE(ReadModelFile(s, model));
  Prepare();
  ASSERT_TRUE(RunDynamicScenario(s, state, settings)) << ui.messages.back().text;
  // "\r" separates the two lines of the message. With six periods the last file is SCEN_006.VZM.
  EXPECT_EQ(ui.messages.back().text, "Alternative scenario results are saved in " + s.workspace.DynamicFolder +
                                         "\rand in files ending with SCEN_006.VZM");

  // Periods run from 0 through kPeriods, so each sequence has kPeriods + 1 files. Gross output and
  // capital are compared relative to their size; prices are compared absolutely.
  for (int p = 0; p <= kPeriods; ++p) {
    SCOPED_TRACE("period " + std::to_string(p));
    const ModelStore base = ReadPeriod(kBasePrefix, p);
    const ModelStore scenario = ReadPeriod(kScenarioPrefix, p);
    const double slack = 50 * kTolerance;
    EXPECT_NEAR(scenario.WageRate, base.WageRate, slack);
    EXPECT_NEAR(scenario.RateOfReturn, base.RateOfReturn, slack);
    EXPECT_NEAR(scenario.ExchangeRate, base.ExchangeRate, slack);
    for (int i = 1; i <= base.NumIndustries; ++i) {
      EXPECT_NEAR(scenario.IndustryAccounts(i, account::kGrossOutput), base.IndustryAccounts(i, account::kGrossOutput),
                  slack * std::fabs(base.IndustryAccounts(i, account::kGrossOutput)));
    }
    for (int h = 1; h <= base.NumHouseholds; ++h)
      EXPECT_NEAR(scenario.CapitalEndowment(h), base.CapitalEndowment(h), slack * base.CapitalEndowment(h));
  }
}

TEST_F(SampleDynamics, EveryPeriodIsAnEquilibriumOfAGrowingEconomy) {
  constexpr int kPeriods = 3;
  ASSERT_TRUE(RunBase(kPeriods));
  const DynamicSettings& d = state.dynamic;
  // GrowthRate holds one entry per period, including the last one.
  ASSERT_EQ(d.GrowthRate.size(), kPeriods + 1u);
  for (int p = 0; p <= kPeriods; ++p) {
    SCOPED_TRACE("period " + std::to_string(p));
    const ModelStore m = ReadPeriod(kBasePrefix, p);
    for (const std::string& violation : testing::EquilibriumViolations(m, 20 * kTolerance)) ADD_FAILURE() << violation;
    // The instrument meets each period's target, which grows with the economy.
    EXPECT_NEAR(m.AchievedRevenue(1), m.TransferShares(1, 0), 20 * kTolerance * m.TransferShares(1, 0));
    // Only a period with a successor has a growth rate, a recorded revenue and a next period to
    // compare against.
    if (p < kPeriods) {
      EXPECT_NEAR(d.GrowthRate[p], NetInvestmentGrowthRate(m), 1e-12) << "endogenous growth is net investment";
      EXPECT_NEAR(d.BaseRevenue(p, 1), m.AchievedRevenue(1), 20 * kTolerance * m.AchievedRevenue(1));
      const ModelStore next = ReadPeriod(kBasePrefix, p + 1);
      // GNP grows by the period's rate: with a rate of 0.03, the next benchmark is 1.03 times this
      // one.
      EXPECT_NEAR(next.BenchmarkGNP, m.BenchmarkGNP * (1 + d.GrowthRate[p]), 1e-12 * m.BenchmarkGNP);
      // The income scale grows by the biological ratio (0.5) times the rate: with 0.03 it becomes
      // 1.015 times as large.
      EXPECT_NEAR(next.IncomeScale, m.IncomeScale * (1 + 0.5 * d.GrowthRate[p]), 1e-12);
      double saving = 0;
      // Saving is read as each household's demand for the good just past the last consumer good.
      for (int h = 1; h <= m.NumHouseholds; ++h) saving += m.ConsumerDemand(m.NumConsumerGoods + 1, h);
      double capital = 0, nextCapital = 0;
      // Capital sums start at index 0, so endowment 0 is included in the totals.
      for (int h = 0; h <= m.NumHouseholds; ++h) {
        capital += m.CapitalEndowment(h);
        nextCapital += next.CapitalEndowment(h);
      }
      const double inventories = m.GoodCoefficients(m.TotalRow, m.InventoryChangeColumn);
      // New capital equals saving plus the inventory change, divided by PERatio.
      EXPECT_NEAR(nextCapital - capital, (saving + inventories) / m.PERatio, 1e-9 * capital) << "capital accumulates saving";
    }
  }
}

TEST_F(SampleDynamics, ExogenousGrowthAndASinglePeriod) {
  state.dynamic.ExogenousGrowth = true;
  state.dynamic.InitialGrowthRate = 0.02;
  ASSERT_TRUE(RunBase(2));
  // Under exogenous growth, each period takes InitialGrowthRate exactly.
  EXPECT_EQ(state.dynamic.GrowthRate[0], 0.02);
  EXPECT_EQ(state.dynamic.GrowthRate[1], 0.02);

  ASSERT_TRUE(ReadModelFile(s, model));
  // Even with zero periods, period 0 is solved and saved, and one growth rate of zero is recorded.
  ASSERT_TRUE(RunBase(0));
  EXPECT_TRUE(FileExists(SequenceFileName(s.workspace.DynamicFolder, kBasePrefix, 0)));
  EXPECT_EQ(state.dynamic.GrowthRate, std::vector<double>{0.0}) << "no period follows the last";
}

// The growth rate offered for exogenous growth is the one the model's own first period
// implies, also for a model just read (whose composite levels are not yet rebuilt).
TEST_F(SampleDynamics, TheDefaultGrowthRateIsTheOneTheFirstPeriodImplies) {
  // This is computed on the freshly read model, before any solve.
  const double offered = NetInvestmentGrowthRate(s.model);
  ASSERT_TRUE(RunBase(1));
  EXPECT_GT(offered, 0) << "the sample invests more than foreign saving finances";
  EXPECT_NEAR(offered, state.dynamic.GrowthRate[0], 100 * kTolerance * offered);

  ASSERT_TRUE(ReadModelFile(s, model));
  DynamicSetup dialog(s, state);
  // Load offers the same first-period rate as the default for exogenous growth.
  dialog.Load();
  EXPECT_NEAR(state.dynamic.InitialGrowthRate, state.dynamic.GrowthRate[0], 100 * kTolerance * offered);
}

// The sample's foreign saving buys domestic capital whose return the rest-of-world industry
// pays abroad; after a few periods that outgrows the foreign assets the industry stands for,
// and its output would turn negative. The run stops at that period with the industry's name
// instead of saving a negative output; every period before it is an economy.
TEST_F(SampleDynamics, ALongRunStopsWhereTheRestOfTheWorldWouldProduceANegativeOutput) {
  EXPECT_FALSE(RunBase(20));
  ASSERT_GE(ui.messages.size(), 2u);
  // The next-to-last message gives the reason and the last one names the year where the run
  // stopped.
  const std::string& why = ui.messages[ui.messages.size() - 2].text;
  EXPECT_EQ(why.rfind("The solution gives Rest of the world a negative quantity:", 0), 0u) << why;
  const std::string& stop = ui.messages.back().text;
  const std::string prefix = "Could not solve the base case for year ";
  ASSERT_EQ(stop.rfind(prefix, 0), 0u) << stop;
  // stoi reads the leading digits of the year and stops at the first non-digit.
  const int failed = std::stoi(stop.substr(prefix.size()));
  EXPECT_GT(failed, 0);
  // The failed period's file is not written, and every earlier period must be free of violations
  // and negative quantities.
  EXPECT_FALSE(FileExists(SequenceFileName(s.workspace.DynamicFolder, kBasePrefix, failed)));
  for (int p = 0; p < failed; ++p) {
    SCOPED_TRACE("period " + std::to_string(p));
    const ModelStore m = ReadPeriod(kBasePrefix, p);
    for (const std::string& violation : testing::EquilibriumViolations(m, 20 * kTolerance)) ADD_FAILURE() << violation;
    for (const std::string& negative : testing::NegativeQuantities(m, 20 * kTolerance)) ADD_FAILURE() << negative;
  }
}

TEST_F(SampleDynamics, AnAbortStopsTheRunAndKeepsTheFilesBeforeIt) {
  state.dynamic.NumPeriods = 4;
  state.dynamic.BiologicalRatio = 0.5;
  Prepare();
  // Driving the run by Start and Step shows each step, as the window does.
  DynamicRun run(s, state, settings, DynamicRun::Kind::kBaseCase);
  run.Start();
  // Abort in the middle of period 2's solve, as the window's Abort button does between steps.
  int stepsInPeriod2 = 0;
  while (!run.Finished() && !(run.Period() == 2 && ++stepsInPeriod2 == 2)) run.Step();
  ASSERT_FALSE(run.Finished());
  run.Abort();
  EXPECT_TRUE(run.Finished());
  EXPECT_FALSE(run.Succeeded());
  EXPECT_EQ(ui.messages.back().text, "Base case simulation was aborted by the user");
  // The abort restores period 0 and keeps the file of the last finished period.
  EXPECT_EQ(s.model.CurrentPeriod, 0);
  EXPECT_TRUE(FileExists(SequenceFileName(s.workspace.DynamicFolder, kBasePrefix, 1)));
  EXPECT_FALSE(FileExists(SequenceFileName(s.workspace.DynamicFolder, kBasePrefix, 2)));
  EXPECT_FALSE(FileExists(s.workspace.DynamicFolder + kBaseCaseRecordName)) << "no record of an unfinished base case";

  // The next run works.
  ui.messages.clear();
  EXPECT_TRUE(RunBase(2)) << (ui.messages.empty() ? "" : ui.messages.back().text);
}

TEST_F(SampleDynamics, TheBaseCaseRecordServesALaterSession) {
  ASSERT_TRUE(RunBase(2));
  DynamicSettings read;
  ASSERT_TRUE(LoadBaseCaseRecord(s, read, s.workspace.DynamicFolder));
  EXPECT_EQ(read.NumPeriods, 2);
  EXPECT_EQ(read.GrowthRate, state.dynamic.GrowthRate);
  for (int p = 0; p <= 2; ++p)
    for (int g = 0; g <= 1; ++g) EXPECT_EQ(read.BaseRevenue(p, g), state.dynamic.BaseRevenue(p, g));
  // The temporary folder's root has no record, so loading fails and names that folder.
  EXPECT_FALSE(LoadBaseCaseRecord(s, read, folder.Path()));
  EXPECT_EQ(ui.messages.back().text, "No base case in " + folder.Path());
}

TEST_F(SampleDynamics, SetupDialogRefusesBadRatiosAndAsksBeforeEmptyingTheFolder) {
  DynamicSetup dialog(s, state);
  dialog.Load();
  EXPECT_EQ(dialog.fields.periods, "1");
  EXPECT_EQ(dialog.fields.ratio, ".5");
  // These three values are refused for being above 1, for not parsing, and for being below 0. Each
  // refusal marks the ratio field.
  for (const char* ratio : {"1.5", "2*(", "-0.1"}) {
    dialog.fields.ratio = ratio;
    EXPECT_FALSE(dialog.Accept()) << ratio;
    EXPECT_EQ(dialog.refused, DynamicSetupField::Ratio);
    EXPECT_EQ(ui.messages.back().text, "The biological growth ratio must be between 0 and 1");
  }
  // The ratio is evaluated as an expression: "1/4" becomes 0.25. PeriodsChanged caps 300 periods
  // at 125.
  dialog.fields.ratio = "1/4";
  dialog.fields.periods = "300";
  dialog.PeriodsChanged();
  EXPECT_EQ(dialog.fields.periods, "125");

  const std::string kept = s.workspace.DynamicFolder + "notes.txt";
  testing::WriteFileBytes(kept, "mine");
  testing::WriteFileBytes(s.workspace.DynamicFolder + "BASE_000.VZM", "old");
  testing::WriteFileBytes(s.workspace.DynamicFolder + "base_000.cff", "old");
  // The first Accept finds old sequence files and is answered No, so it fails and keeps them. The
  // second is answered Yes and removes both sequence files, while notes.txt stays.
  ui.scriptedAnswers = {MessageAnswer::No, MessageAnswer::Yes};
  EXPECT_FALSE(dialog.Accept());
  EXPECT_TRUE(FileExists(s.workspace.DynamicFolder + "BASE_000.VZM"));
  ASSERT_TRUE(dialog.Accept());
  EXPECT_FALSE(FileExists(s.workspace.DynamicFolder + "BASE_000.VZM"));
  EXPECT_FALSE(FileExists(s.workspace.DynamicFolder + "base_000.cff"));
  EXPECT_TRUE(FileExists(kept));
  EXPECT_EQ(state.dynamic.NumPeriods, 125);
  EXPECT_DOUBLE_EQ(state.dynamic.BiologicalRatio, 0.25);
}

/// Government g's income tax on household h's taxable income (as the fit computes it) by
/// the scaled schedule the accounts apply.
double ScheduledTax(const ModelStore& m, int g, int h) {
  // Income is divided by the scale before the schedule is applied and the tax is multiplied back.
  // With scale 1.02, an income of 102 is taxed as 100, and that tax is then multiplied by 1.02.
  const double scale = IncomeTaxScale(m);
  const double income = ComputeTaxableIncome(m, h, g + 1) / scale;
  const double tax = m.PolynomialIncomeTax ? EvaluateTaxPolynomial(m, g, income, m.IncomeTaxDegree).tax
                                           : m.TaxIntercept(g, h) + m.MarginalTaxRate(g, h) * income;
  return tax * scale;
}

TEST_F(SampleDynamics, KeptIncomeTaxRatesDoNotDependOnTheIncomeScale) {
  for (const bool polynomial : {true, false}) {
    SCOPED_TRACE(polynomial ? "polynomial" : "linear");
    std::vector<double> taxes[2];
    for (const double ratio : {0.0, 1.0}) {
      ASSERT_TRUE(ReadModelFile(s, model));
      ModelStore& m = s.model;
      ASSERT_TRUE(CheckModel(s, "Simulation Error"));
      ASSERT_TRUE(SolveEquilibrium(s, "Simulation Error"));
      // The average rates are stored before the form is switched, so both the linear and the
      // quadratic schedule start from the same rates.
      for (const int g : government::kBoth) StoreAverageTaxRates(m, g);
      // The sample taxes income linearly; a quadratic schedule is fitted to the same rates.
      m.PolynomialIncomeTax = polynomial;
      m.IncomeTaxDegree = polynomial ? 2 : 1;
      DynamicSettings d;
      d.GrowthRate = {0.04, 0};
      d.BiologicalRatio = ratio;
      d.ConstantTaxRates = {true, true};
      // Advancing with ratio 0 leaves the income scale at 1; ratio 1 raises it to 1.04. The kept
      // rates must give the same tax either way.
      ASSERT_TRUE(AdvancePeriod(s, d, 0)) << ui.messages.back().text;
      EXPECT_DOUBLE_EQ(m.IncomeScale, 1 + ratio * 0.04);
      // The bool indexes the array: taxes[0] for ratio 0, taxes[1] for ratio 1.
      std::vector<double>& into = taxes[ratio > 0];
      for (int h = 1; h <= m.NumHouseholds; ++h)
        for (const int g : government::kBoth) into.push_back(ScheduledTax(m, g, h));
    }
    ASSERT_EQ(taxes[0].size(), taxes[1].size());
    for (std::size_t k = 0; k < taxes[0].size(); ++k)
      EXPECT_NEAR(taxes[1][k], taxes[0][k], 1e-9 * std::max(1.0, std::fabs(taxes[0][k]))) << "tax " << k;
  }
}

TEST_F(SampleDynamics, AverageRatesAreRecordedAfterPeriodZeroOnlyForAnIncomeTaxInstrument) {
  ASSERT_TRUE(CheckModel(s, "Simulation Error"));
  ASSERT_TRUE(SolveEquilibrium(s, "Simulation Error"));
  ModelStore& m = s.model;
  DynamicSettings d;
  d.GrowthRate = {0, 0, 0};
  d.BaseRevenue.Redim(2, 1);
  m.AverageTaxRate(0, 1) = m.AverageTaxRate(1, 1) = -1;  // a mark that survives unless recorded
  // With this flag, the State/Local income tax counts as an instrument, per the expectations
  // below.
  m.EndogenousTaxFlags(1, m.NumTaxItems + 1) = 1;
  // In a period after 0, only the instrument's government records its average rate.
  ASSERT_TRUE(PrepareBasePeriod(s, d, 1));
  EXPECT_EQ(m.AverageTaxRate(0, 1), -1) << "Federal income tax is no instrument";
  EXPECT_NE(m.AverageTaxRate(1, 1), -1);
  ASSERT_TRUE(PrepareBasePeriod(s, d, 0));
  EXPECT_NE(m.AverageTaxRate(0, 1), -1) << "period 0 records both";
}

}  // namespace
}  // namespace parvane
