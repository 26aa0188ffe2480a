#include <gtest/gtest.h>
#include <filesystem>

#include "support/batch_run.h"
#include "workbench_fixture.h"

namespace parvane {
namespace {

testing::BatchRun RunCalibrate(const testing::TempFolder& folder, const std::string& assumptions) {
  return testing::RunBatch(folder, "calibrate " + testing::Quoted(folder / "PRECALIB.CFF") + " --assumptions " +
                                       testing::Quoted(assumptions) + " -o " + testing::Quoted(folder / "MODEL.VZM") +
                                       " --description 'batch run'");
}

class CalibrateCommand : public testing::WorkbenchTest {
 protected:
  void SetUp() override { OpenData(); }
};

TEST_F(CalibrateCommand, WritesTheCalibratedModel) {
  const testing::BatchRun run = RunCalibrate(folder, WriteTypicalAssumptions());
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  testing::FakeUi readerUi;
  Session reader(readerUi);
  ASSERT_TRUE(ReadModelFile(reader, folder / "MODEL.VZM")) << readerUi.OnlyMessage();
  EXPECT_EQ(reader.model.ModelDescription, "batch run");
  EXPECT_EQ(reader.model.Sigma(1), 0.9);
}

// Done with warnings is done: a household that saves less than the rest of its income after
// taxes closes its budget with a negative Federal transfer, which calibration warns of, and
// the command still writes the model and exits 0.
class CalibrateCommandWarnings : public testing::WorkbenchTest {
 protected:
  void SetUp() override {
    EconomyDesign economy = ExampleEconomy(ExampleShape::Small);
    economy.households[0].savingShare = 0.9;  // the lower half saves most, the upper half little
    economy.households[1].savingShare = 0.1;
    OpenData(economy);
  }
};

TEST_F(CalibrateCommandWarnings, AWarningLeavesTheModelWrittenAndTheStatusZero) {
  const testing::BatchRun run = RunCalibrate(folder, WriteTypicalAssumptions());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("Upper half: calibrated Federal transfer share =-"), std::string::npos) << run.err;
  EXPECT_TRUE(std::filesystem::exists(folder / "MODEL.VZM"));
}

TEST_F(CalibrateCommand, ListsTheTablesNotDoneAndWritesNothing) {
  CalibrationAssumptions refused = testing::TypicalAssumptions(store);
  refused.industries[1].sigma = 0;  // table 1 refuses a Sigma of 0
  refused.agents[0].subBeta = 1;    // table 5 refuses 1, and tables 6 and 7 then lack its utility
  const std::string path = folder / "REFUSED.CAL";
  WriteAssumptionsFile(refused, path);
  const testing::BatchRun run = RunCalibrate(folder, path);
  EXPECT_EQ(run.status, 1) << "failed";
  EXPECT_NE(run.err.find("Do Table 1\nDo Table 5\nDo Table 6\nDo Table 7\n"), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(folder / "MODEL.VZM"));
}

TEST_F(CalibrateCommand, FailsOnAMissingAssumptionsFile) {
  const testing::BatchRun run = RunCalibrate(folder, folder / "MISSING.CAL");
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.err.find("File Error"), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(folder / "MODEL.VZM"));
}

TEST_F(CalibrateCommand, ACommandLineThatCannotBeReadExitsWithTwoOrMore) {
  const testing::BatchRun run = testing::RunBatch(folder, "calibrate " + testing::Quoted(folder / "PRECALIB.CFF"));
  EXPECT_GE(run.status, 2) << run.err;
  EXPECT_FALSE(std::filesystem::exists(folder / "MODEL.VZM"));
}

// A generated economy whose poorest classes live largely on transfers (60 and 40 % of
// their gross income) and whose leisure is worth more than their disposable income: the
// implied labor-supply and saving elasticities are computed for every household, and the
// command exits 0.
class CalibrateCommandPoorHouseholds : public testing::WorkbenchTest {
 protected:
  void SetUp() override {
    EconomyDesign economy = GeneratedEconomy(8, 4, 5, 11);
    economy.households[0].stateTransfer = 0.6;
    economy.households[0].hoursRatio = 3.5;
    economy.households[1].stateTransfer = 0.4;
    economy.households[1].hoursRatio = 3.0;
    economy.households[0].consumptionRate = economy.households[1].consumptionRate = 1;
    OpenData(economy);
  }
};

TEST_F(CalibrateCommandPoorHouseholds, FillsEveryImpliedElasticityAndExitsZero) {
  const std::string assumptions = WriteTypicalAssumptions();
  const testing::BatchRun run = RunCalibrate(folder, assumptions);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err.find("Unstable elasticity combination."), std::string::npos) << run.err;
  EXPECT_TRUE(std::filesystem::exists(folder / "MODEL.VZM"));

  ASSERT_TRUE(workbench.OpenAssumptions(assumptions));
  const double netWage = 1 - store.MarginalTaxRate(0, 1) - store.MarginalTaxRate(1, 1);
  EXPECT_GT(netWage * store.Leisure(1) / store.DisposableIncome(1), 1) << "leisure worth more than income";
  for (const int page : {5, 6}) {  // labor supply, saving
    workbench.ShowCalibrationPage(page);
    for (int h = 1; h <= store.NumHouseholds; ++h)
      EXPECT_NE(workbench.PageGrid(page).Text(h, 2), "") << "table " << page + 1 << ", household " << h;
  }
}

}  // namespace
}  // namespace parvane
