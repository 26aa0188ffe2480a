#pragma once
// Text files of the workbench: lines end with CR LF when written; CR LF and LF are read.
// Value lines hold numbers separated by commas (and, in matrix files, blanks); readers take
// them field by field across lines, so one logical record may be read in several steps.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace parvane {

/// A failure to read or write a file. `what()` is the text shown under "File Error" after
/// the path: it names the line for format errors.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Reads a whole text file into memory and hands it out as numbers and lines.
///
/// After a number has been read, the delimiter that follows it (a comma, or the end of the
/// line) is consumed, so a whole-line read after the last number of a line gets the next
/// line. Blank lines before a number are skipped; an empty field between two commas is an
/// error. Every error throws FileError naming the line.
class ValueReader {
 public:
  enum class Separators {
    Commas,           ///< model, data and scheme files
    CommasAndBlanks,  ///< matrix files: any run of blanks, tabs or one comma separates
  };

  /// Reads the file at `path`; throws FileError when it cannot be opened or read.
  explicit ValueReader(const std::string& path, Separators separators = Separators::Commas);
  /// Reads from text already in memory.
  static ValueReader FromText(std::string text, Separators separators = Separators::Commas);

  /// The next field as a number.
  double Number();
  /// The next field as a whole number in [minimum, maximum]; `what` names it in the error.
  int Count(int minimum, int maximum, std::string_view what);
  /// The next field as a 16-bit flag or index.
  std::int16_t Integer();
  /// The rest of the current line, without its line end, as stored (blanks kept).
  std::string Line();

  /// True when nothing but blanks and line ends is left.
  bool AtEnd();
  /// 1-based number of the line the next read starts in.
  int LineNumber() const { return line_; }

 private:
  ValueReader(std::string text, Separators separators, int);
  std::string_view NextField(std::string_view what);
  void SkipBlanks();
  bool AtLineEnd() const;
  void ConsumeLineEnd();

  std::string text_;
  std::size_t pos_ = 0;
  int line_ = 1;
  Separators separators_;
};

/// Writes a text file safely: the text goes to a new temporary file in the target's folder,
/// which `Commit` flushes to disk and renames over the target. Until then the previous file
/// is untouched; a writer destroyed without Commit removes its temporary file.
class SafeFileWriter {
 public:
  /// Throws FileError when the temporary file cannot be created.
  explicit SafeFileWriter(std::string path);
  ~SafeFileWriter();
  SafeFileWriter(const SafeFileWriter&) = delete;
  SafeFileWriter& operator=(const SafeFileWriter&) = delete;

  /// Appends `text` and CR LF.
  void Line(std::string_view text);
  /// Appends one value line with a single number.
  void Value(double x);
  /// Appends one value line of comma-separated numbers.
  void Values(std::initializer_list<double> values);

  /// Writes, flushes and renames over the target; throws FileError on any failure, in which
  /// case the target is as it was.
  void Commit();

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  std::string tempPath_;
  std::string buffer_;
  bool committed_ = false;
};

/// Reads a whole text file as lines (CR LF or LF), without line ends. Throws FileError.
std::vector<std::string> ReadTextLines(const std::string& path);

}  // namespace parvane
