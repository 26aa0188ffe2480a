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

/// The lines of a DIF file, item by item: a file that ends early is an invalid file while in
/// its header and a data error after it.
class DifLines {
 public:
  DifLines(const std::string& path, const std::string& messageTitle)
      : in_(path), messageTitle_(messageTitle),
        invalid_("File: " + path + " is not a valid DIF file", kInvalidDifTitle, MessageIcon::Warning) {}

  /// The next line, valid until the next call.
  std::string_view Next(bool inHeader) {
    if (in_.HasLine()) return in_.LineView();
    if (inHeader) throw invalid_;
    throw SheetReadError("The file ends before its EOD item, at line " + std::to_string(in_.LineNumber()) + ".",
                         messageTitle_ + " 2", MessageIcon::Error);
  }
  int LineNumber() const { return in_.LineNumber(); }
  const SheetReadError& Invalid() const { return invalid_; }
  SheetReadError DataError(int line, const std::string& what) const {
    return SheetReadError("Line " + std::to_string(line) + ": " + what, messageTitle_ + " 2", MessageIcon::Error);
  }

 private:
  ValueReader in_;
  std::string messageTitle_;
  SheetReadError invalid_;
};

/// Rows and columns a DIF header declares (0 when it does not say).
struct DeclaredSize {
  int rows = 0, cols = 0;
};

/// Reads the header items up to DATA.
DeclaredSize ReadDifHeader(DifLines& lines, const std::string& path) {
  DeclaredSize size;
  for (;;) {
    const std::string topic(TrimBlanks(lines.Next(true)));
    const std::optional<Pair> numbers = ReadPair(lines.Next(true));
    lines.Next(true);  // the item's string
    if (!numbers) throw lines.Invalid();
    if (topic == "VECTORS") size.cols = HeaderCount(numbers->second, path);
    if (topic == "TUPLES") size.rows = HeaderCount(numbers->second, path);
    if (topic == "DATA") break;
  }
  if (static_cast<long long>(size.rows) * size.cols > kMaxSheetCells)
    throw SheetReadError("File: " + path + " declares " + std::to_string(size.rows) + " rows of " +
                             std::to_string(size.cols) + " columns; a sheet holds at most " +
                             std::to_string(kMaxSheetCells) + " cells.",
                         kInvalidDifTitle, MessageIcon::Warning);
  return size;
}

/// Reads the data items from the first BOT to EOD into `cells`; gives the rows read and the
/// most cells a row held.
DeclaredSize ReadDifData(DifLines& lines, SheetCells& cells) {
  int row = -1, col = 0, widest = 0;
  for (;;) {
    const int line = lines.LineNumber();
    const std::optional<Pair> item = ReadPair(lines.Next(false));
    const std::string_view value = lines.Next(false);
    if (!item) throw lines.DataError(line, "a data item \"type,number\" is expected.");
    const double type = item->first;
    if (type == -1) {
      const std::string_view word = TrimBlanks(value);
      if (word == "EOD") break;
      if (word != "BOT") throw lines.DataError(line + 1, "BOT or EOD is expected.");
      ++row;
      col = 0;
      cells.Grow(row, 0);
      continue;
    }
    if (row < 0) throw lines.DataError(line, "a cell comes before the first BOT.");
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
      throw lines.DataError(line, "the data type " + FormatFileNumber(type) + " is not one of -1, 0 and 1.");
    }
    widest = std::max(widest, ++col);
  }
  return {row + 1, widest};
}

}  // namespace

void ReadDifSheet(const std::string& path, SheetCells& cells, const std::string& messageTitle) {
  DifLines lines(path, messageTitle);
  const DeclaredSize declared = ReadDifHeader(lines, path);
  if (declared.rows > 0 && declared.cols > 0) cells.Reserve(declared.rows - 1, declared.cols - 1);
  const DeclaredSize held = ReadDifData(lines, cells);
  // Counts the data do not back up are refused rather than taken as the sheet's size.
  if (declared.rows > held.rows || declared.cols > held.cols)
    throw SheetReadError("File: " + path + " declares " + std::to_string(declared.rows) + " rows of " +
                             std::to_string(declared.cols) + " columns but holds " + std::to_string(held.rows) +
                             " rows of at most " + std::to_string(held.cols) + " cells.",
                         kInvalidDifTitle, MessageIcon::Warning);
}

}  // namespace parvane
