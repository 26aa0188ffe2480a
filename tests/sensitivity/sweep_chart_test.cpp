#include <gtest/gtest.h>

#include <numeric>

#include "sensitivity/sweep_chart.h"

namespace parvane::sensitivity {
namespace {

/// A rows file with one figure column titled `figure`, a solved draw per value and one
/// failed draw.
RowsFile Rows(const std::string& figure, const std::vector<std::string>& values) {
  std::string text = "draw,draws,design,weight,armington:all," + figure +
                     ",base passes,policy passes,policy method,status,message\r\n";
  const std::string draws = std::to_string(values.size() + 1);
  int draw = 0;
  for (const std::string& v : values)
    text += std::to_string(++draw) + "," + draws + ",monte-carlo,0.1,1," + v + ",3,4,standard,solved,\r\n";
  text += std::to_string(++draw) + "," + draws + ",monte-carlo,0.1,1,,3,,,failed,policy: no solution\r\n";
  RowsFile rows;
  std::string error;
  EXPECT_TRUE(ParseRows(text, nullptr, rows, error)) << error;
  return rows;
}

double Sum(const std::vector<double>& v) { return std::accumulate(v.begin(), v.end(), 0.0); }

TEST(WelfareHistogram, CountsEverySolvedDrawOnceInBinsOfEqualWidth) {
  const ChartData chart = WelfareHistogram(Rows("EV total", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}));
  ASSERT_EQ(chart.series.size(), 1u);
  // Sturges: 1 + log2(10) rounded up, 5 bins of width 1.8 over [0, 9].
  ASSERT_EQ(chart.categories.size(), 5u);
  EXPECT_EQ(chart.series[0].values, (std::vector<double>{2, 2, 2, 2, 2}));
  EXPECT_EQ(chart.categories.front(), "0 to 1.8");
  EXPECT_EQ(chart.categories.back(), "7.2 to 9");  // the largest value is in the last bin
  EXPECT_NE(chart.title.find("EV total"), std::string::npos);
  EXPECT_NE(chart.note.find("10 solved draws"), std::string::npos) << chart.note;
}

TEST(WelfareHistogram, EqualValuesMakeOneBarAndNoWelfareNoChart) {
  const ChartData dynamic = WelfareHistogram(Rows("PV EV total", {"-0.5", "-0.5", "-0.5"}));
  ASSERT_EQ(dynamic.categories.size(), 1u);
  EXPECT_EQ(Sum(dynamic.series.at(0).values), 3);
  EXPECT_TRUE(WelfareHistogram(Rows("MC of taxes", {"1.2", "1.3"})).Empty());
  EXPECT_TRUE(WelfareHistogram(Rows("EV total", {})).Empty());  // the failed draw alone
}

}  // namespace
}  // namespace parvane::sensitivity
