#include "spreadsheet/sheet_cells.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "common/numbers.h"
#include "common/shortest_digits.h"

#include "common/text_file.h"

namespace parvane {

void SheetCells::Grow(int r, int c) {
  if (r < 0 || c < 0) throw FileError("A cell has a negative row or column.");
  const long long rows = std::max(r_, r) + 1LL, cols = std::max(c_, c) + 1LL;
  if (rows * cols > kMaxSheetCells)
    throw FileError("The sheet would have " + std::to_string(rows) + " rows and " + std::to_string(cols) +
                    " columns; a sheet holds at most " + std::to_string(kMaxSheetCells) + " cells.");
  r_ = static_cast<int>(rows - 1);
  c_ = static_cast<int>(cols - 1);
}

namespace {

/// What the characters of a number's text say about it being its number's file form:
/// DigitsToCheck, that it is when its digits are the shortest that read back as its number.
enum class Shape { FileForm, NotFileForm, DigitsToCheck, Unsure };

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

/// Where the parts of a plain decimal text are: an optional minus, `intDigits` digits from
/// `intFirst`, and after a point (if any) `fracDigits` digits from `fracFirst`, which is the
/// text's end when there is no point.
struct PlainDecimal {
  bool negative;
  std::size_t intFirst, intDigits, fracFirst, fracDigits;
};

/// The shape of a plain decimal text laid out as `plain`, at least one digit before the point.
Shape ShapeOfPlain(std::string_view text, const PlainDecimal& plain) {
  const auto& [negative, intFirst, intDigits, fracFirst, fracDigits] = plain;
  const std::size_t end = text.size();
  if (intDigits > 1 && text[intFirst] == '0') return Shape::NotFileForm;           // "01"
  if (text[end - 1] == '.' || (fracDigits > 0 && text[end - 1] == '0')) return Shape::NotFileForm;  // "1." "1.50"
  // Significant digits: from the first non-zero digit to the last, across the point.
  std::size_t first = intFirst;
  while (first < end && (text[first] == '0' || text[first] == '.')) ++first;
  if (first == end) return text == "0" ? Shape::FileForm : Shape::NotFileForm;  // zero is written "0"
  std::size_t last = end - 1;
  while (text[last] == '0' || text[last] == '.') --last;
  const std::size_t significant = last - first + 1 - (first < fracFirst && last >= fracFirst ? 1 : 0);
  if (significant > 17) return Shape::NotFileForm;
  const long exponent = first < fracFirst ? static_cast<long>(intDigits) - 1 - static_cast<long>(first - intFirst)
                                          : -static_cast<long>(first - fracFirst + 1);
  const std::size_t exponentDigits = std::labs(exponent) >= 100 ? 3 : 2;
  const std::size_t scientific = (negative ? 1 : 0) + significant + (significant > 1 ? 1 : 0) + 2 + exponentDigits;
  if (text.size() < scientific) return significant <= 15 ? Shape::FileForm : Shape::DigitsToCheck;
  return text.size() > scientific ? Shape::NotFileForm : Shape::Unsure;
}

/// A text's shape as a number's file form, with the digits the full check needs.
struct Decimal {
  Shape shape = Shape::Unsure;
  bool negative = false;
  std::uint64_t digits = 0;  ///< its digits as one integer, when FileForm or DigitsToCheck
  int fractionDigits = 0;
};

/// Decides, from the characters alone and in one walk over them, the usual shapes of a text
/// that std::from_chars reads whole: a plain decimal (sign, digits, point, digits) with at most
/// 15 significant digits and at most 15 before the point names its double exactly enough that
/// no other text of as few digits reads back as it, so its file form has these digits, written
/// in fixed notation unless scientific is shorter.
/// It is the file form when it has no leading zero but the one before the point, no
/// trailing zero after the point, and fixed notation is strictly shorter than scientific.
/// With 16 or 17 significant digits the shape is right but the digits are to be checked; more
/// are never a file form. Exponents and ties are left to the full check.
Decimal ShapeOf(std::string_view text) {
  Decimal decimal;
  const bool negative = text.front() == '-';
  std::size_t at = negative ? 1 : 0;
  const std::size_t intFirst = at;
  std::uint64_t digits = 0;
  for (; at < text.size() && IsDigit(text[at]); ++at) digits = digits * 10 + static_cast<unsigned>(text[at] - '0');
  const std::size_t intDigits = at - intFirst;
  std::size_t fracFirst = at, fracDigits = 0;
  if (at < text.size() && text[at] == '.') {
    fracFirst = ++at;
    for (; at < text.size() && IsDigit(text[at]); ++at) digits = digits * 10 + static_cast<unsigned>(text[at] - '0');
    fracDigits = at - fracFirst;
  }
  // Past 15 digits before the point a whole number may not be a double, and fixed notation
  // then writes the double's own digits.
  if (at != text.size() || intDigits == 0 || intDigits > 15) return decimal;
  decimal.shape = ShapeOfPlain(text, {negative, intFirst, intDigits, fracFirst, fracDigits});
  // Of those two shapes at most 17 digits follow the first non-zero one: no overflow.
  decimal.negative = negative;
  decimal.digits = digits;
  decimal.fractionDigits = static_cast<int>(fracDigits);
  return decimal;
}

/// The finite number `text` is, read whole.
std::optional<double> ReadWhole(std::string_view text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

/// The number whose file form (FormatFileNumber) `text` is, if it is one: only then does the
/// number give the text back, byte for byte ("1.50", " 2" and "1e3" stay texts).
std::optional<double> FileFormNumber(std::string_view text) {
  if (text.empty() || text.size() >= kFileNumberRoom) return std::nullopt;
  const char first = text.front();
  if (first != '-' && !IsDigit(first)) return std::nullopt;
  const Decimal decimal = ShapeOf(text);
  if (decimal.shape == Shape::NotFileForm) return std::nullopt;
  std::optional<double> value;
  if (decimal.shape != Shape::Unsure) value = NearestDouble(decimal.digits, decimal.fractionDigits);
  if (value && decimal.negative) value = -*value;
  if (!value) value = ReadWhole(text);
  if (!value || decimal.shape == Shape::FileForm) return value;
  if (decimal.shape == Shape::DigitsToCheck)
    if (const std::optional<bool> shortest = AreShortestRoundTripDigits(decimal.digits, decimal.fractionDigits, std::fabs(*value)))
      return *shortest ? value : std::nullopt;
  char form[kFileNumberRoom];
  const char* formEnd = WriteFileNumber(form, *value);
  if (std::string_view(form, static_cast<std::size_t>(formEnd - form)) != text) return std::nullopt;
  return value;
}

}  // namespace

void SheetCells::Reserve(int r, int c) {
  const long long rows = std::max(r + 1LL, 1LL * grid_.Rows()), cols = std::max(c + 1LL, 1LL * grid_.Cols());
  if (rows * cols <= kMaxSheetCells && (rows > grid_.Rows() || cols > grid_.Cols()))
    Resize(static_cast<int>(rows), static_cast<int>(cols));
}

void SheetCells::Resize(int rows, int cols) {
  Grid room(rows, cols, 0, 0);
  for (int i = 0; i <= r_ && i < grid_.Rows(); ++i)
    for (int j = 0; j <= c_ && j < grid_.Cols(); ++j) room.CopyCell(grid_, i, j, i, j);
  grid_ = std::move(room);
}

void SheetCells::MakeRoom(int r, int c) {
  if (r < grid_.Rows() && c < grid_.Cols()) return;
  // Doubling keeps the copies to about one per cell; the room never passes the sheet's limit.
  long long rows = std::max(r + 1, grid_.Rows()), cols = std::max(c + 1, grid_.Cols());
  if (r >= grid_.Rows() && std::max(2LL * grid_.Rows(), rows) * cols <= kMaxSheetCells)
    rows = std::max(2LL * grid_.Rows(), rows);
  if (c >= grid_.Cols() && rows * std::max(2LL * grid_.Cols(), cols) <= kMaxSheetCells)
    cols = std::max(2LL * grid_.Cols(), cols);
  Resize(static_cast<int>(rows), static_cast<int>(cols));
}

void SheetCells::Set(int r, int c, std::string_view text) {
  if (!Spans(r, c)) Grow(r, c);
  if (text.empty()) return;
  MakeRoom(r, c);
  if (const std::optional<double> value = FileFormNumber(text))
    grid_.SetNumeral(r, c, *value);
  else
    grid_.SetText(r, c, std::string(text));
}

void SheetCells::SetNumber(int r, int c, double value, bool leadingBlank) {
  if (!Spans(r, c)) Grow(r, c);
  MakeRoom(r, c);
  grid_.SetNumeral(r, c, value, leadingBlank);
}

void SheetCells::SetWidth(int c, int twips) {
  widths_.emplace_back(c, twips);  // a width may come before its column's cells
}

Grid SheetCells::Build() {
  if (grid_.Rows() != r_ + 1 || grid_.Cols() != c_ + 1) Resize(r_ + 1, c_ + 1);
  Grid grid = std::move(grid_);
  grid_ = Grid();
  for (const auto& [c, twips] : widths_) grid.SetColumnWidth(c, twips);
  widths_.clear();
  return grid;
}

}  // namespace parvane
