// Every tax system a workspace can state (method, base type and border principle of each
// government) must give a benchmark that is an equilibrium of the model calibrated to it:
// the whole chain of tax margins, pre-calibration, calibration and a tight solve of the
// unchanged model comes back to benchmark prices, clears every market and changes nobody's
// welfare.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "synthetic/benchmark_generator.h"
#include "synthetic/example_economies.h"
#include "building/precalibrate_workspace.h"
#include "building/tax_margins.h"
#include "calibration/calibrate_model.h"
#include "calibration/calibration.h"
#include "engine/model_check.h"
#include "engine/solver.h"
#include "model/model_file.h"
#include "results/equation_errors.h"
#include "results/welfare.h"
#include "support/equilibrium_check.h"
#include "support/fake_ui.h"
#include "support/temp_folder.h"

namespace parvane {
namespace {

namespace fs = std::filesystem;

constexpr double kSolveTolerance = 1e-8;
constexpr double kPriceTolerance = 1e-7;

/// Tax-system codes covering each method, base type and border of both governments, and
/// every mix of the two border principles.
const char* const kTaxSystemCodes[] = {
    "F 2F 0F 3S 2S 0S 3",  // the default: retail sales taxes, destination, GNP base
    "F 2F 1F 3S 2S 1S 3",  // both at origin
    "F 2F 1F 3S 2S 0S 3",  // Federal origin only
    "F 2F 0F 3S 2S 1S 3",  // State/Local origin only
    "F 1F 1F 3S 3S 1S 1",  // turnover and value added at origin
    "F 1F 0F 3S 1S 1S 3",  // turnover taxes of both, State/Local at origin
    "F 3F 1F 2S 1S 0S 3",  // income-type value added at origin
    "F 3F 0F 1S 3S 1S 2",  // consumption- and income-type value added
    "F 2F 1F 1S 2S 1S 2",  // retail sales of consumption and income type, origin
};

enum class Workspace { Sample, GeneratedWithRestOfWorld };

/// Writes the workspace into `data`.
void MakeWorkspace(Workspace kind, const std::string& data, testing::FakeUi& ui) {
  if (kind == Workspace::Sample) {
    fs::copy(PARVANE_SAMPLE_DATA, data, fs::copy_options::recursive);
    return;
  }
  fs::create_directories(data);
  Session built(ui);
  ASSERT_TRUE(WriteBenchmarkWorkspace(built, "Benchmark Generator", ExampleEconomy(ExampleShape::World), data)) << ui.OnlyMessage();
}

/// Calibrates the pre-calibrated model in `s`: the sample with its own assumptions file
/// (through the calibration window's logic), a generated economy with plain elasticities.
void Calibrate(Workspace kind, Session& s, const std::string& folder, testing::FakeUi& ui) {
  if (kind == Workspace::GeneratedWithRestOfWorld) {
    ASSERT_TRUE(CalibrateModel(s, ElasticityChoice())) << ui.messages.back().text;
    return;
  }
  s.model.DataFileName = folder + "PRECALIB.CFF";
  ASSERT_TRUE(WriteDataFile(s)) << ui.messages.back().text;
  Calibration workbench(s);
  ASSERT_TRUE(workbench.OpenAggregatedData(s.model.DataFileName)) << ui.messages.back().text;
  ASSERT_TRUE(workbench.OpenAssumptions(folder + "data/SAMPLE.CAL")) << ui.messages.back().text;
  ASSERT_TRUE(workbench.CheckCalibrationComplete()) << ui.messages.back().text;
  FinishCalibratedModel(s.model);
}

void ExpectUnchangedEquilibrium(Session& s) {
  ModelStore& m = s.model;
  testing::ExpectBenchmarkPrices(m, kPriceTolerance);
  EXPECT_NEAR(m.ExchangeRate, 1, kPriceTolerance);
  for (const std::string& violation : testing::EquilibriumViolations(m, 10 * kSolveTolerance))
    ADD_FAILURE() << violation;
  PrepareResults(s, "Simulation Error");
  for (const EquationErrorRow& row : EquationErrors(m))
    EXPECT_NEAR(row.excessDemand, 0, 10 * kSolveTolerance * m.BenchmarkGNP) << row.name;
  for (int a = 0; a <= m.NumAgents; ++a) {
    EXPECT_NEAR(m.CompensatingVariation(a), 0, kPriceTolerance * m.BenchmarkGNP) << m.AgentName(a);
    EXPECT_NEAR(m.EquivalentVariation(a), 0, kPriceTolerance * m.BenchmarkGNP) << m.AgentName(a);
  }
  EXPECT_NEAR(m.TermsOfTradeGain, 0, kPriceTolerance * m.BenchmarkGNP);
}

TEST(TaxSystems, EveryTaxSystemGivesABenchmarkTheCalibratedModelReproduces) {
  for (const Workspace kind : {Workspace::Sample, Workspace::GeneratedWithRestOfWorld}) {
    for (const char* code : kTaxSystemCodes) {
      SCOPED_TRACE(std::string(kind == Workspace::Sample ? "sample, " : "generated, ") + "\"" + code + "\"");
      testing::FakeUi ui;
      testing::TempFolder folder;
      const std::string data = folder / "data/", scratch = folder / "scratch/";
      MakeWorkspace(kind, data, ui);
      if (HasFatalFailure()) return;
      fs::create_directories(scratch);
      testing::WriteFileBytes(data + "Indirect.Tax", std::string(code) + "\r\n");

      Session s(ui);
      s.workspace.DataFolder = data;
      s.workspace.ScratchFolder = scratch;
      ASSERT_TRUE(ComputeTaxMarginFiles(s)) << ui.messages.back().text;
      ASSERT_TRUE(PreCalibrateWorkspace(s, "Pre-Calibration", true).built) << ui.messages.back().text;
      ASSERT_EQ(s.model.TaxSystemCode, code);
      Calibrate(kind, s, folder.Path(), ui);
      if (HasFatalFailure()) return;
      ASSERT_TRUE(CheckModel(s, "Simulation Error")) << ui.messages.back().text;
      s.model.Tolerance = kSolveTolerance;
      ASSERT_TRUE(SolveEquilibrium(s, "Simulation Error")) << (ui.messages.empty() ? "aborted" : ui.messages.back().text);
      ExpectUnchangedEquilibrium(s);
    }
  }
}

}  // namespace
}  // namespace parvane
