/*
 * Tests the six-field tax-system code. TaxSystemCode writes each government's method, border and
 * base as a letter, a space and a digit, and ApplyTaxSystemCode reads them back onto an existing
 * IndirectTaxSystem, stopping at the first bad field. LoadTaxSystem and SaveTaxSystem move that
 * code to and from the code file in the session's data folder. They keep
 * session.model.TaxSystemCode in step and report failures through the fake UI. Tax and System
 * build inputs from plain digits, so each case can be written as numbers.
 */
#include "building/tax_system_code.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/fake_ui.h"
#include "support/temp_folder.h"

namespace parvane {
namespace {

using testing::FakeUi;
using testing::ReadFileBytes;
using testing::TempFolder;

// Casts the digits straight to the enums without a range check, so every case is stated in the
// code's own numbering.
GovernmentTaxSystem Tax(int method, int base, int border) {
  return {static_cast<TaxMethod>(method), static_cast<TaxBase>(base), static_cast<TaxBorder>(border)};
}

IndirectTaxSystem System(GovernmentTaxSystem federal, GovernmentTaxSystem state) {
  IndirectTaxSystem s;
  s.government[kFederalTax] = federal;
  s.government[kStateTax] = state;
  return s;
}

TEST(TaxSystemCode, DefaultSystemIsTheDefaultCode) {
  EXPECT_EQ(TaxSystemCode(IndirectTaxSystem{}), kDefaultTaxSystemCode);
  // Each government's fields run method, border, base: State Tax(2, 2, 0) is written "S 2S 0S 2",
  // with the border digit before the base digit.
  EXPECT_EQ(TaxSystemCode(System(Tax(3, 1, 1), Tax(2, 2, 0))), "F 3F 1F 1S 2S 0S 2");
}

/// Every combination that a code can hold survives writing and reading back, with the
/// Federal and State/Local fields kept apart. Turnover reads back with the GNP base.
TEST(TaxSystemCode, EveryChoiceRoundTrips) {
  // Gives 18 Federal systems; State takes the mirrored choice (4 - method, 4 - base, 1 - border),
  // so the border fields always differ and the other fields differ except at the middle value 2.
  for (int method = 1; method <= 3; ++method)
    for (int base = 1; base <= 3; ++base)
      for (int border = 0; border <= 1; ++border) {
        const IndirectTaxSystem written = System(Tax(method, base, border), Tax(4 - method, 4 - base, 1 - border));
        const std::string code = TaxSystemCode(written);
        // Six fields of three characters each (letter, space, digit) make 18.
        ASSERT_EQ(code.size(), 18u);
        // The reading must overwrite these values, not leave them, for the comparison below to
        // pass.
        IndirectTaxSystem read = System(Tax(2, 3, 0), Tax(2, 3, 0));
        ASSERT_TRUE(ApplyTaxSystemCode(code, read)) << code;
        for (int g = 0; g <= 1; ++g) {
          const GovernmentTaxSystem& w = written.government[g];
          const GovernmentTaxSystem& r = read.government[g];
          EXPECT_EQ(r.method, w.method) << code;
          EXPECT_EQ(r.border, w.border) << code;
          // A turnover tax has no base choice: whatever base it was written with, it reads back as
          // Gnp.
          EXPECT_EQ(r.base, w.method == TaxMethod::Turnover ? TaxBase::Gnp : w.base) << code;
        }
        EXPECT_EQ(*TaxCodeDigit(code, kFederalTax, TaxCodeField::Border), border);
        EXPECT_EQ(*TaxCodeDigit(code, kStateTax, TaxCodeField::Border), 1 - border);
      }
}

TEST(TaxSystemCode, TurnoverIgnoresTheBaseDigitWhateverItHolds) {
  // The second code has base digits 9 and x, which are not valid bases, yet both turnover
  // governments accept them and end with the Gnp base (3).
  for (const char* code : {"F 1F 1F 1S 1S 0S 2", "F 1F 1F 9S 1S 0S x"}) {
    IndirectTaxSystem s = System(Tax(2, 1, 0), Tax(2, 1, 1));
    ASSERT_TRUE(ApplyTaxSystemCode(code, s)) << code;
    EXPECT_EQ(s, System(Tax(1, 3, 1), Tax(1, 3, 0))) << code;
  }
}

/// A bad field stops the reading there: the fields before it are applied, it and every
/// later one keep their previous state.
TEST(TaxSystemCode, BadFieldStopsTheReading) {
  const GovernmentTaxSystem before = Tax(3, 1, 1);
  // Every case starts from Tax(3, 1, 1) for both governments. Within a government the reading goes
  // method, base, border, not the order of the digits: with "F 2F 0F 0" the bad base stops it
  // before border 0 is applied (Tax(2, 1, 1)), while with "F 2F 2F 3" base 3 is applied before the
  // bad border 2 stops it (Tax(2, 3, 1)).
  struct Case {
    const char* code;
    IndirectTaxSystem expected;
  } cases[] = {
      {"F 0F 0F 3S 2S 0S 3", System(before, before)},
      {"F 4F 0F 3S 2S 0S 3", System(before, before)},
      {"F 2F 0F 0S 2S 0S 3", System(Tax(2, 1, 1), before)},
      {"F 2F 2F 3S 2S 0S 3", System(Tax(2, 3, 1), before)},
      {"F 2F 0F 3S 7S 0S 3", System(Tax(2, 3, 0), before)},
      {"F 2F 0F 3S 2S 0S 4", System(Tax(2, 3, 0), Tax(2, 1, 1))},
      {"F 2F 0F 3S 2S xS 3", System(Tax(2, 3, 0), Tax(2, 3, 1))},
      {"F 2F 0F 3S 2S 0S", System(Tax(2, 3, 0), Tax(2, 1, 1))},
  };
  for (const Case& c : cases) {
    IndirectTaxSystem s = System(before, before);
    EXPECT_FALSE(ApplyTaxSystemCode(c.code, s)) << c.code;
    EXPECT_EQ(s, c.expected) << c.code;
  }
}

// Members are built in declaration order, so ui exists before session is constructed from it.
struct CodeFolder {
  TempFolder folder;
  FakeUi ui;
  Session session{ui};
  CodeFolder() {
    session.workspace.DataFolder = folder.Path();
  }
};

/// Without a usable code file both governments get the sales tax of the GNP type under the
/// destination principle, silently.
TEST(LoadTaxSystem, MissingOrShortFileGivesTheDefault) {
  // An empty string means no file is made; the second content has only 16 characters before the
  // line end, lacking the last State digit, and the third is a bare line end. A short code gives
  // the full default, not the fields it could read.
  for (const char* content : {"", "F 2F 1F 2S 2S 1S\r\n", "\r\n"}) {
    CodeFolder f;
    if (*content) f.folder.MakeFile("INDIRECT.TAX", content);
    IndirectTaxSystem s = System(Tax(1, 3, 1), Tax(3, 1, 1));
    EXPECT_TRUE(LoadTaxSystem(f.session, s)) << content;
    EXPECT_EQ(s, IndirectTaxSystem{}) << content;
    EXPECT_EQ(f.session.model.TaxSystemCode, kDefaultTaxSystemCode);
    EXPECT_TRUE(f.ui.messages.empty());
  }
}

TEST(LoadTaxSystem, ReadsTheFileInAnyLetterCase) {
  CodeFolder f;
  f.folder.MakeFile("indirect.tax", "F 3F 1F 2S 1S 0S 3\r\n");
  IndirectTaxSystem s;
  EXPECT_TRUE(LoadTaxSystem(f.session, s));
  // Federal method 3, border 1, base 2 gives Tax(3, 2, 1); State method 1 is turnover, so its base
  // is Gnp whatever the digit: Tax(1, 3, 0).
  EXPECT_EQ(s, System(Tax(3, 2, 1), Tax(1, 3, 0)));
}

TEST(LoadTaxSystem, BadValueIsReportedWithThePath) {
  CodeFolder f;
  const std::string path = f.folder.MakeFile("INDIRECT.TAX", "F 3F 1F 2S 5S 0S 3\r\n");
  IndirectTaxSystem s = System(Tax(2, 1, 0), Tax(2, 1, 1));
  // State method 5 is invalid, so the load fails after Federal has become Tax(3, 2, 1), and State
  // keeps its earlier value.
  EXPECT_FALSE(LoadTaxSystem(f.session, s));
  ASSERT_EQ(f.ui.messages.size(), 1u);
  EXPECT_EQ(f.ui.messages[0].text, "Bad file: " + path);
  EXPECT_EQ(f.ui.messages[0].title, "Tax Margin Error");
  EXPECT_EQ(f.ui.messages[0].icon, MessageIcon::Warning);
  EXPECT_EQ(s, System(Tax(3, 2, 1), Tax(2, 1, 1)));
}

TEST(SaveTaxSystem, WritesOneLineAndReadsBack) {
  CodeFolder f;
  const IndirectTaxSystem saved = System(Tax(3, 1, 1), Tax(1, 3, 0));
  ASSERT_TRUE(SaveTaxSystem(f.session, saved));
  // With no code file present the name is Indirect.Tax. The file line ends in CR LF, which the
  // code stored in the model leaves off.
  EXPECT_EQ(ReadFileBytes(f.folder / "Indirect.Tax"), "F 3F 1F 1S 1S 0S 3\r\n");
  EXPECT_EQ(f.session.model.TaxSystemCode, "F 3F 1F 1S 1S 0S 3");
  f.session.model.TaxSystemCode.clear();
  IndirectTaxSystem loaded;
  ASSERT_TRUE(LoadTaxSystem(f.session, loaded));
  EXPECT_EQ(loaded, saved);
}

/// Saving over a code file of another letter case replaces it instead of leaving a second,
/// stale file that a reader might pick.
TEST(SaveTaxSystem, ReplacesTheExistingFileWhateverItsCase) {
  CodeFolder f;
  // An upper-case code file already exists; saving writes into that name instead of adding
  // Indirect.Tax beside it.
  f.folder.MakeFile("INDIRECT.TAX", "F 1F 1F 3S 1S 1S 3\r\n");
  ASSERT_TRUE(SaveTaxSystem(f.session, IndirectTaxSystem{}));
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(f.folder.Path())) {
    ++files;
    EXPECT_EQ(entry.path().filename(), "INDIRECT.TAX");
  }
  EXPECT_EQ(files, 1);
  EXPECT_EQ(ReadFileBytes(f.folder / "INDIRECT.TAX"), std::string(kDefaultTaxSystemCode) + "\r\n");
}

TEST(SaveTaxSystem, UnwritableFolderIsReported) {
  CodeFolder f;
  // A subfolder that was never created, so the file cannot be opened for writing.
  f.session.workspace.DataFolder = f.folder / "missing/";
  EXPECT_FALSE(SaveTaxSystem(f.session, IndirectTaxSystem{}));
  ASSERT_EQ(f.ui.messages.size(), 1u);
  EXPECT_EQ(f.ui.messages[0].title, "File save...");
  // rfind from position 0 checks that the message text starts with the full file path followed by
  // a carriage return.
  EXPECT_EQ(f.ui.messages[0].text.rfind(f.folder / "missing/Indirect.Tax\r", 0), 0u) << f.ui.messages[0].text;
}

}  // namespace
}  // namespace parvane
