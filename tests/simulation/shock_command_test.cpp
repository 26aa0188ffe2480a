// Shocks given as text: reading TABLE:ROWS:COLS=FORMULA and applying it to the model.

#include <gtest/gtest.h>

#include "simulation/shock_command.h"
#include "shock_fixture.h"
#include "support/model_compare.h"

namespace parvane {
namespace {

using testing::ShockTest;

// Checks ParseShock and ApplyShock together. Parsing splits text of the form
// TABLE:ROWS:COLS=FORMULA into a ShockRequest, or fails with an error that starts with Shock, the
// quoted text and a colon, and then names the rule broken. ApplyShock evaluates the formula on the
// chosen cells of the ShockTest fixture's calibrated model. The case tables pair input texts with
// either the expected request or words the error must hold. Applied shocks must change only the
// chosen cells and follow each table's storing rules. On a refusal or a failing formula they must
// leave the model and its changed flag untouched and show one message.
struct GoodShock {
  const char* text;
  ShockRequest expected;
};

TEST(ParseShockTest, ReadsTablesIndicesRangesAndStarsAroundTheFormula) {
  // A "*" parses to a range whose third field is true, with bounds 1 and 1. A single index n
  // parses to n to n with that field unset, as in {3, 3}.
  const ShockIndexRange all{1, 1, true};
  const GoodShock cases[] = {
      {"0:*:1=X*1.1", {0, all, {1, 1}, "X*1.1"}},
      {"20:3-5:2 = X+0.01", {20, {3, 5}, {2, 2}, "X+0.01"}},
      {" 31 : 3 : 1 =25", {31, {3, 3}, {1, 1}, "25"}},
      {"9:3:*=X/2", {9, {3, 3}, all, "X/2"}},
      {"2:*:*=SQR(X)", {2, all, all, "SQR(X)"}},
  };
  for (const GoodShock& good : cases) {
    std::string error;
    const std::optional<ShockRequest> shock = ParseShock(good.text, error);
    ASSERT_TRUE(shock) << good.text << ": " << error;
    EXPECT_EQ(*shock, good.expected) << good.text;
  }
}

struct BadShock {
  const char* text;
  const char* why;  ///< words the error text holds
};

TEST(ParseShockTest, RefusesMalformedTextSayingWhy) {
  const BadShock cases[] = {
      {"", "expected TABLE:ROWS:COLS=FORMULA"},
      {"0:*:1", "expected TABLE:ROWS:COLS=FORMULA"},
      {"0:*=X", "expected TABLE:ROWS:COLS=FORMULA"},
      {"0:*:1:2=X", "expected TABLE:ROWS:COLS=FORMULA"},
      {"32:*:1=X", "the table must be a number from 0 to 31"},
      {"-1:*:1=X", "the table must be a number from 0 to 31"},
      {"x:*:1=X", "the table must be a number from 0 to 31"},
      {"99999999999:*:1=X", "the table must be a number from 0 to 31"},
      {"0:a:1=X", "rows must be an index, a range a-b or *"},
      {"0:1-:1=X", "rows must be an index, a range a-b or *"},
      {"0:0:1=X", "rows start at 1"},
      {"0:5-2:1=X", "rows range 5-2 runs backwards"},
      {"0:*:1.5=X", "columns must be an index, a range a-b or *"},
      {"0:*:1=  ", "the formula after \"=\" is missing"},
  };
  for (const BadShock& bad : cases) {
    std::string error;
    EXPECT_FALSE(ParseShock(bad.text, error)) << bad.text;
    EXPECT_NE(error.find(bad.why), std::string::npos) << bad.text << " gave: " << error;
    // Every error starts with Shock, the quoted input and a colon, whatever the case; rfind at 0
    // tests this prefix.
    EXPECT_EQ(error.rfind("Shock \"" + std::string(bad.text) + "\": ", 0), 0u) << error;
  }
}

// Parses text the test expects to be valid. A failed parse records a failure and yields a default
// ShockRequest, so the test can go on.
ShockRequest Parsed(const char* text) {
  std::string error;
  const std::optional<ShockRequest> shock = ParseShock(text, error);
  EXPECT_TRUE(shock) << error;
  return shock.value_or(ShockRequest{});
}

TEST_F(ShockTest, ShockRaisesEveryFederalLaborTaxRateByTenPercent) {
  const ModelStore before = m;
  ASSERT_TRUE(ApplyShock(session, state, Parsed("0:*:1=X*1.1"))) << ui.OnlyMessage();
  for (int i = 1; i <= m.NumIndustries; ++i) {
    EXPECT_DOUBLE_EQ(m.FederalTaxRates(i, tax_item::kLabor), 1.1 * before.FederalTaxRates(i, tax_item::kLabor));
    EXPECT_EQ(m.FederalTaxRates(i, tax_item::kCapital), before.FederalTaxRates(i, tax_item::kCapital));
    EXPECT_EQ(m.StateTaxRates(i, tax_item::kLabor), before.StateTaxRates(i, tax_item::kLabor));
  }
  EXPECT_TRUE(state.ModelChanged);
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(ShockTest, ShockStoresTheTableWithItsRules) {
  const double first = m.ExportElasticity(1);
  ASSERT_TRUE(ApplyShock(session, state, Parsed("28:2-3:1=3")));
  EXPECT_EQ(m.ExportElasticity(2), -3);  // typed positive, stored negative
  EXPECT_EQ(m.ExportElasticity(3), -3);
  EXPECT_EQ(m.ExportElasticity(1), first);

  // The TOTAL row is left out of "*" and blank cells are never evaluated (1/X would fail on them).
  ASSERT_TRUE(ApplyShock(session, state, Parsed("30:*:*=1/X"))) << ui.OnlyMessage();
  const int ratio = m.PERatio;
  ASSERT_TRUE(ApplyShock(session, state, Parsed("31:3:1=X+0.5")));  // a half rounds to the even neighbour
  // Worked example: with a ratio of 20, X+0.5 is 20.5, which rounds to 20; with 21 it is 21.5,
  // which rounds to 22.
  EXPECT_EQ(m.PERatio, ratio % 2 == 0 ? ratio : ratio + 1);

  const double federal = m.TransferShares(0, 0);
  // Ten times the federal revenue target is refused with a warning and TransferShares(0, 0) keeps
  // its value; nine tenths is then accepted and stored.
  EXPECT_FALSE(ApplyShock(session, state, Parsed("9:*:*=X*10")));
  EXPECT_EQ(ui.OnlyMessage(), "Wrong federal tax revenue target");
  EXPECT_EQ(ui.messages[0].title, "Simulation Error");
  EXPECT_EQ(m.TransferShares(0, 0), federal);
  ASSERT_TRUE(ApplyShock(session, state, Parsed("9:*:1=X*0.9")));
  EXPECT_DOUBLE_EQ(m.TransferShares(0, 0), 0.9 * federal);
}

struct RefusedShock {
  const char* text;
  const char* says;
};

TEST_F(ShockTest, ShockOutsideTheEditableCellsIsRefusedNamingTheTable) {
  const int n = m.NumIndustries;
  const std::string total = std::to_string(n + 1);
  const RefusedShock cases[] = {
      {"0:99:1=X", "Table 0 \"Federal Factor Taxes\" has rows 1 to 4 and columns 1 to 2; row 99 is not in it."},
      {"0:1:3=X", "Table 0 \"Federal Factor Taxes\" has rows 1 to 4 and columns 1 to 2; column 3 is not in it."},
      {"20:5:1=X",
       "Table 20 \"Domestic Input Coefficients\" has rows 1 to 5 and columns 1 to 4; rows 1 to 4 may be changed, row 5 "
       "(\"TOTAL\") may not."},
      {"9:1-3:1=X",
       "Table 9 \"Government Tax Revenue\" has rows 1 to 3 and columns 1 to 2; rows 3 to 3 may be changed, row 1 "
       "(\"Initial Amount\") may not."},
      {"27:3:1=X",
       "Table 27 \"Government Utility Function Coefficients\" has rows 1 to 5 and columns 1 to 2; none of the cells "
       "chosen holds a value."},
  };
  ASSERT_EQ(n, 4);  // the sizes in the texts are the small example's
  const ModelStore before = m;
  // Messages are cleared for each case so that OnlyMessage sees just that refusal. The model is
  // compared with the copy only after all cases, so none of them may have stored anything.
  for (const RefusedShock& refused : cases) {
    ui.messages.clear();
    EXPECT_FALSE(ApplyShock(session, state, Parsed(refused.text))) << refused.text;
    EXPECT_EQ(ui.OnlyMessage(), refused.says);
  }
  testing::ExpectSameModel(before, m);
  EXPECT_FALSE(state.ModelChanged);
}

TEST_F(ShockTest, AFormulaThatFailsShowsTheEvaluatorsMessageAndStoresNothing) {
  const ModelStore before = m;
  EXPECT_FALSE(ApplyShock(session, state, Parsed("0:*:*=SQR(X-1)")));  // every tax rate is below 1
  // Exactly one message, the evaluator's, is shown. The model equals its copy, so no cell was
  // stored before the formula failed.
  EXPECT_EQ(ui.messages.size(), 1u);
  testing::ExpectSameModel(before, m);
  EXPECT_FALSE(state.ModelChanged);
}

}  // namespace
}  // namespace parvane
