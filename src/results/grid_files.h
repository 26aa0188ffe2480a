#pragma once
// The program's one writer per spreadsheet format, for every grid and for the spreadsheet:
// a cell list (TXT), the Data Interchange Format (DIF), Lotus worksheets (WK1) and
// comma-separated values (CSV, RFC 4180, UTF-8). Each covers the whole grid, headings
// included, and numbers rows and columns by their positions in the grid. Writers go through
// SafeFileWriter, so a failed save leaves the previous file as it was; they throw FileError.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/grid.h"
#include "common/text_file.h"
#include "common/ui.h"

namespace parvane {

enum class GridFileFormat { None, Txt, Dif, Wk1, Csv };

/// The format a file name asks for, from its last four characters in any case: ".TXT",
/// ".DIF", ".WK1" or ".CSV"; None for any other name.
GridFileFormat GridFormatOf(std::string_view fileName);

/// Most columns a WK1 file holds, and most files one grid is split into.
inline constexpr int kWk1ColumnsPerFile = 254;
inline constexpr int kWk1MaxFiles = 9;

/// How a WK1 save measures columns and formats numbers.
struct Wk1Options {
  /// Width of the digit 9 in the saving window's font, in twips.
  int digitWidthTwips = kTwipsPerCharacter;
  /// The spreadsheet's number format ("F2", "C0", "P1", ...; empty for none): sets the
  /// format byte of every number.
  std::string numberFormat;
  /// True: a grid wider than kWk1MaxFiles files is refused before anything is written;
  /// false: the columns beyond the last file are dropped with an information message.
  bool keepEveryColumn = false;
};

class FileSetWriter;

/// One line per non-empty cell, column by column and within a column row by row:
/// " r , c ,text" with the text trimmed.
void WriteTxtFile(const Grid& grid, const std::string& path);

/// DIF: headings (row 0 and column 0) as strings, other cells as numbers; an empty cell is
/// the number 0, and a text that is not a number is kept as a string.
void WriteDifFile(const Grid& grid, const std::string& path);

/// CSV: one record per grid row, CR LF between records. A cell that carries its number is
/// written as that number in the shortest form that reads back to the same double; other
/// cells as their trimmed text, quoted when they hold a comma, a quote or a line break.
void WriteCsvFile(const Grid& grid, const std::string& path);

/// The names of the WK1 files of a save to `path`: the name without its extension + ".wk1",
/// then for file k = 2..9 that name with its last character replaced by the digit k (the
/// digit added instead when the name ends in a digit 2..9, so parts never share a name).
std::string Wk1FileName(const std::string& path, int fileNumber);

/// How many WK1 files the whole grid needs (may exceed kWk1MaxFiles).
int Wk1FileCount(const Grid& grid);

/// The files a WK1 save of `grid` to `path` writes.
std::vector<std::string> Wk1FileNames(const Grid& grid, const std::string& path);

/// The cell forms of the TXT, DIF and CSV writers, into a file being written.
void PutTxtFile(const Grid& grid, SafeFileWriter& out);
void PutDifFile(const Grid& grid, SafeFileWriter& out);
void PutCsvFile(const Grid& grid, SafeFileWriter& out);

/// The WK1 parts of a save, added to a set of files; returns their names. `starting` is
/// told each part's name before it is built. Throws FileError when
/// `options.keepEveryColumn` and the grid needs more files than kWk1MaxFiles.
std::vector<std::string> AddWk1Files(FileSetWriter& files, const Grid& grid, const std::string& path,
                                     const Wk1Options& options,
                                     const std::function<void(const std::string&)>& starting = {});

/// The file(s) of one grid in `format` added to a set of files.
void AddGridFiles(FileSetWriter& files, const Grid& grid, GridFileFormat format, const std::string& path,
                  const Wk1Options& wk1);

/// WK1: the grid split into files of at most 254 columns (at most 9 files), each numbering
/// its columns from 0. Shows "Saving <file>... " in the caption while each file is written,
/// and the information message when columns remain after the ninth file (titled
/// `messageTitle`). Returns the files written.
std::vector<std::string> WriteWk1Files(const Grid& grid, const std::string& path, const Wk1Options& options,
                                       Ui& ui, std::string_view messageTitle);

/// The WK1 records of grid columns [firstCol, firstCol + count) as one worksheet: BOF, the
/// cells column by column with each column's width after its first cell, EOF.
std::string Wk1Worksheet(const Grid& grid, int firstCol, int count, const Wk1Options& options);

}  // namespace parvane
