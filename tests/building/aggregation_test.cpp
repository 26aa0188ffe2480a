/*
 * Tests of the aggregation window, run on a copy of the sample workspace. Each test calls Load,
 * then SelectList and KeepNames to accept names for each list, then Continue with a callback that
 * stands in for the save dialog. Results are checked through the messages the fake UI records, the
 * files left in the data folder, the model held by the session, and a batch pre-calibration run on
 * the same inputs. SampleAggregation holds the workspace, the session and the window, and its
 * Answer records which file name the window proposed.
 */
#include "building/aggregation.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "building/precalibrate_workspace.h"
#include "model/model_file.h"
#include "support/fake_ui.h"
#include "support/model_compare.h"
#include "support/temp_folder.h"

namespace parvane {
namespace {

namespace fs = std::filesystem;
using testing::FakeUi;
using testing::TempFolder;

/// A copy of the sample workspace with an empty scratch folder, and the window over it.
struct SampleAggregation {
  // The window already exists when this body runs, because members are built before the body. The
  // folders only need to be set before Load is called, and every test calls Load after
  // constructing the fixture.
  SampleAggregation() {
    fs::copy(PARVANE_SAMPLE_DATA, data.Path(), fs::copy_options::recursive);
    session.workspace.DataFolder = data.Path();
    session.workspace.ScratchFolder = scratch.Path();
  }

  /// "OK" on each list in turn, as an analyst accepts the three schemes.
  void KeepAllNames() { KeepAllNames(window); }
  // Takes the window as a parameter so that a second Aggregation on the same session can repeat
  // the acceptance. An ASSERT that fails here returns only from this helper, so the calling test
  // goes on.
  void KeepAllNames(Aggregation& on) {
    for (const AggregationList list : kAggregationLists) {
      ASSERT_TRUE(on.SelectList(list)) << ui.messages.back().text;
      ASSERT_TRUE(on.KeepNames());
    }
  }

  // The returned callback records the proposed path and gives back the fixed answer. In these
  // tests, nullopt acts as a cancelled dialog and an empty string as an empty file name.
  Aggregation::AskDataFile Answer(std::optional<std::string> path) {
    return [this, path](const std::string& proposed) {
      proposedPath = proposed;
      return path;
    };
  }

  // Declaration order matters: session is built from ui and window from session, so each must
  // follow what it uses.
  TempFolder data, scratch, out;
  FakeUi ui;
  Session session{ui};
  Aggregation window{session};
  std::string proposedPath;
};

TEST(Aggregation, ContinueBuildsAndSavesWhatThePipelineBuilds) {
  SampleAggregation w;
  ASSERT_TRUE(w.window.Load());
  EXPECT_EQ(w.window.WindowCaption(), "The industry aggregation scheme");
  EXPECT_EQ(w.window.OkCaption(), "&OK industries");
  w.KeepAllNames();
  const std::string path = w.out / "MINE.CFF";
  // Saved means a file was written under the answer path, and the test checks that the session's
  // data file name now points to it.
  EXPECT_EQ(w.window.Continue(true, w.Answer(path)), Aggregation::Continued::Saved);
  EXPECT_TRUE(w.window.IsClosed());
  EXPECT_EQ(w.proposedPath, w.data / "PRECALIB.CFF");
  EXPECT_EQ(w.session.model.DataFileName, path);

  // The same inputs through the batch tool's path, names files included.
  TempFolder scratch;
  FakeUi ui;
  Session batch(ui);
  batch.workspace.DataFolder = w.data.Path();
  batch.workspace.ScratchFolder = scratch.Path();
  SchemePreparationOptions options;
  // The batch run is given the workspace's names, so the aggregates carry the same names in both
  // files.
  options.renamed = NamesFromWorkspace(batch);
  ASSERT_TRUE(PreCalibrateWorkspace(batch, "Pre-Calibration", true, options).built) << ui.messages.back().text;

  batch.model.DataFileName = w.out / "BATCH.CFF";
  ASSERT_TRUE(WriteDataFile(batch));

  // Each file read back; the name each was opened under is the one difference allowed.
  Session fromWindow(ui), fromBatch(ui);
  ASSERT_TRUE(OpenDataFile(fromWindow, path)) << ui.messages.back().text;
  ASSERT_TRUE(OpenDataFile(fromBatch, batch.model.DataFileName)) << ui.messages.back().text;
  // Set to the window file's name, which is the only difference allowed, so that ExpectSameModel
  // can compare everything else.
  fromBatch.model.DataFileName = path;
  testing::ExpectSameModel(fromBatch.model, fromWindow.model);
  // The names came with the data (HHNAMES.SCR), not from one member of each aggregate.
  EXPECT_EQ(fromWindow.model.AgentName(1), "First quintile");
  EXPECT_EQ(fromWindow.model.AgentName(5), "Fifth quintile");
}

TEST(Aggregation, ContinueSendsTheAnalystToTheFirstListWithoutItsNames) {
  SampleAggregation w;
  ASSERT_TRUE(w.window.Load());
  ASSERT_TRUE(w.window.KeepNames());  // industries only
  ASSERT_TRUE(w.window.SelectList(AggregationList::Households));
  // Households is the list on screen, yet Continue moves to Goods. The list on screen does not
  // decide where the analyst is sent.
  EXPECT_EQ(w.window.Continue(true, w.Answer(std::nullopt)), Aggregation::Continued::AggregateList);
  EXPECT_FALSE(w.window.IsClosed());
  EXPECT_EQ(w.window.SelectedList(), AggregationList::Goods);
  EXPECT_EQ(w.ui.messages.back().text, "Aggregate personal consumption goods");
  EXPECT_EQ(w.ui.messages.back().icon, MessageIcon::Information);
  EXPECT_FALSE(fs::exists(w.data / "PRECALIB.CFF"));
}

TEST(Aggregation, AMissingSchemeFileSendsTheAnalystToTheEditor) {
  SampleAggregation w;
  ASSERT_TRUE(w.window.Load());
  w.KeepAllNames();
  fs::remove(w.data / "HH.AGG");
  EXPECT_EQ(w.window.Continue(true, w.Answer(std::nullopt)), Aggregation::Continued::AggregateList);
  EXPECT_EQ(w.window.SelectedList(), AggregationList::Households);
  EXPECT_EQ(w.ui.messages.back().text, "Aggregate households");
}

TEST(Aggregation, ACancelledSaveWritesNothing) {
  SampleAggregation w;
  ASSERT_TRUE(w.window.Load());
  w.KeepAllNames();
  const std::size_t before = w.ui.messages.size();
  EXPECT_EQ(w.window.Continue(true, w.Answer(std::nullopt)), Aggregation::Continued::NotSaved);
  EXPECT_TRUE(w.window.IsClosed());
  EXPECT_EQ(w.ui.messages.size(), before);  // a cancelled dialog says nothing
  EXPECT_FALSE(fs::exists(w.data / "PRECALIB.CFF"));
}

TEST(Aggregation, AnEmptyFileNameIsReportedAndANameWithoutExtensionGetsCff) {
  SampleAggregation w;
  ASSERT_TRUE(w.window.Load());
  w.KeepAllNames();
  // An empty name produces the message and NotSaved. The check is for the message only.
  EXPECT_EQ(w.window.Continue(true, w.Answer(std::string())), Aggregation::Continued::NotSaved);
  EXPECT_EQ(w.ui.messages.back().text, "Enter a file name.");

  // Pre-calibration used up the names files; the analyst keeps them again.
  Aggregation again(w.session);
  w.KeepAllNames(again);
  // The answer has no extension, so the file is written as NAMED.cff with a lower-case extension.
  EXPECT_EQ(again.Continue(false, w.Answer(w.out / "NAMED")), Aggregation::Continued::Saved);
  EXPECT_TRUE(fs::exists(w.out / "NAMED.cff"));
}

TEST(Aggregation, RenamedAggregatesReachTheModel) {
  SampleAggregation w;
  ASSERT_TRUE(w.window.Load());
  w.KeepAllNames();
  ASSERT_TRUE(w.window.SelectList(AggregationList::Industries));
  // Aggregate 1 in the display is zero-based. The renamed aggregate appears as IndustryName(2) in
  // the one-based model.
  w.window.SelectAggregate(1);
  EXPECT_EQ(w.window.Display().editText, w.window.Display().aggregates[1]);
  w.window.EditName("Extraction");
  ASSERT_TRUE(w.window.KeepNames());
  ASSERT_EQ(w.window.Continue(true, w.Answer(w.out / "R.CFF")), Aggregation::Continued::Saved);
  EXPECT_EQ(w.session.model.IndustryName(2), "Extraction");
}

TEST(Aggregation, WithoutATradeSectorTheWindowCloses) {
  SampleAggregation w;
  const std::string headings = testing::ReadFileBytes(w.data / "INDUSTRY.HDG");
  std::string renamed = headings;
  // The search restarts at the replaced position. That is enough, because "trave" no longer
  // matches "trade".
  for (std::size_t at = renamed.find("trade"); at != std::string::npos; at = renamed.find("trade", at))
    renamed.replace(at, 5, "trave");
  for (std::size_t at = renamed.find("Trade"); at != std::string::npos; at = renamed.find("Trade", at))
    renamed.replace(at, 5, "Trave");
  testing::WriteFileBytes(w.data / "INDUSTRY.HDG", renamed);
  EXPECT_FALSE(w.window.Load());
  EXPECT_TRUE(w.window.IsClosed());
  EXPECT_EQ(w.ui.messages.back().text, "Can not find a \"Trade\" commodity.");
  EXPECT_EQ(w.ui.messages.back().title, kAggregationTitle);
}

TEST(Aggregation, PrintTableHoldsTheSchemeInTwentyCharacters) {
  SampleAggregation w;
  ASSERT_TRUE(w.window.Load());
  const TextTable table = w.window.PrintTable();
  // One row more than the structure lines, which the loop treats as row 0. Each later row is one
  // 20-character cell that starts with the same five characters as its structure line.
  ASSERT_EQ(table.size(), w.window.Display().structure.size() + 1);
  for (std::size_t r = 1; r < table.size(); ++r) {
    ASSERT_EQ(table[r].size(), 1u);
    EXPECT_EQ(table[r][0].size(), 20u);
    EXPECT_EQ(table[r][0].substr(0, 5), w.window.Display().structure[r - 1].substr(0, 5));
  }
}

}  // namespace
}  // namespace parvane
