// parvane-batch convert: a sheet file to another layout, as the spreadsheet would open one
// file and save it under another name.

#include <iostream>
#include <memory>
#include <optional>
#include <regex>
#include <string>

#include "app/batch/commands.h"
#include "app/batch/counting_ui.h"
#include "app/batch/output_checks.h"
#include "common/numbers.h"
#include "model/benchmark_files.h"
#include "spreadsheet/sheet.h"
#include "spreadsheet/sheet_files.h"

namespace parvane::batch {

namespace {

struct ConvertOptions {
  std::string input, output, range;
};

/// "R1:C1-R2:C2" as a rectangle of sheet cells.
std::optional<GridSelection> ParseRange(const std::string& text) {
  static const std::regex form(R"(\s*(\d{1,6})\s*:\s*(\d{1,6})\s*-\s*(\d{1,6})\s*:\s*(\d{1,6})\s*)");
  std::smatch m;
  if (!std::regex_match(text, m, form)) return std::nullopt;
  return GridSelection{std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4])};
}

/// The heading files a .DAT name reads or writes beside it.
std::vector<std::string> HeadingPaths(const std::string& path) {
  const HeadingFiles files = HeadingFilesFor(path);
  if (files.columns.empty()) return {};
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::vector<std::string> paths{folder + files.columns, folder + files.rows};
  if (files.rows == "COMMODTY.HDG") paths.push_back(folder + "VA.HDG");
  if (files.rows == "PCECAT.HDG") paths.push_back(folder + "PERSTAX.HDG");
  return paths;
}

int Convert(Session& outer, const ConvertOptions& o) {
  // A read that only warned (a heading file missing) still stops the conversion before
  // anything is written.
  CountingUi ui(outer.ui);
  Session session(ui);
  session.workspace.MessageTitle = kSheetMessageTitle;
  const auto refuse = [&](const std::string& text) {
    session.ui.Show(text, kSheetMessageTitle, MessageIcon::Warning);
    return 1;
  };
  const SheetFormat in = SheetFormatOf(o.input), out = SheetFormatOf(o.output);
  if (!SheetReadable(in))
    return refuse("Cannot read \"" + o.input + "\": a sheet is read from .DAT, .SQR, .AGG, .TXT, .PRN, .DIF, .WK1 or .CSV.");
  if (!SheetWritable(out))
    return refuse("Cannot write \"" + o.output + "\": a sheet is written as .DAT, .TXT, .DIF, .WK1, .CSV or .XLSX.");
  if (!Valid_FileName(o.output)) {
    session.ui.Show(kInvalidDatNameMessage, "", MessageIcon::Warning);
    return 1;
  }
  std::optional<GridSelection> range;
  if (!o.range.empty() && !(range = ParseRange(o.range)))
    return refuse("--range must be R1:C1-R2:C2 (sheet rows and columns from 0), not \"" + o.range + "\".");

  std::vector<CommandInput> inputs{{o.input, "the input"}};
  for (const std::string& heading : HeadingPaths(o.input)) inputs.push_back({heading, "a heading file of the input"});
  std::vector<std::string> outputs{o.output};
  for (const std::string& heading : HeadingPaths(o.output)) outputs.push_back(heading);
  // Nothing written may replace the input or its headings. Heading files the output shares
  // with the input (USE.DAT to CFT.DAT) are rewritten with the names read from them.
  if (OutputReplacesInput(session, outputs, {inputs.front()}) || OutputReplacesInput(session, {o.output}, inputs))
    return 1;

  SheetData sheet;
  if (!ReadSheetFile(session, o.input, sheet) || ui.problems > 0) return 1;
  SheetSaveRange saved = SheetSaveRange::Whole(sheet.cells);
  if (range) {
    if (range->top > range->bottom || range->left > range->right || range->bottom >= sheet.cells.Rows() ||
        range->right >= sheet.cells.Cols())
      return refuse("--range " + o.range + " does not lie inside the sheet of rows 0 to" + Str(sheet.cells.Rows() - 1) +
                    " and columns 0 to" + Str(sheet.cells.Cols() - 1) + ".");
    saved = SheetSaveRange::Rectangle(sheet.cells, *range);
  }
  SheetWriteOptions options;
  options.difWritesWholeSheet = false;  // the range asked for is what the user wants
  if (!WriteSheetFile(session, o.output, sheet, saved, options) || ui.problems > 0) return 1;
  std::cout << "Wrote " << o.output << ": " << saved.rows.size() << " rows, " << saved.cols.size() << " columns\n";
  return 0;
}

}  // namespace

void AddConvertCommand(CLI::App& app, CommandRunner& run) {
  auto* command = app.add_subcommand(
      "convert", "Convert a sheet file (.DAT/.SQR/.AGG/.TXT/.PRN/.DIF/.WK1/.CSV) to the layout of OUT's extension");
  auto o = std::make_shared<ConvertOptions>();
  command->add_option("input", o->input, "Sheet file to read")->required();
  command->add_option("output", o->output, "File to write: .DAT (with its heading files), .TXT, .DIF, .WK1, .CSV, .XLSX")
      ->required();
  command->add_option("--range", o->range, "Only sheet rows R1..R2 and columns C1..C2, as R1:C1-R2:C2");
  command->callback([&run, o] { run = [o](Session& s) { return Convert(s, *o); }; });
}

}  // namespace parvane::batch
