#include "results/grid_files.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "common/file_set_writer.h"
#include "common/numbers.h"
#include "common/text_file.h"
#include "results/grid_cell_text.h"

namespace parvane {

namespace {

constexpr std::uint16_t kBof = 0, kEof = 1, kColumnWidth = 8, kNumber = 14, kLabel = 15;
constexpr std::uint16_t kWorksheetVersion = 1030;
constexpr std::uint8_t kNoFormat = 127;
constexpr std::size_t kMaxLabelLength = 240;
/// Rows are stored as 16-bit numbers.
constexpr int kMaxWk1Rows = 65536;

void PutU16(std::string& out, std::uint16_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8);
}

void PutDouble(std::string& out, double v) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  for (int i = 0; i < 8; ++i) out += static_cast<char>((bits >> (8 * i)) & 0xFF);
}

void PutRecord(std::string& out, std::uint16_t type, const std::string& body) {
  PutU16(out, type);
  PutU16(out, static_cast<std::uint16_t>(body.size()));
  out += body;
}

/// Format byte, column and row: the start of every cell record.
std::string CellHead(std::uint8_t format, int col, int row) {
  std::string body(1, static_cast<char>(format));
  PutU16(body, static_cast<std::uint16_t>(col));
  PutU16(body, static_cast<std::uint16_t>(row));
  return body;
}

/// "F" + d: fixed with d decimals; "C" + d: currency; "P" + d: percent; anything else none.
std::uint8_t FormatByte(std::string_view format) {
  if (format.size() < 2 || format.size() > 3) return kNoFormat;
  int decimals = 0;
  for (const char c : format.substr(1)) {
    if (c < '0' || c > '9') return kNoFormat;
    decimals = decimals * 10 + (c - '0');
  }
  if (decimals > 15) return kNoFormat;
  switch (format[0]) {
    case 'F': return static_cast<std::uint8_t>(decimals);
    case 'C': return static_cast<std::uint8_t>(32 + decimals);
    case 'P': return static_cast<std::uint8_t>(48 + decimals);
    default: return kNoFormat;
  }
}

/// The format that shows a number as `shown` does: fixed ("F" + d) or percent ("P" + d) with
/// the decimals the text shows; none for any other text (scientific, "not computed").
std::uint8_t ShownFormatByte(std::string_view shown) {
  const bool percent = !shown.empty() && shown.back() == '%';
  if (percent) shown.remove_suffix(1);
  if (!shown.empty() && shown.front() == '-') shown.remove_prefix(1);
  const std::size_t point = shown.find('.');
  if (shown.empty() || shown.find_first_not_of("0123456789,.") != std::string_view::npos ||
      (point != std::string_view::npos && shown.find('.', point + 1) != std::string_view::npos))
    return kNoFormat;
  const std::size_t decimals = point == std::string_view::npos ? 0 : shown.size() - point - 1;
  return FormatByte((percent ? "P" : "F") + std::to_string(decimals));
}

/// Width in characters of a grid column: its twips over the digit width, plus one.
std::uint8_t ColumnChars(int twips, int digitWidthTwips) {
  const int chars = std::max(twips, 0) / std::max(digitWidthTwips, 1) + 1;
  return static_cast<std::uint8_t>(std::min(chars, 255));
}

}  // namespace

std::string Wk1FileName(const std::string& path, int fileNumber) {
  const std::size_t slash = path.rfind('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t dot = path.rfind('.');
  const bool hasExtension = dot != std::string::npos && dot >= nameStart;
  std::string stem = hasExtension ? path.substr(0, dot) : path;
  // The extension keeps the case it was typed in: on this system OUT.WK1 and OUT.wk1 would
  // be two files, and the first file is the one the user named.
  const std::string extension = hasExtension && GridFormatOf(path) == GridFileFormat::Wk1 ? path.substr(dot) : ".wk1";
  if (fileNumber <= 1) return stem + extension;
  const char digit = static_cast<char>('0' + fileNumber);
  // A name ending in a digit 2..9 would give a later part the first part's name (Q2 and its
  // second part Q2): the digit is added then, so no two parts share a name.
  const bool endsInPartDigit = stem.size() > nameStart && stem.back() >= '2' && stem.back() <= '9';
  if (stem.size() > nameStart && !endsInPartDigit)
    stem.back() = digit;
  else
    stem += digit;  // a bare extension has no last character to replace
  return stem + extension;
}

int Wk1FileCount(const Grid& grid) {
  return std::max(1, (grid.Cols() + kWk1ColumnsPerFile - 1) / kWk1ColumnsPerFile);
}

std::vector<std::string> Wk1FileNames(const Grid& grid, const std::string& path) {
  std::vector<std::string> names;
  for (int file = 1; file <= std::min(Wk1FileCount(grid), kWk1MaxFiles); ++file) names.push_back(Wk1FileName(path, file));
  return names;
}

std::string Wk1Worksheet(const Grid& grid, int firstCol, int count, const Wk1Options& options) {
  if (grid.Rows() > kMaxWk1Rows) throw FileError("A worksheet holds at most 65536 rows; nothing is written.");
  const std::uint8_t numberFormat = FormatByte(options.numberFormat);
  std::string out;
  std::string version;
  PutU16(version, kWorksheetVersion);
  PutRecord(out, kBof, version);
  for (int j = 0; j < count; ++j) {
    const int col = firstCol + j;
    bool widthWritten = false;
    for (int row = 0; row < grid.Rows(); ++row) {
      const std::string_view text = TrimBlanks(grid.Text(row, col));
      if (text.empty()) continue;
      // The number in full where the cell carries one; where its text shows it rounded, the
      // display becomes the cell's format (unless the sheet gives one format to every number).
      std::optional<double> value = grid.Number(row, col);
      const bool rounded = value && std::isfinite(*value) && text != FormatFileNumber(*value);
      if (!value || !std::isfinite(*value)) value = WholeNumber(text);
      if (value && *value != 0) {
        const std::uint8_t format = rounded && options.numberFormat.empty() ? ShownFormatByte(text) : numberFormat;
        std::string body = CellHead(format, j, row);
        PutDouble(body, *value);
        PutRecord(out, kNumber, body);
      } else {
        std::string body = CellHead(kNoFormat, j, row);
        body += col == 0 ? '\'' : '^';
        body += text.substr(0, kMaxLabelLength);
        body += '\0';
        PutRecord(out, kLabel, body);
      }
      if (!widthWritten) {
        std::string body;
        PutU16(body, static_cast<std::uint16_t>(j));
        body += static_cast<char>(ColumnChars(grid.ColumnWidth(col), options.digitWidthTwips));
        PutRecord(out, kColumnWidth, body);
        widthWritten = true;
      }
    }
  }
  PutRecord(out, kEof, "");
  return out;
}

std::vector<std::string> AddWk1Files(FileSetWriter& files, const Grid& grid, const std::string& path,
                                     const Wk1Options& options, const std::function<void(const std::string&)>& starting) {
  if (options.keepEveryColumn && Wk1FileCount(grid) > kWk1MaxFiles)
    throw FileError("The sheet has " + std::to_string(grid.Cols()) + " columns; " + std::to_string(kWk1MaxFiles) +
                    " WK1 files hold " + std::to_string(kWk1MaxFiles * kWk1ColumnsPerFile) +
                    ". Save it as .CSV or .XLSX; nothing is written.");
  const std::vector<std::string> names = Wk1FileNames(grid, path);
  for (std::size_t k = 0; k < names.size(); ++k) {
    const int first = static_cast<int>(k) * kWk1ColumnsPerFile;
    SafeFileWriter& out = files.Add(names[k]);
    if (starting) starting(names[k]);
    out.Bytes(Wk1Worksheet(grid, first, std::min(kWk1ColumnsPerFile, grid.Cols() - first), options));
  }
  return names;
}

std::vector<std::string> WriteWk1Files(const Grid& grid, const std::string& path, const Wk1Options& options,
                                       Ui& ui, std::string_view messageTitle) {
  // Every file is complete on disk before the first replaces its target, so a failure
  // leaves all the earlier files of the save as they were.
  FileSetWriter files;
  const std::vector<std::string> names =
      AddWk1Files(files, grid, path, options, [&ui](const std::string& name) { ui.SetCaption("Saving " + name + "... "); });
  files.Commit();
  if (Wk1FileCount(grid) > kWk1MaxFiles)
    ui.Show("Saved" + Str(kWk1ColumnsPerFile) + " columns in 9 files.  Will save no more.", messageTitle,
            MessageIcon::Information);
  return names;
}

}  // namespace parvane
