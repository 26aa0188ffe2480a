// Reader of the Data Interchange Format: header items (topic, "vector,value", string) up to
// DATA, then data items ("type,number" and a string) row by row from BOT to EOD.

#include <algorithm>
#include <cmath>

#include "common/numbers.h"
#include "common/text_file.h"
#include "results/grid_cell_text.h"
#include "spreadsheet/sheet_cells.h"
#include "spreadsheet/sheet_files.h"

namespace parvane {

namespace {

/// The two numbers of a "v,n" line.
struct Pair {
  double first = 0, second = 0;
};

std::optional<Pair> ReadPair(std::string_view line) {
  const std::size_t comma = line.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const auto a = ParseNumber(line.substr(0, comma));
  const auto b = ParseNumber(line.substr(comma + 1));
  if (!a || !b) return std::nullopt;
  return Pair{*a, *b};
}

/// A DIF string: without its enclosing quotes, doubled quotes made single.
std::string Unquoted(std::string_view text) {
  text = TrimBlanks(text);
  if (text.size() < 2 || text.front() != '"' || text.back() != '"') return std::string(text);
  std::string out;
  for (std::size_t i = 1; i + 1 < text.size(); ++i) {
    out += text[i];
    if (text[i] == '"' && text[i + 1] == '"') ++i;
  }
  return out;
}

/// A header count: a whole number a sheet can have.
int HeaderCount(double value, const std::string& path) {
  if (value < 0 || value != std::floor(value) || value > static_cast<double>(kMaxSheetCells))
    throw SheetReadError("File: " + path + " gives " + FormatFileNumber(value) + " as a count.", kInvalidDifTitle,
                         MessageIcon::Error);
  return static_cast<int>(value);
}

}  // namespace

void ReadDifSheet(const std::string& path, SheetCells& cells, const std::string& messageTitle) {
  ValueReader in(path);
  const SheetReadError invalid("File: " + path + " is not a valid DIF file", kInvalidDifTitle, MessageIcon::Warning);
  const auto next = [&](bool inHeader) {
    if (in.HasLine()) return in.Line();
    if (inHeader) throw invalid;
    throw SheetReadError("The file ends before its EOD item, at line " + std::to_string(in.LineNumber()) + ".",
                         messageTitle + " 2", MessageIcon::Error);
  };

  int declaredRows = 0, declaredCols = 0;
  for (;;) {
    const std::string topic(TrimBlanks(next(true)));
    const std::optional<Pair> numbers = ReadPair(next(true));
    next(true);  // the item's string
    if (!numbers) throw invalid;
    if (topic == "VECTORS") declaredCols = HeaderCount(numbers->second, path);
    if (topic == "TUPLES") declaredRows = HeaderCount(numbers->second, path);
    if (topic == "DATA") break;
  }
  if (static_cast<long long>(declaredRows) * declaredCols > kMaxSheetCells)
    throw SheetReadError("File: " + path + " declares " + std::to_string(declaredRows) + " rows of " +
                             std::to_string(declaredCols) + " columns; a sheet holds at most " +
                             std::to_string(kMaxSheetCells) + " cells.",
                         kInvalidDifTitle, MessageIcon::Warning);

  if (declaredRows > 0 && declaredCols > 0) cells.Reserve(declaredRows - 1, declaredCols - 1);
  const auto dataError = [&](int line, const std::string& what) {
    return SheetReadError("Line " + std::to_string(line) + ": " + what, messageTitle + " 2", MessageIcon::Error);
  };
  int row = -1, col = 0, widest = 0;
  for (;;) {
    const int line = in.LineNumber();
    const std::optional<Pair> item = ReadPair(next(false));
    const std::string value = next(false);
    if (!item) throw dataError(line, "a data item \"type,number\" is expected.");
    const double type = item->first;
    if (type == -1) {
      const std::string_view word = TrimBlanks(value);
      if (word == "EOD") break;
      if (word != "BOT") throw dataError(line + 1, "BOT or EOD is expected.");
      ++row;
      col = 0;
      cells.Grow(row, 0);
      continue;
    }
    if (row < 0) throw dataError(line, "a cell comes before the first BOT.");
    if (type == 1) {
      cells.Set(row, col, TrimBlanks(Unquoted(value)));
    } else if (type == 0) {
      const std::string_view indicator = TrimBlanks(value);
      // "V" marks a value; "NA", "ERROR", "TRUE" and "FALSE" stand in its place as text.
      if (indicator == "V")
        cells.SetNumber(row, col, item->second, true);
      else
        cells.Set(row, col, indicator);
    } else {
      throw dataError(line, "the data type " + FormatFileNumber(type) + " is not one of -1, 0 and 1.");
    }
    widest = std::max(widest, ++col);
  }
  // Counts the data do not back up are refused rather than taken as the sheet's size.
  if (declaredRows > row + 1 || declaredCols > widest)
    throw SheetReadError("File: " + path + " declares " + std::to_string(declaredRows) + " rows of " +
                             std::to_string(declaredCols) + " columns but holds " + std::to_string(row + 1) +
                             " rows of at most " + std::to_string(widest) + " cells.",
                         kInvalidDifTitle, MessageIcon::Warning);
}

}  // namespace parvane
