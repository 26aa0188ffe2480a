/*
 * Tests the loading, flag conversion and inversion of the exemption lists against the TaxBenchmark
 * data folder. A list takes its names from a heading file and its flags from a flags file in which
 * 0 marks an exempt item. Federal lists read .TAX files and State lists read .XAT files. The
 * government lists cover only final-demand categories 6 to 9.
 */
#include "building/tax_exemptions.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "building/tax_benchmark_fixture.h"

namespace parvane {
namespace {

using testing::ReadFileBytes;
using testing::TaxBenchmark;
using testing::WriteFlagsFile;

// Copies the exempt flags out so EXPECT_EQ can compare them with a plain vector.
std::vector<bool> Exempt(const ExemptionList& list) { return list.exempt; }

TEST(ExemptionList, ItemsComeFromTheHeadingFileAndZeroFlagsAreExempt) {
  TaxBenchmark b;
  WriteFlagsFile(b.data / "PCECAT.XAT", {0, 1});
  // Written in lower case, and still found by the Federal industries list.
  WriteFlagsFile(b.data / "industry.tax", {1, 0});
  WriteFlagsFile(b.data / "FINALCAT.TAX", {0, 1, 0, 0, 0, 1, 0, 1, 1});
  ExemptionList goods, industries, government;
  ASSERT_TRUE(LoadExemptionList(b.session, kStateGoodsList, goods));
  ASSERT_TRUE(LoadExemptionList(b.session, kFederalIndustriesList, industries));
  ASSERT_TRUE(LoadExemptionList(b.session, kFederalGovernmentList, government));
  EXPECT_EQ(goods.names, (std::vector<std::string>{"Food", "Other goods"}));
  EXPECT_EQ(Exempt(goods), (std::vector<bool>{true, false}));
  EXPECT_EQ(Exempt(industries), (std::vector<bool>{false, true}));
  // The government list shows the purchases only (categories 6 to 9).
  EXPECT_EQ(government.names, (std::vector<std::string>{"Defense", "Non-defense", "Education", "Other State/Local"}));
  // Entries 6 to 9 of the file are 1, 0, 1, 1, so only Non-defense, flagged 0, is exempt.
  EXPECT_EQ(Exempt(government), (std::vector<bool>{false, true, false, false}));
  EXPECT_TRUE(b.ui.messages.empty());
}

/// A missing, unreadable or foreign list exempts nothing; only a list whose count does not
/// match the headings is removed, since it belongs to other data.
TEST(ExemptionList, MissingUnreadableOrMismatchedFileExemptsNothing) {
  struct Case {
    const char* content;  ///< nullptr: no file
    bool removed;
  } cases[] = {{nullptr, false}, {"2\r\n0\r\nx\r\n", false}, {"3\r\n0\r\n0\r\n0\r\n", true}, {"", false}};
  for (const Case& c : cases) {
    TaxBenchmark b;
    if (c.content) b.data.MakeFile("INDUSTRY.XAT", c.content);
    ExemptionList list;
    // A preset, wrongly sized list shows that loading replaces it with one flag per heading.
    list.exempt = {true};
    ASSERT_TRUE(LoadExemptionList(b.session, kStateIndustriesList, list));
    EXPECT_EQ(Exempt(list), (std::vector<bool>{false, false})) << (c.content ? c.content : "none");
    EXPECT_EQ(std::filesystem::exists(b.data / "INDUSTRY.XAT"), c.content && !c.removed);
    EXPECT_TRUE(b.ui.messages.empty());
  }
}

TEST(ExemptionList, MissingHeadingFileFails) {
  TaxBenchmark b;
  std::filesystem::remove(b.data / "PCECAT.HDG");
  ExemptionList list;
  EXPECT_FALSE(LoadExemptionList(b.session, kFederalGoodsList, list));
  ASSERT_EQ(b.ui.messages.size(), 1u);
  EXPECT_NE(b.ui.messages[0].text.find("PCECAT.HDG"), std::string::npos);
}

TEST(ExemptionList, FlagsCoverTheWholeFileAndRoundTrip) {
  TaxBenchmark b;
  WriteFlagsFile(b.data / "FINALCAT.XAT", {0, 1, 1, 1, 0, 1, 1, 0, 1});
  ExemptionList list;
  ASSERT_TRUE(LoadExemptionList(b.session, kStateGovernmentList, list));
  const IntVector flags = FlagsFromList(kStateGovernmentList, list);
  // FlagsFromList always returns the full 9-entry file: entries 1 to 5 are zero, and entries 6 to
  // 9 hold the list's flags, 1 meaning taxed.
  ASSERT_EQ(flags.Upper(), 9);
  // Entries 1 to 5 are not the list's to set.
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(flags(k), 0) << k;
  EXPECT_EQ(flags(6), 1);
  EXPECT_EQ(flags(8), 0);

  ExemptionList goods;
  goods.names = {"Food", "Other goods"};
  goods.exempt = {false, true};
  const IntVector goodsFlags = FlagsFromList(kFederalGoodsList, goods);
  ASSERT_TRUE(WriteSchemeFile(b.session, "PCECAT.TAX", goodsFlags.Upper(), goodsFlags));
  // Worked example: goods exempt {false, true} become flags 1, 0 after the count 2.
  EXPECT_EQ(ReadFileBytes(b.data / "PCECAT.TAX"), "2\r\n1\r\n0\r\n");
  ExemptionList reloaded;
  ASSERT_TRUE(LoadExemptionList(b.session, kFederalGoodsList, reloaded));
  EXPECT_EQ(Exempt(reloaded), Exempt(goods));
}

TEST(ExemptionList, InvertingTwiceRestores) {
  IntVector flags(4);
  flags(1) = 1;
  flags(3) = 1;
  IntVector inverted = flags;
  InvertFlags(inverted);
  EXPECT_EQ(inverted(1), 0);
  EXPECT_EQ(inverted(2), 1);
  // InvertFlags flips entries 1 to Upper only, so entry 0 stays 0 and a second inversion restores
  // the original.
  EXPECT_EQ(inverted(0), 0) << "entry 0 is not a flag";
  InvertFlags(inverted);
  EXPECT_EQ(inverted, flags);
}

}  // namespace
}  // namespace parvane
