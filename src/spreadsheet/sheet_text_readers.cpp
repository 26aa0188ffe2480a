// Readers of the sheet's text layouts: matrix files, cell lists, PRN and CSV.

#include <cmath>

#include "common/input_file.h"
#include "common/numbers.h"
#include "common/text_file.h"
#include "results/grid_cell_text.h"
#include "spreadsheet/sheet_cells.h"
#include "spreadsheet/sheet_files.h"

namespace parvane {

namespace {

/// Largest count a matrix file may give (16-bit signed).
constexpr int kMaxMatrixCount = 32767;
/// Most cells a PRN line gives; the rest of the line is dropped.
constexpr int kMaxPrnCells = 1024;
/// Largest CSV file read: far beyond any sheet, small enough to hold in memory.
constexpr std::uint64_t kMaxCsvBytes = 256ULL << 20;

std::string LineError(int line, const std::string& what) { return "Line " + std::to_string(line) + ": " + what; }

/// A row or column number of a cell list: a whole number from 0 up.
int CellIndex(std::string_view text, int line, const char* what) {
  const std::optional<double> value = ParseNumber(text);
  if (!value || *value != std::floor(*value) || *value < 0 || *value >= static_cast<double>(kMaxSheetCells))
    throw FileError(LineError(line, std::string("the ") + what + " \"" + std::string(TrimBlanks(text)) +
                                        "\" is not a cell index."));
  return static_cast<int>(*value);
}

}  // namespace

void ReadMatrixSheet(const std::string& path, SheetCells& cells, std::string& description) {
  ValueReader in(path, ValueReader::Separators::CommasAndBlanks);
  description = in.Line();
  const int r = in.Count(0, kMaxMatrixCount, "the number of rows");
  const int c = in.Count(0, kMaxMatrixCount, "the number of columns");
  // Every value takes at least a digit and a separator: counts the file cannot back up are
  // refused before the sheet is made for them.
  const long long values = static_cast<long long>(r) * c;
  if (values > static_cast<long long>((in.Size() + 1) / 2))
    throw FileError("The counts announce " + std::to_string(r) + " x " + std::to_string(c) + " values, more than the " +
                    std::to_string(in.Size()) + " bytes of the file can hold.");
  cells.Grow(r, c);
  for (int i = 1; i <= r; ++i)
    for (int j = 1; j <= c; ++j)
      if (const double v = in.Number(); v != 0) cells.Set(i, j, FormatFileNumber(v));
}

void ReadTxtSheet(const std::string& path, SheetCells& cells) {
  ValueReader in(path);
  while (in.HasLine()) {
    const int line = in.LineNumber();
    const std::string text = in.Line();
    if (TrimBlanks(text).empty()) continue;
    const std::size_t first = text.find(',');
    const std::size_t second = first == std::string::npos ? first : text.find(',', first + 1);
    if (second == std::string::npos) throw FileError(LineError(line, "a row, a column and a text are expected."));
    const int r = CellIndex(std::string_view(text).substr(0, first), line, "row");
    const int c = CellIndex(std::string_view(text).substr(first + 1, second - first - 1), line, "column");
    cells.Set(r, c, std::string(TrimBlanks(std::string_view(text).substr(second + 1))));
  }
}

void ReadPrnSheet(const std::string& path, SheetCells& cells) {
  ValueReader in(path);
  for (int row = 0; in.HasLine(); ++row) {
    const std::string line = in.Line();
    std::size_t at = 0;
    for (int col = 0; col < kMaxPrnCells && at <= line.size(); ++col) {
      std::string field;
      const std::size_t start = line.find_first_not_of(' ', at);
      if (start != std::string::npos && line[start] == '"') {
        // A quoted field runs to the next quote, commas and all; what follows it up to the
        // next comma belongs to it too.
        const std::size_t close = line.find('"', start + 1);
        field = line.substr(start + 1, close == std::string::npos ? std::string::npos : close - start - 1);
        at = close == std::string::npos ? line.size() : close + 1;
      }
      const std::size_t comma = line.find(',', at);
      field += line.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
      cells.Set(row, col, std::string(TrimBlanks(field)));
      if (comma == std::string::npos) break;
      at = comma + 1;
    }
  }
}

void ReadCsvSheet(const std::string& path, SheetCells& cells) {
  InputFile file = InputFile::Open(path, kMaxCsvBytes);
  std::string text(static_cast<std::size_t>(file.Size()), '\0');
  std::size_t got = 0;
  while (got < text.size()) {
    const std::size_t n = file.Read(text.data() + got, text.size() - got);
    if (n == 0) break;
    got += n;
  }
  text.resize(got);
  std::size_t i = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  int row = 0, col = 0;
  std::string field;
  bool quoted = false, wasQuoted = false, any = false;
  const auto endField = [&] {
    cells.Set(row, col, std::move(field));
    field.clear();
    wasQuoted = false;
  };
  for (; i < text.size(); ++i) {
    const char ch = text[i];
    any = true;
    if (quoted) {
      if (ch != '"') field += ch;
      else if (i + 1 < text.size() && text[i + 1] == '"') field += text[++i];
      else quoted = false;
    } else if (ch == '"' && field.empty() && !wasQuoted) {
      quoted = wasQuoted = true;
    } else if (ch == ',') {
      endField();
      ++col;
    } else if (ch == '\r' || ch == '\n') {
      if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      endField();
      ++row;
      col = 0;
      any = false;
    } else {
      field += ch;
    }
  }
  if (quoted) throw FileError("A quoted field runs to the end of the file without its closing quote.");
  if (any) endField();
}

}  // namespace parvane
