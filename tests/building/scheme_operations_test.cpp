/*
 * Tests the aggregation helpers and the special-sector search. AggregateRows and AggregateColumns
 * merge the items of a 1-based matrix by a scheme whose entry k names the item that k is merged
 * into. An item whose entry is itself is retained, and chains are followed to it. The helpers then
 * move the retained items to the front and lower the count. SchemeProblem explains why a scheme is
 * refused, and a refused scheme leaves the matrix and count unchanged. Powers builds matrices
 * whose sums show which rows were added, and Transposed reruns the same cases on columns.
 * FindTradeAndRestOfWorld picks sectors by words in their names.
 */
#include "building/scheme_operations.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/fake_ui.h"

namespace parvane {
namespace {

using testing::FakeUi;

// Entry k of the vector goes to position k+1, giving the 1-based layout of the scheme.
IntVector Scheme(std::vector<int> entries) {
  IntVector scheme(static_cast<int>(entries.size()));
  for (std::size_t k = 0; k < entries.size(); ++k)
    scheme(static_cast<int>(k) + 1) = static_cast<std::int16_t>(entries[k]);
  return scheme;
}

/// rows x 2 matrix whose row i holds 10^i in column 1 and 2 * 10^i in column 2, so every sum
/// of rows shows which rows went into it; row and column 0 hold markers.
Matrix Powers(int rows) {
  Matrix m(rows, 2);
  double p = 1;
  for (int i = 1; i <= rows; ++i) {
    p *= 10;
    m(i, 1) = p;
    m(i, 2) = 2 * p;
    m(i, 0) = -i;
  }
  m(0, 1) = m(0, 2) = -99;
  return m;
}

/// The transpose, for the same cases on columns.
Matrix Transposed(const Matrix& m) {
  // The bounds are swapped and row and column 0 are copied too, so the -99 marker of Powers lands
  // in (1,0), which the column test checks.
  Matrix t(m.UpperCol(), m.UpperRow());
  for (int i = 0; i <= m.UpperRow(); ++i)
    for (int j = 0; j <= m.UpperCol(); ++j) t(j, i) = m(i, j);
  return t;
}

struct MergeCase {
  const char* name;
  std::vector<int> scheme;
  std::vector<double> column1;  // expected column 1 of the retained rows, in order
};

// Worked example, "into a later item": row 1 (10) joins row 4 (10000), giving 10010, and rows 2,
// 3, 4 keep their order. "Chain into a later head": 3 goes to 2, which goes to 4, so 100 + 1000 +
// 10000 = 11100, while row 1 stays 10.
const MergeCase kMergeCases[] = {
    {"identity", {1, 2, 3, 4}, {10, 100, 1000, 10000}},
    {"items 2 and 3 into item 2", {1, 2, 2, 4}, {10, 1100, 10000}},
    {"into a later item", {4, 2, 3, 4}, {100, 1000, 10010}},
    {"everything into one", {3, 3, 3, 3}, {11110}},
    // Chains: an entry pointing to an item that is merged into a third one.
    {"chain through a later item", {2, 3, 3, 4}, {1110, 10000}},
    {"chain through an earlier item", {1, 1, 2, 3}, {11110}},
    {"chain into a later head", {1, 4, 2, 4}, {10, 11100}},
};

// Column 2 is checked against twice column 1, which shows that whole rows were summed and moved
// together.
TEST(AggregateRows, MergesIntoTheRetainedRowsAndCompacts) {
  for (const MergeCase& c : kMergeCases) {
    SCOPED_TRACE(c.name);
    Matrix m = Powers(4);
    const Matrix before = m;
    int rows = 4;
    ASSERT_TRUE(AggregateRows(rows, 2, m, Scheme(c.scheme)));
    ASSERT_EQ(rows, static_cast<int>(c.column1.size()));
    for (int i = 1; i <= rows; ++i) {
      EXPECT_EQ(m(i, 1), c.column1[i - 1]) << "row " << i;
      EXPECT_EQ(m(i, 2), 2 * c.column1[i - 1]) << "row " << i;
    }
    // Column 0 and row 0 are the caller's; nothing is moved there.
    for (int i = 0; i <= 4; ++i) EXPECT_EQ(m(i, 0), before(i, 0));
    EXPECT_EQ(m(0, 1), -99);
  }
}

TEST(AggregateColumns, MergesIntoTheRetainedColumnsAndCompacts) {
  for (const MergeCase& c : kMergeCases) {
    SCOPED_TRACE(c.name);
    Matrix m = Transposed(Powers(4));
    int cols = 4;
    ASSERT_TRUE(AggregateColumns(2, cols, m, Scheme(c.scheme)));
    ASSERT_EQ(cols, static_cast<int>(c.column1.size()));
    for (int j = 1; j <= cols; ++j) {
      EXPECT_EQ(m(1, j), c.column1[j - 1]) << "column " << j;
      EXPECT_EQ(m(2, j), 2 * c.column1[j - 1]) << "column " << j;
    }
    EXPECT_EQ(m(1, 0), -99);
  }
}

TEST(AggregateRows, RowsBeyondTheRetainedOnesKeepWhatTheyHeld) {
  // 1, 2, 2, 4: row 4 moves up to row 3; row 4 itself is left as it was.
  Matrix m = Powers(4);
  int rows = 4;
  ASSERT_TRUE(AggregateRows(rows, 2, m, Scheme({1, 2, 2, 4})));
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(m(3, 1), 10000);
  // The compacted count drops to 3, but row 4 still holds its own 10000 rather than being cleared.
  EXPECT_EQ(m(4, 1), 10000);
}

TEST(AggregateRows, OnlyTheGivenRowsAndColumnsTakePart) {
  // A scheme longer than the rows (the consumption-goods scheme carries three extra
  // entries) and a matrix wider than the columns aggregated.
  Matrix m = Powers(4);
  int rows = 3;
  // Worked example: rows 1 and 2 of column 1 merge into 110. Column 2 keeps 20 because only one
  // column takes part. Row 3 moves up to row 2 as 1000, and row 4, outside the count, is
  // untouched.
  ASSERT_TRUE(AggregateRows(rows, 1, m, Scheme({1, 1, 3, 4, 5, 6})));
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(m(1, 1), 110);
  EXPECT_EQ(m(1, 2), 20);  // column 2 was not aggregated
  EXPECT_EQ(m(2, 1), 1000);
  EXPECT_EQ(m(4, 1), 10000);
}

TEST(AggregateRows, UnsoundSchemesAreRefusedAndChangeNothing) {
  struct Case {
    const char* name;
    std::vector<int> scheme;
    std::string problem;
  };
  // A circle is a chain that comes back to an item without meeting an entry equal to its own
  // index. In {2, 3, 4, 2} the chain from item 1 enters the circle 2, 3, 4, and the problem is
  // named at item 1.
  const Case cases[] = {
      {"circle without a head", {1, 3, 2, 4},
       "Item 2 is merged along a circle of entries that reaches no retained item."},
      {"long circle reached from outside", {2, 3, 4, 2},
       "Item 1 is merged along a circle of entries that reaches no retained item."},
      {"entry beyond the items", {1, 5, 3, 4},
       "Item 2 is merged into item 5, which is not one of the items 1 to 4."},
      {"entry zero reached through a chain", {1, 4, 3, 0},
       "Item 4 is merged into item 0, which is not one of the items 1 to 4."},
      {"negative entry", {1, 2, -3, 4},
       "Item 3 is merged into item -3, which is not one of the items 1 to 4."},
      {"fewer entries than rows", {1, 2, 3}, "The scheme has 3 entries for 4 items."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const IntVector scheme = Scheme(c.scheme);
    // SchemeProblem returns an empty string for a sound scheme and otherwise the first problem
    // found, as the two sound schemes below confirm.
    EXPECT_EQ(SchemeProblem(scheme, 4), c.problem);

    Matrix m = Powers(4);
    const Matrix before = m;
    int rows = 4;
    EXPECT_FALSE(AggregateRows(rows, 2, m, scheme));
    EXPECT_EQ(rows, 4);
    // The whole matrix, including row and column 0, must equal the copy taken before the call.
    EXPECT_EQ(m, before);

    Matrix t = Transposed(Powers(4));
    const Matrix tBefore = t;
    int cols = 4;
    EXPECT_FALSE(AggregateColumns(2, cols, t, scheme));
    EXPECT_EQ(cols, 4);
    EXPECT_EQ(t, tBefore);
  }
  for (const auto& sound : {std::vector<int>{1, 2, 2, 4}, std::vector<int>{2, 3, 3, 4}})
    EXPECT_EQ(SchemeProblem(Scheme(sound), 4), "");
}

TEST(AggregateRows, CountsBeyondTheMatrixAreRefused) {
  Matrix m = Powers(2);
  const Matrix before = m;
  // A count larger than the matrix in either direction is refused, and neither the count nor the
  // matrix changes.
  int rows = 3;
  EXPECT_FALSE(AggregateRows(rows, 2, m, Scheme({1, 2, 3})));
  rows = 2;
  EXPECT_FALSE(AggregateRows(rows, 3, m, Scheme({1, 2})));
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(m, before);
}

// ---------------------------------------------------------------- trade and rest of world

NameList Names(std::vector<std::string> names) {
  // Names are placed 1-based like Scheme, and entry 0 is left empty.
  NameList list(static_cast<int>(names.size()));
  for (std::size_t k = 0; k < names.size(); ++k) list(static_cast<int>(k) + 1) = names[k];
  return list;
}

TEST(FindTradeAndRestOfWorld, RecognisesTheSectorsByWordsInTheirNames) {
  struct Case {
    const char* name;
    std::vector<std::string> names;
    int trade, restOfWorld;
  };
  // Zero means no such sector was found. "Growing crops" contains "row" yet is not taken as rest
  // of world. With two rest-of-world names, the earlier index 2 is returned.
  const Case cases[] = {
      {"English", {"Agriculture", "Wholesale and retail trade", "Rest of world"}, 2, 3},
      {"lower case, with 'the'", {"rest of the world", "trade"}, 2, 1},
      {"German", {"Ausland", "Einzelhandel"}, 2, 1},
      {"Spanish", {"Comercio", "Resto del mundo"}, 1, 2},
      {"French", {"Commerce de gros", "Reste du monde"}, 1, 2},
      {"abbreviated", {"R.O.W.", "TRADE"}, 2, 1},
      {"ROW inside a longer word", {"Growing crops", "Trade", "ROW"}, 2, 1},
      {"neither", {"Agriculture", "Mining"}, 0, 0},
      {"first rest-of-world name wins", {"Trade", "Foreign (ROW)", "Rest of world"}, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeUi ui;
    Session session(ui);
    const SpecialSectors found =
        FindTradeAndRestOfWorld(session, "Aggregation Error", Names(c.names), static_cast<int>(c.names.size()));
    EXPECT_EQ(found.trade, c.trade);
    EXPECT_EQ(found.restOfWorld, c.restOfWorld);
    EXPECT_TRUE(ui.messages.empty());
  }
}

TEST(FindTradeAndRestOfWorld, ASecondTradeSectorIsNoticedAndTheFirstKept) {
  FakeUi ui;
  Session session(ui);
  const NameList names =
      Names({"Farms", "Wholesale trade", "Retail trade", "Foreign trade", "Rest of world"});
  // Trade keeps the first match, 2, and a single message names the first two trade sectors found.
  const SpecialSectors found = FindTradeAndRestOfWorld(session, "Aggregation Error", names, 5);
  EXPECT_EQ(found.trade, 2);
  EXPECT_EQ(found.restOfWorld, 5);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text,
            "Only one Trade sector is allowed\r\rYou will have to aggregate \"Wholesale trade\" to "
            "Retail trade\ror avoid using the same words twice when naming industries");
  EXPECT_EQ(ui.messages[0].title, "Aggregation Error");
  EXPECT_EQ(ui.messages[0].icon, MessageIcon::None);
}

TEST(FindTradeAndRestOfWorld, LooksOnlyAtTheCountedNames) {
  FakeUi ui;
  Session session(ui);
  const NameList names = Names({"Farms", "Trade", "Retail trade", "Rest of world"});
  // With a count of 2, "Rest of world" at index 4 is never looked at, so restOfWorld stays 0.
  const SpecialSectors found = FindTradeAndRestOfWorld(session, "Aggregation Error", names, 2);
  EXPECT_EQ(found.trade, 2);
  EXPECT_EQ(found.restOfWorld, 0);
  EXPECT_TRUE(ui.messages.empty());
  // A count beyond the list is held to the list.
  EXPECT_EQ(FindTradeAndRestOfWorld(session, "Aggregation Error", names, 9).restOfWorld, 4);
}

}  // namespace
}  // namespace parvane
