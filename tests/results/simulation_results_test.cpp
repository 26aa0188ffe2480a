// The results window's logic: loading a result for viewing, View Results, paging that
// wraps, the labels, status texts and remembered file names; and the batch tool's results
// command with its short forms and output formats.

#include "results/simulation_results.h"

#include <gtest/gtest.h>

#include "results/results_tables.h"
#include "support/batch_run.h"
#include "support/fake_ui.h"
#include "support/temp_folder.h"

namespace parvane {
namespace {

const std::string kSample = std::string(PARVANE_SAMPLE_DATA) + "/SAMPLE.VZM";

// Chooser that ignores its prompt, counts its calls in *asked when given, and returns path;
// std::nullopt plays a cancelled dialog.
OpenFileChooser Choosing(std::optional<std::string> path, int* asked = nullptr) {
  return [path, asked](const std::string&) {
    if (asked) ++*asked;
    return path;
  };
}

TEST(SimulationResults, ViewResultsOpensTheWindowOnlyForALoadedFile) {
  testing::FakeUi ui;
  Session s(ui);
  int closed = 0, asked = 0;
  const auto close = [&] { ++closed; };
  // A cancel shows nothing and a missing file only the reader's message; close runs only once a
  // file has loaded.
  EXPECT_FALSE(ViewResults(s, "Simulation Error", Choosing(std::nullopt, &asked), close)) << "cancelled";
  EXPECT_FALSE(ViewResults(s, "Simulation Error", Choosing("/no/such/FILE.VZM"), close));
  EXPECT_EQ(closed, 0);
  EXPECT_EQ(ui.messages.size(), 1u) << "the reader's message only";
  EXPECT_TRUE(ViewResults(s, "Simulation Error", Choosing(kSample, &asked), close));
  EXPECT_EQ(closed, 1);
  // Only the first and third calls passed the counter.
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(s.model.ModelFileName, kSample);

  const AfterReadCheck refuse = [](const ModelStore&) { return false; };
  // A check that refuses the model makes loading fail even for a readable file.
  EXPECT_FALSE(LoadSolutionForViewing(s, "Simulation Error", kSample, {}, refuse));
}

TEST(SimulationResults, PagesWrapAndTheWindowSaysWhatItShows) {
  testing::FakeUi ui;
  Session s(ui);
  MemorySettingsStore settings;
  ASSERT_TRUE(LoadSolutionForViewing(s, "Simulation Error", kSample));
  SimulationResults view(s, settings, "");
  view.Activate();
  // Activate stores the input file as the base case in the settings.
  EXPECT_EQ(settings.Get(kProgramSection, kBaseCaseKey), kSample);
  EXPECT_EQ(view.Label1(), "Input: " + kSample);
  EXPECT_EQ(view.Label2(), "Output: ");
  view.SetStatus(ResultsControl::OutputLabel);
  // The output label is empty here, and its status text says no output file was named.
  EXPECT_EQ(view.Status(), "You simulated without naming an output file");

  EXPECT_EQ(view.Page(), 0);
  EXPECT_EQ(view.FrameCaption(), "Equation Errors");
  view.SetStatus(ResultsControl::Back);
  // Status texts number tables from 1: Back from page 0 names Table 13, the last page, and moves
  // to page 12; Ahead from there wraps to 0.
  EXPECT_EQ(view.Status(), "Click here to see Table 13");
  view.Back();
  EXPECT_EQ(view.Page(), 12);
  EXPECT_EQ(view.FrameCaption(), "State/Local Tax Revenue");
  view.SetStatus(ResultsControl::Ahead);
  EXPECT_EQ(view.Status(), "Click here to see Table 1");
  view.Ahead();
  EXPECT_EQ(view.Page(), 0);

  // Menu entry 3 opens page 3; its grid status notes domestic saving, and its table matches what
  // BuildResultsTable builds for that page.
  view.ShowPage(ResultsMenu().at(3).page);
  EXPECT_EQ(view.FrameCaption(), "Dynamic Welfare Changes");
  view.SetStatus(ResultsControl::Grid);
  EXPECT_EQ(view.Status(), "Welfare change excludes the value of domestic saving");
  EXPECT_EQ(view.Table().Rows(), BuildResultsTable(s.model, 3).Rows());

  EXPECT_FALSE(view.OpenFile(Choosing(std::nullopt)));
  EXPECT_EQ(view.Page(), 3) << "a cancelled open keeps the table";
}

TEST(ResultsCommand, ShortFormsAndFormats) {
  testing::TempFolder folder;
  const std::string result = testing::Quoted(kSample);
  const testing::BatchRun errors = testing::RunBatch(folder, "errors " + result);
  const testing::BatchRun page0 = testing::RunBatch(folder, "results " + result + " --page 0");
  ASSERT_EQ(errors.status, 0) << errors.err;
  // errors and welfare are short forms: their output equals --page 0 and --page 2.
  EXPECT_EQ(errors.out, page0.out);
  const testing::BatchRun welfare = testing::RunBatch(folder, "welfare " + result);
  const testing::BatchRun page2 = testing::RunBatch(folder, "results " + result + " --page 2");
  ASSERT_EQ(welfare.status, 0) << welfare.err;
  EXPECT_EQ(welfare.out, page2.out);
  // The printed welfare page keeps the "=" of its labels, which ChartLabel strips for charts.
  EXPECT_NE(welfare.out.find("=efficiency gain"), std::string::npos);

  const testing::BatchRun csv = testing::RunBatch(folder, "results " + result + " --page 12 --format csv");
  ASSERT_EQ(csv.status, 0) << csv.err;
  EXPECT_EQ(csv.out.find("State/Local Tax Revenue"), std::string::npos) << "no caption in a spreadsheet form";
  EXPECT_NE(csv.out.find(",Property,"), std::string::npos) << csv.out;

  const testing::BatchRun text = testing::RunBatch(folder, "results " + result + " --page 1 --format text -o " +
                                                                testing::Quoted(folder / "F.out"));
  ASSERT_EQ(text.status, 0) << text.err;
  // In text form the output file starts with the page-1 caption line.
  EXPECT_EQ(testing::ReadFileBytes(folder / "F.out").rfind("Excess Factor Demands and Factor Prices\n", 0), 0u);

  const struct {
    const char* arguments;
    const char* message;
  } refused[] = {
      {" --format wk1", "needs an output file"},
      {" --format xls", "--format must be"},
      {" --format csv -o OUT.dif", "does not end in .csv"},
      {" -o OUT.xls", "does not end in .txt, .dif, .wk1 or .csv"},
  };
  // Each refused combination fails with its message on err and writes nothing to out: wk1 without
  // -o, an unknown format, a format that disagrees with the -o extension, and an unknown
  // extension.
  for (const auto& r : refused) {
    const testing::BatchRun run = testing::RunBatch(folder, "results " + result + r.arguments);
    EXPECT_NE(run.status, 0) << r.arguments;
    EXPECT_NE(run.err.find(r.message), std::string::npos) << r.arguments << ": " << run.err;
    EXPECT_EQ(run.out, "") << r.arguments;
  }
}

}  // namespace
}  // namespace parvane
