// parvane-batch sweep-report: merges the rows files of a sweep's shards, checks that every
// draw is there once, and writes the summary of the figures.

#include <filesystem>
#include <iostream>
#include <memory>

#ifdef PARVANE_BATCH_CHARTS
#include "app/batch/charts/chart_file.h"
#endif
#include "app/batch/commands.h"
#include "app/batch/output_checks.h"
#include "app/batch/sweep_support.h"
#include "common/file_set_writer.h"
#include "common/text_table.h"
#include "common/texts.h"
#include "results/grid_files.h"
#include "results/grid_output.h"
#include "sensitivity/sweep_chart.h"
#include "sensitivity/sweep_summary.h"
#include "spreadsheet/xlsx_file.h"

namespace parvane::batch {

namespace {

using namespace parvane::sensitivity;

// The command's parsed options. `rows` holds the shard rows files to merge; `report` is the
// summary CSV, whose extension is swapped for .xlsx to name the workbook. `merged` and `chart` are
// empty when their options were not given.
struct ReportOptions {
  std::vector<std::string> rows;
  std::string report, merged;
  std::string chart;  ///< the welfare histogram's picture, .png or .svg
};

constexpr char kReportTitle[] = "Sweep report";

/// The histogram the report draws, checked before anything is written; false after a
/// message when the picture cannot be made.
bool PrepareChart(Session& session, const ReportOptions& o, const RowsFile& merged, ChartData& chart) {
  // With no --chart there is nothing to check, and `chart` stays empty.
  if (o.chart.empty()) return true;
#ifdef PARVANE_BATCH_CHARTS
  // The picture's name is checked before the histogram is built, so a bad name is refused without
  // any work on the rows.
  if (!ChartPictureNamed(session, o.chart, kReportTitle)) return false;
  chart = WelfareHistogram(merged);
  // An empty histogram means no draw can be charted, so control falls through to the message and
  // false.
  if (!chart.Empty()) return true;
  session.ui.Show("The rows hold no solved draw with a total welfare change (report welfare) to chart.", kReportTitle,
                  MessageIcon::Warning);
#else
  (void)merged;
  (void)chart;
  // In a build without charts, any --chart refuses the whole report before a single file is
  // written.
  session.ui.Show("This parvane-batch was built without the workbench's charts: --chart is not available.",
                  kReportTitle, MessageIcon::Warning);
#endif
  return false;
}

bool Refuse(Session& session, const std::string& text) {
  session.ui.Show(text, kReportTitle, MessageIcon::Warning);
  return false;
}

/// Every file's rows in one; false after a message when a file cannot be read, the headers
/// differ, a draw appears twice or is missing, or a file ends in a row cut short.
bool MergeRows(Session& session, const std::vector<std::string>& paths, RowsFile& merged) {
  // Maps each draw to the file it came from, so a duplicate can be reported with both file names.
  std::map<int, std::string> from;
  for (const std::string& path : paths) {
    std::string text, error;
    RowsFile file;
    if (!ReadWholeFile(session, path, text)) return false;
    // The first file is parsed with no header to match and sets the header. Each later file is
    // checked against that header.
    if (!ParseRows(text, merged.header.empty() ? nullptr : &merged.header, file, error))
      return Refuse(session, path + kCR + error);
    if (file.partialTail > 0)
      return Refuse(session, path + kCR + "its last row was cut short: run its sweep again to finish it");
    merged.header = file.header;
    for (auto& [draw, cells] : file.rows) {
      // emplace returns false when the draw is already present from an earlier file.
      if (!from.emplace(draw, path).second)
        return Refuse(session, "Draw " + std::to_string(draw) + " is in " + from[draw] + " and in " + path);
      merged.rows.emplace(draw, std::move(cells));
    }
  }
  // The sweep's draw count is read from the second cell of the lowest draw's row. For example, if
  // every row holds "100" there, draws 1 to 100 are checked for gaps.
  const int draws = merged.rows.empty() ? 0 : std::stoi(merged.rows.begin()->second[1]);
  std::string missing;
  int count = 0;
  for (int d = 1; d <= draws; ++d)
    if (!merged.rows.count(d) && ++count <= 20) missing += " " + std::to_string(d);
  // This test comes after the loop, which does nothing when there are no rows, because `draws` is
  // 0.
  if (merged.rows.empty()) return Refuse(session, "The rows files hold no draw");
  if (count > 0)
    return Refuse(session, std::to_string(count) + " of " + std::to_string(draws) + " draws are missing:" + missing +
                               (count > 20 ? " ..." : ""));
  // Each row must carry the same draw count as the first one. A mismatch means the files come from
  // sweeps of different sizes.
  for (const auto& [draw, cells] : merged.rows)
    if (std::stoi(cells[1]) != draws) return Refuse(session, "The rows files come from sweeps of different sizes");
  return true;
}

// For example, summary.csv becomes summary.xlsx, and a name without an extension gains one.
std::string XlsxNameFor(const std::string& report) {
  return std::filesystem::path(report).replace_extension(".xlsx").string();
}

int Report(Session& session, const ReportOptions& o) {
  RowsFile merged;
  if (!MergeRows(session, o.rows, merged)) return 1;
  std::vector<CommandInput> inputs;
  for (const std::string& path : o.rows) inputs.push_back({path, "a rows file"});
  // outputs[1], the XLSX path, is used again when writing and in the closing message.
  std::vector<std::string> outputs = {o.report, XlsxNameFor(o.report)};
  if (!o.merged.empty()) outputs.push_back(o.merged);
  if (!o.chart.empty()) outputs.push_back(o.chart);
  // Every output, including the merged rows and the chart, is checked against the input rows files
  // before anything is written.
  if (OutputReplacesInput(session, kReportTitle, outputs, inputs)) return 1;
  ChartData chart;
  // The chart is prepared before the file writes, so a chart that cannot be made leaves no summary
  // behind.
  if (!PrepareChart(session, o, merged, chart)) return 1;
  const SweepSummary summary = SummarizeRows(merged);
  const Grid grid = SummaryGrid(summary);
  try {
    // The summary CSV and the merged rows are committed as one set. The XLSX is written after the
    // commit, outside that set.
    FileSetWriter files;
    PutCsvFile(grid, files.Add(o.report));
    if (!o.merged.empty()) files.Add(o.merged).Bytes(RowsText(merged));
    files.Commit();
    WriteXlsxFile(grid, outputs[1]);
  } catch (const FileError& e) {
    session.ui.Show(e.what(), kFileErrorTitle, MessageIcon::Warning);
    return 1;
  }
#ifdef PARVANE_BATCH_CHARTS
  // The picture is written last. If it fails, the command returns 1 even though the summary files
  // already exist.
  if (!o.chart.empty() && !WriteChartFile(session, chart, o.chart, kReportTitle)) return 1;
#endif
  std::cout << summary.draws << " draws (" << summary.design << "): " << summary.solved << " solved, " << summary.failed
            << " failed\n";
  // The terminal table is built from a second grid, made with the flag set, not from the grid
  // written to the files.
  for (const std::string& line : TextTableLines(PrintedGridTable(SummaryGrid(summary, true)))) std::cout << line << '\n';
  std::cout << "Wrote " << o.report << " and " << outputs[1] << (o.merged.empty() ? "" : " and " + o.merged)
            << (o.chart.empty() ? "" : " and " + o.chart) << '\n';
  return 0;
}

}  // namespace

// The options live in a shared_ptr captured by both lambdas, so they outlive parsing. The callback
// only stores the work in `run`, and the work later runs with a Session.
void AddSweepReportCommand(CLI::App& app, CommandRunner& run) {
  auto* command = app.add_subcommand("sweep-report", "Merge a sweep's rows files and summarise its figures");
  auto options = std::make_shared<ReportOptions>();
  command->add_option("files", options->rows, "Rows files of the sweep (its shards)")->required()->check(kFileName);
  command->add_option("-o,--output", options->report, "Summary to write (CSV; an XLSX beside it)")->required()->check(kFileName);
  command->add_option("--rows", options->merged, "Also write the merged rows, in draw order, to this file")->check(kFileName);
  command->add_option("--chart", options->chart, "Also draw the histogram of the total welfare change: FILE.png or FILE.svg")
      ->check(kFileName);
  command->callback([&run, options] { run = [options](Session& s) { return Report(s, *options); }; });
}

}  // namespace parvane::batch
