// Building shock tables from the model and storing them back with each table's rules.

#include <gtest/gtest.h>

#include <functional>

#include "common/numbers.h"
#include "engine/accounts.h"
#include "engine/model_check.h"
#include "model/model_file.h"
#include "shock_fixture.h"
#include "support/model_compare.h"

namespace parvane {
namespace {

using testing::PolynomialShockTest;
using testing::ShockTest;

// Tests how BuildShockTable turns part of the ShockTest fixture's model into a ShockTableData,
// which holds a grid of labels and formatted texts and a matrix of values. It also tests how
// StoreShockTable writes the values back through each table's rules; Built is a short form of
// BuildShockTable used throughout. A round trip of every table must leave the model unchanged.
// Other tests check each table's layout and titles, the model place each data cell shows and
// stores, blank cells and totals, and the two income-tax layouts. The rest check rules that
// recompute, negate, round or refuse values, where a refused store resets the table's cells from
// the model.
ShockTableData Built(ModelStore& m, int table) { return BuildShockTable(m, table); }

// Builds each of the kNumShockTables tables in turn and stores it straight back. It then compares
// the whole model and the two fields that the tax-system code and closure drive. Any table storing
// something other than what it showed, or any failing store, breaks the test.
void ExpectEveryTableStoresBackUnchanged(Session& session) {
  // The output tables write the border digits into the tax-system code, which the example
  // economies leave blank; a model from the pipeline has one (here: destination principle,
  // as the example's accounts are).
  if (session.model.TaxSystemCode.find_first_not_of(' ') == std::string::npos) {
    // SetBorderAdjustmentFromCode derives BorderAdjustment from the code just set, so the two
    // agree before the copy is taken and compared.
    session.model.TaxSystemCode = "F 2F 0F 3S 2S 0S 3";
    SetBorderAdjustmentFromCode(session.model);
  }
  const ModelStore before = session.model;
  for (int table = 0; table < kNumShockTables; ++table) {
    ShockTableData data = BuildShockTable(session.model, table);
    EXPECT_TRUE(StoreShockTable(session, data)) << "table " << table;
  }
  testing::ExpectSameModel(before, session.model);
  EXPECT_EQ(before.BorderAdjustment, session.model.BorderAdjustment);
  EXPECT_EQ(before.ExchangeRateRegime, session.model.ExchangeRateRegime);
}

// ---- what a table shows and where its values live ----

TEST_F(ShockTest, EveryTableStoredUnchangedLeavesTheModelAsItWas) {
  ComputeSalesTaxBases(m);  // the output tables recompute their export-origin rates from these
  ExpectEveryTableStoresBackUnchanged(session);
  // No table's store may show a message when its values are unchanged.
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(PolynomialShockTest, EveryTableStoredUnchangedLeavesThePolynomialModelAsItWas) {
  ExpectEveryTableStoresBackUnchanged(session);
}

TEST(ShockSampleTest, EveryTableOfTheSampleModelStoredUnchangedLeavesItAsItWas) {
  testing::FakeUi ui;
  Session session(ui);
  ASSERT_TRUE(ReadModelFile(session, std::string(PARVANE_SAMPLE_DATA) + "/SAMPLE.VZM")) << ui.OnlyMessage();
  ExpectEveryTableStoresBackUnchanged(session);
}

// The expected shape of one table: total rows and columns including headings, the number of fixed
// heading rows, and the texts of the corner cell, the first column heading and the last row label.
struct LayoutCase {
  int table;
  int rows, cols, fixedRows;
  std::string corner, firstHeading, lastLabel;
};

TEST_F(ShockTest, TablesHaveTheRowsColumnsAndLabelsOfTheCatalogue) {
  const int n = m.NumIndustries, c = m.NumConsumerGoods, h = m.NumHouseholds, a = m.NumAgents;
  // Sizes follow the model's counts. An industry table has a heading row plus n rows, and one with
  // a TOTAL row has one more, n + 2.
  const LayoutCase cases[] = {
      {0, n + 1, 3, 1, "INDUSTRY", "Labor", m.IndustryName(n)},
      {1, n + 1, 2, 1, "INDUSTRY", "Export Origin", m.IndustryName(n)},
      {3, n + 1, c + 1, 1, "INDUSTRY", m.ConsumerGoodName(1), m.IndustryName(n)},
      {6, n + 1, 5, 1, "INDUSTRY", "Defense (F.)", m.IndustryName(n)},
      {9, 4, 3, 3, "", "Federal", "Target value"},
      {18, a + 2, 3, 1, "RECIPIENT", "Federal", "TOTAL"},
      {20, n + 2, n + 1, 1, "INDUSTRY", m.IndustryName(1), "TOTAL"},
      {24, n + 2, 4, 1, "INDUSTRY", "CCA Rate", "TOTAL"},
      {26, c + 6, h + 1, 1, "", m.AgentName(1), "Omega"},
      {27, 6, 3, 1, "", m.AgentName(h + 1), "Subst. Elasticity"},
      {30, h + 3, 4, 1, "HOUSEHOLD", "Labor Endowment", "TOTAL"},
      {31, 4, 2, 1, "", "Value", "P/E Ratio"},
  };
  for (const LayoutCase& expected : cases) {
    SCOPED_TRACE("table " + std::to_string(expected.table));
    const ShockTableData data = Built(m, expected.table);
    ASSERT_EQ(data.grid.Rows(), expected.rows);
    ASSERT_EQ(data.grid.Cols(), expected.cols);
    EXPECT_EQ(data.grid.FixedRows(), expected.fixedRows);
    EXPECT_EQ(data.grid.FixedCols(), 1);
    EXPECT_EQ(data.grid.Text(0, 0), expected.corner);
    EXPECT_EQ(data.grid.Text(0, 1), expected.firstHeading);
    // rows - 1 is the bottom row, so this checks the last label, such as TOTAL or the last
    // industry name.
    EXPECT_EQ(data.grid.Text(expected.rows - 1, 0), expected.lastLabel);
  }
  const std::pair<int, const char*> titles[] = {{0, "Federal Factor Taxes"},  {8, "Federal Income Tax"},
                                                 {9, "Government Tax Revenue"}, {10, "State/Local Factor Taxes"},
                                                 {17, "State/Local Income Tax"}, {18, "Transfer Payment Shares"},
                                                 {31, "Model Closure"}};
  for (const auto& [table, title] : titles) EXPECT_EQ(ShockTableTitle(table), title);
  EXPECT_EQ(Built(m, 26).grid.Text(1, 0), "Alpha " + m.ConsumerGoodName(1));
  EXPECT_EQ(Built(m, 30).grid.Text(h + 1, 0), "Inventories");
  // Widths: the industry names' sample, a data column's pattern with a blank each side, and
  // the stated exceptions.
  EXPECT_EQ(Built(m, 0).grid.ColumnWidth(0), 18 * kTwipsPerCharacter);
  // Widths are counted in characters times kTwipsPerCharacter. Column 0 of table 0 is 18
  // characters wide and a data column 12, while tables 1, 28 and 18 have their own widths.
  EXPECT_EQ(Built(m, 0).grid.ColumnWidth(1), 12 * kTwipsPerCharacter);
  EXPECT_EQ(Built(m, 1).grid.ColumnWidth(1), 15 * kTwipsPerCharacter);
  EXPECT_EQ(Built(m, 28).grid.ColumnWidth(0), 14 * kTwipsPerCharacter);
  EXPECT_EQ(Built(m, 18).grid.ColumnWidth(2), 13 * kTwipsPerCharacter);
}

/// A data cell of a table and the place in the store the catalogue names for it.
struct PlaceCase {
  // The cell to set and read. place returns a reference into the store, so the test can both write
  // a value there and read it back after storing.
  int table, row, col;
  std::function<double&(ModelStore&)> place;
  bool storedAsTyped = true;  ///< false where a rule recomputes the value on storing
};

TEST_F(ShockTest, EachTableShowsAndStoresTheValuesTheCatalogueNames) {
  const int n = m.NumIndustries, h = m.NumHouseholds, k = m.NumAgentGoods, c = m.NumConsumerGoods;
  const int t = m.NumTaxItems, g = m.NumGoodColumns;
  // Column offsets in the lambdas follow the layout of FederalTaxRates and StateTaxRates. Tables 2
  // to 4 and 12 to 14 add 6, n + 6 and 2n + 6 to the column, and tables 6 and 16 count from t - 4.
  // For example, with n = 4, table 4 column 4 is FederalTaxRates column 2*4+6+4 = 18.
  const PlaceCase cases[] = {
      {0, 2, 2, [](ModelStore& s) -> double& { return s.FederalTaxRates(2, 2); }},
      {1, 3, 1, [](ModelStore& s) -> double& { return s.FederalTaxRates(3, s.ExportTaxColumn); }, false},
      {2, 2, 3, [](ModelStore& s) -> double& { return s.FederalTaxRates(2, 6 + 3); }},
      {3, 4, 2, [n](ModelStore& s) -> double& { return s.FederalTaxRates(4, n + 6 + 2); }},
      {4, 1, 4, [n](ModelStore& s) -> double& { return s.FederalTaxRates(1, 2 * n + 6 + 4); }},
      {5, 2, 1, [n](ModelStore& s) -> double& { return s.FederalTaxRates(2, 3 * n + 7); }},
      {5, 2, 2, [n](ModelStore& s) -> double& { return s.FederalTaxRates(2, 3 * n + 8); }},
      {6, 3, 4, [t](ModelStore& s) -> double& { return s.FederalTaxRates(3, t - 4 + 4); }},
      {7, 1, 2, [](ModelStore& s) -> double& { return s.FederalTaxRates(1, 6); }},
      {8, 2, 2, [](ModelStore& s) -> double& { return s.MarginalTaxRate(0, 2); }},
      {9, 1, 1, [](ModelStore& s) -> double& { return s.FederalTaxRates(0, 0); }, false},
      {9, 2, 2, [](ModelStore& s) -> double& { return s.AchievedRevenue(1); }, false},
      {9, 3, 2, [](ModelStore& s) -> double& { return s.TransferShares(1, 0); }},
      {10, 2, 3, [](ModelStore& s) -> double& { return s.StateTaxRates(2, 3); }},
      {11, 2, 1, [](ModelStore& s) -> double& { return s.StateTaxRates(2, 4); }},
      {11, 2, 2, [](ModelStore& s) -> double& { return s.StateTaxRates(2, s.ExportTaxColumn); }, false},
      {12, 3, 2, [](ModelStore& s) -> double& { return s.StateTaxRates(3, 6 + 2); }},
      {13, 1, 1, [n](ModelStore& s) -> double& { return s.StateTaxRates(1, n + 6 + 1); }},
      {14, 2, 2, [n](ModelStore& s) -> double& { return s.StateTaxRates(2, 2 * n + 6 + 2); }},
      {15, 1, 2, [n](ModelStore& s) -> double& { return s.StateTaxRates(1, 3 * n + 8); }},
      {16, 4, 1, [t](ModelStore& s) -> double& { return s.StateTaxRates(4, t - 4 + 1); }},
      {17, 1, 1, [](ModelStore& s) -> double& { return s.TaxIntercept(1, 1); }},
      {18, 3, 2, [](ModelStore& s) -> double& { return s.TransferShares(1, 3); }},
      {18, h + 1, 1, [h](ModelStore& s) -> double& { return s.TransferShares(0, h + 1); }},
      {19, 2, 3, [g](ModelStore& s) -> double& { return s.GoodCoefficients(2, g - 4 + 3); }},
      {20, 3, 1, [](ModelStore& s) -> double& { return s.DomesticInputCoef(3, 1); }},
      {21, 1, 3, [](ModelStore& s) -> double& { return s.ImportedInputCoef(1, 3); }},
      {22, 2, 2, [n](ModelStore& s) -> double& { return s.GoodCoefficients(2, n + 2); }},
      {23, 4, 1, [n](ModelStore& s) -> double& { return s.GoodCoefficients(4, 2 * n + 1); }},
      {24, 2, 2, [](ModelStore& s) -> double& { return s.GoodCoefficients(2, s.FixedInvestmentColumn); }},
      {24, 3, 3, [](ModelStore& s) -> double& { return s.GoodCoefficients(3, s.InventoryChangeColumn); }},
      {25, 2, 3, [](ModelStore& s) -> double& { return s.Phi(2); }},
      {25, 3, 1, [](ModelStore& s) -> double& { return s.Sigma(3); }},
      {26, 1, 2, [](ModelStore& s) -> double& { return s.AgentUtilityShares(1, 2); }},
      {26, c + 2, 1, [k](ModelStore& s) -> double& { return s.AgentUtilityShares(k + 2, 1); }},
      {26, c + 3, 2, [](ModelStore& s) -> double& { return s.SubBeta(2); }},
      {26, c + 5, 2, [](ModelStore& s) -> double& { return s.Omega(2); }},
      {27, 2, 1, [h](ModelStore& s) -> double& { return s.AgentUtilityShares(2, h + 1); }},
      {27, 4, 2, [h](ModelStore& s) -> double& { return s.AgentUtilityShares(4, h + 2); }},
      {27, 5, 2, [h](ModelStore& s) -> double& { return s.SubBeta(h + 2); }},
      {28, 3, 2, [](ModelStore& s) -> double& { return s.ExportScale(3); }},
      {28, 2, 3, [](ModelStore& s) -> double& { return s.WorldPrice(2); }},
      {29, 1, 1, [](ModelStore& s) -> double& { return s.ArmingtonParams(1, 2); }},
      {29, 1, 2, [](ModelStore& s) -> double& { return s.ArmingtonParams(1, 1); }},
      {30, 2, 2, [](ModelStore& s) -> double& { return s.LaborSupply(2); }},
      {30, h + 1, 3, [](ModelStore& s) -> double& { return s.CapitalEndowment(0); }},
      {31, 2, 1, [](ModelStore& s) -> double& { return s.ForeignSaving; }},
  };
  for (const PlaceCase& place : cases) {
    SCOPED_TRACE("table " + std::to_string(place.table) + " cell (" + std::to_string(place.row) + ", " +
                 std::to_string(place.col) + ")");
    // A distinct value for each table, for example 0.0123 + 26/1000 = 0.0383 for table 26, so a
    // cell showing another table's place would not match.
    const double shown = 0.0123 + place.table / 1000.0;
    // Written into the store before building, so the table must read it from exactly this place.
    place.place(m) = shown;
    ShockTableData data = Built(m, place.table);
    EXPECT_EQ(data.values(place.row, place.col), shown);
    // The text must be the value formatted with the cell's own pattern.
    EXPECT_EQ(data.grid.Text(place.row, place.col), FormatPattern(shown, CellFormat(data, place.row, place.col)));
    // Cells whose value a rule recomputes on storing are checked only for what they show.
    if (!place.storedAsTyped) continue;
    // Doubling makes the stored value differ from the one already there, so the check proves that
    // the store wrote it.
    data.values(place.row, place.col) = 2 * shown;
    ASSERT_TRUE(StoreShockTable(session, data));
    EXPECT_EQ(place.place(m), 2 * shown);
  }
}

TEST_F(ShockTest, CellsWithoutAValueAreBlankAndTotalsSumTheRowsAbove) {
  const int h = m.NumHouseholds, n = m.NumIndustries;
  // Table 30 has households in rows 1 to h, inventories in row h + 1 and the total in row h + 2;
  // column 3 is capital.
  const ShockTableData endowments = Built(m, 30);
  EXPECT_EQ(endowments.grid.Text(h + 1, 1), "");  // inventories hold capital only
  EXPECT_EQ(endowments.grid.Text(h + 1, 2), "");
  double capital = 0;
  for (int a = 0; a <= h; ++a) capital += m.CapitalEndowment(a);
  // The total includes agent 0, which holds the inventories' capital, along with each household,
  // and must match within 1e-12 of the sum.
  EXPECT_NEAR(endowments.values(h + 2, 3), capital, 1e-12 * capital);

  const ShockTableData utility = Built(m, 27);
  EXPECT_EQ(utility.grid.Text(3, 1), "");  // education is not a Federal good
  EXPECT_EQ(utility.grid.Text(1, 2), "");

  const ShockTableData investment = Built(m, 24);
  EXPECT_EQ(investment.grid.Text(n + 1, 1), "");  // no total of CCA rates
  double fixed = 0;
  for (int i = 1; i <= n; ++i) fixed += m.GoodCoefficients(i, m.FixedInvestmentColumn);
  EXPECT_NEAR(investment.values(n + 1, 2), fixed, 1e-12);
  // The total is formatted with the pattern #0.0000000, which gives seven decimals.
  EXPECT_EQ(investment.grid.Text(n + 1, 2), FormatPattern(investment.values(n + 1, 2), "#0.0000000"));
}

TEST_F(ShockTest, GovernmentUtilityValuesThatAreNotPositiveShowEmpty) {
  m.SubBeta(m.NumHouseholds + 1) = 0;
  m.AgentUtilityShares(1, m.NumHouseholds + 1) = -0.2;
  // A zero and a negative value both show as blank texts, while the positive value in row 2 still
  // shows.
  const ShockTableData data = Built(m, 27);
  EXPECT_EQ(data.grid.Text(5, 1), "");
  EXPECT_EQ(data.grid.Text(1, 1), "");
  EXPECT_NE(data.grid.Text(2, 1), "");
}

// ---- income-tax tables ----

TEST_F(PolynomialShockTest, PolynomialIncomeTaxTableHasACoefficientPerPowerThenTheExclusions) {
  ASSERT_TRUE(m.PolynomialIncomeTax);
  ASSERT_EQ(m.IncomeTaxDegree, 3);
  // Government 0 is read by table 8 and government 1 by table 17, as the checks below show.
  m.IncomeTaxFunction(0, income_tax::kSavingExclusion) = 0.25;
  m.IncomeTaxFunction(1, income_tax::kCapitalExclusion) = 0.125;
  ShockTableData federal = Built(m, 8);
  // The heading row, one row for each power 0 to 3, then the saving and capital income exclusions:
  // 1 + 4 + 2 = 7 rows.
  ASSERT_EQ(federal.grid.Rows(), 7);
  ASSERT_EQ(federal.grid.Cols(), 3);
  const char* labels[] = {"", "Y^0", "Y^1", "Y^2", "Y^3", "Saving", "Capital income"};
  for (int r = 1; r < 7; ++r) EXPECT_EQ(federal.grid.Text(r, 0), labels[r]);
  EXPECT_EQ(federal.grid.Text(0, 0), "");
  EXPECT_EQ(federal.grid.Text(0, 1), "Fn. Coefficient");
  EXPECT_EQ(federal.grid.Text(0, 2), "Exclusion from Y");
  for (int power = 0; power <= 3; ++power) {
    EXPECT_EQ(federal.values(power + 1, 1), m.IncomeTaxFunction(0, power));
    // Coefficient rows have no exclusion cell and exclusion rows have no coefficient, so these
    // cells stay blank.
    EXPECT_EQ(federal.grid.Text(power + 1, 2), "");
  }
  EXPECT_EQ(federal.values(5, 2), 0.25);
  EXPECT_EQ(federal.grid.Text(5, 2), "0.25000000000");
  EXPECT_EQ(federal.grid.Text(5, 1), "");
  EXPECT_EQ(Built(m, 17).values(6, 2), 0.125);

  // Row 3 is power 2, so this sets IncomeTaxFunction(0, 2); row 6 column 2 is the capital income
  // exclusion.
  federal.values(3, 1) = 0.004;
  federal.values(6, 2) = 0.5;
  ASSERT_TRUE(StoreShockTable(session, federal));
  EXPECT_EQ(m.IncomeTaxFunction(0, 2), 0.004);
  EXPECT_EQ(m.IncomeTaxFunction(0, income_tax::kCapitalExclusion), 0.5);
  EXPECT_EQ(m.IncomeTaxFunction(1, income_tax::kCapitalExclusion), 0.125);  // the other government's
}

TEST_F(ShockTest, LinearIncomeTaxTableHasAnInterceptAndSlopePerHouseholdThenTheExclusions) {
  ASSERT_FALSE(m.PolynomialIncomeTax);
  const int h = m.NumHouseholds;
  m.IncomeTaxFunction(1, income_tax::kSavingExclusion) = 0.75;
  ShockTableData state = Built(m, 17);
  // One row for each household, plus saving and capital income, plus the heading gives h + 3 rows,
  // with intercept, slope and exclusion columns.
  ASSERT_EQ(state.grid.Rows(), h + 3);
  ASSERT_EQ(state.grid.Cols(), 4);
  EXPECT_EQ(state.grid.Text(0, 1), "Intercept");
  EXPECT_EQ(state.grid.Text(0, 2), "Slope");
  EXPECT_EQ(state.grid.Text(0, 3), "Exclude from Income");
  EXPECT_EQ(state.grid.Text(h + 1, 0), "Saving");
  EXPECT_EQ(state.grid.Text(h + 2, 0), "Capital income");
  for (int r = 1; r <= h; ++r) {
    EXPECT_EQ(state.grid.Text(r, 0), m.AgentName(r));
    EXPECT_EQ(state.values(r, 1), m.TaxIntercept(1, r));
    EXPECT_EQ(state.values(r, 2), m.MarginalTaxRate(1, r));
    EXPECT_EQ(state.grid.Text(r, 3), "");
  }
  EXPECT_EQ(state.values(h + 1, 3), 0.75);
  EXPECT_EQ(state.grid.Text(h + 1, 1), "");

  // Row 2 column 2 is household 2's slope, stored as MarginalTaxRate(1, 2); row h + 2 column 3 is
  // the capital income exclusion.
  state.values(2, 2) = 0.3;
  state.values(h + 2, 3) = 0.2;
  ASSERT_TRUE(StoreShockTable(session, state));
  EXPECT_EQ(m.MarginalTaxRate(1, 2), 0.3);
  EXPECT_EQ(m.IncomeTaxFunction(1, income_tax::kCapitalExclusion), 0.2);
}

// ---- storing rules ----

TEST_F(ShockTest, OutputTablesStoreTheBorderPrincipleAndRecomputeExportOriginRates) {
  const int n = m.NumIndustries;
  // The rates follow the sales-tax accounts of the solution held, whatever the cells
  // that keep the bases of the last solve say (a model file does not hold them).
  ModelStore current = m;
  // current keeps the sales-tax accounts recomputed for the solution held, and it supplies the
  // expected export-origin rates below.
  ASSERT_TRUE(RefreshSalesTaxAccounts(current).Ok());
  // The base cells in column 0 of m are zeroed, so a store that read them instead of recomputing
  // would not give the expected rates.
  for (int i = 1; i <= n; ++i) m.StateTaxRates(i, 0) = m.FederalTaxRates(i, 0) = 0;

  ShockTableData federal = Built(m, kFederalOutputTable);
  for (int i = 1; i <= n; ++i) federal.values(i, 1) = 5;
  federal.secondOption = false;  // destination
  ASSERT_TRUE(StoreShockTable(session, federal));
  EXPECT_EQ(m.BorderAdjustment(0), 0);
  // Positions 4 and 5 of the code take the Federal digit here, and positions 13 and 14 the
  // State/Local one below.
  EXPECT_EQ(m.TaxSystemCode.substr(4, 2), " 0");
  // Under the destination principle every export-origin rate is 0, even though 5 was typed in
  // column 1.
  for (int i = 1; i <= n; ++i) EXPECT_EQ(m.FederalTaxRates(i, m.ExportTaxColumn), 0) << i;

  ShockTableData state = Built(m, kStateOutputTable);
  state.secondOption = true;  // origin
  ASSERT_TRUE(StoreShockTable(session, state));
  EXPECT_EQ(m.BorderAdjustment(1), 1);
  EXPECT_EQ(m.TaxSystemCode.substr(13, 2), " 1");
  int taxed = 0;
  for (int i = 1; i <= n; ++i) {
    ASSERT_GT(current.StateTaxRates(i, 0), 0) << "every good of the example has taxable sales";
    // Under the origin principle the rate is the industry's State/Local sales taxes divided by its
    // base, both taken from current.
    EXPECT_DOUBLE_EQ(m.StateTaxRates(i, m.ExportTaxColumn),
                     current.IndustryAccounts(i, account::kStateSalesTaxes) / current.StateTaxRates(i, 0));
    if (m.StateTaxRates(i, m.ExportTaxColumn) > 0) ++taxed;
  }
  EXPECT_GT(taxed, 0) << "exports carry the State/Local sales taxes";
  // Built again, the tables show the principle the code now holds.
  EXPECT_FALSE(Built(m, kFederalOutputTable).secondOption);
  EXPECT_TRUE(Built(m, kStateOutputTable).secondOption);
}

// A new Armington elasticity alone would move the calibrated import shares; the share
// parameter is calibrated again so that they stay. A share typed with it is kept.
TEST_F(ShockTest, AnArmingtonElasticityChangedAloneKeepsTheImportShare) {
  // CheckModel runs before ImportShare is read and again after storing, so the share is compared
  // as the check leaves it each time.
  ASSERT_TRUE(CheckModel(session, kSimulationMessageTitle));
  const Vector before = m.ImportShare;
  const Matrix parameters = m.ArmingtonParams;
  ShockTableData data = Built(m, 29);
  int changed = 0;
  for (int i = 1; i <= m.NumIndustries; ++i) {
    data.values(i, 1) *= 2;
    // Counts the industries whose share parameter lies strictly between 0 and 1; at least two are
    // needed for the test.
    if (parameters(i, 1) > 0 && parameters(i, 1) < 1) ++changed;
  }
  data.values(1, 2) = 0.3;  // typed with its elasticity: stored as typed
  ASSERT_TRUE(StoreShockTable(session, data));
  EXPECT_EQ(m.ArmingtonParams(1, 1), 0.3);
  ASSERT_GT(changed, 1);
  ASSERT_TRUE(CheckModel(session, kSimulationMessageTitle));
  // Starts at industry 2 because industry 1's share was typed. The others must have their
  // elasticity in column 2 doubled while keeping the old import share within 1e-12.
  for (int i = 2; i <= m.NumIndustries; ++i) {
    SCOPED_TRACE(m.IndustryName(i));
    EXPECT_EQ(m.ArmingtonParams(i, 2), 2 * parameters(i, 2));
    EXPECT_NEAR(m.ImportShare(i), before(i), 1e-12);
  }
}

TEST_F(ShockTest, RevenueTargetsAboveTheBenchmarkGnpAreRefusedAndTheTableShowsTheModelsTargets) {
  const double federal = m.TransferShares(0, 0), state = m.TransferShares(1, 0);
  ShockTableData data = Built(m, kRevenueTable);
  // 0.6 and 0.5 of the benchmark GNP are refused, while 0.3 and 0.2 below are accepted.
  data.values(3, 1) = 0.6 * m.BenchmarkGNP;
  data.values(3, 2) = 0.5 * m.BenchmarkGNP;
  EXPECT_FALSE(StoreShockTable(session, data));
  ASSERT_EQ(ui.OnlyMessage(), "Wrong federal tax revenue target");
  EXPECT_EQ(ui.messages[0].title, "Simulation Error");
  EXPECT_EQ(ui.messages[0].icon, MessageIcon::Warning);
  EXPECT_EQ(m.TransferShares(0, 0), federal);
  EXPECT_EQ(m.TransferShares(1, 0), state);
  // On refusal the table's cells are reset from the model: the value shows the held target and the
  // text shows it formatted.
  EXPECT_EQ(data.values(3, 1), federal);
  EXPECT_EQ(data.grid.Text(3, 2), FormatPattern(state, "######0.0000000"));

  data.values(3, 1) = 0.3 * m.BenchmarkGNP;
  data.values(3, 2) = 0.2 * m.BenchmarkGNP;
  EXPECT_TRUE(StoreShockTable(session, data));
  EXPECT_EQ(m.TransferShares(0, 0), 0.3 * m.BenchmarkGNP);
  EXPECT_EQ(m.TransferShares(1, 0), 0.2 * m.BenchmarkGNP);
}

TEST_F(ShockTest, CcaRatesAreShownPerUnitOfThePERatioAndStoredTimesIt) {
  // A ratio above 1 makes the division and multiplication by it visible.
  ASSERT_GT(m.PERatio, 1);
  ShockTableData data = Built(m, kInvestmentTable);
  // Shown value = replacement per capital / PERatio, and storing multiplies back, so 0.05 typed
  // with a ratio of 20 stores 1.
  EXPECT_DOUBLE_EQ(data.values(2, 1), m.IndustryAccounts(2, account::kReplacementPerCapital) / m.PERatio);
  data.values(2, 1) = 0.05;
  ASSERT_TRUE(StoreShockTable(session, data));
  EXPECT_DOUBLE_EQ(m.IndustryAccounts(2, account::kReplacementPerCapital), 0.05 * m.PERatio);
}

TEST_F(ShockTest, IndustriesWithoutValueAddedShowNoProductionFunctionAndKeepIt) {
  // Setting NoValueAdded(2) to 2 blanks industry 2's row except its name and makes the store
  // ignore the 9 typed there, while industry 1 still stores.
  m.NoValueAdded(2) = 2;
  const double sigma = m.Sigma(2);
  ShockTableData data = Built(m, 25);
  EXPECT_EQ(data.grid.Text(2, 0), m.IndustryName(2));
  for (int c = 1; c <= 3; ++c) EXPECT_EQ(data.grid.Text(2, c), "");
  data.values(2, 1) = 9;
  data.values(1, 1) = 0.7;
  ASSERT_TRUE(StoreShockTable(session, data));
  EXPECT_EQ(m.Sigma(2), sigma);
  EXPECT_EQ(m.Sigma(1), 0.7);
}

TEST_F(ShockTest, ExportElasticitiesAreStoredNegativeAndScalesAndPricesPositive) {
  ShockTableData data = Built(m, 28);
  // Elasticities are stored negative whatever sign is typed, and scales and world prices as
  // positive values: 2 and -2 both give -2, -3 gives 3 and -1.5 gives 1.5.
  data.values(1, 1) = 2;
  data.values(2, 1) = -2;
  data.values(1, 2) = -3;
  data.values(1, 3) = -1.5;
  ASSERT_TRUE(StoreShockTable(session, data));
  EXPECT_EQ(m.ExportElasticity(1), -2);
  EXPECT_EQ(m.ExportElasticity(2), -2);
  EXPECT_EQ(m.ExportScale(1), 3);
  EXPECT_EQ(m.WorldPrice(1), 1.5);
}

TEST_F(ShockTest, InventoriesCapitalIsStoredAsTheCapitalEndowmentOfAgentZero) {
  ShockTableData data = Built(m, 30);
  const int inventories = m.NumHouseholds + 1;
  data.values(inventories, 3) = 12.5;
  data.values(inventories, 1) = 7;  // no place in the model: dropped
  const double labor = m.LaborEndowment(0);
  ASSERT_TRUE(StoreShockTable(session, data));
  EXPECT_EQ(m.CapitalEndowment(0), 12.5);
  // Agent 0's labor endowment keeps its value; only capital is stored for inventories.
  EXPECT_EQ(m.LaborEndowment(0), labor);
}

struct RatioCase {
  double typed;
  int stored;  ///< 0: refused
};

TEST_F(ShockTest, ClosureStoresAPositiveExchangeRateAndThePERatioRoundedHalfToEven) {
  // Worked cases: 24.5 and 25.5 round to the even 24 and 26, -30.6 is stored as 31, 0.5 rounds to
  // 0 and is refused like 0.4 and 0, and 40000 is refused while 32767 is kept.
  const RatioCase cases[] = {{24.5, 24}, {25.5, 26}, {25.4, 25}, {-30.6, 31}, {1.5, 2},
                             {0.5, 0},   {0.4, 0},   {0, 0},     {32767, 32767}, {40000, 0}};
  for (const RatioCase& ratio : cases) {
    SCOPED_TRACE("P/E ratio " + std::to_string(ratio.typed));
    // Reset for each case, because an accepted case changes the model the next one starts from.
    m.PERatio = 20;
    m.ForeignSaving = 4;
    ui.messages.clear();
    ShockTableData data = Built(m, kClosureTable);
    EXPECT_EQ(data.grid.Text(kPERatioRow, 1), "20");
    data.values(kPERatioRow, 1) = ratio.typed;
    // The exchange rate is stored positive as 1.25 while foreign saving keeps its sign as -3, and
    // secondOption set gives ExchangeRateRegime 1.
    data.values(kExchangeRateRow, 1) = -1.25;
    data.values(kForeignSavingRow, 1) = -3;
    data.secondOption = true;
    const bool stored = StoreShockTable(session, data);
    EXPECT_EQ(stored, ratio.stored != 0);
    if (stored) {
      EXPECT_EQ(m.PERatio, ratio.stored);
      EXPECT_EQ(m.ExchangeRate, 1.25);
      EXPECT_EQ(m.ForeignSaving, -3);
      EXPECT_EQ(m.ExchangeRateRegime, 1);
      EXPECT_TRUE(ui.messages.empty());
    } else {
      EXPECT_EQ(ui.OnlyMessage(), kWrongPERatio);
      EXPECT_EQ(m.PERatio, 20);
      EXPECT_EQ(data.values(kPERatioRow, 1), 20);  // the table shows the model again
      EXPECT_EQ(m.ForeignSaving, 4);
    }
  }
}

}  // namespace
}  // namespace parvane
