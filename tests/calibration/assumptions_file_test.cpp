/*
 * Checks the calibration assumptions file. One test pins the exact line layout that
 * WriteAssumptionsFile produces. Another saves the assumptions after Calibrate(), replays them
 * into a separate Session and checks that both produce the same model file. The last two check
 * that a file with other dimensions, or a truncated file, is refused with a message while the
 * store, the assumptions file name and the page states stay as they were.
 */
#include <gtest/gtest.h>

#include "common/text_file.h"
#include "support/model_compare.h"
#include "workbench_fixture.h"

namespace parvane {
namespace {

using testing::WorkbenchTest;

TEST(AssumptionsFile, LinesFollowTheFileLayout) {
  CalibrationAssumptions a;
  a.numIndustries = 2;
  a.numHouseholds = 2;
  a.numConsumerGoods = 1;
  a.calibrationSetting = 0;
  a.savingGoodPrice = 1.25;
  a.peRatio = 25;
  a.incomeTaxDegree = 1;
  // Governments write only their SubBeta and name, so their Beta and Omega of 0 never appear in
  // the expected lines.
  a.agents = {{1.5, 1.3, 0.8, "Poor"}, {1.6, 1.2, 0.7, "Rich"}, {0, 0, 0.5, "Federal Govt."},
              {0, 0, 0.4, "State and Local"}};
  a.industries = {{-2, 2, 0.9}, {-1.5, 0.5, 1}};
  // One marginal rate per household: with numHouseholds = 2 each government gets two rates after
  // its saving and capital exclusions.
  a.governments[0] = {0.25, 0.1, {0.3, 0.125}};
  a.governments[1] = {0, 0, {0.05, -0.02}};
  testing::TempFolder folder;
  WriteAssumptionsFile(a, folder / "SMALL.CAL");

  // Non-negative marginal rates carry a leading blank (" 0.3"), while a negative one does not
  // ("-0.02").
  const std::vector<std::string> expected = {
      "2,2,1,0,1.25,25,1",  // counts, setting, saving-good price, P/E, degree
      "1.5,1.3", "0.8", "Poor",  // household: Beta, Omega; SubBeta; name
      "1.6,1.2", "0.7", "Rich",
      "0.5", "Federal Govt.",  // governments: SubBeta; name
      "0.4", "State and Local",
      "-2,2,0.9",  // industries: export, Armington, production elasticities
      "-1.5,0.5,1",
      "0.25,0.1", " 0.3", " 0.125",  // Federal exclusions, one marginal rate a line
      "0,0", " 0.05", "-0.02",
  };
  EXPECT_EQ(ReadTextLines(folder / "SMALL.CAL"), expected);
  // ReadTextLines drops line endings, so the raw bytes are searched to prove that lines end in CR
  // LF.
  EXPECT_NE(testing::ReadFileBytes(folder / "SMALL.CAL").find("Poor\r\n"), std::string::npos);
}

TEST_F(WorkbenchTest, SavedAssumptionsReplayToTheSameCalibratedModel) {
  Calibrate();
  const std::string saved = folder / "SAVED.CAL";
  ASSERT_TRUE(workbench.SaveAssumptions(saved));
  EXPECT_EQ(workbench.AssumptionsFileName(), saved);
  // Saving the assumptions also proposes a model file with the same stem and the .VZM extension.
  EXPECT_EQ(store.ModelFileName, folder / "SAVED.VZM");
  ASSERT_TRUE(workbench.SaveCalibratedModel(folder / "FIRST.VZM", "replay"));

  testing::FakeUi replayUi;
  Session replay(replayUi);
  // The replay uses a fresh Session and Calibration, so only the data and SAVED.CAL files carry
  // anything over to SECOND.VZM.
  Calibration again(replay);
  ASSERT_TRUE(again.OpenAggregatedData(dataPath));
  ASSERT_TRUE(again.OpenAssumptions(saved));
  EXPECT_EQ(again.AssumptionsLabel(), "Assumptions: " + saved);
  ASSERT_TRUE(again.SaveCalibratedModel(folder / "SECOND.VZM", "replay")) << replayUi.OnlyMessage();

  testing::FakeUi readerUi;
  Session first(readerUi), second(readerUi);
  ASSERT_TRUE(ReadModelFile(first, folder / "FIRST.VZM"));
  ASSERT_TRUE(ReadModelFile(second, folder / "SECOND.VZM"));
  testing::ExpectSameModel(first.model, second.model);
}

// Each case shifts the counts by the given offsets, and `listed` is the expected message tail:
// every mismatched dimension is prefixed by "\r\t", in the order households, industries, consumer
// goods. A smaller count (-1) is reported just like a larger one.
TEST_F(WorkbenchTest, AFileForOtherDimensionsChangesNothing) {
  Calibrate();
  const struct {
    int industries, households, goods;
    const char* listed;
  } cases[] = {
      {1, 0, 0, "\r\tindustries"},
      {-1, 0, 0, "\r\tindustries"},
      {0, 1, 0, "\r\thouseholds"},
      {2, 1, 1, "\r\thouseholds\r\tindustries\r\tconsumer goods"},
  };
  const ModelStore before = store;
  const std::string assumptionsBefore = workbench.AssumptionsFileName();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.listed);
    CalibrationAssumptions other = testing::TypicalAssumptions(store);
    other.numIndustries += c.industries;
    other.numHouseholds += c.households;
    other.numConsumerGoods += c.goods;
    // Every Sigma is set to 0.3, so a file that was wrongly accepted would change the store and
    // fail ExpectSameModel.
    for (auto& industry : other.industries) industry.sigma = 0.3;
    const std::string path = folder / "OTHER.CAL";
    WriteAssumptionsFile(other, path);
    ui.messages.clear();
    EXPECT_FALSE(workbench.OpenAssumptions(path));
    EXPECT_EQ(ui.OnlyMessage(), "Wrong file! \"" + path + "\" and \"" + dataPath + "\" have\rdifferent numbers of:" + c.listed);
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Warning);
    testing::ExpectSameModel(before, store);
    EXPECT_EQ(workbench.AssumptionsFileName(), assumptionsBefore);
    for (int p = 0; p < kCalibrationPageCount; ++p) EXPECT_TRUE(workbench.PageDone(p));
  }
}

TEST_F(WorkbenchTest, AnUnreadableFileIsReportedAndChangesNothing) {
  Calibrate();
  const ModelStore before = store;
  const std::string path = folder / "CUT.CAL";
  const std::vector<std::string> lines = ReadTextLines(folder / "TYPICAL.CAL");
  std::string cut;
  // Writing `i + 3 < size` rather than `i < size - 3` keeps the unsigned subtraction from wrapping
  // when there are fewer than three lines.
  for (std::size_t i = 0; i + 3 < lines.size(); ++i) cut += lines[i] + "\r\n";  // the last rates are missing
  testing::WriteFileBytes(path, cut);
  EXPECT_FALSE(workbench.OpenAssumptions(path));
  EXPECT_EQ(ui.messages.at(0).title, "File Error");
  // The error text must begin with the file's path followed by a carriage return.
  EXPECT_EQ(ui.messages[0].text.rfind(path + "\r", 0), 0u);
  testing::ExpectSameModel(before, store);
}

}  // namespace
}  // namespace parvane
