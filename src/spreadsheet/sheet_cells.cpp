#include "spreadsheet/sheet_cells.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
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

/// How many of the 8 bytes of `chunk`, the first byte lowest (little-endian), are digits before
/// the first that is not: each byte is tested in its own 8 bits, without a carry between them.
constexpr int LeadingDigitCount(std::uint64_t chunk) {
  constexpr std::uint64_t kHigh = 0x8080808080808080, kLow = 0x7F7F7F7F7F7F7F7F;
  const std::uint64_t low = chunk & kLow;
  const std::uint64_t aboveNine = (low + 0x4646464646464646) & kHigh;        // low >= '9' + 1
  const std::uint64_t belowZero = ~((low | kHigh) - 0x3030303030303030) & kHigh;  // low < '0'
  const std::uint64_t notDigit = (chunk & kHigh) | aboveNine | belowZero;
  return notDigit == 0 ? 8 : std::countr_zero(notDigit) / 8;
}

/// The number 8 digit bytes stand for, the first byte lowest (little-endian): pairs, then
/// fours, then the eight combined by multiplying, without a chain of eight steps.
constexpr std::uint32_t EightDigitsValue(std::uint64_t chunk) {
  chunk -= 0x3030303030303030;
  chunk = (chunk * 10) + (chunk >> 8);
  chunk = (((chunk & 0x000000FF000000FF) * (100 + (1000000ULL << 32))) +
           (((chunk >> 16) & 0x000000FF000000FF) * (1 + (10000ULL << 32)))) >> 32;
  return static_cast<std::uint32_t>(chunk);
}

/// The number the first `count` (1 to 7) bytes of `chunk` stand for, all digits: read as the
/// last of eight digits whose first ones are '0'.
constexpr std::uint32_t FirstDigitsValue(std::uint64_t chunk, int count) {
  const int shift = 8 * (8 - count);
  return EightDigitsValue(chunk << shift | 0x3030303030303030 >> (64 - shift));
}

constexpr std::uint64_t kPowersOfTen[] = {1, 10, 100, 1'000, 10'000, 100'000, 1'000'000, 10'000'000, 100'000'000};

/// Walks the digits of `text` from `at`, appending them to `digits`: eight bytes at a time
/// wherever eight are left, a run's length and value found in each without a branch per
/// digit, for a number's runs are of every length.
void ReadDigitRun(std::string_view text, std::size_t& at, std::uint64_t& digits) {
  // Locals, not the references: a store through them might change the text, to the compiler.
  std::size_t i = at;
  std::uint64_t value = digits;
  if constexpr (std::endian::native == std::endian::little)
    for (std::uint64_t chunk = 0; i + 8 <= text.size();) {
      std::memcpy(&chunk, text.data() + i, 8);
      const int count = LeadingDigitCount(chunk);
      if (count == 8) {
        value = value * 100'000'000 + EightDigitsValue(chunk);
        i += 8;
        continue;
      }
      if (count > 0) value = value * kPowersOfTen[count] + FirstDigitsValue(chunk, count);
      at = i + static_cast<std::size_t>(count);
      digits = value;
      return;
    }
  for (; i < text.size() && IsDigit(text[i]); ++i) value = value * 10 + static_cast<unsigned>(text[i] - '0');
  at = i;
  digits = value;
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
/// This is the shape of the plain decimal that starts `text`, whose length goes to `length`:
/// 0 when no digit comes before a point or its end.
Decimal LeadingDecimal(std::string_view text, std::size_t& length) {
  Decimal decimal;
  length = 0;
  const bool negative = !text.empty() && text.front() == '-';
  std::size_t at = negative ? 1 : 0;
  const std::size_t intFirst = at;
  std::uint64_t digits = 0;
  ReadDigitRun(text, at, digits);
  const std::size_t intDigits = at - intFirst;
  if (intDigits == 0) return decimal;
  std::size_t fracFirst = at, fracDigits = 0;
  if (at < text.size() && text[at] == '.') {
    fracFirst = ++at;
    ReadDigitRun(text, at, digits);
    fracDigits = at - fracFirst;
  }
  length = at;
  // Past 15 digits before the point a whole number may not be a double, and fixed notation
  // then writes the double's own digits.
  if (intDigits > 15) return decimal;
  decimal.shape = ShapeOfPlain(text.substr(0, at), {negative, intFirst, intDigits, fracFirst, fracDigits});
  // Of those two shapes at most 17 digits follow the first non-zero one: no overflow.
  decimal.negative = negative;
  decimal.digits = digits;
  decimal.fractionDigits = static_cast<int>(fracDigits);
  return decimal;
}

// The functions below answer whether a text is a number's file form and put the number in
// `value`: a bool and a double in registers, where an optional<double> travels through memory
// at a cost that shows in a read of a large sheet.

/// Whether `text` is a finite number, read whole.
bool ReadWhole(std::string_view text, double& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

/// Whether `text` is the file form of `value`, found by formatting it.
bool IsWrittenAs(double value, std::string_view text) {
  char form[kFileNumberRoom];
  const char* formEnd = WriteFileNumber(form, value);
  return std::string_view(form, static_cast<std::size_t>(formEnd - form)) == text;
}

/// Whether `text` is the file form of `value` by the shortest-digits answer; formatting
/// decides when the answer is empty.
bool IsShortest(double value, std::optional<bool> shortest, std::string_view text) {
  return shortest ? *shortest : IsWrittenAs(value, text);
}

/// Whether plain decimal `text` of shape FileForm or DigitsToCheck is a number's file form,
/// that number in `value`. It is read from the digits its shape check collected where that
/// is quick to do, else parsed.
bool IsFileFormDecimal(std::string_view text, const Decimal& decimal, double& value) {
  const double sign = decimal.negative ? -1 : 1;
  if (decimal.shape == Shape::FileForm) {
    const std::optional<double> read = NearestDouble(decimal.digits, decimal.fractionDigits);
    if (!read) return ReadWhole(text, value);
    value = sign * *read;
    return true;
  }
  if (const std::optional<DigitsReading> read = ReadDigits(decimal.digits, decimal.fractionDigits)) {
    value = sign * read->value;
    return IsShortest(value, read->shortest, text);
  }
  return ReadWhole(text, value) &&
         IsShortest(value, AreShortestRoundTripDigits(decimal.digits, decimal.fractionDigits, std::fabs(value)), text);
}

/// Whether `text`, whose shape is `decimal`, is the file form (FormatFileNumber) of a number,
/// that number in `value`: only then does the number give the text back, byte for byte
/// ("1.50", " 2" and "1e3" stay texts).
bool IsFileFormNumber(std::string_view text, const Decimal& decimal, double& value) {
  if (text.empty() || text.size() >= kFileNumberRoom) return false;
  switch (decimal.shape) {
    case Shape::NotFileForm: return false;
    case Shape::FileForm:
    case Shape::DigitsToCheck: return IsFileFormDecimal(text, decimal, value);
    case Shape::Unsure: break;
  }
  return ReadWhole(text, value) && IsWrittenAs(value, text);
}

/// Whether `text` is the file form of a number, that number in `value`.
bool IsFileFormNumber(std::string_view text, double& value) {
  if (text.empty() || (text.front() != '-' && !IsDigit(text.front()))) return false;
  // The shape of the whole text: Unsure when more follows the leading decimal. Built in place
  // and marked, not chosen between two copies: a copy read back whole, just after its parts
  // were stored, stalled the read of every cell.
  std::size_t length = 0;
  Decimal decimal = LeadingDecimal(text, length);
  if (length != text.size()) decimal.shape = Shape::Unsure;
  return IsFileFormNumber(text, decimal, value);
}

}  // namespace

void SheetCells::Reserve(int r, int c) {
  const long long rows = std::max(r + 1LL, 1LL * grid_.Rows()), cols = std::max(c + 1LL, 1LL * grid_.Cols());
  if (rows * cols <= kMaxSheetCells && (rows > grid_.Rows() || cols > grid_.Cols()))
    Resize(static_cast<int>(rows), static_cast<int>(cols));
}

void SheetCells::Resize(int rows, int cols) {
  if (cols == grid_.Cols()) return grid_.SetRowCount(rows);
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
  double value = 0;
  const bool number = IsFileFormNumber(text, value);
  Put(r, c, text, number, value);
}

std::size_t SheetCells::SetLeadingNumber(int r, int c, std::string_view text, std::string_view ends) {
  std::size_t length = 0;
  const Decimal decimal = LeadingDecimal(text, length);
  // A search of a few characters by hand: find() would call memchr for each number.
  if (length == 0 || (length < text.size() && std::find(ends.begin(), ends.end(), text[length]) == ends.end()))
    return 0;
  const std::string_view field = text.substr(0, length);
  if (!Spans(r, c)) Grow(r, c);
  double value = 0;
  if (IsFileFormNumber(field, decimal, value))
    SetNumber(r, c, value);  // inline: nearly every field of a table is a number
  else
    Put(r, c, field, false, value);
  return length;
}

void SheetCells::Put(int r, int c, std::string_view text, bool isNumber, double value) {
  MakeRoom(r, c);
  if (isNumber)
    grid_.SetNumeral(r, c, value);
  else
    grid_.SetText(r, c, std::string(text));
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
