/*
 * Checks the simulation setup stage on the sample model. It covers how the instrument grid maps
 * its rows to tax items and writes the endogenous flags back, how the tolerance text and its
 * scroll bar convert into each other, and how typed output names are completed. It also covers how
 * SimulationSetup::Ok runs, refuses or aborts a static solve. Each fixture test works on a model
 * already read and checked; the tests then call Load and Activate on a SimulationSetup before
 * editing its settings and calling Ok. Ok's result says whether the dialog shows results, stays
 * open or closes. A FakeUi records every message and answers prompts from a script, and a
 * TempFolder serves as the data folder, so any file a run saves lands there.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "common/numbers.h"
#include "engine/accounts.h"
#include "engine/model_check.h"
#include "model/model_file.h"
#include "shell/paths.h"
#include "simulation/instrument_choices.h"
#include "simulation/simulation_controls.h"
#include "simulation/simulation_setup.h"
#include "simulation/static_run.h"
#include "support/equilibrium_check.h"
#include "support/fake_ui.h"
#include "support/temp_folder.h"

namespace parvane {
namespace {

// The path is built from PARVANE_SAMPLE_DATA, which the build has to define; every test here that
// reads the model fails if SAMPLE.VZM is not in that folder.
const std::string kSampleModel = std::string(PARVANE_SAMPLE_DATA) + "/SAMPLE.VZM";

/// The sample model read and checked, ready for the setup.
class SampleSetup : public ::testing::Test {
 protected:
  // The data folder is pointed at the temporary folder before the check, so nothing a test saves
  // reaches the real data folder. The check's messages are then cleared, so a test's assertions on
  // ui.messages see only what that test produced.
  void SetUp() override {
    ASSERT_TRUE(ReadModelFile(s, kSampleModel));
    s.workspace.DataFolder = folder.Path();
    // If the check fails, its single message is printed with the failure.
    ASSERT_TRUE(CheckModel(s, "Simulation Error")) << ui.OnlyMessage();
    ui.messages.clear();
  }

  // Declared before the Session because s is constructed with a reference to it, and members are
  // initialized in declaration order.
  testing::FakeUi ui;
  Session s{ui};
  // One SimulationState is shared by every SimulationSetup a test builds, which is how
  // ModelChanged, OutputFileName and BaseCaseDone left by one setup are seen by the test and by
  // the next setup.
  SimulationState state;
  testing::TempFolder folder;
};

// Row 7 of the instrument grid covers the consumer goods: its items run from NumIndustries + 7 to
// NumIndustries + 6 + NumConsumerGoods. With 10 industries and 4 goods, for example, that would be
// items 17 to 20.
TEST_F(SampleSetup, GroupRowsMarkOnlyTheItemsTheGovernmentLevies) {
  ModelStore& m = s.model;
  const int n = m.NumIndustries;
  const int personalConsumption = 7;
  const InstrumentRow row = InstrumentRowFor(m, personalConsumption);
  ASSERT_EQ(row.label, "Personal consumption");
  ASSERT_EQ(row.first, n + 7);
  ASSERT_EQ(row.last, n + 6 + m.NumConsumerGoods);
  // Only the second consumer good is available to the Federal government.
  for (int k = row.first; k <= row.last; ++k) m.AvailableInstruments(0, k) = k == row.first + 1 ? 1 : 0;
  // With only one of its items available, the row's box for government 0 is still enabled.
  InstrumentChoices choices = ShowInstrumentChoices(m);
  ASSERT_TRUE(choices[0][personalConsumption].enabled);
  choices[0][personalConsumption].checked = true;
  // Reading the checked box back sets EndogenousTaxFlags only on the row's items available to that
  // government. The loop below expects 1 on row.first + 1 and 0 on every other item of the row.
  ReadInstrumentChoices(choices, m);
  for (int k = row.first; k <= row.last; ++k)
    EXPECT_EQ(m.EndogenousTaxFlags(0, k), k == row.first + 1 ? 1 : 0) << "item " << k;
}

// Every grid row takes a non-empty item range that starts after the previous row's last item, so
// no item belongs to two rows.
TEST_F(SampleSetup, RowsTakeDistinctItemsAndDisabledBoxesKeepTheirFlags) {
  ModelStore& m = s.model;
  // Starting at 0 requires the first row to begin at item 1 or later.
  int previousLast = 0;
  for (int row = 0; row < kInstrumentRows; ++row) {
    const InstrumentRow r = InstrumentRowFor(m, row);
    EXPECT_GT(r.first, previousLast) << r.label;
    EXPECT_LE(r.first, r.last) << r.label;
    previousLast = r.last;
  }
  // Row 11 is the single export-tax column.
  EXPECT_EQ(InstrumentRowFor(m, 11).first, m.ExportTaxColumn);
  EXPECT_EQ(previousLast, m.NumTaxItems + 1);  // the income tax is the last item, T + 1

  // Government 1's property tax is made unavailable but flagged endogenous. Its disabled box (row
  // 2), read back unchecked, must leave the flag at 1.
  m.AvailableInstruments(1, tax_item::kProperty) = 0;
  m.EndogenousTaxFlags(1, tax_item::kProperty) = 1;
  InstrumentChoices choices = ShowInstrumentChoices(m);
  EXPECT_FALSE(choices[1][2].enabled);
  choices[1][2].checked = false;
  ReadInstrumentChoices(choices, m);
  EXPECT_EQ(m.EndogenousTaxFlags(1, tax_item::kProperty), 1);
}

// The scroll position is the negated power of ten of the typed tolerance. For example, 0.001 gives
// 3, and " 1E-06" gives 6 with its leading blank. 2e-5 has log10 near -4.7 and rounds to 5. 1e-9
// is clamped to 6, the bar's end. Text that is not a number returns the position passed in, here
// 4. The reverse call turns position 5 into a text that parses to 1e-5.
TEST(ToleranceControl, TextAndScrollBarFollowEachOther) {
  EXPECT_EQ(ScrollForToleranceText("0.001", 0), 3);
  EXPECT_EQ(ScrollForToleranceText(" 1E-06", 0), 6);
  EXPECT_EQ(ScrollForToleranceText("2e-5", 0), 5);   // nearest power of ten
  EXPECT_EQ(ScrollForToleranceText("1e-9", 0), 6);   // beyond the bar: its end
  EXPECT_EQ(ScrollForToleranceText("abc", 4), 4);    // not a number: the bar stays
  EXPECT_DOUBLE_EQ(ParseNumber(ToleranceTextForScroll(5)).value(), 1e-5);
}

// A bare name gets the data folder and ".VZM". An extension that is "vzm" in any case is kept as
// typed, and any other extension is replaced. Since the extension starts at the first point,
// "run.1.vzm" has extension ".1.vzm" and becomes "run.VZM".
TEST(ResultFileNames, GetTheDataFolderAndTheModelExtension) {
  struct Case {
    const char* typed;
    const char* expected;
  };
  const Case cases[] = {
      {"run1", "/data/run1.VZM"},
      {"run1.vzm", "/data/run1.vzm"},
      {"/out/run1.txt", "/out/run1.VZM"},
      {"/out/run.1.vzm", "/out/run.VZM"},  // the extension starts at the first point
      {"/out/RUN1.Vzm", "/out/RUN1.Vzm"},
  };
  // The data folder is given with its trailing slash and is prepended only to names typed without
  // a folder.
  for (const Case& c : cases) EXPECT_EQ(ResultFileName(c.typed, "/data/"), c.expected) << c.typed;
}

// Federal labor rates are raised by 10 percent and government 1's State/Local income tax (row 16)
// is made the endogenous instrument. The solve must then keep the equilibrium and bring government
// 1's achieved revenue to its target TransferShares(1, 0), both within 20 times the tolerance.
TEST_F(SampleSetup, StaticRunMeetsTheRevenueTargetWithTheChosenInstrument) {
  for (const double tolerance : {1e-6, 1e-9}) {
    SCOPED_TRACE(tolerance);
    // The model is read again on each pass because the previous pass's solve changed it.
    ASSERT_TRUE(ReadModelFile(s, kSampleModel));
    s.workspace.DataFolder = folder.Path();
    ModelStore& m = s.model;
    for (int i = 1; i <= m.NumIndustries; ++i) m.FederalTaxRates(i, tax_item::kLabor) *= 1.1;
    // The factors are rebuilt after the rate change and before the check.
    BuildTaxFactors(m);
    ASSERT_TRUE(CheckModel(s, "Simulation Error"));
    SimulationSetup setup(s, state);
    setup.Load();
    setup.Activate();
    ASSERT_TRUE(setup.settings.instruments[1][16].enabled) << "the sample's State/Local income tax";
    setup.settings.instruments[1][16].checked = true;
    // Str gives the tolerance as text, the same way the dialog's box holds it.
    setup.toleranceText = Str(tolerance);
    setup.settings.outputFileName = "shocked";
    ASSERT_EQ(setup.Ok({}), SetupRunEnd::ShowResults) << (ui.messages.empty() ? "" : ui.messages[0].text);
    EXPECT_EQ(setup.okCaption, "&OK");
    EXPECT_TRUE(FileExists(folder / "shocked.VZM"));
    // Once the results are saved to a file, the model counts as unchanged, unlike the unnamed run
    // further down.
    EXPECT_FALSE(state.ModelChanged);
    EXPECT_EQ(state.OutputFileName, folder / "shocked.VZM");
    EXPECT_EQ(ui.caption, "Simulation Setup");
    for (const std::string& violation : testing::EquilibriumViolations(m, 20 * tolerance)) ADD_FAILURE() << violation;
    EXPECT_NEAR(m.AchievedRevenue(1), m.TransferShares(1, 0), 20 * tolerance * m.TransferShares(1, 0));
    // Removing the file keeps the next pass's Ok from meeting an existing shocked.VZM and the
    // prompt to replace it.
    std::remove((folder / "shocked.VZM").c_str());
  }
}

TEST_F(SampleSetup, RefusedOutputsAndTolerancesKeepTheSetupOpen) {
  SimulationSetup setup(s, state);
  setup.Load();
  setup.Activate();
  const std::string existing = folder.MakeFile("OLD.VZM", "old");
  setup.settings.outputFileName = existing;
  // The scripted No answers the replace prompt. The refusal leaves the old file's bytes untouched
  // and marks the output file as the refused field.
  ui.scriptedAnswers = {MessageAnswer::No};
  EXPECT_EQ(setup.Ok({}), SetupRunEnd::StayOpen);
  EXPECT_EQ(setup.refused, SetupField::OutputFile);
  EXPECT_EQ(ui.messages.back().text, existing + " already exists.\rDo you want to replace it?");
  EXPECT_EQ(testing::ReadFileBytes(existing), "old");

  setup.settings.outputFileName = "/no such*/x.vzm";
  EXPECT_EQ(setup.Ok({}), SetupRunEnd::StayOpen);
  EXPECT_EQ(ui.messages.back().text, "Invalid path for file /no such*/x.vzm");

  // With the output name cleared, the output is no longer refused, so a refusal here can only come
  // from the tolerance of "0".
  setup.settings.outputFileName.clear();
  setup.toleranceText = "0";
  EXPECT_EQ(setup.Ok({}), SetupRunEnd::StayOpen);
  EXPECT_EQ(setup.refused, SetupField::Tolerance);
  EXPECT_EQ(ui.messages.back().text, "The error tolerance must be a positive number");
}

// A run with no output name still solves and shows results, but writes no file, so ModelChanged
// stays true.
TEST_F(SampleSetup, AnUnnamedRunSolvesWithoutSavingAndAnAbortIsReported) {
  SimulationSetup setup(s, state);
  setup.Load();
  setup.Activate();
  setup.settings.outputFileName.clear();
  ASSERT_EQ(setup.Ok({}), SetupRunEnd::ShowResults);
  EXPECT_TRUE(state.ModelChanged) << "the solution is not in any file";

  // Abort pressed after two steps: the driver tells the work, the handler is not entered again.
  std::string captionWhileRunning;
  // This driver replaces the one Ok would use. It records the button caption on entry, which must
  // be "Abort" while the work runs, then starts the work, takes at most two steps and aborts. Ok
  // must then return Close, restore "&OK" and report the abort.
  const WorkDriver abortAfterTwoSteps = [&](StepWork& work) {
    captionWhileRunning = setup.okCaption;
    work.Start();
    for (int i = 0; i < 2 && !work.Finished(); ++i) work.Step();
    work.Abort();
  };
  // Labor rates are raised again so the model differs from the solution of the previous run before
  // the aborted one.
  for (int i = 1; i <= s.model.NumIndustries; ++i) s.model.FederalTaxRates(i, tax_item::kLabor) *= 1.5;
  BuildTaxFactors(s.model);
  ASSERT_TRUE(CheckModel(s, "Simulation Error"));
  EXPECT_EQ(setup.Ok({}, abortAfterTwoSteps), SetupRunEnd::Close);
  EXPECT_EQ(captionWhileRunning, "Abort");
  EXPECT_EQ(setup.okCaption, "&OK");
  EXPECT_EQ(ui.messages.back().text, "Static model solution was aborted by the user");

  // The next run works.
  ASSERT_TRUE(CheckModel(s, "Simulation Error"));
  // After the abort, the same setup object solves again normally.
  EXPECT_EQ(setup.Ok({}), SetupRunEnd::ShowResults);
}

// A 17-digit tolerance must arrive bit for bit by both routes: the batch controls and the dialog's
// text box. The equality checks are exact, not within a margin.
TEST_F(SampleSetup, AToleranceGivenAsANumberReachesTheSolverWhole) {
  // 17 significant digits: a text of 15 would hand the solver another number.
  const std::string text = "1.2345678901234567e-7";
  SimulationControls controls;
  std::string error;
  // On failure, AddControl fills error, which is printed.
  ASSERT_TRUE(AddControl(controls, "tolerance", text, error)) << error;  // as --tolerance gives it
  RunSettings batch;
  ASSERT_TRUE(ApplyControls(s, state, controls, batch));
  EXPECT_EQ(batch.solver.tolerance, 1.2345678901234567e-7);

  // The same text typed into the setup's box: the solver gets the very same number, reaches
  // it, and the result records it.
  SimulationSetup setup(s, state);
  setup.Load();
  setup.Activate();
  setup.toleranceText = text;
  setup.settings.outputFileName.clear();
  ASSERT_EQ(setup.Ok({}), SetupRunEnd::ShowResults) << (ui.messages.empty() ? "" : ui.messages.back().text);
  // The same number must appear in the setup's solver settings, in the tolerance the solve reports
  // as reached, and in the model's Tolerance.
  EXPECT_EQ(setup.settings.solver.tolerance, batch.solver.tolerance);
  EXPECT_EQ(setup.lastSolve.toleranceReached, batch.solver.tolerance);
  EXPECT_EQ(s.model.Tolerance, batch.solver.tolerance);
}

// With DynamicFolder set, choosing a dynamic run proposes "Base Case" and DynamicFolder +
// "BASE_000.VZM", and disables the description and output fields.
TEST_F(SampleSetup, DynamicChoiceProposesTheSequenceFiles) {
  s.workspace.DynamicFolder = "/runs/";
  SimulationSetup setup(s, state);
  setup.Load();
  setup.ChooseDynamic();
  EXPECT_EQ(setup.settings.description, "Base Case");
  EXPECT_EQ(setup.settings.outputFileName, "/runs/BASE_000.VZM");
  EXPECT_FALSE(setup.describeEnabled);
  EXPECT_FALSE(setup.outputEnabled);

  // Since BaseCaseDone lives in the shared state, a fresh setup opens on a dynamic run with the
  // model type locked. It proposes the alternative scenario and "SCEN_000.VZM".
  state.BaseCaseDone = true;
  SimulationSetup next(s, state);
  next.Load();
  next.Activate();
  EXPECT_FALSE(next.StaticChosen());
  EXPECT_FALSE(next.modelTypeEnabled);
  EXPECT_EQ(next.settings.description, "Alternative scenario");
  EXPECT_EQ(next.settings.outputFileName, "/runs/SCEN_000.VZM");
}

}  // namespace
}  // namespace parvane
