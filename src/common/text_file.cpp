#include "common/text_file.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

#include "common/numbers.h"

#if __has_include(<unistd.h>)
#include <unistd.h>
#define PARVANE_HAVE_FSYNC 1
#endif

namespace parvane {

namespace {

std::string ErrorText(int error) { return std::generic_category().message(error); }

/// Characters that end a field: a table lookup keeps the scan of large files cheap.
constexpr std::array<bool, 256> FieldEnds(bool blanks) {
  std::array<bool, 256> ends{};
  ends[','] = ends['\r'] = ends['\n'] = true;
  ends[' '] = ends['\t'] = blanks;
  return ends;
}
constexpr std::array<bool, 256> kEnds = FieldEnds(false);
constexpr std::array<bool, 256> kEndsWithBlanks = FieldEnds(true);

std::string LinePrefix(int line) { return "Line " + std::to_string(line) + ": "; }

std::string ReadWholeFile(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) throw FileError("Is a directory");
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) throw FileError(ErrorText(errno));
  // Read straight into a buffer of the file's size: growing a string chunk by chunk copies
  // the text several times over.
  std::string text;
  const auto size = std::filesystem::file_size(path, ec);
  if (!ec) text.resize(static_cast<std::size_t>(size));
  std::size_t got = ec ? 0 : std::fread(text.data(), 1, text.size(), file);
  text.resize(got);
  char chunk[1 << 16];
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, got);  // grew meanwhile
  const bool failed = std::ferror(file) != 0;
  const int error = errno;
  std::fclose(file);
  if (failed) throw FileError(ErrorText(error));
  return text;
}

}  // namespace

// ---------------------------------------------------------------- ValueReader

ValueReader::ValueReader(const std::string& path, Separators separators)
    : ValueReader(ReadWholeFile(path), separators, 0) {}

ValueReader::ValueReader(std::string text, Separators separators, int)
    : text_(std::move(text)), separators_(separators) {}

ValueReader ValueReader::FromText(std::string text, Separators separators) {
  return ValueReader(std::move(text), separators, 0);
}

bool ValueReader::AtLineEnd() const {
  return pos_ >= text_.size() || text_[pos_] == '\n' || text_[pos_] == '\r';
}

void ValueReader::ConsumeLineEnd() {
  if (pos_ < text_.size() && text_[pos_] == '\r') ++pos_;
  if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
  ++line_;
}

void ValueReader::SkipBlanks() {
  while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
}

std::string_view ValueReader::NextField(std::string_view what) {
  const char* const text = text_.data();
  const std::size_t size = text_.size();
  const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
  // Blank lines (and the line end after a trailing comma) come before the field.
  for (;;) {
    while (pos_ < size && isBlank(text[pos_])) ++pos_;
    if (pos_ >= size)
      throw FileError(LinePrefix(line_) + "the file ends where " + std::string(what) + " was expected.");
    if (text[pos_] != '\r' && text[pos_] != '\n') break;
    ConsumeLineEnd();
  }
  const auto& ends = separators_ == Separators::CommasAndBlanks ? kEndsWithBlanks : kEnds;
  const std::size_t start = pos_;
  while (pos_ < size && !ends[static_cast<unsigned char>(text[pos_])]) ++pos_;
  std::size_t end = pos_;
  while (end > start && isBlank(text[end - 1])) --end;
  if (end == start)
    throw FileError(LinePrefix(line_) + "an empty field where " + std::string(what) + " was expected.");

  // Consume the delimiter, and the line end too when only blanks follow a comma.
  while (pos_ < size && isBlank(text[pos_])) ++pos_;
  if (pos_ < size) {
    if (text[pos_] == ',') {
      ++pos_;
      while (pos_ < size && isBlank(text[pos_])) ++pos_;
      if (pos_ < size && (text[pos_] == '\r' || text[pos_] == '\n')) ConsumeLineEnd();
    } else if (text[pos_] == '\r' || text[pos_] == '\n') {
      ConsumeLineEnd();
    }
  }
  return std::string_view(text + start, end - start);
}

double ValueReader::Number() {
  const int line = line_;
  const std::string_view field = NextField("a number");
  // The common case, a plain number, goes straight to from_chars; other forms (a leading
  // '+') take the general parser.
  double value = 0;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  if (error == std::errc() && end == field.data() + field.size()) return value;
  if (const auto parsed = ParseNumber(field)) return *parsed;
  throw FileError(LinePrefix(line) + "\"" + std::string(field) + "\" is not a number.");
}

int ValueReader::Count(int minimum, int maximum, std::string_view what) {
  const int line = line_;
  const double value = Number();
  if (!(value >= minimum && value <= maximum) || value != std::floor(value))
    throw FileError(LinePrefix(line) + Str(value).substr(value < 0 ? 0 : 1) +
                    " is out of range for " + std::string(what) + " (" +
                    std::to_string(minimum) + " to " + std::to_string(maximum) + ").");
  return static_cast<int>(value);
}

std::int16_t ValueReader::Integer() {
  return static_cast<std::int16_t>(Count(-32768, 32767, "a 16-bit integer"));
}

std::string ValueReader::Line() {
  if (pos_ >= text_.size())
    throw FileError(LinePrefix(line_) + "the file ends where a line of text was expected.");
  const std::size_t start = pos_;
  while (!AtLineEnd()) ++pos_;
  std::string line = text_.substr(start, pos_ - start);
  ConsumeLineEnd();
  return line;
}

bool ValueReader::AtEnd() {
  while (pos_ < text_.size()) {
    SkipBlanks();
    if (pos_ >= text_.size() || !AtLineEnd()) break;
    ConsumeLineEnd();
  }
  return pos_ >= text_.size();
}

// ---------------------------------------------------------------- SafeFileWriter

SafeFileWriter::SafeFileWriter(std::string path) : path_(std::move(path)) {
  // The temporary file must live in the target's folder so the final rename cannot cross
  // file systems; "x" refuses to reuse a name that exists.
  std::random_device seed;
  std::mt19937 random(seed());
  for (int attempt = 0; attempt < 20; ++attempt) {
    tempPath_ = path_ + ".tmp" + std::to_string(random() % 1000000);
    std::FILE* probe = std::fopen(tempPath_.c_str(), "wbx");
    if (probe) {
      std::fclose(probe);
      return;
    }
    if (errno != EEXIST) throw FileError(ErrorText(errno));
  }
  throw FileError("Cannot create a temporary file beside the file.");
}

SafeFileWriter::~SafeFileWriter() {
  if (!committed_) std::remove(tempPath_.c_str());
}

void SafeFileWriter::Line(std::string_view text) {
  buffer_.append(text);
  buffer_.append("\r\n");
}

void SafeFileWriter::Value(double x) { Line(FormatFileNumber(x)); }

void SafeFileWriter::Values(std::initializer_list<double> values) {
  bool first = true;
  for (double x : values) {
    if (!first) buffer_ += ',';
    buffer_ += FormatFileNumber(x);
    first = false;
  }
  buffer_.append("\r\n");
}

void SafeFileWriter::Commit() {
  std::FILE* file = std::fopen(tempPath_.c_str(), "wb");
  if (!file) throw FileError(ErrorText(errno));
  bool ok = std::fwrite(buffer_.data(), 1, buffer_.size(), file) == buffer_.size();
  ok = ok && std::fflush(file) == 0;
#ifdef PARVANE_HAVE_FSYNC
  ok = ok && ::fsync(::fileno(file)) == 0;
#endif
  const int error = errno;
  ok = (std::fclose(file) == 0) && ok;
  if (!ok) throw FileError(ErrorText(error ? error : EIO));
  if (std::rename(tempPath_.c_str(), path_.c_str()) != 0) throw FileError(ErrorText(errno));
  committed_ = true;
}

std::vector<std::string> ReadTextLines(const std::string& path) {
  const std::string text = ReadWholeFile(path);
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::size_t stop = end;
    if (stop > start && text[stop - 1] == '\r') --stop;
    lines.emplace_back(text, start, stop - start);
    start = end + 1;
  }
  return lines;
}

}  // namespace parvane
