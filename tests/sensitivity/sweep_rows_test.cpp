/*
 * Tests how a sensitivity sweep's rows are written as CSV, read back and summarised. CsvLine
 * writes cells as one CRLF-ended line. SplitCsvLine and ParseRows read those lines back and check
 * them against an expected header. SummarizeRows then turns a parsed RowsFile into per-column
 * statistics, so ParseRows has to run first. The test files are built from kHeader and Row, so
 * each row has the header's eleven cells.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "sensitivity/sweep_rows.h"
#include "sensitivity/sweep_summary.h"

namespace parvane::sensitivity {
namespace {

// Eleven column names. Row fills them in the same order, so column 5 holds the figure "EV total"
// and column 9 holds the status.
const std::vector<std::string> kHeader = {"draw", "draws", "design", "weight", "armington:all", "EV total",
                                          "base passes", "policy passes", "policy method", "status", "message"};

// Builds one row of a three-draw sweep from the given draw number and figure. The defaults make it
// a solved row with no message.
std::vector<std::string> Row(int draw, const std::string& value, const std::string& status = kSolvedStatus,
                             const std::string& message = "") {
  return {std::to_string(draw), "3", "monte-carlo", "0.333", "1.1", value, "2", "9", "standard", status, message};
}

TEST(SweepRows, CellsWithCommasQuotesAndLineBreaksRoundTrip) {
  // Each cell needs different quoting: a comma, embedded quotes, a CRLF inside the cell, an empty
  // cell, and text that looks like a number but must stay as written.
  const std::vector<std::string> cells = {"plain", "a,b", "say \"no\"", "two\r\nlines", "", "1E-05"};
  const std::string line = CsvLine(cells);
  // The trailing CRLF is cut off before splitting, because SplitCsvLine takes a line without its
  // line end.
  ASSERT_EQ(line.substr(line.size() - 2), "\r\n");
  EXPECT_EQ(SplitCsvLine(line.substr(0, line.size() - 2)), cells);
  // A quote that never closes gives no result, not a cell.
  EXPECT_FALSE(SplitCsvLine("\"open"));
}

TEST(SweepRows, AHalfWrittenLastRowIsNotARow) {
  // Only draws 1 and 3 are written in full. The tail added below starts draw 2 but stops mid-cell.
  const std::string whole = CsvLine(kHeader) + CsvLine(Row(1, "0.5")) + CsvLine(Row(3, "-0.25"));
  RowsFile file;
  std::string error;
  // The 12 characters "2,3,monte-ca" have no line end. They are counted in partialTail and kept
  // out of rows and wholeLength.
  ASSERT_TRUE(ParseRows(whole + "2,3,monte-ca", &kHeader, file, error)) << error;
  EXPECT_EQ(file.rows.size(), 2u);
  EXPECT_EQ(file.wholeLength, whole.size());
  EXPECT_EQ(file.partialTail, 12u);
  // rows is keyed by draw number, not by position: draw 3 is found at key 3 although it is only
  // the second row.
  EXPECT_EQ(file.rows.at(3)[5], "-0.25");
}

TEST(SweepRows, RowsThatCannotBelongToTheSweepAreRefused) {
  const std::string head = CsvLine(kHeader);
  std::vector<std::string> shortRow = Row(2, "1");
  shortRow.pop_back();
  struct Case {
    std::string text;
    const char* error;
  };
  const Case cases[] = {
      {head + CsvLine(Row(1, "1")) + CsvLine(Row(1, "1")), "line 3: draw 1 appears twice"},
      {head + CsvLine(Row(4, "1")), "line 2: \"4\" is not the number of a draw"},
      {head + CsvLine(Row(0, "1")), "line 2: \"0\" is not the number of a draw"},
      {head + CsvLine(shortRow), "line 2: 10 cells where the header has 11"},
      {"draw,x\r\n", "its header is not that of this sweep (other varied groups or figures)"},
  };
  for (const Case& c : cases) {
    RowsFile file;
    std::string error;
    EXPECT_FALSE(ParseRows(c.text, &kHeader, file, error));
    EXPECT_EQ(error, c.error);
  }
}

TEST(SweepSummary, StatisticsOfASample) {
  std::vector<double> values;
  // Values run from -10 to 90. In sorted order, index 5 is -5, index 50 is 40 and index 95 is 85,
  // which gives p5, p50 and p95.
  for (int k = 1; k <= 101; ++k) values.push_back(k - 11);  // -10 .. 90: 10 of 101 below 0
  const ColumnSummary s = Summarize("x", values, false);
  EXPECT_DOUBLE_EQ(s.mean, 40);
  EXPECT_NEAR(s.sd, std::sqrt(101 * 102 / 12.0), 1e-12);  // sample sd of 101 consecutive integers
  EXPECT_DOUBLE_EQ(s.p5, -5);
  EXPECT_DOUBLE_EQ(s.p50, 40);
  EXPECT_DOUBLE_EQ(s.p95, 85);
  // The 10 negative values out of 101 give a share of 10/101.
  EXPECT_DOUBLE_EQ(s.signFlipShare, 10.0 / 101);
  const ColumnSummary q = Summarize("x", {1, 3}, true);  // two quadrature points: mean 2, sd 1
  EXPECT_DOUBLE_EQ(q.mean, 2);
  EXPECT_DOUBLE_EQ(q.sd, 1);
  // With the flag set, no median is computed (it is NaN). The sd of 1 divides by n; dividing by
  // n-1 would give about 1.41.
  EXPECT_TRUE(std::isnan(q.p50));
}

TEST(SweepSummary, FailedDrawsAndEmptyCellsAreLeftOutAndCounted) {
  RowsFile file;
  std::string error;
  // Draw 2 failed and its figure cell is empty. Only draws 1 and 3, with figures 2 and 4, enter
  // the figure column, so its mean is 3.
  ASSERT_TRUE(ParseRows(CsvLine(kHeader) + CsvLine(Row(1, "2")) + CsvLine(Row(2, "", "failed", "policy: no")) +
                            CsvLine(Row(3, "4")),
                        &kHeader, file, error))
      << error;
  const SweepSummary summary = SummarizeRows(file);
  EXPECT_EQ(summary.draws, 3);
  EXPECT_EQ(summary.solved, 2);
  EXPECT_EQ(summary.failed, 1);
  ASSERT_EQ(summary.columns.size(), 2u);  // the value drawn and the figure
  EXPECT_EQ(summary.columns[1].name, "EV total");
  EXPECT_EQ(summary.columns[1].values, 2);
  EXPECT_DOUBLE_EQ(summary.columns[1].mean, 3);
}

}  // namespace
}  // namespace parvane::sensitivity
