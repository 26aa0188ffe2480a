/*
 * Reads and writes spreadsheet files in the layout their extension names. SheetFormatOf picks the
 * layout. ReadSheetFile hands the path to that layout's reader, which fills a SheetCells builder;
 * it then builds the Grid and, for .DAT, fills row 0 and column 0 from the heading files through
 * LoadSheetHeadings. WriteSheetFile sends .DAT to WriteMatrix and .XLSX to WriteWorkbook; TXT,
 * WK1, CSV and DIF go to SaveGrid after the included range is copied into a fresh grid. A .DAT
 * save asks every question before it writes, then writes the matrix and its heading files through
 * one FileSetWriter committed together.
 */
#include "spreadsheet/sheet_files.h"

#include <algorithm>
#include <new>

#include "common/file_lookup.h"
#include "common/file_set_writer.h"
#include "common/numbers.h"
#include "common/text_file.h"
#include "common/texts.h"
#include "model/benchmark_files.h"
#include "results/grid_cell_text.h"
#include "results/grid_output.h"
#include "spreadsheet/sheet_cells.h"
#include "spreadsheet/xlsx_file.h"

namespace parvane {

namespace {

// Keeps the trailing slash so a file name can be appended directly: "data/USE.DAT" gives "data/",
// and a path with no '/' gives an empty folder.
std::string FolderPart(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// "data/USE.DAT" gives "USE.DAT"; a path with no '/' is returned whole.
std::string NamePart(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

/// The heading file that continues the row headings of a data file, with the description
/// a save gives it; none for other files.
struct ExtraRows {
  const char* file = nullptr;
  const char* description = nullptr;
};
// Compared in upper case, so "use.dat" matches too; any other name gets a null file, which callers
// test before using it.
ExtraRows ExtraRowsFor(const std::string& path) {
  const std::string name = ToUpperAscii(NamePart(path));
  if (name == "USE.DAT") return {"VA.HDG", "Primary factors"};
  if (name == "FAMEX.DAT") return {"PERSTAX.HDG", "Non-commodity expenditures"};
  return {};
}
// Reading takes at most this many names from the extra file; writing moves the last min(3, row
// names) names to it.
constexpr int kExtraRowCount = 3;

/// Reads a heading file of `folder` into `names`; reports a missing file under "Open
/// file(s) ...", an unreadable one as the heading reader does.
bool LoadNames(Session& session, const std::string& folder, const std::string& name, NameList& names, int& count) {
  // An empty folder means the current directory; the message names the file as asked, not a found
  // path.
  const std::optional<std::string> found = FindFileNoCase(folder.empty() ? "./" : folder, name);
  if (!found) {
    session.ui.Show("Can not find file \"" + folder + name + "\"", kOpenFilesTitle, MessageIcon::Warning);
    return false;
  }
  return ReadHeadingFile(session, *found, count, names);
}

/// The included range as a grid of its own, numbered from 0, for the grid writers; a cell
/// set with a number carries it, written in full.
Grid RangeGrid(const Grid& cells, const SheetSaveRange& range) {
  // At least one row and one column, so an empty range still gives the writers a valid grid.
  Grid grid(std::max<int>(range.rows.size(), 1), std::max<int>(range.cols.size(), 1), 0, 0);
  for (std::size_t j = 0; j < range.cols.size(); ++j) {
    const int c = range.cols[j];
    // Column j of the new grid takes the width of source column c, so widths follow the columns
    // when the range skips or reorders them.
    grid.SetColumnWidth(static_cast<int>(j), cells.ColumnWidth(c));
    for (std::size_t i = 0; i < range.rows.size(); ++i) {
      const int r = range.rows[i];
      // The range grid has no pattern: a number is shown in its file form.
      if (const std::optional<double> number = cells.Number(r, c))
        grid.ShowNumber(static_cast<int>(i), static_cast<int>(j), *number);
      else
        grid.CopyCell(cells, r, c, static_cast<int>(i), static_cast<int>(j));
    }
  }
  return grid;
}

/// Asks before a benchmark matrix saves cells whose text is not one finite number ("abc",
/// "1e400", "12%") as 0, naming them; true when there are none or the analyst says Yes.
bool NonNumbersMaySaveAsZero(Session& session, const Grid& cells, const std::vector<int>& rows,
                             const std::vector<int>& cols) {
  // Only the first ten bad cells are listed; the rest are only counted.
  constexpr int kCellsNamed = 10;
  std::string named;
  int count = 0;
  for (const int r : rows)
    for (const int c : cols) {
      // Cells holding a number, and blank cells, would save as 0 or their value without needing a
      // question.
      if (cells.Number(r, c) || cells.NumeralValue(r, c)) continue;
      const std::string_view text = TrimBlanks(cells.Text(r, c));
      if (text.empty() || WholeNumber(text)) continue;
      // Every bad cell is counted, but only the first ten are named, each cut to 40 characters.
      if (++count <= kCellsNamed)
        named += std::string(kCR) + "Row " + std::to_string(r) + ", column " + std::to_string(c) + ": \"" +
                 std::string(text.substr(0, 40)) + "\"";
    }
  if (count == 0) return true;
  // With 13 bad cells, ten are named, followed by "and 3 more".
  if (count > kCellsNamed) named += std::string(kCR) + "and " + std::to_string(count - kCellsNamed) + " more";
  const std::string question = (count == 1 ? "This cell is not a number and would be saved as 0:"
                                           : "These cells are not numbers and would be saved as 0:") +
                               named + kCRCR + "Save anyway?";
  // Any answer but Yes refuses the save.
  return session.ui.Show(question, kSheetMessageTitle, MessageIcon::Question, MessageButtons::YesNo) ==
         MessageAnswer::Yes;
}

/// A heading file a matrix save writes: its name, description line and names.
struct HeadingList {
  std::string name;
  std::string description;
  std::vector<std::string> names;
};

/// The heading files of .DAT file `path` with the names of the included rows and columns.
std::vector<HeadingList> SheetHeadingLists(const std::string& path, const Grid& cells, const SheetSaveRange& range) {
  // A .DAT name without both heading files gets no lists, so the matrix is saved alone.
  const HeadingFiles files = HeadingFilesFor(path);
  if (files.columns.empty() || files.rows.empty()) return {};
  HeadingList columns{files.columns, "", {}}, rows{files.rows, "", {}};
  // Row 0 and column 0 hold the headings themselves, so only indexes from 1 give names.
  for (const int c : range.cols)
    if (c >= 1) columns.names.push_back(cells.Text(0, c));
  for (const int r : range.rows)
    if (r >= 1) rows.names.push_back(cells.Text(r, 0));
  // The order matters: lists[1] is the row list that the extra file takes names from below.
  std::vector<HeadingList> lists{columns, rows};
  if (const ExtraRows extra = ExtraRowsFor(path); extra.file) {
    std::vector<std::string>& rowNames = lists[1].names;
    // With row names from rows 1..10, k = 3: rows 8, 9 and 10 go to the extra file and 7 names
    // remain. With only 2 names, both move and the row list is left empty.
    const std::size_t k = std::min<std::size_t>(kExtraRowCount, rowNames.size());
    HeadingList last{extra.file, extra.description, {rowNames.end() - static_cast<std::ptrdiff_t>(k), rowNames.end()}};
    rowNames.resize(rowNames.size() - k);
    lists.push_back(std::move(last));
  }
  return lists;
}

/// The heading file of the save: the one the readers find, in any letter case.
std::string HeadingTarget(const std::string& path, const std::string& name) {
  const std::string folder = FolderPart(path);
  // When a file of that name exists in any letter case, its real path is used, so the save
  // replaces it rather than adding a second file that differs only in case.
  return FindFileNoCase(folder.empty() ? "./" : folder, name).value_or(folder + name);
}

/// How many names a heading file holds; nothing when it is missing or unreadable.
std::optional<int> HeadingCount(const std::string& path) {
  try {
    // The first line is the description and is skipped. A missing file or a count outside 0..32767
    // both throw FileError and give no count.
    ValueReader in(path);
    in.Line();
    return in.Count(0, 32767, "the number of names");
  } catch (const FileError&) {
    return std::nullopt;
  }
}

/// Other matrix files read the same heading files (COMMODTY.HDG serves USE, MAKE, FAMEX...):
/// a save that would change how many names one holds asks first. False when the user said
/// No.
bool HeadingCountsAgreed(Session& session, const std::string& path, const std::vector<HeadingList>& lists) {
  // Nothing has been written yet, so a No to any list stops the save with the disk unchanged.
  for (const HeadingList& list : lists) {
    const std::string target = HeadingTarget(path, list.name);
    const std::optional<int> held = HeadingCount(target);
    // A missing or unreadable file, or an unchanged count, needs no question.
    if (!held || *held == static_cast<int>(list.names.size())) continue;
    const MessageAnswer answer = session.ui.Show(
        target + " holds" + Str(*held) + " names, which other matrix files read too; this save would leave" +
            Str(static_cast<double>(list.names.size())) + "." + kCR + "Replace it?",
        kSheetMessageTitle, MessageIcon::Question, MessageButtons::YesNo);
    if (answer != MessageAnswer::Yes) return false;
  }
  return true;
}

// Each heading file holds its description line, its count, then one name per line. The files are
// only queued on the writer; the caller's Commit writes them.
void AddHeadingFiles(FileSetWriter& files, const std::string& path, const std::vector<HeadingList>& lists) {
  for (const HeadingList& list : lists) {
    SafeFileWriter& out = files.Add(HeadingTarget(path, list.name));
    out.Line(OneLine(list.description));
    out.Value(static_cast<double>(list.names.size()));
    for (const std::string& item : list.names) out.Line(OneLine(item));
  }
}

// Checks the name, asks about non-numbers, runs the description dialog and asks about heading
// counts, all before any file is touched. A No or a cancel therefore writes nothing.
bool WriteMatrix(Session& session, const std::string& path, SheetData& sheet, const SheetSaveRange& range,
                 const SheetWriteOptions& options) {
  if (!Valid_FileName(path)) {
    session.ui.Show(kInvalidDatNameMessage, "", MessageIcon::None);
    return false;
  }
  // Row 0 and column 0 are headings and are kept out of the matrix.
  std::vector<int> rows, cols;
  for (const int r : range.rows)
    if (r >= 1) rows.push_back(r);
  for (const int c : range.cols)
    if (c >= 1) cols.push_back(c);
  if (!NonNumbersMaySaveAsZero(session, sheet.cells, rows, cols)) return false;
  std::string description = sheet.description;
  if (options.describe) {
    const std::optional<std::string> described = options.describe(sheet.description);
    session.workspace.DialogCancelled = false;
    if (!described) return false;
    description = *described;
  }
  // The matrix is indexed from 1: sheet cell (rows[i], cols[j]) lands at (i + 1, j + 1).
  Matrix matrix(static_cast<int>(rows.size()), static_cast<int>(cols.size()));
  for (std::size_t i = 0; i < rows.size(); ++i)
    for (std::size_t j = 0; j < cols.size(); ++j)
      matrix(static_cast<int>(i) + 1, static_cast<int>(j) + 1) = SheetCellValue(sheet.cells, rows[i], cols[j]);
  const std::vector<HeadingList> headings = SheetHeadingLists(path, sheet.cells, range);
  if (!HeadingCountsAgreed(session, path, headings)) return false;
  // The matrix and its heading files are one unit: new data never sits beside old names.
  try {
    // The data file is queued first and the heading files after it; nothing is written until
    // Commit.
    FileSetWriter files;
    PutDataMatrix(files.Add(path), description, static_cast<int>(rows.size()), static_cast<int>(cols.size()), matrix);
    AddHeadingFiles(files, path, headings);
    files.Commit();
  } catch (const FileError& e) {
    session.ui.Show(path + kCR + e.what(), kFileSaveTitle, MessageIcon::Warning);
    return false;
  }
  // The new description is kept only after a successful commit, so a cancel or failure leaves the
  // sheet as it was.
  sheet.description = description;
  return true;
}

/// Writes the workbook, with the retry after a write error that every grid save offers.
bool WriteWorkbook(Session& session, const Grid& grid, const std::string& path, const SheetWriteOptions& options) {
  Workspace& workspace = session.workspace;
  // RecoverFromSaveError may change GridFileName, so each attempt reads its target again.
  workspace.GridFileName = path;
  for (;;) {
    const std::string target = workspace.GridFileName;
    try {
      // The caption object lives only inside the try block, so it is gone before any error message
      // appears.
      BusyCaption busy(session.ui, "Saving " + target + "...");
      WriteXlsxFile(grid, target);
      return true;
    } catch (const FileError& e) {
      // An error without a code offers no retry. With a code, the loop repeats until the write
      // works or recovery declines.
      if (!e.Code()) {
        session.ui.Show(target + kCR + e.what(), kFileErrorTitle, MessageIcon::Warning);
        return false;
      }
      if (!RecoverFromSaveError(e.Code(), workspace, session.ui, kSheetMessageTitle, options.recovery)) return false;
    }
  }
}

}  // namespace

// A name shorter than an ending cannot match it; "book.xlsx" gives Xlsx.
SheetFormat SheetFormatOf(std::string_view fileName) {
  const std::string upper = ToUpperAscii(std::string(fileName));
  const auto endsWith = [&](std::string_view ending) {
    return upper.size() >= ending.size() && upper.compare(upper.size() - ending.size(), ending.size(), ending) == 0;
  };
  if (endsWith(".XLSX")) return SheetFormat::Xlsx;
  static constexpr std::pair<const char*, SheetFormat> kEndings[] = {
      {".DAT", SheetFormat::Dat}, {".SQR", SheetFormat::Sqr}, {".AGG", SheetFormat::Agg}, {".TXT", SheetFormat::Txt},
      {".PRN", SheetFormat::Prn}, {".DIF", SheetFormat::Dif}, {".WK1", SheetFormat::Wk1}, {".CSV", SheetFormat::Csv}};
  for (const auto& [ending, format] : kEndings)
    if (endsWith(ending)) return format;
  return SheetFormat::None;
}

// XLSX is write-only; every other known layout can be read.
bool SheetReadable(SheetFormat format) { return format != SheetFormat::None && format != SheetFormat::Xlsx; }

// SQR, AGG and PRN can be read but not written.
bool SheetWritable(SheetFormat format) {
  switch (format) {
    case SheetFormat::Dat:
    case SheetFormat::Txt:
    case SheetFormat::Dif:
    case SheetFormat::Wk1:
    case SheetFormat::Csv:
    case SheetFormat::Xlsx: return true;
    default: return false;
  }
}

// Any name that is not .DAT is accepted; a .DAT name needs both heading file names known to
// HeadingFilesFor.
bool Valid_FileName(const std::string& path) {
  if (SheetFormatOf(path) != SheetFormat::Dat) return true;
  const HeadingFiles files = HeadingFilesFor(path);
  return !files.columns.empty() && !files.rows.empty();
}

// Takes the first value it finds: the stored number, then the numeral value, then the whole text
// as one number, otherwise 0. For example "abc" gives 0.
double SheetCellValue(const Grid& cells, int r, int c) {
  if (const std::optional<double> number = cells.Number(r, c)) return *number;
  if (const std::optional<double> numeral = cells.NumeralValue(r, c)) return *numeral;
  return WholeNumber(cells.Text(r, c)).value_or(0);
}

SheetSaveRange SheetSaveRange::Whole(const Grid& cells) {
  // An empty grid gives bottom and right of -1, and so empty row and column lists.
  return Rectangle(cells, {0, 0, cells.Rows() - 1, cells.Cols() - 1});
}

SheetSaveRange SheetSaveRange::Rectangle(const Grid& cells, const GridSelection& s) {
  SheetSaveRange range;
  // Clamped to the grid: a selection from row -2 to 100 on a 5-row grid gives rows 0..4. A
  // selection wholly outside the grid gives no rows.
  for (int r = std::max(s.top, 0); r <= std::min(s.bottom, cells.Rows() - 1); ++r) range.rows.push_back(r);
  for (int c = std::max(s.left, 0); c <= std::min(s.right, cells.Cols() - 1); ++c) range.cols.push_back(c);
  return range;
}

bool ReadSheetFile(Session& session, const std::string& asked, SheetData& sheet) {
  const SheetFormat format = SheetFormatOf(asked);
  // Cleared first, so a refused name leaves the sheet empty.
  sheet = SheetData{};
  if (!SheetReadable(format)) {
    session.ui.Show("File: \"" + asked +
                        "\" is not a sheet this program reads (.DAT, .SQR, .AGG, .TXT, .PRN, .DIF, .WK1 or .CSV).",
                    kSheetMessageTitle, MessageIcon::Warning);
    return false;
  }
  // Falls back to the name as asked, so messages still name a file that does not exist.
  const std::string path = FindPathNoCase(asked).value_or(asked);
  const std::string title = kSheetMessageTitle;
  SheetCells cells;
  bool read = true;
  {
    // The caption and progress are scoped to this block, so they are cleared before
    // LoadSheetHeadings shows any message.
    BusyCaption busy(session.ui, "Reading " + path + "... ");
    session.ui.SetProgress(0, 100);
    // SheetReadError derives from FileError, so its handler must come first to keep its own title
    // and icon.
    try {
      switch (format) {
        case SheetFormat::Dat:
        case SheetFormat::Sqr:
        case SheetFormat::Agg: ReadMatrixSheet(path, cells, sheet.description); break;
        case SheetFormat::Txt: ReadTxtSheet(path, cells); break;
        case SheetFormat::Prn: ReadPrnSheet(path, cells); break;
        case SheetFormat::Csv: ReadCsvSheet(path, cells); break;
        case SheetFormat::Dif: ReadDifSheet(path, cells, title); break;
        case SheetFormat::Wk1: ReadWk1Sheet(path, cells, title); break;
        default: break;
      }
    } catch (const SheetReadError& e) {
      session.ui.Show(e.what(), e.Title(), e.Icon());
      read = false;
    } catch (const FileError& e) {
      session.ui.Show(path + kCR + e.what(), title, MessageIcon::Warning);
      read = false;
    } catch (const std::bad_alloc&) {
      session.ui.Show(path + kCR + kMemoryMessage, title, MessageIcon::Warning);
      read = false;
    }
    session.ui.SetProgress(0, 0);
  }
  // The cells are built even after a failure, so the sheet keeps what was read before the fault.
  sheet.cells = cells.Build();
  // Headings are loaded only after a clean .DAT read. A heading failure shows its message but does
  // not change the result.
  if (read && format == SheetFormat::Dat) LoadSheetHeadings(session, path, sheet.cells);
  return read;
}

bool LoadSheetHeadings(Session& session, const std::string& path, Grid& cells) {
  const HeadingFiles files = HeadingFilesFor(path);
  // A .DAT name without known heading files has nothing to load; that counts as success.
  if (files.columns.empty() || files.rows.empty()) return true;
  const std::string folder = FolderPart(path);
  NameList names;
  int n = 0;
  if (!LoadNames(session, folder, files.columns, names, n)) return false;
  // names is indexed from 1, matching sheet columns 1..n.
  for (int j = 1; j <= n; ++j) cells.SetText(0, j, names(j));
  int m = 0;
  if (!LoadNames(session, folder, files.rows, names, m)) return false;
  for (int i = 1; i <= m; ++i) cells.SetText(i, 0, names(i));
  if (const ExtraRows extra = ExtraRowsFor(path); extra.file) {
    int k = 0;
    if (!LoadNames(session, folder, extra.file, names, k)) return false;
    // The extra names continue after the last row heading: with m = 7 and k = 5, rows 8, 9 and 10
    // take the first three names.
    for (int i = 1; i <= std::min(k, kExtraRowCount); ++i) cells.SetText(m + i, 0, names(i));
  }
  return true;
}

bool WriteSheetHeadings(Session& session, const std::string& path, const Grid& cells, const SheetSaveRange& range) {
  try {
    FileSetWriter files;
    // A name without heading files gives empty lists, and the commit then writes nothing.
    AddHeadingFiles(files, path, SheetHeadingLists(path, cells, range));
    files.Commit();
  } catch (const FileError& e) {
    session.ui.Show(path + kCR + e.what(), kFileSaveTitle, MessageIcon::Warning);
    return false;
  }
  return true;
}

std::vector<std::string> SheetFilesWritten(const std::string& path) {
  std::vector<std::string> paths{path};
  const HeadingFiles files = HeadingFilesFor(path);
  if (files.columns.empty() || files.rows.empty()) return paths;
  const std::string folder = FolderPart(path);
  // Unlike HeadingTarget, paths are built as folder plus name with no letter-case lookup.
  paths.push_back(folder + files.columns);
  paths.push_back(folder + files.rows);
  if (const ExtraRows extra = ExtraRowsFor(path); extra.file) paths.push_back(folder + extra.file);
  return paths;
}

bool WriteSheetFile(Session& session, const std::string& path, SheetData& sheet, const SheetSaveRange& range,
                    const SheetWriteOptions& options) {
  const SheetFormat format = SheetFormatOf(path);
  try {
    switch (format) {
      case SheetFormat::Dat: return WriteMatrix(session, path, sheet, range, options);
      // The workbook gets only the included range, copied into a grid numbered from 0.
      case SheetFormat::Xlsx: return WriteWorkbook(session, RangeGrid(sheet.cells, range), path, options);
      case SheetFormat::Txt:
      case SheetFormat::Wk1:
      case SheetFormat::Csv:
      case SheetFormat::Dif: {
        // By default a DIF save takes the whole sheet and ignores the range; the other layouts
        // write only the range.
        const bool whole = format == SheetFormat::Dif && options.difWritesWholeSheet;
        const Grid grid = RangeGrid(sheet.cells, whole ? SheetSaveRange::Whole(sheet.cells) : range);
        GridSaveOptions save;
        save.wk1 = {options.digitWidthTwips, options.numberFormat, options.wk1KeepsEveryColumn};
        save.recovery = options.recovery;
        return SaveGrid(session, kSheetMessageTitle, grid, path, save);
      }
      default: break;
    }
  } catch (const std::bad_alloc&) {
    session.ui.Show(path + kCR + kMemoryMessage, kFileErrorTitle, MessageIcon::Warning);
    return false;
  }
  // Writing nothing would look like a save that worked.
  session.ui.Show("File: \"" + path + "\" cannot be saved: use .TXT, .DIF, .WK1, .DAT, .CSV or .XLSX.",
                  kSheetMessageTitle, MessageIcon::Warning);
  return false;
}

}  // namespace parvane
