// Readers of the sheet's text layouts: matrix files, cell lists, PRN and CSV.

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>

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

/// Most digits of an index read without parsing: beyond any sheet's rows.
constexpr std::size_t kMaxPlainIndexDigits = 7;

/// What PlainIndex gives for a text that is not plain digits.
constexpr int kNotPlainIndex = -1;

/// The index plain digits (blanks around them allowed) stand for; kNotPlainIndex for any other
/// text. An int, not an optional<int>: the optional is returned through memory, in parts
/// stored and read back whole, and that stall was a sixth of a cell list's read.
int PlainIndex(std::string_view text) {
  text = TrimBlanks(text);
  if (text.empty() || text.size() > kMaxPlainIndexDigits) return kNotPlainIndex;
  int index = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return kNotPlainIndex;
    index = index * 10 + (c - '0');
  }
  return index;
}

/// Where the first comma of `text` from `from` is, or npos: a loop, for the commas of a cell
/// list's line are a few characters apart, nearer than a memchr call pays for.
std::size_t CommaFrom(std::string_view text, std::size_t from) {
  const auto comma = std::find(text.begin() + static_cast<std::ptrdiff_t>(std::min(from, text.size())), text.end(), ',');
  return comma == text.end() ? std::string_view::npos : static_cast<std::size_t>(comma - text.begin());
}

/// The plain index (blanks, digits, blanks) that `text` holds from `at` up to a comma, read in
/// one walk that leaves `at` past the comma: what PlainIndex gives for the text up to that
/// comma, within the sheet's limit. kNotPlainIndex, `at` unchanged, for anything else.
int PlainIndexBeforeComma(std::string_view text, std::size_t& at) {
  std::size_t i = at;
  while (i < text.size() && text[i] == ' ') ++i;
  const std::size_t first = i;
  int index = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && i - first < kMaxPlainIndexDigits; ++i)
    index = index * 10 + (text[i] - '0');
  if (i == first || index >= kMaxSheetCells) return kNotPlainIndex;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i == text.size() || text[i] != ',') return kNotPlainIndex;
  at = i + 1;
  return index;
}

/// A row or column number of a cell list: a whole number from 0 up.
int CellIndex(std::string_view text, int line, const char* what) {
  if (const int index = PlainIndex(text); index != kNotPlainIndex && index < kMaxSheetCells) return index;
  const std::optional<double> value = ParseNumber(text);
  if (!value || *value != std::floor(*value) || *value < 0 || *value >= static_cast<double>(kMaxSheetCells))
    throw FileError(LineError(line, std::string("the ") + what + " \"" + std::string(TrimBlanks(text)) +
                                        "\" is not a cell index."));
  return static_cast<int>(*value);
}

/// How many lines `text` holds and how many comma-separated fields its first line has.
std::pair<long long, long long> LinesAndFirstFields(std::string_view text) {
  const char end = text.find('\n') != std::string_view::npos ? '\n' : '\r';
  long long lines = text.empty() || text.back() == end ? 0 : 1;
  // Lines are few and long: a search for each line end beats looking at every byte.
  for (std::size_t at = text.find(end); at != std::string_view::npos; at = text.find(end, at + 1)) ++lines;
  const std::string_view first = text.substr(0, text.find_first_of("\r\n"));
  return {lines, std::count(first.begin(), first.end(), ',') + 1LL};
}

/// Room for `lines` rows of `fields` columns: the size a table of that many rows and columns
/// takes, without spanning it.
void ReserveTable(long long lines, long long fields, SheetCells& cells) {
  if (lines > 0 && lines * fields <= kMaxSheetCells)
    cells.Reserve(static_cast<int>(lines - 1), static_cast<int>(fields - 1));
}

/// Room for the lines and the fields of the first line of CSV `text` from `from`.
void ReserveLinesOfFields(std::string_view text, std::size_t from, SheetCells& cells) {
  const auto [lines, fields] = LinesAndFirstFields(text.substr(std::min(from, text.size())));
  ReserveTable(lines, fields, cells);
}

/// Largest PRN file held whole while it is read; a larger one is read line by line.
constexpr std::uint64_t kMaxWholePrnBytes = kMaxCsvBytes;

/// A reader of the lines of the PRN file at `path`, with room made in `cells` for its lines
/// and the fields of its first line, so that the sheet is made once, not grown. The file is
/// read once, whole, and its lines counted in memory; only a file too large to hold is read
/// line by line without the room.
ValueReader OpenPrnLines(const std::string& path, SheetCells& cells) {
  InputFile file = InputFile::Open(path);
  if (file.Size() > kMaxWholePrnBytes) return ValueReader(path);
  std::string text;
  file.ReadAll(text);
  const auto [lines, fields] = LinesAndFirstFields(text);
  ReserveTable(lines, std::min<long long>(fields, kMaxPrnCells), cells);
  return ValueReader::FromText(std::move(text));
}

/// Most bytes at the end of a cell list looked at for its last line.
constexpr std::streamoff kLastLineRoom = 256;

/// Room for the cell that the last line of the cell list at `path` names, if it names one:
/// a list is usually written in order, so its last cell spans the sheet, and the sheet is
/// then made once rather than grown. Anything unexpected leaves the room as it is. Called
/// once the list is open, so the path is a regular file; a walk over every line instead
/// costs a fifth of the read.
void ReserveLastCell(const std::string& path, SheetCells& cells) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : 0;
  if (size <= 0) return;
  const std::streamoff from = std::max<std::streamoff>(0, size - kLastLineRoom);
  std::string tail(static_cast<std::size_t>(size - from), '\0');
  if (!in.seekg(from).read(tail.data(), static_cast<std::streamsize>(tail.size()))) return;
  const std::size_t end = tail.find_last_not_of("\r\n \t");
  if (end == std::string::npos) return;
  const std::size_t start = tail.find_last_of("\r\n", end);
  if (start == std::string::npos && from > 0) return;  // a line longer than the room
  const std::string_view line = std::string_view(tail).substr(start == std::string::npos ? 0 : start + 1);
  const std::size_t first = line.find(','), second = first == std::string_view::npos ? first : line.find(',', first + 1);
  if (second == std::string_view::npos) return;
  const int r = PlainIndex(line.substr(0, first)), c = PlainIndex(line.substr(first + 1, second - first - 1));
  if (r != kNotPlainIndex && c != kNotPlainIndex) cells.Reserve(r, c);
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
  cells.Reserve(r, c);
  for (int i = 1; i <= r; ++i)
    for (int j = 1; j <= c; ++j)
      if (const double v = in.Number(); v != 0) cells.SetNumber(i, j, v);
}

void ReadTxtSheet(const std::string& path, SheetCells& cells) {
  ValueReader in(path);
  ReserveLastCell(path, cells);
  while (in.HasLine()) {
    const int line = in.LineNumber();
    const std::string_view text = in.LineView();
    // The usual line, plain row and column, read in one walk up to its text.
    std::size_t at = 0;
    const int row = PlainIndexBeforeComma(text, at);
    if (const int col = row == kNotPlainIndex ? kNotPlainIndex : PlainIndexBeforeComma(text, at);
        col != kNotPlainIndex) {
      cells.Set(row, col, TrimBlanks(text.substr(at)));
      continue;
    }
    if (TrimBlanks(text).empty()) continue;
    const std::size_t first = CommaFrom(text, 0);
    const std::size_t second = first == std::string_view::npos ? first : CommaFrom(text, first + 1);
    if (second == std::string_view::npos) throw FileError(LineError(line, "a row, a column and a text are expected."));
    const int r = CellIndex(text.substr(0, first), line, "row");
    const int c = CellIndex(text.substr(first + 1, second - first - 1), line, "column");
    cells.Set(r, c, TrimBlanks(text.substr(second + 1)));
  }
}

void ReadPrnSheet(const std::string& path, SheetCells& cells) {
  ValueReader in = OpenPrnLines(path, cells);
  std::string quoted;
  for (int row = 0; in.HasLine(); ++row) {
    const std::string_view line = in.LineView();
    std::size_t at = 0;
    for (int col = 0; col < kMaxPrnCells && at <= line.size(); ++col) {
      // Blanks before a field skipped by hand: a search call for each field cost more.
      std::size_t start = std::min(at, line.size());
      while (start < line.size() && line[start] == ' ') ++start;
      if (const std::size_t length = cells.SetLeadingNumber(row, col, line.substr(start), ",")) {
        at = start + length + 1;  // past its comma, or past the line's end
        continue;
      }
      const bool isQuoted = start < line.size() && line[start] == '"';
      if (isQuoted) {
        // A quoted field runs to the next quote, commas and all; what follows it up to the
        // next comma belongs to it too.
        const std::size_t close = line.find('"', start + 1);
        quoted = line.substr(start + 1, close == std::string_view::npos ? std::string_view::npos : close - start - 1);
        at = close == std::string_view::npos ? line.size() : close + 1;
      }
      const std::size_t comma = line.find(',', at);
      const std::string_view rest = line.substr(at, comma == std::string_view::npos ? std::string_view::npos : comma - at);
      if (isQuoted) quoted += rest;
      cells.Set(row, col, TrimBlanks(isQuoted ? std::string_view(quoted) : rest));
      if (comma == std::string_view::npos) break;
      at = comma + 1;
    }
  }
}

void ReadCsvSheet(const std::string& path, SheetCells& cells) {
  std::string text;
  InputFile::Open(path, kMaxCsvBytes).ReadAll(text);
  std::size_t i = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  ReserveLinesOfFields(text, i, cells);
  const std::string_view all(text);
  const auto fieldEnd = [&](std::size_t from) {
    while (from < all.size() && all[from] != ',' && all[from] != '\r' && all[from] != '\n') ++from;
    return from;
  };
  int row = 0, col = 0;
  std::string unquoted;
  while (i < all.size()) {
    if (all[i] == '"') {
      // A quoted field: a doubled quote stands for one; what follows the closing quote up to
      // the next comma or line end belongs to the field too.
      unquoted.clear();
      for (++i;; i += 2) {
        const std::size_t quote = all.find('"', i);
        if (quote == std::string_view::npos)
          throw FileError("A quoted field runs to the end of the file without its closing quote.");
        unquoted.append(all, i, quote - i);
        i = quote;
        if (i + 1 >= all.size() || all[i + 1] != '"') break;
        unquoted += '"';
      }
      const std::size_t end = fieldEnd(++i);
      unquoted.append(all, i, end - i);
      i = end;
      cells.Set(row, col, unquoted);
    } else if (const std::size_t length = cells.SetLeadingNumber(row, col, all.substr(i), ",\r\n")) {
      i += length;
    } else {
      const std::size_t end = fieldEnd(i);
      cells.Set(row, col, all.substr(i, end - i));
      i = end;
    }
    if (i >= all.size()) break;
    if (all[i] == ',') {
      ++col;
      // A comma at the very end still opens its (empty) cell.
      if (++i == all.size()) cells.Set(row, col, "");
      continue;
    }
    if (all[i] == '\r' && i + 1 < all.size() && all[i + 1] == '\n') ++i;
    ++i;
    ++row;
    col = 0;
  }
}

}  // namespace parvane
