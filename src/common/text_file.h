#pragma once
// Text files of the workbench: lines end with CR LF when written; CR LF and LF are read.
// Value lines hold numbers separated by commas (and, in matrix files, blanks); readers take
// them field by field across lines, so one logical record may be read in several steps.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace parvane {

/// A failure to read or write a file. `what()` is the text shown under "File Error" after
/// the path: it names the line for format errors.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  /// A failure of the system, with its error code so that a save can offer a retry.
  FileError(const std::string& what, std::error_code code) : std::runtime_error(what), code_(code) {}
  /// The system's error, or none for a format error.
  std::error_code Code() const { return code_; }

 private:
  std::error_code code_;
};

/// The longest line, without its line end, that the program writes or reads. Two folder
/// paths and a few fields make the longest line written (the data file's trailer); a longer
/// line is refused with its number rather than collected without limit.
inline constexpr std::size_t kMaxLineLength = 16384;

/// Reads a text file as numbers and lines, a block at a time, so that memory stays bounded
/// by the longest line whatever the file holds, and reading stops when the caller has what
/// the layout announces.
///
/// After a number has been read, the delimiter that follows it (a comma, or the end of the
/// line) is consumed, so a whole-line read after the last number of a line gets the next
/// line. Blank lines before a number are skipped; an empty field between two commas is an
/// error. Only finite numbers are read: "inf", "nan" and "1e999" are refused like text.
/// Every error throws FileError naming the line.
class ValueReader {
 public:
  enum class Separators {
    Commas,           ///< model, data and scheme files
    CommasAndBlanks,  ///< matrix files: any run of blanks, tabs or one comma separates
  };

  /// Opens the file at `path` (a regular file only, see InputFile); throws FileError when it
  /// cannot be opened or is larger than `maxBytes`.
  explicit ValueReader(const std::string& path, Separators separators = Separators::Commas,
                       std::uint64_t maxBytes = UINT64_MAX);
  /// Reads from text already in memory.
  static ValueReader FromText(std::string text, Separators separators = Separators::Commas);

  ValueReader(ValueReader&&) noexcept;
  ValueReader& operator=(ValueReader&&) noexcept;
  ~ValueReader();

  /// The next field as a finite number.
  double Number();
  /// The next field as a whole number in [minimum, maximum]; `what` names it in the error.
  int Count(int minimum, int maximum, std::string_view what);
  /// The next field as a 16-bit flag or index.
  std::int16_t Integer();
  /// The rest of the current line, without its line end, as stored (blanks kept).
  std::string Line();
  /// Line() without the copy, for readers that take a line apart at once: the view stays
  /// valid until the next read.
  std::string_view LineView();

  /// True when nothing but blanks and line ends is left.
  bool AtEnd();
  /// True when a line (even an empty one) is left to read with Line().
  bool HasLine() { return haveLine_ || LoadLine(); }
  /// 1-based number of the line the next read starts in.
  int LineNumber() const { return line_; }
  /// Size of the whole input in bytes, so a reader can tell that counts announce more
  /// records than the file can hold before it allocates for them.
  std::uint64_t Size() const;

 private:
  struct Source;
  ValueReader(std::unique_ptr<Source> source, Separators separators);
  std::string_view NextField(std::string_view what);
  /// Moves past the separator after a field that ends at `col_`, as NextField does.
  void PassSeparator();
  /// Reads the next field as Number does when it is a plain finite number on the current
  /// line, its end found by the parse itself; false, reading nothing, for any other field.
  bool NumberInPlace(double& value);
  /// Makes the next line current; false at the end of the input.
  bool LoadLine();
  /// Leaves the current line; the next read starts on the following one.
  void FinishLine();

  std::unique_ptr<Source> source_;
  std::string_view current_;  ///< the current line, inside the source's buffer
  std::size_t col_ = 0;       ///< read position in `current_`
  bool haveLine_ = false;
  int line_ = 1;
  Separators separators_;
};

/// Writes a text file safely: the text is collected in memory, then written to a new
/// temporary file in the target's folder, flushed to disk and renamed over the target. Until
/// the rename the previous file is untouched; a writer destroyed before it removes its
/// temporary file, and temporary files that a killed program left behind are removed by the
/// next writer into the same folder (a live writer's file is locked and stays).
///
/// Nothing that could not be read back is written: a number that is not finite or a line
/// longer than kMaxLineLength makes the write fail with FileError before the file is touched.
///
/// A writer made with WriteSync::kByCaller belongs to a larger unit (the files of a dynamic
/// run): it neither clears the folder of abandoned temporary files nor syncs the file or the
/// folder; the caller does both once for the whole unit (see RunFileSync).
enum class WriteSync {
  kEachFile,  ///< the file is on disk when Commit returns
  kByCaller,  ///< the caller cleared the folder beforehand and syncs the files afterwards
};

class SafeFileWriter {
 public:
  /// Throws FileError when `path` names a folder or the temporary file cannot be created.
  explicit SafeFileWriter(std::string path, WriteSync sync = WriteSync::kEachFile);
  ~SafeFileWriter();
  SafeFileWriter(const SafeFileWriter&) = delete;
  SafeFileWriter& operator=(const SafeFileWriter&) = delete;

  /// Appends `text` and CR LF.
  void Line(std::string_view text);
  /// Appends one value line with a single number.
  void Value(double x);
  /// Appends one value line of comma-separated numbers.
  void Values(std::initializer_list<double> values);
  /// Appends bytes as they are, for binary files and for text whose lines are not the
  /// program's own (no line end added, no length limit).
  void Bytes(std::string_view bytes);
  /// The file form of `x` for the line being built; throws FileError when x is not finite.
  std::string NumberText(double x) const;

  /// A value line built in place, field by field, with no text made per number:
  /// BeginLine, then PutNumber / PutWhole / PutComma, then EndLine. The text is that of
  /// Values (NumberText's numbers); the checks are those of Value and Line.
  void BeginLine() { lineStart_ = buffer_.size(); }
  /// Appends NumberText(x); throws FileError when x is not finite.
  void PutNumber(double x) {
    if (x == 0) {  // most entries of a model's tables: no formatting
      buffer_ += '0';
      return;
    }
    PutNonZero(x);
  }
  /// Appends a whole number as std::to_string writes it.
  void PutWhole(long long x);
  void PutComma() { buffer_ += ','; }
  /// Ends the line with CR LF; throws FileError when it is longer than kMaxLineLength.
  void EndLine() {
    ++lines_;
    if (buffer_.size() - lineStart_ > kMaxLineLength) RefuseLongLine();
    buffer_.append("\r\n", 2);
  }

  /// Writes the temporary file and flushes it to disk; throws FileError on any failure, in
  /// which case the target is as it was.
  void Write();
  /// Renames the written temporary file over the target, then syncs the folder unless the
  /// caller syncs it once after renaming several files (`syncFolder` false).
  void Publish(bool syncFolder = true);
  /// Write and Publish.
  void Commit();

  const std::string& Path() const { return path_; }
  /// The temporary file beside the target, for a library that writes a file only by its
  /// name: what it writes there is published by Commit like the collected text (which then
  /// must be empty).
  const std::string& TemporaryPath() const { return tempPath_; }

 private:
  void PutNonZero(double x);
  /// Throws the FileError of a line longer than kMaxLineLength.
  [[noreturn]] void RefuseLongLine() const;

  std::string path_;
  std::string tempPath_;
  std::string buffer_;
  std::size_t lineStart_ = 0;  ///< where the line being built with BeginLine starts
  WriteSync sync_ = WriteSync::kEachFile;
  int fd_ = -1;
  int lines_ = 0;
  bool written_ = false;
  bool published_ = false;
};

/// Flushes a folder's entries (renames) to disk; errors are ignored.
void SyncFolder(const std::string& folder);

/// Removes the temporary files that killed writers left in `folder` (see SafeFileWriter).
void RemoveAbandonedTemporaryFiles(const std::string& folder);

/// Flushes the files at `paths` and then the folders that hold them to disk; throws
/// FileError naming the first file that cannot be flushed.
void SyncFiles(const std::vector<std::string>& paths);

/// Flushes everything written to the file system that holds `folder` to disk at once (far
/// cheaper than a flush per file when a unit has many); false when that is refused or fails.
bool SyncFileSystem(const std::string& folder);

/// Reads a whole text file as lines (CR LF or LF), without line ends. Throws FileError.
std::vector<std::string> ReadTextLines(const std::string& path);

}  // namespace parvane
