/*
 * Checks ReadSweepFile, which reads a sweep file line by line into a SweepPlan. On refusal it
 * shows exactly one message through the session's UI, with the sweep file's path first. Each line
 * starts with a keyword, and relative paths are joined to the sweep file's folder. Refusals of a
 * single bad line carry its number; checks on the file as a whole carry none. Those whole-file
 * checks include naming the benchmark once, having a policy, a varied group, and a draw count that
 * fits the design.
 */
#include <gtest/gtest.h>

#include "sensitivity/sweep_file.h"
#include "support/fake_ui.h"
#include "support/temp_folder.h"

namespace parvane::sensitivity {
namespace {

// Carriage-return line endings and a # comment line must be accepted. The policy shock line adds
// an inline policy beside the scenario line.
constexpr char kGood[] =
    "# a comment\r\n"
    "data SAMPLE.CFF\r\n"
    "assumptions /abs/SAMPLE.CAL\r\n"
    "scenario LABOR_TAX.SCN\r\n"
    "policy shock 0:*:1 = X*1.2\r\n"
    "base instrument state:16\r\n"
    "vary armington all factor uniform 0.5 1.5\r\n"
    "vary labor-supply 3 level normal 1.2 0.1 1.05 1.35\r\n"
    "draws 40\r\n"
    "periods 6\r\n"
    "seed 99\r\n"
    "report welfare agents\r\n"
    "report price all\r\n";

TEST(SweepFile, ReadsEveryKindOfLine) {
  testing::TempFolder folder;
  testing::FakeUi ui;
  Session s(ui);
  SweepPlan plan;
  ASSERT_TRUE(ReadSweepFile(s, folder.MakeFile("A.SWEEP", kGood), plan)) << ui.messages.at(0).text;
  // A relative path is joined to the sweep file's folder; an absolute one is kept as written.
  EXPECT_EQ(plan.dataPath, folder / "SAMPLE.CFF");  // relative to the sweep file
  EXPECT_EQ(plan.assumptionsPath, "/abs/SAMPLE.CAL");
  EXPECT_EQ(plan.inlinePolicy.shocks.size(), 1u);
  ASSERT_EQ(plan.base.instruments.size(), 1u);
  EXPECT_EQ(plan.base.instruments[0].row, 16);
  ASSERT_EQ(plan.varied.size(), 2u);
  EXPECT_EQ(plan.varied[1].group, ElasticityGroup::LaborSupply);
  EXPECT_EQ(plan.varied[1].choice, MemberChoice::One);
  EXPECT_EQ(plan.varied[1].member, 3);
  // level, not factor, leaves factor false.
  EXPECT_FALSE(plan.varied[1].factor);
  EXPECT_EQ(plan.varied[1].distribution.kind, DistributionKind::Normal);
  EXPECT_EQ(plan.draws, 40);
  EXPECT_EQ(plan.periods, 6);
  EXPECT_EQ(plan.seed, 99u);
  ASSERT_EQ(plan.reports.size(), 2u);
  EXPECT_EQ(plan.reports[0].figure, FigureRequest::WelfareAgents);
  // report price all gives industry 0.
  EXPECT_EQ(plan.reports[1].industry, 0);
}

TEST(SweepFile, NamesTheBenchmarkByAModelFileInPlaceOfItsData) {
  testing::TempFolder folder;
  testing::FakeUi ui;
  Session s(ui);
  SweepPlan plan;
  std::string text = kGood;
  // Replaces the 15 characters of "data SAMPLE.CFF" with a model line, so the benchmark comes from
  // a model file and dataPath stays empty.
  text.replace(text.find("data SAMPLE.CFF"), 15, "model SAMPLE.VZM");
  ASSERT_TRUE(ReadSweepFile(s, folder.MakeFile("M.SWEEP", text), plan)) << ui.messages.at(0).text;
  EXPECT_EQ(plan.modelPath, folder / "SAMPLE.VZM");
  EXPECT_EQ(plan.dataPath, "");
}

TEST(SweepFile, RefusesABadLineWithItsNumberAndReason) {
  const std::string head = "data D.CFF\nassumptions A.CAL\npolicy instrument state:16\n";
  struct Case {
    std::string text;
    std::string message;
  };
  // Messages without a line number come from checks on the whole file, such as a missing draws
  // line or a draws line that a grid or quadrature design does not allow.
  const Case cases[] = {
      {head + "vary tariffs all factor uniform 0 1\ndraws 4\n",
       "Line 4: unknown elasticity group \"tariffs\" (armington, export, production, labor-supply, saving, goods)"},
      {head + "vary armington some factor uniform 0 1\n", "Line 4: \"some\" is not all, each or the number of an industry"},
      {head + "vary armington all times uniform 0 1\n", "Line 4: \"times\" is neither factor nor level"},
      {head + "vary armington all factor uniform 0,5 1\n", "Line 4: \"0,5\" is not a number"},
      {head + "vary armington all factor uniform 2 1\n", "Line 4: the lower bound must be below the upper bound"},
      {head + "draws -3\n", "Line 4: draws takes a positive whole number"},
      {head + "seed x\n", "Line 4: seed takes a whole number of at most 19 digits"},
      {head + "report gdp\n", "Line 4: report takes welfare [agents], efficiency, mct, revenue, price N|all or output N|all"},
      {head + "policy shock 0:*:1 = X*1,1\n", "Line 4: "},  // the scenario reader's own text follows
      {head + "periods 0\n", "Line 4: periods takes the last period of a dynamic run, a whole number from 1 to 125"},
      {head + "periods 126\n", "Line 4: periods takes the last period of a dynamic run, a whole number from 1 to 125"},
      {head + "dynamic yes\n", "Line 4: \"dynamic\" is not a sweep line"},
      {head + "draws 4\n", "no vary line says which elasticities vary"},
      {"assumptions A.CAL\npolicy instrument state:16\nvary armington all factor uniform 0.5 1\ndraws 4\n",
       "no data line names the pre-calibrated data file"},
      {"model M.VZM\n" + head + "vary armington all factor uniform 0.5 1\ndraws 4\n",
       "a data line and a model line: name the benchmark once"},
      {"data D.CFF\nassumptions A.CAL\nvary armington all factor uniform 0.5 1\ndraws 4\n",
       "no scenario or policy line says what the policy changes"},
      {head + "vary armington all factor uniform 0.5 1\n", "no draws line gives the number of draws"},
      {head + "vary armington all factor grid 0.5 1\ndraws 4\n", "line 4: a grid of values needs the line design grid"},
      {head + "design quadrature\nvary armington all factor lognormal 0 1 0.5 2\n",
       "line 5: quadrature needs a symmetric distribution"},
      {head + "design quadrature\nvary armington all factor uniform 0.5 2\ndraws 4\n",
       "a grid or quadrature design sets its own number of draws"},
  };
  testing::TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    testing::FakeUi ui;
    Session s(ui);
    SweepPlan plan;
    // Each case gets a fresh UI and session, so exactly one message is expected per case.
    EXPECT_FALSE(ReadSweepFile(s, folder.MakeFile("B.SWEEP", c.text), plan));
    ASSERT_EQ(ui.messages.size(), 1u);
    // This is a substring match, so the shock case checks only the line prefix; the scenario
    // reader's own text follows it.
    EXPECT_NE(ui.messages[0].text.find(c.message), std::string::npos) << ui.messages[0].text;
    EXPECT_EQ(ui.messages[0].text.rfind(folder / "B.SWEEP", 0), 0u);  // the file is named first
  }
}

}  // namespace
}  // namespace parvane::sensitivity
