#pragma once
// The files a spreadsheet opens and saves: the benchmark matrix files (.DAT with their
// heading files, and .SQR and .AGG for viewing), cell lists (.TXT), comma-separated text
// (.PRN, read only; .CSV, RFC 4180 in UTF-8), the Data Interchange Format (.DIF), Lotus
// worksheets (.WK1) and Excel workbooks (.XLSX, written only). The TXT, DIF, WK1 and CSV
// layouts are written by the grid writers every table uses; the .DAT matrix by the
// benchmark files' writer.
//
// A sheet is a rectangle of text cells (r, c) from (0, 0): row 0 holds the column headings
// and column 0 the row headings of a matrix file.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/grid.h"
#include "common/text_file.h"
#include "model/session.h"
#include "shell/save_error_recovery.h"

namespace parvane {

/// Title of the spreadsheet's messages, those of its files included.
inline constexpr char kSheetMessageTitle[] = "Spreadsheet Error";

enum class SheetFormat { None, Dat, Sqr, Agg, Txt, Prn, Dif, Wk1, Csv, Xlsx };

/// The layout a file name asks for, from its extension in any case.
SheetFormat SheetFormatOf(std::string_view fileName);
bool SheetReadable(SheetFormat format);
bool SheetWritable(SheetFormat format);

/// Title of the message of a missing heading file.
inline constexpr char kOpenFilesTitle[] = "Open file(s) ...";
/// Title of the message of a DIF file without its data section.
inline constexpr char kInvalidDifTitle[] = "Parvane - File Error 1";
/// Shown (without a title) when a sheet is to be saved as a .DAT file whose name has no
/// heading files.
inline constexpr char kInvalidDatNameMessage[] =
    "Invalid *.DAT file name.\rSave with this name as *.TXT, *.DIF or *.WK1 or use a valid *.DAT file name.";

/// What a sheet file holds: the cells (a grid of R + 1 rows and C + 1 columns, with no
/// heading rows or columns of its own) and the description line of a matrix file.
struct SheetData {
  Grid cells;
  std::string description;
};

/// True for any name but a .DAT name whose heading files HeadingFilesFor does not know.
bool Valid_FileName(const std::string& path);

/// Reads a sheet file in the layout of its extension. Shows "Reading <path>... " in the
/// caption while it reads. On a failure the message is shown, `sheet` holds what was read
/// before it, and the result is false; a name this program cannot read is refused with a
/// message and leaves the sheet empty. A .DAT file's headings follow (LoadSheetHeadings);
/// a missing heading file is reported, and the sheet keeps its numbers.
bool ReadSheetFile(Session& session, const std::string& path, SheetData& sheet);

/// Fills row 0 and column 0 of the sheet of .DAT file `path` from its heading files in the
/// same folder; for USE.DAT the names of VA.HDG, and for FAMEX.DAT those of PERSTAX.HDG,
/// continue the row headings. False after a message when a heading file is missing or
/// cannot be read.
bool LoadSheetHeadings(Session& session, const std::string& path, Grid& cells);

/// Which rows and columns of a sheet a save includes, in order.
struct SheetSaveRange {
  std::vector<int> rows, cols;
  /// Every row and column of `cells`.
  static SheetSaveRange Whole(const Grid& cells);
  /// Rows top..bottom and columns left..right (clamped into `cells`).
  static SheetSaveRange Rectangle(const Grid& cells, const GridSelection& rectangle);
};

struct SheetWriteOptions {
  /// The WK1 code of the sheet's number format ("F2"; empty for none).
  std::string numberFormat;
  /// Width of the digit 9 in the window's font, in twips (WK1 column widths).
  int digitWidthTwips = kTwipsPerCharacter;
  SaveErrorRecovery recovery;
  /// A DIF save writes the whole sheet, whatever the range; false writes the range.
  bool difWritesWholeSheet = true;
  /// A WK1 save of more columns than its files hold is refused (true) or cut with a message.
  bool wk1KeepsEveryColumn = false;
  /// The "Describe the file contents" dialog of a .DAT save: gets the sheet's description
  /// and returns the one to write, or nothing when it was cancelled (nothing is written).
  /// Unset: the description is kept.
  std::function<std::optional<std::string>(const std::string& description)> describe;
};

/// Writes the included range of `sheet` in the layout of the extension of `path`: .DAT
/// (only a name Valid_FileName accepts; then its heading files), .TXT, .DIF, .WK1 (split
/// into files of 254 columns), .CSV or .XLSX. Numbers keep the value a cell was set with
/// when its text still shows it (a display format does not round what is saved). Shows
/// "Saving <path>..." while writing; after a write error RecoverFromSaveError may ask for
/// another attempt. A name of another layout is refused with a message. False when nothing
/// or not all was written; a cancelled description leaves `sheet` as it was.
bool WriteSheetFile(Session& session, const std::string& path, SheetData& sheet, const SheetSaveRange& range,
                    const SheetWriteOptions& options = {});

/// Writes the heading files of .DAT file `path` in its folder: the column headings (the
/// texts of cell (0, j) of the included columns) and the row headings (cells (i, 0) of the
/// included rows), each with an empty description line; for USE.DAT and FAMEX.DAT the last
/// three included rows go to VA.HDG ("Primary factors") or PERSTAX.HDG ("Non-commodity
/// expenditures") instead. False after a "File save..." message.
bool WriteSheetHeadings(Session& session, const std::string& path, const Grid& cells, const SheetSaveRange& range);

/// The files a save to .DAT file `path` writes: the matrix file and its heading files (just
/// `path` for other names).
std::vector<std::string> SheetFilesWritten(const std::string& path);

/// The value a cell stands for: the number it was set with while its text still shows it,
/// otherwise its text when the whole of it is one finite number (WholeNumber), otherwise 0.
/// A benchmark matrix save asks before it writes such a 0 (the cells are named).
double SheetCellValue(const Grid& cells, int r, int c);

// The readers of each layout, for the reader above and for fuzzing. Each takes a path that
// names a regular file, adds to `cells` as it reads and throws FileError (SheetReadError
// for failures with a message of their own) at the first fault.

/// A failure that has its own message, title and icon rather than "<path> CR <error>".
class SheetReadError : public FileError {
 public:
  SheetReadError(const std::string& message, std::string title, MessageIcon icon)
      : FileError(message), title_(std::move(title)), icon_(icon) {}
  const std::string& Title() const { return title_; }
  MessageIcon Icon() const { return icon_; }

 private:
  std::string title_;
  MessageIcon icon_;
};

class SheetCells;
/// Matrix layout (.DAT, .SQR, .AGG): the description goes to `description`; zeros stay empty.
void ReadMatrixSheet(const std::string& path, SheetCells& cells, std::string& description);
/// Cell list: lines " r , c ,text".
void ReadTxtSheet(const std::string& path, SheetCells& cells);
/// Comma-separated lines, at most 1024 cells a line; a field starting with a double quote
/// runs to the next one.
void ReadPrnSheet(const std::string& path, SheetCells& cells);
/// RFC 4180 CSV in UTF-8 (a byte-order mark is skipped).
void ReadCsvSheet(const std::string& path, SheetCells& cells);
/// Data Interchange Format; `messageTitle` titles its read errors (with " 2").
void ReadDifSheet(const std::string& path, SheetCells& cells, const std::string& messageTitle);
/// Lotus 1-2-3 worksheet (BOF versions 1028 to 1030); `messageTitle` titles the refusal of
/// another version. Column widths become twips of `digitWidthTwips` a character, less the
/// character the writer adds.
void ReadWk1Sheet(const std::string& path, SheetCells& cells, const std::string& messageTitle,
                  int digitWidthTwips = kTwipsPerCharacter);

}  // namespace parvane
