#pragma once
// The benchmark data files of the data folder and the intermediate files of the scratch
// folder: matrix files (.DAT, .SQR, matrix .SCR, aggregated .AGG), heading files (.HDG and
// the names files), scheme files (.AGG schemes, .TAX/.XAT exemption lists) and the
// tax-system code file INDIRECT.TAX. File names match without regard to case.
//
// Matrices are 0-based with the data in rows 1..r and columns 1..c; row 0 and column 0 are
// zero after reading and free for totals. The description line of a file is passed to a
// writer, and given back by a reader to a caller that asks for it.

#include <string>

#include "common/text_file.h"
#include "model/session.h"

namespace parvane {

/// Titles of the read and write failures of these files.
inline constexpr char kMatrixReadTitle[] = "File read...";
inline constexpr char kListReadTitle[] = "File read ...";  ///< heading and scheme files
inline constexpr char kFileSaveTitle[] = "File save...";

// Every reader leaves its outputs (and the description) as they were when it fails. The
// readers and writers show "Reading <path>" / "Writing <path>" in the caption while the file
// is open. Writers replace an existing file whose name differs only in case rather than
// adding a second one beside it, refuse (with their warning) counts beyond the table given,
// and write a line break inside a description or name as a blank so the layout holds.

/// Reads a matrix file: description, counts, then r x c numbers separated by line breaks,
/// commas or blanks, and the description line into `description` when given. False after a
/// "File read..." warning (path, line break, error text).
bool ReadDataMatrix(Session& session, const std::string& path, int& rows, int& cols, Matrix& matrix,
                    std::string* description = nullptr);

/// Writes `description`, "r,c" and the values row by row, one a line. False after a
/// "File save..." warning. The previous file stays until the new one is complete.
bool WriteDataMatrix(Session& session, const std::string& path, const std::string& description, int rows,
                     int cols, const Matrix& matrix);

/// The lines of a matrix file (description, "r,c", the values) into a file being written;
/// throws FileError.
void PutDataMatrix(SafeFileWriter& out, const std::string& description, int rows, int cols, const Matrix& matrix);

/// Reads a heading or names file into names 1..count, and the description line into
/// `description` when given. False after a "File read ..." warning.
bool ReadHeadingFile(Session& session, const std::string& path, int& count, NameList& names,
                     std::string* description = nullptr);

/// Reads a scheme or exemption-list file into entries 1..count.
bool ReadSchemeFile(Session& session, const std::string& path, int& count, IntVector& scheme);

/// Writes a scheme file named `fileName` in the data folder.
bool WriteSchemeFile(Session& session, const std::string& fileName, int count, const IntVector& scheme);

/// Reads the first item of DataFolder + "INDIRECT.TAX" (the first line up to a comma, without
/// surrounding blanks or quotes) into `TaxSystemCode`, silently; an unreadable file leaves
/// the code as it was. True when the code then has exactly 18 characters.
bool ReadTaxSystemCode(Session& session);

/// Heading files of a benchmark data file name (any case; a folder in it is ignored): both
/// empty for other names.
struct HeadingFiles {
  std::string columns;
  std::string rows;
};
HeadingFiles HeadingFilesFor(const std::string& dataFileName);

/// True when every required benchmark and heading file is in the data folder; otherwise
/// lists the missing paths in one warning under `title` and returns false.
bool CheckRequiredFiles(Session& session, std::string_view title);

/// Writes names 1..count to `fileName` in the scratch folder, heading layout with an empty
/// description line. A failure is shown under `title`.
bool WriteNamesFile(Session& session, std::string_view title, const std::string& fileName, int count,
                    const NameList& names);

}  // namespace parvane
