// A case written as a scenario file runs to the same model when read back.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/model_check.h"
#include "model/model_file.h"
#include "simulation/scenario_writer.h"
#include "simulation/simulation_controls.h"
#include "support/fake_ui.h"
#include "support/model_compare.h"
#include "support/temp_folder.h"

namespace parvane {
namespace {

// Reads the sample model, applies a stored scenario plus four added controls, and turns the
// difference between the model as read and as changed into scenario lines. The lines are checked
// for their settings and their count of shock lines, then written to a file. That file is read and
// applied to a fresh session of the same sample. The two models must agree within 1e-15, and the
// description, solve method and instrument checks must match.
const std::string kSample = std::string(PARVANE_SAMPLE_DATA) + "/SAMPLE.VZM";

TEST(ScenarioWriter, TheChangesReadBackToTheSameModelAndNothingElseIsWritten) {
  testing::FakeUi ui;
  testing::TempFolder folder;
  Session built(ui);
  ASSERT_TRUE(ReadModelFile(built, kSample));
  // A copy taken before any control is applied. ScenarioLines compares against it, so taking it
  // after ApplyControls would leave no changes to write.
  const ModelStore asRead = built.model;
  SimulationState state;
  SimulationControls controls;
  ASSERT_TRUE(ReadScenarioFile(built, std::string(PARVANE_SAMPLE_DATA) + "/LABOR_TAX.SCN", controls));
  std::string error;
  for (const auto& [keyword, value] : {std::pair{"shock", "28:2:1 = 2.5"}, {"shock", "20:1-2:3 = X+0.01"},
                                       {"regime", "fixed"}, {"method", "standard"}})
    ASSERT_TRUE(AddControl(controls, keyword, value, error)) << error;
  RunSettings settings;
  ASSERT_TRUE(ApplyControls(built, state, controls, settings)) << ui.OnlyMessage();

  const std::vector<std::string> lines = ScenarioLines(asRead, built.model, settings);
  for (const char* expected : {"instrument state:16", "regime fixed", "method standard",
                               "tolerance 1E-06", "description Federal labor tax +10 %, State/Local income tax balances"})
    EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected;
  // The labor tax of every industry that pays one (a rate of 0 stays 0), one export
  // elasticity, two coefficients, and not the TOTAL they change (never stored).
  int taxed = 0;
  for (int i = 1; i <= asRead.NumIndustries; ++i) taxed += asRead.FederalTaxRates(i, 1) != 0 ? 1 : 0;
  // Only lines that begin with "shock " count; rfind at position 0 tests that prefix.
  const auto shocks = std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("shock ", 0) == 0; });
  EXPECT_EQ(shocks, taxed + 1 + 2);

  const std::string path = folder / "CASE.SCN";
  ASSERT_TRUE(WriteScenarioFile(built, path, lines));
  Session replayed(ui);
  ASSERT_TRUE(ReadModelFile(replayed, kSample));
  SimulationControls read;
  ASSERT_TRUE(ReadScenarioFile(replayed, path, read));
  RunSettings replayedSettings;
  ASSERT_TRUE(ApplyControls(replayed, state, read, replayedSettings)) << ui.OnlyMessage();
  // Each listed difference fails the test separately, so every cell that drifted is reported and
  // not only the first.
  for (const std::string& d : testing::ModelDifferences(built.model, replayed.model, 1e-15)) ADD_FAILURE() << d;
  EXPECT_EQ(replayedSettings.description, settings.description);
  EXPECT_EQ(replayedSettings.solver.method, SolveMethod::kStandard);
  for (int g = 0; g <= 1; ++g)
    for (int row = 0; row < kInstrumentRows; ++row)
      EXPECT_EQ(replayedSettings.instruments[g][row].checked, settings.instruments[g][row].checked) << g << ":" << row;
}

}  // namespace
}  // namespace parvane
