#include "building/aggregate_editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "building/aggregation_fixture.h"

namespace parvane {
namespace {

using testing::AggregationFixture;
using testing::ReadFileBytes;
using Strings = std::vector<std::string>;
using Click = AggregateEditor::Click;
using Ok = AggregateEditor::Ok;

struct EditorFixture : AggregationFixture {
  EditorFixture() {
    Headings("INDUSTRY.HDG", {"Farms", "Mines", "Trade", "Banks"});
    Headings("PCECAT.HDG", {"Food", "Clothing", "Housing"});
  }

  /// Picks the left items (the last one clicked) and then the target, as the user does.
  void Merge(const std::vector<int>& items, int target) {
    ASSERT_EQ(editor.ClickLeft(items.back()), Click::Done);
    ASSERT_EQ(editor.ClickTarget(target, items), Click::Done);
  }

  AggregateEditor editor{session};
};

TEST(AggregateEditor, StartsWithEveryItemFreeAndTheLeftListActive) {
  EditorFixture f;
  ASSERT_TRUE(f.editor.Init(AggregationList::Goods));
  EXPECT_EQ(f.editor.WindowCaption(), "Aggregate personal consumption goods");
  EXPECT_EQ(f.editor.LeftItems(), (Strings{"Food", "Clothing", "Housing"}));
  EXPECT_EQ(f.editor.RightItems(), f.editor.LeftItems());
  EXPECT_TRUE(f.editor.LeftEnabled());
  EXPECT_FALSE(f.editor.RightEnabled());
  EXPECT_EQ(f.editor.Counter(), "");
  EXPECT_EQ(f.editor.StatusText(AggregateEditor::Control::RightList),
            "Select the retained good that includes the one on the left");
  EXPECT_EQ(f.editor.StatusText(AggregateEditor::Control::CancelButton),
            "Click here to cancel the aggregation");

  // Without the heading file the window cannot work: reported, and the dialog is cancelled.
  EXPECT_FALSE(f.editor.Init(AggregationList::Households));
  EXPECT_EQ(f.ui.OnlyMessage(), "Can not find file \"" + f.data / "HHCAT.HDG" + "\"");
  EXPECT_TRUE(f.session.workspace.DialogCancelled);
}

TEST(AggregateEditor, ClicksAlternateBetweenTheListsAndBracketedItemsOnlyBeep) {
  EditorFixture f;
  ASSERT_TRUE(f.editor.Init(AggregationList::Industries));
  // The target list is not active until an item is picked on the left.
  EXPECT_EQ(f.editor.ClickTarget(1, {0}), Click::Ignored);

  ASSERT_EQ(f.editor.ClickLeft(0), Click::Done);
  EXPECT_FALSE(f.editor.LeftEnabled());
  EXPECT_TRUE(f.editor.RightEnabled());
  EXPECT_EQ(f.editor.ClickLeft(1), Click::Ignored);
  // Farms and Mines into Mines: Mines heads an aggregate, Farms is gone from both sides.
  ASSERT_EQ(f.editor.ClickTarget(1, {0, 1}), Click::Done);
  EXPECT_TRUE(f.editor.LeftEnabled());
  EXPECT_EQ(f.editor.LeftItems(), (Strings{"(Farms)", "(Mines)", "Trade", "Banks"}));
  EXPECT_EQ(f.editor.RightItems(), (Strings{"(Farms)", "MINES", "Trade", "Banks"}));
  EXPECT_EQ(f.editor.Counter(), "Aggregated 2 of 4 to 1 of at most 4");
  EXPECT_EQ(f.editor.Scheme()(1), 2);

  EXPECT_EQ(f.editor.ClickLeft(0), Click::Beep);
  EXPECT_TRUE(f.editor.LeftEnabled());
  ASSERT_EQ(f.editor.ClickLeft(3), Click::Done);
  EXPECT_EQ(f.editor.ClickTarget(0, {3}), Click::Beep);  // (Farms) can no longer be a target
  EXPECT_FALSE(f.editor.LeftEnabled());
  // A retained aggregate may take more members.
  ASSERT_EQ(f.editor.ClickTarget(1, {3}), Click::Done);
  EXPECT_EQ(f.editor.Counter(), "Aggregated 3 of 4 to 1 of at most 4");
}

TEST(AggregateEditor, CounterCountsAnAggregateAsSoonAsAnItemGoesToIt) {
  EditorFixture f;
  ASSERT_TRUE(f.editor.Init(AggregationList::Industries));
  f.Merge({0}, 1);  // Farms into Mines, before Mines itself is placed
  EXPECT_EQ(f.editor.Counter(), "Aggregated 1 of 4 to 1 of at most 4");
  f.Merge({1}, 1);  // Mines joins its own aggregate: still one
  EXPECT_EQ(f.editor.Counter(), "Aggregated 2 of 4 to 1 of at most 4");
  f.Merge({2}, 3);  // Trade into Banks
  EXPECT_EQ(f.editor.AggregateCount(), 2);
  f.Merge({3}, 1);  // Banks into Mines: Trade follows, one aggregate left
  EXPECT_EQ(f.editor.Counter(), "Aggregated 4 of 4 to 1 of at most 4");
}

TEST(AggregateEditor, ItemsAggregatedBeforeAreNotCountedAgain) {
  EditorFixture f;
  ASSERT_TRUE(f.editor.Init(AggregationList::Industries));
  f.Merge({0, 1}, 1);
  // A selection that still holds the aggregated items: only Trade is new.
  f.Merge({0, 1, 2}, 2);
  EXPECT_EQ(f.editor.AggregatedCount(), 3);
  EXPECT_EQ(f.editor.Scheme()(1), 2);
  EXPECT_EQ(f.editor.Scheme()(2), 2);
  EXPECT_EQ(f.editor.RightItems(), (Strings{"(Farms)", "MINES", "TRADE", "Banks"}));
  EXPECT_EQ(f.editor.PressOk(), Ok::Refused);
  EXPECT_EQ(f.ui.OnlyMessage(), "You have not aggregated all");
  EXPECT_EQ(f.ui.messages[0].title, "Aggregation Error");
}

TEST(AggregateEditor, OkRefusesIncompleteSchemesAndWritesCompleteOnes) {
  struct Case {
    const char* name;
    AggregationList list;
    std::vector<std::pair<std::vector<int>, int>> merges;  // left items, target (0-based)
    Ok outcome;
    std::string message;
    std::string file;  // scheme file written
    std::string bytes;
  };
  const Case cases[] = {
      {"nothing done", AggregationList::Industries, {}, Ok::Refused,
       "You have not created any aggregates", "INDUSTRY.AGG", ""},
      {"only members, no head", AggregationList::Industries, {{{0, 1}, 2}}, Ok::Refused,
       "You have not created any aggregates", "INDUSTRY.AGG", ""},
      {"an item left over", AggregationList::Industries, {{{0, 1}, 1}, {{2}, 2}}, Ok::Refused,
       "You have not aggregated all", "INDUSTRY.AGG", ""},
      {"complete", AggregationList::Industries, {{{0, 1}, 1}, {{2}, 2}, {{3}, 2}}, Ok::Saved, "",
       "INDUSTRY.AGG", "4\r\n2\r\n2\r\n3\r\n3\r\n"},
      // Farms into Mines, then Mines into Trade: the file names Trade for both.
      {"a target merged afterwards", AggregationList::Industries,
       {{{0}, 1}, {{1, 2}, 2}, {{3}, 3}}, Ok::Saved, "", "INDUSTRY.AGG",
       "4\r\n3\r\n3\r\n3\r\n4\r\n"},
      // The goods scheme ends with the three personal-tax entries, each its own.
      {"goods", AggregationList::Goods, {{{0, 1}, 0}, {{2}, 2}}, Ok::Saved, "", "PCE.AGG",
       "6\r\n1\r\n1\r\n3\r\n4\r\n5\r\n6\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorFixture f;
    ASSERT_TRUE(f.editor.Init(c.list));
    for (const auto& [items, target] : c.merges) f.Merge(items, target);
    EXPECT_EQ(f.editor.PressOk(), c.outcome);
    if (c.message.empty()) {
      EXPECT_TRUE(f.ui.messages.empty()) << f.ui.messages[0].text;
    } else {
      EXPECT_EQ(f.ui.OnlyMessage(), c.message);
      EXPECT_EQ(f.ui.messages[0].title, "Aggregation Error");
    }
    EXPECT_EQ(ReadFileBytes(f.data / c.file), c.bytes);
    EXPECT_FALSE(f.session.workspace.DialogCancelled);
  }
}

TEST(AggregateEditor, TooManyAggregatesAreRefusedAndTheEditorStartsAgain) {
  struct Case {
    const char* name;
    AggregationList list;
    int items;
    int goodLimit;
    std::string message;
  };
  const Case cases[] = {
      {"127 industries", AggregationList::Industries, 127, 126,
       "Too disaggregated. Can only retain 126 aggregates."},
      // The goods limit counts the three personal-tax entries.
      {"goods", AggregationList::Goods, 3, 2, "Too disaggregated. Can only retain 5 aggregates."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorFixture f;
    f.session.workspace.MaxGoodAggregates = c.goodLimit;
    const Strings names = AggregationFixture::Numbered("Item", c.items);
    f.Headings(c.list == AggregationList::Goods ? "PCECAT.HDG" : "INDUSTRY.HDG", names);
    ASSERT_TRUE(f.editor.Init(c.list));
    for (int k = 0; k < c.items; ++k) f.Merge({k}, k);
    const std::string most = std::to_string(std::min(c.items, c.list == AggregationList::Goods ? c.goodLimit : 126));
    EXPECT_EQ(f.editor.Counter(), "Aggregated " + std::to_string(c.items) + " of " +
                                      std::to_string(c.items) + " to " + std::to_string(c.items) +
                                      " of at most " + most);
    EXPECT_EQ(f.editor.PressOk(), Ok::Restarted);
    EXPECT_EQ(f.ui.OnlyMessage(), c.message);
    EXPECT_EQ(f.editor.LeftItems(), names);
    EXPECT_EQ(f.editor.RightItems(), names);
    EXPECT_EQ(f.editor.AggregatedCount(), 0);
    EXPECT_EQ(f.editor.AggregateCount(), 0);
    EXPECT_EQ(f.editor.Counter(), "");
    EXPECT_TRUE(f.editor.LeftEnabled());
    EXPECT_EQ(ReadFileBytes(f.data / (c.list == AggregationList::Goods ? "PCE.AGG" : "INDUSTRY.AGG")), "");
  }
}

TEST(AggregateEditor, CancelSetsTheSharedCancelFlag) {
  EditorFixture f;
  ASSERT_TRUE(f.editor.Init(AggregationList::Industries));
  f.editor.PressCancel();
  EXPECT_TRUE(f.session.workspace.DialogCancelled);
}

}  // namespace
}  // namespace parvane
