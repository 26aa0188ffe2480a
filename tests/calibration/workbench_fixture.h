#pragma once
// A calibration workbench over an example economy's pre-calibrated data file, and typical
// assumptions for it written as an assumptions file.

#include <gtest/gtest.h>

#include <string>

#include "synthetic/example_economies.h"
#include "calibration/assumptions_file.h"
#include "calibration/calibration.h"
#include "calibration/income_tax_calibration.h"
#include "model/model_file.h"
#include "support/fake_ui.h"
#include "support/temp_folder.h"

namespace parvane::testing {

/// Writes the benchmark of `economy` as the pre-calibrated data file `path`.
inline void WritePrecalibratedData(const EconomyDesign& economy, const std::string& folder, const std::string& path) {
  FakeUi ui;
  Session builder(ui);
  ASSERT_TRUE(BuildBenchmark(builder, "Benchmark Generator", economy)) << ui.OnlyMessage();
  builder.workspace.DataFolder = folder;
  builder.workspace.ScratchFolder = folder;
  builder.model.DataFileName = path;
  ASSERT_TRUE(WriteDataFile(builder)) << ui.OnlyMessage();
}

/// Elasticities of a plausible size and linear marginal rates 1.4 times each household's
/// average rate, for the dimensions of `store` (whose benchmark incomes are computed).
inline CalibrationAssumptions TypicalAssumptions(const ModelStore& store) {
  CalibrationAssumptions a = AssumptionsFromStore(store);
  a.incomeTaxDegree = 1;
  for (auto& industry : a.industries) industry = {-2.0, 2.0, 0.9};
  for (std::size_t agent = 0; agent < a.agents.size(); ++agent) {
    const bool household = static_cast<int>(agent) < store.NumHouseholds;
    a.agents[agent].subBeta = household ? 0.8 : 0.5;
    a.agents[agent].omega = household ? 1.3 : 0;
    a.agents[agent].beta = household ? 1.5 : 0;
  }
  for (int g = 0; g <= 1; ++g) {
    auto& government = a.governments[static_cast<std::size_t>(g)];
    government.savingExcluded = g == 0 ? 0.25 : 0;
    government.capitalExcluded = 0;
    for (int h = 1; h <= store.NumHouseholds; ++h) {
      const double tax = store.ConsumerDemand(store.NumConsumerGoods + 2 + g, h);
      government.marginalRates[static_cast<std::size_t>(h - 1)] = 1.4 * tax / store.GrossIncome(h);
    }
  }
  return a;
}

class WorkbenchTest : public ::testing::Test {
 protected:
  TempFolder folder;
  FakeUi ui;
  Session session{ui};
  Calibration workbench{session};
  ModelStore& store = session.model;
  std::string dataPath = folder / "PRECALIB.CFF";

  /// Opens the data of `economy` in the workbench.
  void OpenData(const EconomyDesign& economy = ExampleEconomy(ExampleShape::Small)) {
    WritePrecalibratedData(economy, folder.Path(), dataPath);
    ASSERT_TRUE(workbench.OpenAggregatedData(dataPath)) << ui.OnlyMessage();
    ui.messages.clear();
  }

  /// Writes typical assumptions for the open data as `name` and returns the path.
  std::string WriteTypicalAssumptions(const std::string& name = "TYPICAL.CAL") {
    const std::string path = folder / name;
    WriteAssumptionsFile(TypicalAssumptions(store), path);
    return path;
  }

  /// Opens the data and replays typical assumptions: every page done, no message.
  void Calibrate() {
    OpenData();
    ASSERT_TRUE(workbench.OpenAssumptions(WriteTypicalAssumptions()));
    for (const auto& shown : ui.messages) ADD_FAILURE() << "calibration said: " << shown.text;
    ui.messages.clear();
    for (int p = 0; p < kCalibrationPageCount; ++p) ASSERT_TRUE(workbench.PageDone(p)) << "table " << p + 1;
  }

  /// Types `keys` into the cell (row, col) of the grid after clicking it.
  void TypeInto(CalibrationGridId id, GridCell cell, const std::string& keys) {
    workbench.Click(id, cell);
    for (const char key : keys) workbench.KeyPress(id, key);
  }

  const std::string& Cell(CalibrationGridId id, int row, int col) const { return workbench.Grid(id).Text(row, col); }
};

}  // namespace parvane::testing
