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
#include "results/grid_files.h"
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

/// Every file the save writes: a .DAT name's heading files, a wide worksheet's parts.
std::vector<std::string> FilesWritten(const std::string& output, const SheetSaveRange& saved) {
  if (SheetFormatOf(output) != SheetFormat::Wk1) return SheetFilesWritten(output);
  const Grid shape(std::max<int>(saved.rows.size(), 1), std::max<int>(saved.cols.size(), 1), 0, 0);
  return Wk1FileNames(shape, output);
}

int Convert(Session& outer, const ConvertOptions& o) {
  // A read that only warned (a heading file missing) still stops the conversion before
  // anything is written.
  CountingUi ui(outer.ui);
  Session session(ui);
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
  // Nothing written may replace the input or its headings. Heading files the output shares
  // with the input (USE.DAT to CFT.DAT) are rewritten with the names read from them, so only
  // the output's own files are held against the input's headings.
  const std::vector<std::string> inputFiles = SheetFilesWritten(o.input);
  std::vector<CommandInput> inputs{{o.input, "the input"}};
  for (std::size_t k = 1; k < inputFiles.size(); ++k) inputs.push_back({inputFiles[k], "a heading file of the input"});
  const std::vector<std::string> outputs = FilesWritten(o.output, saved);
  std::vector<std::string> dataOutputs = outputs;
  if (SheetFormatOf(o.output) == SheetFormat::Dat) dataOutputs.resize(1);
  if (OutputReplacesInput(session, kSheetMessageTitle, outputs, {inputs.front()}) ||
      OutputReplacesInput(session, kSheetMessageTitle, dataOutputs, inputs))
    return 1;
  SheetWriteOptions options;
  options.difWritesWholeSheet = false;  // the range asked for is what the user wants
  options.wk1KeepsEveryColumn = true;   // a batch save never drops columns
  if (!WriteSheetFile(session, o.output, sheet, saved, options) || ui.problems > 0) return 1;
  std::cout << "Wrote " << o.output << ": " << saved.rows.size() << " rows, " << saved.cols.size() << " columns\n";
  return 0;
}

}  // namespace

void AddConvertCommand(CLI::App& app, CommandRunner& run) {
  auto* command = app.add_subcommand(
      "convert", "Convert a sheet file (.DAT/.SQR/.AGG/.TXT/.PRN/.DIF/.WK1/.CSV) to the layout of OUT's extension");
  auto o = std::make_shared<ConvertOptions>();
  command->add_option("input", o->input, "Sheet file to read")->required()->check(kFileName);
  command->add_option("output", o->output, "File to write: .DAT (with its heading files), .TXT, .DIF, .WK1, .CSV, .XLSX")
      ->required()->check(kFileName);
  command->add_option("--range", o->range, "Only sheet rows R1..R2 and columns C1..C2, as R1:C1-R2:C2");
  command->callback([&run, o] { run = [o](Session& s) { return Convert(s, *o); }; });
}

}  // namespace parvane::batch
