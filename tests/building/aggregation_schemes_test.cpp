/*
 * Checks how aggregation schemes are read, checked, shown and prepared against their heading
 * files. In a scheme, entry k holds the item that item k is merged into. An item whose entry is
 * itself is a retained head, and chains of entries are followed to the head they end at. Each test
 * builds folders with AggregationFixture, calls one function on the session, and compares the
 * result, the messages the FakeUi collected and the bytes written to the data or scratch folder.
 * The failure cases also check that what was already loaded or set stays as it was.
 */
#include "building/aggregation_schemes.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "building/aggregation_fixture.h"

namespace parvane {
namespace {

using testing::AggregationFixture;
using testing::ReadFileBytes;
using Strings = std::vector<std::string>;

// The entries are read from index 1 to count, as the scheme's own indexing is 1-based.
std::vector<int> Entries(const LoadedScheme& scheme) {
  std::vector<int> out;
  for (int k = 1; k <= scheme.count; ++k) out.push_back(scheme.entries(k));
  return out;
}

// ---- CheckScheme ----

TEST(CheckScheme, ComparesTheRetainedEntriesWithTheLimitAndKeepsTheSchemeLoaded) {
  AggregationFixture f;
  std::vector<int> wide;  // 127 items, each its own aggregate
  for (int k = 1; k <= 127; ++k) wide.push_back(k);
  f.SchemeFile("WIDE.AGG", wide);
  // Item 1 now points at item 2, so only 126 entries still point at themselves.
  wide[0] = 2;  // one merged: 126 retained
  f.SchemeFile("FITS.AGG", wide);
  // Found whatever the letter case of the file in the folder.
  f.SchemeFile("small.agg", {1, 1, 3, 3});

  LoadedScheme scheme;
  // 127 retained items are over the limit of 126, yet the scheme is still loaded: count reads 127
  // afterwards.
  EXPECT_EQ(CheckScheme(f.session, "WIDE.AGG", 126, scheme), SchemeCheck::TooDisaggregated);
  EXPECT_EQ(scheme.count, 127);
  EXPECT_EQ(CheckScheme(f.session, "FITS.AGG", 126, scheme), SchemeCheck::Fits);
  // {1,1,3,3} retains items 1 and 3. That makes two, which fits a limit of 2 and is refused at a
  // limit of 1.
  EXPECT_EQ(CheckScheme(f.session, "SMALL.AGG", 2, scheme), SchemeCheck::Fits);
  EXPECT_EQ(Entries(scheme), (std::vector<int>{1, 1, 3, 3}));
  EXPECT_EQ(CheckScheme(f.session, "SMALL.AGG", 1, scheme), SchemeCheck::TooDisaggregated);

  // Neither a missing nor an unreadable file replaces what is loaded.
  EXPECT_EQ(CheckScheme(f.session, "HH.AGG", 126, scheme), SchemeCheck::Missing);
  // A missing file is reported only through the result, with no message, unlike the unreadable
  // file below.
  EXPECT_TRUE(f.ui.messages.empty());
  // The second entry is not a number, so the whole file is refused.
  f.data.MakeFile("BAD.AGG", "3\r\n1\r\nx\r\n3\r\n");
  EXPECT_EQ(CheckScheme(f.session, "BAD.AGG", 126, scheme), SchemeCheck::Unreadable);
  EXPECT_EQ(f.ui.messages.size(), 1u);
  EXPECT_EQ(Entries(scheme), (std::vector<int>{1, 1, 3, 3}));
}

// ---- Scheme arithmetic ----

TEST(RetainedPosition, CountsTheRetainedItemsUpToTheHeadAtTheEndOfTheChain) {
  // Each case gives the scheme entries, an item number and the expected 1-based rank of that
  // item's head among the retained items. In the first case the retained items are 2, 5, 7 and 8,
  // so item 7 ranks third.
  struct Case {
    const char* name;
    std::vector<int> scheme;
    int item;
    int position;
  };
  const Case cases[] = {
      // Items 1..6 in two aggregates, item 7 its own: the third aggregate.
      {"trade after two aggregates", {2, 2, 2, 5, 5, 5, 7, 8}, 7, 3},
      {"identity", {1, 2, 3, 4, 5, 6, 7, 8}, 7, 7},
      {"merged into the first", {1, 1, 1, 1, 1, 1, 1, 8}, 7, 1},
      // 7 -> 3 -> 8: the head is item 8, the sixth retained item. Counting up to the
      // intermediate item 3 would give 2.
      {"chain through an earlier item", {1, 2, 8, 4, 5, 6, 3, 8, 9}, 7, 6},
      {"no such sector", {1, 2, 3}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadedScheme scheme;
    scheme.count = static_cast<int>(c.scheme.size());
    // Sized before filling, because entries is written from 1 to count below.
    scheme.entries.Redim(scheme.count);
    for (int k = 1; k <= scheme.count; ++k) scheme.entries(k) = static_cast<std::int16_t>(c.scheme[k - 1]);
    // Item 0 names no item, so the function answers 0 and does not follow a chain.
    EXPECT_EQ(RetainedPosition(scheme, c.item), c.position);
  }
}

// ---- ShowScheme ----

const Strings kIndustries{"Agriculture", "Mining", "Wholesale Trade", "Services", "Rest of World"};

TEST(ShowScheme, ListsEachHeadInUpperCaseWithItsMembersBelowInLowerCase) {
  struct Case {
    const char* name;
    std::vector<int> scheme;
    Strings structure;
    Strings aggregates;
  };
  // In the first case items 1 and 4 point at item 2, which points at itself, so Mining heads them.
  // Heads and their members both appear in item order, and members are indented by three spaces.
  const Case cases[] = {
      {"members before and after their head",
       {2, 2, 3, 2, 5},
       {"MINING", "   agriculture", "   services", "WHOLESALE TRADE", "REST OF WORLD"},
       {"Mining", "Wholesale Trade", "Rest of World"}},
      // 1 -> 2 -> 4 -> 3: every member of the chain is listed under the head it ends at.
      {"chain", {2, 4, 3, 3, 5},
       {"WHOLESALE TRADE", "   agriculture", "   mining", "   services", "REST OF WORLD"},
       {"Wholesale Trade", "Rest of World"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AggregationFixture f;
    f.Headings("INDUSTRY.HDG", kIndustries);
    f.SchemeFile("INDUSTRY.AGG", c.scheme);
    SchemeDisplay display;
    // After loading, the first aggregate is selected and its name is put in the edit text.
    ASSERT_TRUE(ShowScheme(f.session, AggregationList::Industries, display));
    EXPECT_EQ(display.structure, c.structure);
    EXPECT_EQ(display.aggregates, c.aggregates);
    EXPECT_EQ(display.ignoredReason, "");
    EXPECT_EQ(display.selected, 0);
    EXPECT_EQ(display.editText, c.aggregates[0]);
    EXPECT_TRUE(f.ui.messages.empty());
  }
}

TEST(ShowScheme, FallsBackToTheIdentityWhenTheSchemeDoesNotFitTheHeadings) {
  const Strings goods{"Food", "Clothing", "Housing"};
  struct Case {
    const char* name;
    AggregationList list;
    const char* schemeFile;
    std::vector<int> scheme;  // empty: no file
    bool used;
  };
  // Rejected cases: four entries for five industries, entry 9 in a list of five, items 1 and 2
  // pointing at each other, and goods schemes where a good and a tax entry are merged across the
  // boundary. In each of these the identity is shown.
  const Case cases[] = {
      {"no scheme file", AggregationList::Industries, "", {}, false},
      {"too few entries", AggregationList::Industries, "INDUSTRY.AGG", {1, 1, 3, 3}, false},
      {"entry outside the list", AggregationList::Industries, "INDUSTRY.AGG", {1, 9, 3, 4, 5}, false},
      {"entries in a circle", AggregationList::Industries, "INDUSTRY.AGG", {2, 1, 3, 4, 5}, false},
      // The goods scheme carries three personal-tax entries after the goods.
      {"goods without the tax entries", AggregationList::Goods, "PCE.AGG", {1, 1, 3}, false},
      {"goods with the tax entries", AggregationList::Goods, "PCE.AGG", {1, 1, 3, 4, 5, 6}, true},
      {"a good merged into a tax entry", AggregationList::Goods, "PCE.AGG", {1, 4, 3, 4, 5, 6}, false},
      {"a tax entry merged into a good", AggregationList::Goods, "PCE.AGG", {1, 1, 3, 1, 5, 6}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AggregationFixture f;
    f.Headings("INDUSTRY.HDG", kIndustries);
    f.Headings("PCECAT.HDG", goods);
    // An empty scheme writes no file, which gives the case with no scheme file.
    if (!c.scheme.empty()) f.SchemeFile(c.schemeFile, c.scheme);
    SchemeDisplay display;
    ASSERT_TRUE(ShowScheme(f.session, c.list, display));
    const Strings& names = c.list == AggregationList::Goods ? goods : kIndustries;
    if (c.used) {
      EXPECT_EQ(display.structure, (Strings{"FOOD", "   clothing", "HOUSING"}));
      EXPECT_EQ(display.aggregates, (Strings{"Food", "Housing"}));
      EXPECT_EQ(display.ignoredReason, "");
      continue;
    }
    // The identity makes each heading its own head, so structure is the names upper-cased, with no
    // members.
    Strings upper;
    for (const std::string& name : names) {
      std::string u = name;
      for (char& ch : u) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      upper.push_back(u);
    }
    EXPECT_EQ(display.structure, upper);
    EXPECT_EQ(display.aggregates, names);
    // A reason is set for each scheme file that was set aside, and none when there was no file to
    // set aside.
    EXPECT_EQ(display.ignoredReason.empty(), c.scheme.empty());
    // The identity includes the three tax entries for goods: 3 goods give 6 entries, and 5
    // industries give 5.
    EXPECT_EQ(display.scheme.count,
              static_cast<int>(names.size()) + (c.list == AggregationList::Goods ? 3 : 0));
    // The file is set aside, not replaced.
    if (!c.scheme.empty()) {
      EXPECT_NE(ReadFileBytes(f.data / c.schemeFile), "");
    }
    // A scheme that does not fit is reported only through ignoredReason, not as a message.
    EXPECT_TRUE(f.ui.messages.empty());
  }
}

TEST(ShowScheme, AMissingHeadingFileIsReportedAndLeavesTheDisplay) {
  // HHCAT.HDG is never written here, so the households list cannot be shown.
  AggregationFixture f;
  SchemeDisplay display;
  // Filled in beforehand, so the test can tell that a failed call leaves the display untouched.
  display.aggregates = {"kept"};
  EXPECT_FALSE(ShowScheme(f.session, AggregationList::Households, display));
  EXPECT_EQ(f.ui.OnlyMessage(), "Can not find file \"" + f.data / "HHCAT.HDG" + "\"");
  EXPECT_EQ(f.ui.messages[0].title, "Aggregation Error");
  EXPECT_EQ(display.aggregates, Strings{"kept"});
}

TEST(ShowScheme, AnUnreadableSchemeIsReportedAndTheIdentityShownSoItCanBeReplaced) {
  AggregationFixture f;
  f.Headings("HHCAT.HDG", {"Poor", "Rich"});
  // The second entry is not a number, so the file cannot be read.
  f.data.MakeFile("HH.AGG", "2\r\n1\r\none\r\n");
  SchemeDisplay display;
  ASSERT_TRUE(ShowScheme(f.session, AggregationList::Households, display));
  EXPECT_EQ(f.ui.messages.size(), 1u);
  // Since rfind starts at position 0, it only matches when the message begins with the scheme's
  // full path.
  EXPECT_EQ(f.ui.messages[0].text.rfind(f.data / "HH.AGG", 0), 0u) << f.ui.messages[0].text;
  EXPECT_EQ(display.aggregates, (Strings{"Poor", "Rich"}));
  EXPECT_EQ(display.ignoredReason, "HH.AGG could not be read.");
}

TEST(SchemeDisplay, RenamedAggregatesAreWrittenAsTheNamesFile) {
  AggregationFixture f;
  f.Headings("HHCAT.HDG", {"Poor", "Middle", "Rich"});
  // Poor points at Middle, and Middle and Rich are heads, so there are two aggregates: Middle,
  // then Rich.
  f.SchemeFile("HH.AGG", {2, 2, 3});
  SchemeDisplay display;
  ASSERT_TRUE(ShowScheme(f.session, AggregationList::Households, display));
  display.Select(1);
  EXPECT_EQ(display.editText, "Rich");
  display.EditText("Top, decile");
  display.Select(7);  // out of range: the selection stays
  // The selection is still index 1, so this text replaces the earlier edit of Rich.
  display.EditText("Top decile");
  // Renaming changes the aggregate names only; structure keeps the heading names.
  EXPECT_EQ(display.structure, (Strings{"MIDDLE", "   poor", "RICH"}));
  ASSERT_TRUE(WriteAggregateNames(f.session, display)) << f.ui.OnlyMessage();
  // The names file goes to the scratch folder, with its empty first line, then the count, then one
  // name per aggregate.
  EXPECT_EQ(ReadFileBytes(f.scratch / "HHNAMES.SCR"),
            AggregationFixture::NamesBytes({"Middle", "Top decile"}));
}

TEST(CheckIndustryTradeSector, RefusesIndustriesWithoutATradeSector) {
  AggregationFixture f;
  f.Headings("INDUSTRY.HDG", {"Farming", "Mining"});
  EXPECT_FALSE(CheckIndustryTradeSector(f.session));
  EXPECT_EQ(f.ui.OnlyMessage(), "Can not find a \"Trade\" commodity.");
  // Cleared so that the second check can be seen to add no message.
  f.ui.messages.clear();
  // "Retail trade" passes even though the word is in lower case and is not the first word of the
  // name.
  f.Headings("INDUSTRY.HDG", {"Farming", "Retail trade"});
  EXPECT_TRUE(CheckIndustryTradeSector(f.session));
  EXPECT_TRUE(f.ui.messages.empty());
}

// ---- Preparing the schemes for pre-calibration ----

struct PreparationFixture : AggregationFixture {
  PreparationFixture() {
    Headings("INDUSTRY.HDG", {"A", "B", "C", "D", "E", "F", "Wholesale trade", "Rest of world"});
    Headings("PCECAT.HDG", {"Food", "Clothing", "Housing"});
    Headings("HHCAT.HDG", {"Poor", "Middle", "Rich"});
    // Set to -1 so that each test can tell whether preparation wrote the sector positions.
    session.model.TradeIndustry = -1;
    session.model.RestOfWorldIndustry = -1;
  }
};

TEST(PrepareSchemesForPreCalibration, SetsTheSectorPositionsAndWritesTheNamesFiles) {
  PreparationFixture f;
  // Items 1..6 collapse into two aggregates; trade heads its own.
  f.SchemeFile("INDUSTRY.AGG", {2, 2, 2, 5, 5, 5, 7, 8});
  f.SchemeFile("HH.AGG", {2, 2, 3});
  // No PCE.AGG: the batch run takes every good as its own aggregate.
  SchemePreparationOptions options;
  // renamed is indexed by the list's enum value. These two names replace Middle and Rich because
  // the scheme has two aggregates.
  options.renamed[static_cast<int>(AggregationList::Households)] = Strings{"Lower half", "Top"};

  const PreparedSchemes prepared = PrepareSchemesForPreCalibration(f.session, options);
  ASSERT_EQ(prepared.outcome, PreparedSchemes::Outcome::Ready) << f.ui.OnlyMessage();
  EXPECT_TRUE(f.ui.messages.empty());
  // The retained items are 2, 5, 7 and 8. Trade (item 7) is the third of these and the rest of the
  // world (item 8) the fourth.
  EXPECT_EQ(f.session.model.TradeIndustry, 3);
  EXPECT_EQ(f.session.model.RestOfWorldIndustry, 4);
  EXPECT_EQ(ReadFileBytes(f.scratch / "INDNAMES.SCR"),
            AggregationFixture::NamesBytes({"B", "E", "Wholesale trade", "Rest of world"}));
  EXPECT_EQ(ReadFileBytes(f.scratch / "PCENAMES.SCR"),
            AggregationFixture::NamesBytes({"Food", "Clothing", "Housing"}));
  EXPECT_EQ(ReadFileBytes(f.scratch / "HHNAMES.SCR"),
            AggregationFixture::NamesBytes({"Lower half", "Top"}));
  EXPECT_EQ(Entries(prepared.schemes[0]), (std::vector<int>{2, 2, 2, 5, 5, 5, 7, 8}));
  // With no PCE.AGG the identity is used, and it holds 3 goods plus the 3 tax entries.
  EXPECT_EQ(Entries(prepared.schemes[1]), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(Entries(prepared.schemes[2]), (std::vector<int>{2, 2, 3}));
}

TEST(PrepareSchemesForPreCalibration, ResolvesChainsAndIgnoresSchemesAndNamesThatNoLongerFit) {
  PreparationFixture f;
  // Trade -> item 3 -> item 8 (the rest of the world): both sectors in the fifth aggregate.
  f.SchemeFile("INDUSTRY.AGG", {1, 2, 8, 4, 4, 6, 3, 8});
  f.SchemeFile("PCE.AGG", {1, 1, 3});  // written before the tax entries were counted
  // Every household merges into Poor, so there is a single aggregate.
  f.SchemeFile("HH.AGG", {1, 1, 1});
  SchemePreparationOptions options;
  // Names kept from an earlier scheme with another number of aggregates.
  options.renamed[static_cast<int>(AggregationList::Households)] = Strings{"Low", "High"};
  options.renamed[static_cast<int>(AggregationList::Industries)] =
      Strings{"One", "Two", "Four", "Six", "Trade and abroad"};

  const PreparedSchemes prepared = PrepareSchemesForPreCalibration(f.session, options);
  ASSERT_EQ(prepared.outcome, PreparedSchemes::Outcome::Ready) << f.ui.OnlyMessage();
  EXPECT_EQ(f.session.model.TradeIndustry, 5);
  EXPECT_EQ(f.session.model.RestOfWorldIndustry, 5);
  // Resolving the chains rewrites entry 7 from 3 to its head, 8.
  EXPECT_EQ(Entries(prepared.schemes[0]), (std::vector<int>{1, 2, 8, 4, 4, 6, 8, 8}));
  // {1,1,3} has no tax entries, so the goods scheme falls back to the identity.
  EXPECT_EQ(Entries(prepared.schemes[1]), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(ReadFileBytes(f.scratch / "INDNAMES.SCR"),
            AggregationFixture::NamesBytes({"One", "Two", "Four", "Six", "Trade and abroad"}));
  EXPECT_EQ(ReadFileBytes(f.scratch / "PCENAMES.SCR"),
            AggregationFixture::NamesBytes({"Food", "Clothing", "Housing"}));
  // The two kept household names do not match the one aggregate, so its heading name is written
  // instead. The five industry names match the five aggregates and are kept.
  EXPECT_EQ(ReadFileBytes(f.scratch / "HHNAMES.SCR"), AggregationFixture::NamesBytes({"Poor"}));
}

TEST(PrepareSchemesForPreCalibration, StopsBeforeChangingAnythingWhenASchemeCannotBeUsed) {
  using Outcome = PreparedSchemes::Outcome;
  struct Case {
    const char* name;
    std::function<void(PreparationFixture&)> setUp;
    bool requireSchemeFiles;
    Outcome outcome;
    AggregationList list;
    std::string message;  // "" for the data folder path of the scheme: see below
    MessageIcon icon;
  };
  const Case cases[] = {
      {"too many industries for the identity",
       [](PreparationFixture& f) { f.Headings("INDUSTRY.HDG", AggregationFixture::Numbered("Industry", 127)); },
       false, Outcome::AggregateList, AggregationList::Industries, "Aggregate industries",
       MessageIcon::Information},
      {"a goods scheme over the limit",
       [](PreparationFixture& f) {
         // A limit of 2 against a scheme whose six entries each retain themselves.
         f.session.workspace.MaxGoodAggregates = 2;
         f.SchemeFile("PCE.AGG", {1, 2, 3, 4, 5, 6});
       },
       false, Outcome::AggregateList, AggregationList::Goods,
       "Aggregate personal consumption goods", MessageIcon::Information},
      {"the window requires every scheme file",
       [](PreparationFixture& f) {
         // The industry and goods schemes exist but HH.AGG does not, so requiring scheme files
         // sends the user to the households list.
         f.SchemeFile("INDUSTRY.AGG", {1, 2, 3, 4, 5, 6, 7, 8});
         f.SchemeFile("PCE.AGG", {1, 2, 3, 4, 5, 6});
       },
       true, Outcome::AggregateList, AggregationList::Households, "Aggregate households",
       MessageIcon::Information},
      {"entries in a circle",
       [](PreparationFixture& f) { f.SchemeFile("HH.AGG", {2, 3, 1}); },
       false, Outcome::AggregateList, AggregationList::Households,
       "HH.AGG\rItem 1 is merged along a circle of entries that reaches no retained item.",
       MessageIcon::Warning},
      {"no trade industry",
       [](PreparationFixture& f) { f.Headings("INDUSTRY.HDG", {"Farming", "Rest of world"}); },
       false, Outcome::Failed, AggregationList::Industries,
       "Can not find a \"Trade\" commodity.", MessageIcon::Warning},
      {"a missing heading file",
       [](PreparationFixture& f) { std::remove((f.data / "PCECAT.HDG").c_str()); },
       false, Outcome::Failed, AggregationList::Industries, "Can not find file \"PCECAT.HDG\"",
       MessageIcon::Warning},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PreparationFixture f;
    c.setUp(f);
    SchemePreparationOptions options;
    options.requireSchemeFiles = c.requireSchemeFiles;
    const PreparedSchemes prepared = PrepareSchemesForPreCalibration(f.session, options);
    EXPECT_EQ(prepared.outcome, c.outcome);
    // The list is compared only when the outcome asks for an aggregation window.
    if (c.outcome == Outcome::AggregateList) {
      EXPECT_EQ(prepared.list, c.list);
    }
    ASSERT_EQ(f.ui.messages.size(), 1u);
    // Paths in messages start with the data folder.
    std::string expected = c.message;
    // The data folder path is inserted in front of the file name wherever it appears in the
    // expected text.
    for (const char* file : {"HH.AGG", "PCECAT.HDG"})
      if (const auto at = expected.find(file); at != std::string::npos)
        expected.insert(at, f.data.Path());
    EXPECT_EQ(f.ui.messages[0].text, expected);
    EXPECT_EQ(f.ui.messages[0].title, "Aggregation Error");
    EXPECT_EQ(f.ui.messages[0].icon, c.icon);
    // Whatever the outcome, the sector positions keep their -1 and none of the three names files
    // receives any bytes.
    EXPECT_EQ(f.session.model.TradeIndustry, -1);
    EXPECT_EQ(f.session.model.RestOfWorldIndustry, -1);
    for (const char* names : {"INDNAMES.SCR", "PCENAMES.SCR", "HHNAMES.SCR"})
      EXPECT_EQ(ReadFileBytes(f.scratch / names), "") << names;
  }
}

}  // namespace
}  // namespace parvane
