// The dynamic comparison: the search for sequence files, the present values and marginal
// costs against the recurrences written out by hand, a real base case and scenario of the
// sample, the questions of short or uneven sequences, a mark where a formula divides by
// zero, and files of other dimensions.

#include "comparison/dynamic_comparison.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "common/numbers.h"
#include "support/batch_run.h"
#include "support/fake_ui.h"
#include "support/temp_folder.h"

namespace parvane {
namespace {

namespace fs = std::filesystem;
using testing::Quoted;
using testing::RunBatch;

const std::string kSampleFolder = PARVANE_SAMPLE_DATA;

PeriodFigures Period(double refW, double refE, double altW, double altE, double population, double growth, double refR,
                     double altR) {
  return {refW, refE, altW, altE, population, growth, refR, altR};
}

TEST(PresentValues, FollowTheDiscountingRecurrencesOverThreePeriods) {
  const std::vector<PeriodFigures> periods = {
      Period(0, 0, 3, 1, 100, 0.05, 50, 55),
      Period(2, 1, 6, 2, 102, 0.04, 52, 58),
      Period(4, 3, 9, 5, 104.04, 0.03, 54, 61),
  };
  const double p = 20;
  const PresentValues v = ComputePresentValues(periods, p);

  // Changes over the reference path, period by period.
  const double dW[3] = {3, 4, 5}, dE[3] = {1, 1, 2}, dR[3] = {5, 6, 7};
  const double H1 = 1.04, H2 = 1.03;  // 1 + the reference growth rate of periods 1 and 2
  const double n1 = 102.0 / 100 - 1, n2 = 104.04 / 102 - 1, g = 104.04 / 102;
  const double u = 0.03, F = 1 + 1 / p;
  // Written out: the last period carries the value of what follows it; going back, what
  // lies after period k is divided by its factor, and period 0's factor is 1.
  EXPECT_NEAR(v.PW, dW[0] + dW[1] + (dW[2] + dW[2] / u / H2) / H1, 1e-12);
  EXPECT_NEAR(v.PE, dE[0] + dE[1] + (dE[2] + dE[2] / u / H2) / H1, 1e-12);
  EXPECT_NEAR(v.IW, dW[0] + dW[1] + (dW[2] + dW[2] / (u + g - 1) / (H2 + n2)) / (H1 + n1), 1e-12);
  EXPECT_NEAR(v.IE, dE[0] + dE[1] + (dE[2] + dE[2] / (u + g - 1) / (H2 + n2)) / (H1 + n1), 1e-12);
  EXPECT_NEAR(v.QW, dW[0] + dW[1] + (dW[2] + dW[2] * p / F) / F, 1e-12);
  EXPECT_NEAR(v.QE, dE[0] + dE[1] + (dE[2] + dE[2] * p / F) / F, 1e-12);
  EXPECT_NEAR(v.JW, dW[0] + dW[1] + (dW[2] + dW[2] / (1 / p + g - 1) / (F + n2)) / (F + n1), 1e-12);
  EXPECT_NEAR(v.JE, dE[0] + dE[1] + (dE[2] + dE[2] / (1 / p + g - 1) / (F + n2)) / (F + n1), 1e-12);
  EXPECT_NEAR(v.RG, dR[0] + dR[1] + (dR[2] + dR[2] / u / H2) / H1, 1e-12);
  EXPECT_NEAR(v.RP, dR[0] + dR[1] + (dR[2] + dR[2] * p / F) / F, 1e-12);
}

TEST(PresentValues, ADivisionByZeroIsNotANumberNeverAnInfinity) {
  // No growth in the last period: the growth-rate scheme divides by zero, the earnings-yield
  // scheme does not.
  const std::vector<PeriodFigures> stalled = {Period(0, 0, 1, 1, 100, 0.02, 10, 11), Period(1, 1, 3, 2, 100, 0, 10, 12)};
  const PresentValues v = ComputePresentValues(stalled, 10);
  EXPECT_TRUE(std::isnan(v.PW));
  EXPECT_TRUE(std::isnan(v.RG));
  EXPECT_TRUE(std::isfinite(v.QW));
  // A population index of zero.
  const std::vector<PeriodFigures> empty = {Period(0, 0, 1, 1, 0, 0.02, 10, 11), Period(1, 1, 3, 2, 0, 0.02, 10, 12)};
  EXPECT_TRUE(std::isnan(ComputePresentValues(empty, 10).IW));
}

TEST(SequenceFiles, PeriodsAreNumberedByName) {
  testing::TempFolder folder;
  for (const char* name : {"BASE_000.VZM", "base_001.vzm", "BASE_002.VZM", "BASE_004.VZM", "BASE_0x5.VZM", "BASE_000.CFF",
                           "SCEN_000.VZM", "XBASE_001.VZM"})
    folder.MakeFile(name);
  fs::create_directory(folder / "BASE_003.VZM");
  ::chmod((folder / "BASE_002.VZM").c_str(), 0444);  // read-only files are read all the same
  EXPECT_EQ(FindSequenceFiles(folder.Path(), "BASE_"),
            (std::vector<std::string>{folder / "BASE_000.VZM", folder / "base_001.vzm", folder / "BASE_002.VZM"}))
      << "a folder is no period, and a gap ends the sequence";
  EXPECT_EQ(FindSequenceFiles(folder.Path(), "SCEN_"), std::vector<std::string>{folder / "SCEN_000.VZM"});
  EXPECT_TRUE(FindSequenceFiles(folder / "missing/", "BASE_").empty());
}

/// A folder of sequence files made by copying one result file (the sample model), so that
/// both paths are equal.
void CopySample(const testing::TempFolder& folder, const std::string& prefix, int periods) {
  fs::copy_file(kSampleFolder + "/SAMPLE.CFF", folder / "SAMPLE.CFF", fs::copy_options::overwrite_existing);
  for (int k = 0; k < periods; ++k) {
    char name[32];
    std::snprintf(name, sizeof name, "%s%03d.VZM", prefix.c_str(), k);
    fs::copy_file(kSampleFolder + "/SAMPLE.VZM", folder / name);
  }
}

TEST(DynamicComparison, AskWhatShortOrUnevenSequencesCallFor) {
  testing::FakeUi ui;
  Session s(ui);
  testing::TempFolder folder;
  s.workspace.DynamicFolder = folder.Path();
  DynamicComparison c(s);
  EXPECT_EQ(c.CloseCaption(), "&OK");

  ui.scriptedAnswers = {MessageAnswer::Yes};
  EXPECT_EQ(c.Click(), DynamicComparison::Outcome::Stopped);
  EXPECT_EQ(ui.messages.back().text, "Found no base case files\r\rTry again?");
  EXPECT_EQ(ui.messages.back().title, "File location");
  EXPECT_EQ(c.CloseCaption(), "&OK") << "Yes: try again";
  ui.scriptedAnswers = {MessageAnswer::No};
  c.Click();
  EXPECT_EQ(c.CloseCaption(), "&Close");

  CopySample(folder, "BASE_", 1);
  c.SetFolder(folder.Path());
  ui.scriptedAnswers = {MessageAnswer::No};
  c.Click();
  EXPECT_EQ(ui.messages.back().text, "Found no alternate case files\r\rTry again?");

  CopySample(folder, "SCEN_", 1);
  c.SetFolder(folder.Path());
  c.Click();
  EXPECT_EQ(ui.messages.back().text, "Did not find solutions for more than one period");
  EXPECT_EQ(ui.messages.back().title, kDynamicCompareCaption);  // the window's own, whatever was in front
  EXPECT_EQ(c.CloseCaption(), "&Close");

  for (int k = 1; k < 5; ++k) fs::copy_file(folder / "BASE_000.VZM", folder / ("BASE_00" + std::to_string(k) + ".VZM"));
  for (int k = 1; k < 4; ++k) fs::copy_file(folder / "SCEN_000.VZM", folder / ("SCEN_00" + std::to_string(k) + ".VZM"));
  c.SetFolder(folder.Path());
  ui.scriptedAnswers = {MessageAnswer::Yes};
  ASSERT_EQ(c.Click(), DynamicComparison::Outcome::Compared);
  EXPECT_EQ(ui.messages.back().text, "Found 5 base case files and 4 alternative case files\r\rContinue with 4 first files?");
  EXPECT_EQ(ui.messages.back().title, "Possible Error");
  EXPECT_EQ(c.Periods(), 4);
  EXPECT_TRUE(c.CanSave());

  // Equal paths: no change anywhere, and the marginal costs divide zero by zero.
  const Grid& details = c.Details();
  EXPECT_EQ(details.Rows(), 4 + 4);
  EXPECT_EQ(details.Text(7, 0), " 3");
  for (int r = 4; r < details.Rows(); ++r)
    for (const int col : {3, 4, 8}) EXPECT_EQ(details.Text(r, col), "0.00") << r << "," << col;
  for (const int r : {1, 2, 4, 5})
    for (const int col : {1, 2}) EXPECT_EQ(c.PresentValueGrid().Text(r, col), "0.00") << r << "," << col;
  for (int r = 2; r <= 3; ++r)
    for (const int col : {1, 2}) EXPECT_EQ(c.MarginalCostGrid().Text(r, col), kNotComputedMark) << r << "," << col;
  c.SetFolder(folder.Path());
  EXPECT_FALSE(c.CanSave()) << "a changed folder disables saving";
}

/// A base case and the labor-tax scenario of the sample over periods 0..3, run by the batch
/// tool.
class DynamicRunComparison : public ::testing::Test {
 public:
  static void SetUpTestSuite() {
    folder_ = new testing::TempFolder;
    const std::string model = Quoted(kSampleFolder + "/SAMPLE.VZM"), dir = Quoted(folder_->Path());
    const testing::BatchRun base =
        RunBatch(*folder_, "dynamic base " + model + " --folder " + dir + " --periods 3 --instrument state:16");
    ASSERT_EQ(base.status, 0) << base.err;
    const testing::BatchRun scenario = RunBatch(
        *folder_, "dynamic scenario " + model + " --folder " + dir + " --shock '0:*:1=X*1.1' --instrument state:16");
    ASSERT_EQ(scenario.status, 0) << scenario.err;
  }
  static void TearDownTestSuite() { delete folder_; }
  static testing::TempFolder* folder_;
};

testing::TempFolder* DynamicRunComparison::folder_ = nullptr;

TEST_F(DynamicRunComparison, PresentValuesAndMarginalCostsFollowFromThePeriods) {
  testing::FakeUi ui;
  Session s(ui);
  s.workspace.DynamicFolder = folder_->Path();
  DynamicComparison c(s);
  ASSERT_EQ(c.Click(), DynamicComparison::Outcome::Compared) << ui.messages.size();
  ASSERT_EQ(c.Periods(), 4);
  const std::vector<PeriodFigures>& f = c.Figures();
  const double p = s.model.PERatio;

  const Grid& details = c.Details();
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(details.Text(4 + k, 3), FormatPattern(f[k].alternateWelfare - f[k].referenceWelfare, "#0.00"));
    EXPECT_EQ(details.Text(4 + k, 8), FormatPattern(f[k].alternateRevenue - f[k].referenceRevenue, "#0.00"));
    EXPECT_GT(f[k].growth, 0);
    EXPECT_GT(f[k].alternateRevenue, f[k].referenceRevenue) << "the Federal labor tax raises more";
  }
  EXPECT_NEAR(f[0].population, 100, 1e-9) << "the population index starts at 100";
  EXPECT_GT(f[3].population, f[2].population);

  // The present values written out over the four periods: the terminal value of the last
  // period, then each period back to 0 divided by 1 plus its growth rate.
  const auto growthPV = [&](auto change) {
    double pv = change(f[3]) / f[3].growth;
    for (int k = 3; k >= 1; --k) pv = pv / (1 + f[k].growth) + change(f[k]);
    return pv + change(f[0]);
  };
  const auto yieldPV = [&](auto change) {
    double pv = change(f[3]) * p;
    for (int k = 3; k >= 1; --k) pv = pv / (1 + 1 / p) + change(f[k]);
    return pv + change(f[0]);
  };
  const auto welfare = [](const PeriodFigures& x) { return x.alternateWelfare - x.referenceWelfare; };
  const auto efficiency = [](const PeriodFigures& x) { return x.alternateEfficiency - x.referenceEfficiency; };
  const auto revenue = [](const PeriodFigures& x) { return x.alternateRevenue - x.referenceRevenue; };

  const Grid& pv = c.PresentValueGrid();
  EXPECT_NEAR(*pv.Number(1, 1), growthPV(welfare), 1e-9);
  EXPECT_NEAR(*pv.Number(2, 1), growthPV(efficiency), 1e-9);
  EXPECT_NEAR(*pv.Number(1, 2), yieldPV(welfare), 1e-9);
  EXPECT_NEAR(*pv.Number(2, 2), yieldPV(efficiency), 1e-9);
  EXPECT_EQ(pv.Text(0, 2), FormatPattern(1 / p, "#0.000%"));

  const Grid& cost = c.MarginalCostGrid();
  EXPECT_NEAR(*cost.Number(2, 1), -growthPV(welfare) / growthPV(revenue), 1e-12);
  EXPECT_NEAR(*cost.Number(3, 1), -growthPV(efficiency) / growthPV(revenue), 1e-12);
  EXPECT_NEAR(*cost.Number(2, 2), -yieldPV(welfare) / yieldPV(revenue), 1e-12);
  EXPECT_NEAR(*cost.Number(3, 2), -yieldPV(efficiency) / yieldPV(revenue), 1e-12);
  EXPECT_EQ(cost.Text(2, 1), FormatPattern(*cost.Number(2, 1), "#0.0000"));
}

TEST_F(DynamicRunComparison, AFileOfOtherDimensionsStopsTheComparison) {
  testing::TempFolder mixed;
  for (const auto& entry : fs::directory_iterator(folder_->Path()))
    fs::copy_file(entry.path(), mixed / entry.path().filename().string());
  const testing::BatchRun small = RunBatch(mixed, "example-model --shape small -o " + Quoted(mixed / "SCEN_002.VZM"));
  ASSERT_EQ(small.status, 0) << small.err;

  testing::FakeUi ui;
  Session s(ui);
  s.workspace.DynamicFolder = mixed.Path();
  DynamicComparison c(s);
  EXPECT_EQ(c.Click(), DynamicComparison::Outcome::Stopped);
  EXPECT_EQ(ui.OnlyMessage(), kDynamicDimensionsDiffer);
  EXPECT_EQ(ui.messages[0].title, kDynamicCompareCaption);
  EXPECT_FALSE(c.CanSave());

  // The batch tool refuses the mixed folder sooner: the scenario's record does not vouch
  // for the file put in its place.
  const testing::BatchRun batch = RunBatch(mixed, "compare-dynamic " + Quoted(mixed.Path()));
  EXPECT_NE(batch.status, 0);
  EXPECT_NE(batch.err.find("SCEN_002.VZM is not the file this scenario saved"), std::string::npos) << batch.err;
}

TEST_F(DynamicRunComparison, TheBatchToolSavesTheThreeGrids) {
  testing::TempFolder out;
  const testing::BatchRun run =
      RunBatch(out, "compare-dynamic " + Quoted(folder_->Path()) + " -o " + Quoted(out / "DYN.csv"));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(testing::ReadFileBytes(out / "DYN_details.csv").find("Population"), std::string::npos);
  EXPECT_NE(testing::ReadFileBytes(out / "DYN_present_values.csv").find("PV of welfare gains"), std::string::npos);
  EXPECT_NE(testing::ReadFileBytes(out / "DYN_marginal_cost.csv").find("Total cost"), std::string::npos);
}

}  // namespace
}  // namespace parvane
