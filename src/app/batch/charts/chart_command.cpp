// parvane-batch chart: the charts of the workbench's result and comparison windows written
// as PNG or SVG without a display. The only command that uses Qt; it starts a QApplication
// on the offscreen platform (unless another platform is asked for) only when it runs.
#include <QApplication>
#include <QFileInfo>
#include <memory>
#include <string>
#include <vector>

#include "app/batch/charts/chart_file.h"
#include "app/batch/commands.h"
#include "app/batch/result_reading.h"
#include "app/batch/output_checks.h"
#include "charts/chart_drawing.h"
#include "comparison/comparison_charts.h"
#include "results/results_chart.h"
#include "results/results_tables.h"
#include "results/simulation_results.h"
#include "results/welfare.h"
#include "shell/captions.h"
#include "shell/paths.h"
#include "shell/settings_store.h"
#include "simulation/dynamic_run_files.h"

namespace parvane::batch {

namespace {

constexpr char kChartTitle[] = "Chart";
/// The pages a chart shows when none is asked for: the welfare changes, where the
/// comparison's are on page 3, and the welfare paths of a dynamic run.
constexpr int kResultsDefaultPage = 2;
constexpr int kCompareDefaultPage = 3;

struct ChartOptions {
  std::vector<std::string> inputs;
  int page = -1;
  int column = 0;
  std::string output;
};

bool PageInRange(Session& session, int page, int count) {
  if (page >= 0 && page < count) return true;
  session.ui.Show("The page must be 0 to " + std::to_string(count - 1) + ", not " + std::to_string(page) + ".",
                  kChartTitle, MessageIcon::Error);
  return false;
}

/// A chart of a result page, from the table the results window shows.
bool ResultChart(Session& session, const ChartOptions& o, ChartData& chart, std::vector<CommandInput>& inputs) {
  const int page = o.page < 0 ? kResultsDefaultPage : o.page;
  if (!PageInRange(session, page, kResultsPageCount)) return false;
  inputs = ModelPairInputs(o.inputs[0], "the result file");
  const std::optional<WelfareMessages> welfare = ReadResultForViewing(session, kChartTitle, o.inputs[0]);
  if (!welfare) return false;
  if (welfare->shown > 0 && (page == 2 || page == 3)) {
    session.ui.Show("The welfare changes of this result cannot be computed.", kChartTitle, MessageIcon::Error);
    return false;
  }
  inputs.push_back({session.model.DataFileName, "the data file the result names"});
  chart = ResultsChart(BuildResultsTable(session.model, page), page, ResultsPageCaption(session.model, page), o.column);
  return true;
}

/// A chart of a compared page: the percentage changes of one of its columns.
bool ComparedChart(Session& session, const ChartOptions& o, ChartData& chart, std::vector<CommandInput>& inputs) {
  const int page = o.page < 0 ? kCompareDefaultPage : o.page;
  if (!PageInRange(session, page, kComparePageCount)) return false;
  MemorySettingsStore settings;
  StaticComparison comparison(session, settings, o.inputs[0], o.inputs[1]);
  if (comparison.Run() != StaticComparison::Outcome::Compared) return false;
  inputs = ModelPairInputs(o.inputs[0], "the base case");
  for (CommandInput& input : ModelPairInputs(o.inputs[1], "the alternative case")) inputs.push_back(std::move(input));
  chart = ComparisonChart(comparison, page, o.column);
  return true;
}

/// A chart of a dynamic run's comparison: the paths, or the present values.
bool DynamicRunChart(Session& session, const ChartOptions& o, ChartData& chart, std::vector<CommandInput>& inputs) {
  const int view = o.page < 0 ? 0 : o.page;
  if (!PageInRange(session, view, kDynamicChartViewCount)) return false;
  if (!CheckFinishedRun(session, EnsureTrailingBackslash(o.inputs[0]), true)) return false;
  DynamicComparison comparison(session);
  comparison.SetFolder(o.inputs[0]);
  if (comparison.Run() != DynamicComparison::Outcome::Compared) return false;
  inputs = SequenceInputs(session.workspace.DynamicFolder);
  chart = DynamicChart(comparison, static_cast<DynamicChartView>(view));
  return true;
}

int WriteChart(Session& session, const ChartOptions& o) {
  if (o.inputs.size() > 2) {
    session.ui.Show("A chart is of one result, two results or one folder of a dynamic run.", kChartTitle,
                    MessageIcon::Error);
    return 1;
  }
  if (!ChartPictureNamed(session, o.output, kChartTitle)) return 1;
  ChartData chart;
  std::vector<CommandInput> inputs;
  const bool folder = o.inputs.size() == 1 && QFileInfo(QString::fromStdString(o.inputs[0])).isDir();
  const bool built = o.inputs.size() == 2 ? ComparedChart(session, o, chart, inputs)
                     : folder            ? DynamicRunChart(session, o, chart, inputs)
                                         : ResultChart(session, o, chart, inputs);
  if (!built) return 1;
  // The check speaks for the window whose figures the chart shows.
  const char* title = o.inputs.size() == 2 ? kCompareCaption : folder ? kDynamicCompareCaption : kChartTitle;
  if (OutputReplacesInput(session, title, {o.output}, inputs)) return 1;
  return WriteChartFile(session, chart, o.output, kChartTitle) ? 0 : 1;
}

}  // namespace

bool ChartPictureNamed(Session& session, const std::string& path, const char* title) {
  if (charts::PictureFormatOf(QString::fromStdString(path)) != charts::PictureFormat::None) return true;
  session.ui.Show("A chart is written as .png or .svg: " + path, title, MessageIcon::Error);
  return false;
}

bool WriteChartFile(Session& session, const ChartData& chart, const std::string& path, const char* title) {
  if (chart.Empty()) {
    session.ui.Show("This page has no figures to chart.", title, MessageIcon::Error);
    return false;
  }
  // Qt Charts draws through widgets; without a display the offscreen platform does.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int argc = 1;
  char name[] = "parvane-batch";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  QString error;
  if (!charts::WriteChartPicture(chart, QString::fromStdString(path), &error)) {
    session.ui.Show("The chart could not be written to " + path + ": " + error.toStdString(), title,
                    MessageIcon::Error);
    return false;
  }
  return true;
}

void AddChartCommand(CLI::App& app, CommandRunner& run) {
  auto* command = app.add_subcommand(
      "chart", "Write the chart of a result page, of a compared page, or of a dynamic run's comparison as PNG or SVG");
  auto options = std::make_shared<ChartOptions>();
  command->add_option("inputs", options->inputs, "RESULT.VZM, or BASE.VZM ALT.VZM, or the folder of a dynamic run")
      ->required()
      ->check(kFileName);
  command->add_option("--page", options->page,
                      "Result page 0..12 (default 2, static welfare), compared page 0..45 (default 3), or for a "
                      "dynamic run 0 welfare (default), 1 efficiency, 2 tax revenue, 3 present values");
  command->add_option("--column", options->column,
                      "The table's column to chart where the page is not a welfare table (default: the first)");
  command->add_option("-o,--output", options->output, "The picture: FILE.png or FILE.svg")->required()->check(kFileName);
  command->callback([&run, options] { run = [options](Session& s) { return WriteChart(s, *options); }; });
}

}  // namespace parvane::batch
