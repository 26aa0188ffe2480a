// Reader of Lotus 1-2-3 worksheets (release 1 and 2): records of a 16-bit type, a 16-bit
// body length and the body, little-endian. Every length is checked against the bytes left
// and against the least its record needs before a byte of the body is looked at.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "common/input_file.h"
#include "common/numbers.h"
#include "common/text_file.h"
#include "results/grid_cell_text.h"
#include "spreadsheet/sheet_cells.h"
#include "spreadsheet/sheet_files.h"

namespace parvane {

namespace {

constexpr std::uint16_t kBof = 0, kEof = 1, kColumnWidth = 8, kInteger = 13, kNumber = 14, kLabel = 15,
                        kFormula = 16;
/// A worksheet of 65536 rows and 256 columns of numbers is about 220 MB.
constexpr std::uint64_t kMaxWk1Bytes = 256ULL << 20;

std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

double Double(const unsigned char* p) {
  double v;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&v, p, sizeof v);  // the file's byte order: one load
  } else {
    std::uint64_t bits = 0;
    for (int i = 7; i >= 0; --i) bits = (bits << 8) | p[i];
    std::memcpy(&v, &bits, sizeof v);
  }
  return v;
}

[[noreturn]] void ThrowNotFinite(double value, std::size_t at) {
  throw FileError("The cell at byte " + std::to_string(at) + " holds " + FormatNonFinite(value) +
                  ", which is not a finite number.");
}

/// A cell's number, which must be finite: "nan" or "inf" would become text in every save
/// and 0 in a matrix file.
inline double FiniteAt(double value, std::size_t at) {
  if (!std::isfinite(value)) [[unlikely]]
    ThrowNotFinite(value, at);
  return value;
}

/// A worksheet is mostly NUMBER records of their usual length; their header read as one
/// little-endian 32-bit word is this.
constexpr std::uint32_t kNumberHeader = kNumber | 13u << 16;
constexpr std::size_t kNumberRecordBytes = 4 + 13;

std::uint32_t U32(const unsigned char* p) { return U16(p) | static_cast<std::uint32_t>(U16(p + 2)) << 16; }

/// Whether the usual NUMBER record starts at byte `at` and lies within the file. A walk that
/// branches on this knows where the next record starts before its header is loaded, so it
/// does not wait for each record's length in turn.
bool IsNumberRecordAt(const unsigned char* data, std::size_t size, std::size_t at) {
  return size - at >= kNumberRecordBytes && U32(data + at) == kNumberHeader;
}

/// Room for the cells the records of `data` name, found by a walk over them before they are
/// read (a worksheet does not say its size): the sheet is then made once. The walk stops
/// at the end record or at a record that runs past the end; the reading reports those.
void ReserveNamedCells(const unsigned char* data, std::size_t size, SheetCells& cells) {
  int rows = -1, cols = -1;
  const auto name = [&](std::size_t at) {
    cols = std::max<int>(cols, U16(data + at + 5));
    rows = std::max<int>(rows, U16(data + at + 7));
  };
  for (std::size_t at = 0; size - at >= 4;) {
    if (IsNumberRecordAt(data, size, at)) [[likely]] {
      name(at);
      at += kNumberRecordBytes;
      continue;
    }
    const std::uint16_t type = U16(data + at), length = U16(data + at + 2);
    if (type == kEof || length > size - at - 4) break;
    const bool cell = type == kInteger || type == kNumber || type == kFormula || type == kLabel;
    if (cell && length >= 5) name(at);
    at += 4 + length;
  }
  if (rows >= 0) cells.Reserve(rows, cols);
}

/// One record: its type, the length of its body and where the body starts.
struct Record {
  std::uint16_t type = 0, length = 0;
  const unsigned char* body = nullptr;
};

/// The record at byte `at`, checked to lie within the file: throws FileError when its header
/// or body runs past the end, and `notLotus` when the first record is not a worksheet's.
Record RecordAt(const unsigned char* data, std::size_t size, std::size_t at, const SheetReadError& notLotus) {
  const bool first = at == 0;
  if (size - at < 4) {
    if (first) throw notLotus;
    throw FileError("The file ends at byte " + std::to_string(at) + " before its end record.");
  }
  const Record record{U16(data + at), U16(data + at + 2), data + at + 4};
  if (record.length > size - at - 4) {
    if (first) throw notLotus;
    throw FileError("The record at byte " + std::to_string(at) + " claims " + std::to_string(record.length) +
                    " bytes; the file holds " + std::to_string(size - at - 4) + " more.");
  }
  // Only a worksheet that starts with a BOF of a version read here is a worksheet.
  if (first && (record.type != kBof || record.length != 2)) throw notLotus;
  return record;
}

/// Puts the number of the NUMBER or FORMULA record at byte `at`, whose body is `body`, in its cell.
inline void SetNumberOf(const unsigned char* body, std::size_t at, SheetCells& cells) {
  cells.SetNumber(U16(body + 3), U16(body + 1), FiniteAt(Double(body + 5), at));
}

[[noreturn, gnu::cold]] void ThrowTooShort(const Record& r, std::size_t at, std::size_t least) {
  throw FileError("The record of type " + std::to_string(r.type) + " at byte " + std::to_string(at) + " is " +
                  std::to_string(r.length) + " bytes long; it needs at least " + std::to_string(least) + ".");
}

/// Puts what record `r` at byte `at` says about the sheet into `cells`; records that are not
/// read here are skipped.
void ReadRecord(const Record& r, std::size_t at, SheetCells& cells, int digitWidthTwips,
                const SheetReadError& notLotus) {
  const unsigned char* body = r.body;
  const auto need = [&](std::size_t least) {
    if (r.length < least) [[unlikely]]
      ThrowTooShort(r, at, least);
  };
  switch (r.type) {
    case kBof: {
      need(2);
      const std::uint16_t version = U16(body);
      if (version < 1028 || version > 1030) throw notLotus;
      break;
    }
    case kColumnWidth:
      need(3);
      // The writer gives a column one character more than its width: taken back here, so
      // that a worksheet read and saved again keeps its widths.
      cells.SetWidth(U16(body), std::max(body[2] - 1, 0) * digitWidthTwips);
      break;
    case kInteger: {
      need(7);
      const auto value = static_cast<std::int16_t>(U16(body + 5));
      // Shown after a blank when not negative; a 16-bit integer's file form is its digits.
      cells.SetNumber(U16(body + 3), U16(body + 1), value, true);
      break;
    }
    case kNumber:
      need(13);
      SetNumberOf(body, at, cells);
      break;
    case kFormula: {
      need(15);
      // The formula's own length must fit in the record too, though only the value is used.
      if (U16(body + 13) > r.length - 15u)
        throw FileError("The formula at byte " + std::to_string(at) + " runs past the end of its record.");
      SetNumberOf(body, at, cells);
      break;
    }
    case kLabel: {
      need(6);
      // The prefix character (alignment) goes; the text runs to its zero byte.
      const char* text = reinterpret_cast<const char*>(body + 5);
      std::size_t n = r.length - 5u;
      if (n > 0) {
        ++text;
        --n;
      }
      const void* zero = std::memchr(text, '\0', n);
      if (zero) n = static_cast<std::size_t>(static_cast<const char*>(zero) - text);
      cells.Set(U16(body + 3), U16(body + 1), TrimBlanks(std::string_view(text, n)));
      break;
    }
    default: break;  // BLANK and every other record: skipped by its length
  }
}

}  // namespace

void ReadWk1Sheet(const std::string& path, SheetCells& cells, const std::string& messageTitle, int digitWidthTwips) {
  std::string bytes;
  InputFile::Open(path, kMaxWk1Bytes).ReadAll(bytes);
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t size = bytes.size();
  const SheetReadError notLotus("File: \"" + path + "\" is not a Lotus v. 1.0 or 2.2 file.", messageTitle,
                                MessageIcon::Warning);
  ReserveNamedCells(data, size, cells);
  for (std::size_t at = 0;;) {
    // The usual NUMBER record, read here without the record dispatch; the first record is
    // checked as a worksheet's start below.
    if (at > 0 && IsNumberRecordAt(data, size, at)) [[likely]] {
      SetNumberOf(data + at + 4, at, cells);
      at += kNumberRecordBytes;
      continue;
    }
    const Record record = RecordAt(data, size, at, notLotus);
    if (record.type == kEof) return;
    ReadRecord(record, at, cells, digitWidthTwips, notLotus);
    at += 4u + record.length;
  }
}

}  // namespace parvane
