/*
 * Writes one grid as a TXT cell list, a DIF file or CSV records into a SafeFileWriter, and passes
 * WK1 saves to AddWk1Files. AddGridFiles chooses the writer by format. Each Write*File function
 * adds one file to a FileSetWriter and commits it. A cell is written as a number when it carries a
 * finite one; otherwise its trimmed text is used, which DIF also reads as a number.
 */
#include "results/grid_files.h"

#include <cmath>

#include "common/file_set_writer.h"
#include "common/numbers.h"
#include "common/text_file.h"
#include "results/grid_cell_text.h"

namespace parvane {

GridFileFormat GridFormatOf(std::string_view fileName) {
  // A name shorter than four characters cannot hold one of the four endings.
  if (fileName.size() < 4) return GridFileFormat::None;
  std::string ending;
  // Only ASCII a-z are raised to capitals, so "data.csv" and "DATA.CSV" both give ".CSV".
  for (const char c : fileName.substr(fileName.size() - 4)) ending += c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
  if (ending == ".TXT") return GridFileFormat::Txt;
  if (ending == ".DIF") return GridFileFormat::Dif;
  if (ending == ".WK1") return GridFileFormat::Wk1;
  if (ending == ".CSV") return GridFileFormat::Csv;
  return GridFileFormat::None;
}

namespace {

/// The number a cell holds in full: the number it carries, else its text read as a number.
std::optional<double> CellValue(const Grid& grid, int r, int c, std::string_view cell) {
  const std::optional<double> number = grid.Number(r, c);
  // NaN and infinities fall back to the cell's text.
  if (number && std::isfinite(*number)) return number;
  // An empty cell counts as 0; text that is not wholly a number gives none, and the cell stays a
  // string.
  return cell.empty() ? 0.0 : WholeNumber(cell);
}

}  // namespace

void PutTxtFile(const Grid& grid, SafeFileWriter& out) {
  // Column by column, as in " 3 , 2 ,text", with no blank after the last comma.
  for (int c = 0; c < grid.Cols(); ++c)
    for (int r = 0; r < grid.Rows(); ++r) {
      const std::string text = OneLine(TrimBlanks(grid.Text(r, c)));
      if (text.empty()) continue;
      out.Line(" " + std::to_string(r) + " , " + std::to_string(c) + " ," + text);
    }
}

void PutDifFile(const Grid& grid, SafeFileWriter& out) {
  const auto text = [&](std::string_view s) { out.Line("\"" + DoubledQuotes(OneLine(s)) + "\""); };
  // Header items TABLE, VECTORS (column count), TUPLES (row count) and DATA, each a topic line, a
  // number pair and a string line.
  out.Line("TABLE");
  out.Line("0,1");
  text("EXCEL");
  out.Line("VECTORS");
  out.Line("0," + std::to_string(grid.Cols()));
  text("");
  out.Line("TUPLES");
  out.Line("0," + std::to_string(grid.Rows()));
  text("");
  out.Line("DATA");
  out.Line("0,0");
  text("");
  for (int r = 0; r < grid.Rows(); ++r) {
    // Each row opens with the special -1,0 / BOT pair.
    out.Line("-1,0");
    out.Line("BOT");
    for (int c = 0; c < grid.Cols(); ++c) {
      const std::string_view cell = TrimBlanks(grid.Text(r, c));
      const std::optional<double> value = CellValue(grid, r, c, cell);
      // Row 0 and column 0 are written as strings even when they look numeric; "1,0" marks a
      // string cell.
      if (r == 0 || c == 0 || !value) {
        out.Line("1,0");
        text(cell);
      } else {
        // The number in full, as CSV has it: the display pattern only rounds what is shown.
        out.Line("0," + out.NumberText(*value));
        // "V" is the value indicator that follows a numeric cell.
        out.Line("V");
      }
    }
  }
  // EOD closes the data section after the last row.
  out.Line("-1,0");
  out.Line("EOD");
}

void PutCsvFile(const Grid& grid, SafeFileWriter& out) {
  for (int r = 0; r < grid.Rows(); ++r) {
    std::string record;
    for (int c = 0; c < grid.Cols(); ++c) {
      if (c > 0) record += ',';
      const std::optional<double> number = grid.Number(r, c);
      if (number && std::isfinite(*number)) {
        record += FormatFileNumber(*number);
        continue;
      }
      const std::string_view cell = TrimBlanks(grid.Text(r, c));
      // Example: He said "hi" becomes "He said ""hi""". Line breaks are kept inside the quotes.
      if (cell.find_first_of(",\"\r\n") == std::string_view::npos)
        record += cell;
      else
        record += "\"" + DoubledQuotes(cell) + "\"";
    }
    // Every record, the last included, ends in CR LF.
    out.Bytes(record + "\r\n");
  }
}

void AddGridFiles(FileSetWriter& files, const Grid& grid, GridFileFormat format, const std::string& path,
                  const Wk1Options& wk1) {
  switch (format) {
    case GridFileFormat::Txt: PutTxtFile(grid, files.Add(path)); break;
    case GridFileFormat::Dif: PutDifFile(grid, files.Add(path)); break;
    case GridFileFormat::Csv: PutCsvFile(grid, files.Add(path)); break;
    case GridFileFormat::Wk1: AddWk1Files(files, grid, path, wk1); break;
    // An unknown format writes nothing.
    case GridFileFormat::None: break;
  }
}

void WriteTxtFile(const Grid& grid, const std::string& path) {
  FileSetWriter files;
  AddGridFiles(files, grid, GridFileFormat::Txt, path, {});
  // If the writer throws, Commit is never reached.
  files.Commit();
}

void WriteDifFile(const Grid& grid, const std::string& path) {
  FileSetWriter files;
  AddGridFiles(files, grid, GridFileFormat::Dif, path, {});
  files.Commit();
}

void WriteCsvFile(const Grid& grid, const std::string& path) {
  FileSetWriter files;
  AddGridFiles(files, grid, GridFileFormat::Csv, path, {});
  files.Commit();
}

}  // namespace parvane
