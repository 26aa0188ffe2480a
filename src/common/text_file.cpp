#include "common/text_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <random>
#include <system_error>
#include <vector>

#include "common/numbers.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/input_file.h"

namespace parvane {

namespace {

std::string ErrorText(int error) { return std::generic_category().message(error); }

/// Buffers of writers that are done, kept for the next writers of this thread: a dynamic run
/// writes hundreds of files of the same few sizes, and a buffer that keeps its room is neither
/// grown nor paged in again. Two are kept (a model file and its data file are written side by
/// side), each of at most kLargestSpareBuffer bytes.
constexpr std::size_t kSpareBuffers = 2;
constexpr std::size_t kLargestSpareBuffer = std::size_t{16} << 20;

std::vector<std::string>& SpareBuffers() {
  thread_local std::vector<std::string> spares;
  return spares;
}

std::string TakeSpareBuffer() {
  std::vector<std::string>& spares = SpareBuffers();
  if (spares.empty()) return {};
  std::string buffer = std::move(spares.back());
  spares.pop_back();
  buffer.clear();
  return buffer;
}

/// Leaves `buffer` empty, its room kept for a later writer when there is place for it.
void KeepSpareBuffer(std::string& buffer) {
  std::vector<std::string>& spares = SpareBuffers();
  if (spares.size() < kSpareBuffers && buffer.capacity() <= kLargestSpareBuffer) {
    buffer.clear();
    spares.push_back(std::move(buffer));
  }
  std::string().swap(buffer);
}

/// The failure of a system call, with its code.
FileError SystemError(int error) { return FileError(ErrorText(error), std::error_code(error, std::generic_category())); }

/// Characters that end a field: a table lookup keeps the scan of large files cheap.
constexpr std::array<bool, 256> FieldEnds(bool blanks) {
  std::array<bool, 256> ends{};
  ends[','] = true;
  ends[' '] = ends['\t'] = blanks;
  return ends;
}
constexpr std::array<bool, 256> kEnds = FieldEnds(false);
constexpr std::array<bool, 256> kEndsWithBlanks = FieldEnds(true);

std::string LinePrefix(int line) { return "Line " + std::to_string(line) + ": "; }

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

/// Block size of reads; a line must fit the buffer with its line end.
constexpr std::size_t kBlock = 1 << 16;
static_assert(kBlock >= kMaxLineLength + 2);

constexpr char kTempMark[] = ".parvane-save-";
constexpr char kTempEnd[] = ".tmp";

std::string FolderPart(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

std::string NamePart(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsTemporaryName(const std::string& name) {
  return name.size() > 1 && name.front() == '.' && name.find(kTempMark) != std::string::npos &&
         name.size() >= sizeof kTempEnd && name.compare(name.size() - (sizeof kTempEnd - 1), std::string::npos, kTempEnd) == 0;
}

/// Eight random letters and digits for a temporary file's name. The generator is seeded once
/// per thread: seeding it for every file (a dynamic run saves two a period) cost more than
/// drawing the letters. A name that happens to exist is refused by O_EXCL and drawn again.
std::string TemporarySuffix() {
  thread_local std::mt19937 random(std::random_device{}());
  constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string suffix;
  for (int k = 0; k < 8; ++k) suffix += kLetters[random() % (sizeof kLetters - 1)];
  return suffix;
}

}  // namespace

void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // best effort: the renames are done either way
  ::close(fd);
}

// ---------------------------------------------------------------- ValueReader

/// Where the lines come from: a file read block by block, or text in memory.
struct ValueReader::Source {
  std::optional<InputFile> file;
  std::string buffer;
  std::size_t begin = 0, end = 0;  ///< unread bytes are buffer[begin, end)
  bool eof = false;

  /// Reads another block after the unread bytes; false when the file has ended.
  bool Fill() {
    if (eof) return false;
    if (begin > 0) {
      buffer.erase(0, begin);
      end -= begin;
      begin = 0;
    }
    if (buffer.size() < end + kBlock) buffer.resize(end + kBlock);
    const std::size_t got = file->Read(buffer.data() + end, buffer.size() - end);
    if (got == 0) eof = true;
    end += got;
    return got > 0;
  }
};

ValueReader::ValueReader(const std::string& path, Separators separators, std::uint64_t maxBytes)
    : ValueReader(std::make_unique<Source>(), separators) {
  source_->file.emplace(InputFile::Open(path, maxBytes));
}

ValueReader::ValueReader(std::unique_ptr<Source> source, Separators separators)
    : source_(std::move(source)), separators_(separators) {}

ValueReader::ValueReader(ValueReader&&) noexcept = default;
ValueReader& ValueReader::operator=(ValueReader&&) noexcept = default;
ValueReader::~ValueReader() = default;

ValueReader ValueReader::FromText(std::string text, Separators separators) {
  auto source = std::make_unique<Source>();
  source->end = text.size();
  source->buffer = std::move(text);
  source->eof = true;
  return ValueReader(std::move(source), separators);
}

std::uint64_t ValueReader::Size() const {
  return source_->file ? source_->file->Size() : source_->buffer.size();
}

bool ValueReader::LoadLine() {
  Source& s = *source_;
  std::size_t scanned = 0;  // unread bytes already searched for a line end
  for (;;) {
    const char* const data = s.buffer.data();
    // memchr is vectorised; a lone CR (an old Mac line end) also ends a line.
    const char* from = data + s.begin + scanned;
    const char* lf = static_cast<const char*>(std::memchr(from, '\n', data + s.end - from));
    const char* stop = lf ? lf : data + s.end;
    const char* cr = static_cast<const char*>(std::memchr(from, '\r', stop - from));
    std::size_t at = static_cast<std::size_t>((cr ? cr : stop) - data);
    const std::size_t length = at - s.begin;
    if (length > kMaxLineLength)
      throw FileError(LinePrefix(line_) + "the line is longer than " + std::to_string(kMaxLineLength) +
                      " characters.");
    // A CR at the end of the buffer may be the first half of a CR LF: read on to see.
    const bool crAtEdge = at + 1 == s.end && data[at] == '\r' && !s.eof;
    if (at < s.end && !crAtEdge) {
      current_ = std::string_view(data + s.begin, length);
      const char ending = data[at++];
      if (ending == '\r' && at < s.end && data[at] == '\n') ++at;
      s.begin = at;
      col_ = 0;
      haveLine_ = true;
      return true;
    }
    if (s.eof && !crAtEdge) {
      if (length == 0) return false;
      current_ = std::string_view(data + s.begin, length);  // a last line without a line end
      s.begin = s.end;
      col_ = 0;
      haveLine_ = true;
      return true;
    }
    scanned = length;
    s.Fill();
  }
}

void ValueReader::FinishLine() {
  haveLine_ = false;
  ++line_;
}

std::string_view ValueReader::NextField(std::string_view what) {
  // Blank lines (and the line end after a trailing comma) come before the field.
  for (;;) {
    if (!haveLine_ && !LoadLine())
      throw FileError(LinePrefix(line_) + "the file ends where " + std::string(what) + " was expected.");
    while (col_ < current_.size() && IsBlank(current_[col_])) ++col_;
    if (col_ < current_.size()) break;
    FinishLine();
  }
  const auto& ends = separators_ == Separators::CommasAndBlanks ? kEndsWithBlanks : kEnds;
  const std::size_t start = col_;
  while (col_ < current_.size() && !ends[static_cast<unsigned char>(current_[col_])]) ++col_;
  std::size_t end = col_;
  while (end > start && IsBlank(current_[end - 1])) --end;
  if (end == start)
    throw FileError(LinePrefix(line_) + "an empty field where " + std::string(what) + " was expected.");
  const std::string_view field = current_.substr(start, end - start);
  PassSeparator();
  return field;
}

void ValueReader::PassSeparator() {
  // The delimiter, and the line end too when only blanks follow it.
  while (col_ < current_.size() && IsBlank(current_[col_])) ++col_;
  if (col_ < current_.size() && current_[col_] == ',') {
    ++col_;
    while (col_ < current_.size() && IsBlank(current_[col_])) ++col_;
  }
  if (col_ >= current_.size()) FinishLine();
}

bool ValueReader::NumberInPlace(double& value) {
  // A line loaded here is the one NextField would load: at the end both find none.
  if (!haveLine_ && !LoadLine()) return false;
  std::size_t at = col_;
  while (at < current_.size() && IsBlank(current_[at])) ++at;
  const char* first = current_.data() + at;
  const auto [end, error] = std::from_chars(first, current_.data() + current_.size(), value);
  if (error != std::errc() || !std::isfinite(value)) return false;
  // The number must be the whole field: a separator or the line's end follows it (blanks
  // before a comma or the end belong to the field when blanks do not separate).
  std::size_t next = static_cast<std::size_t>(end - current_.data());
  if (separators_ == Separators::Commas)
    while (next < current_.size() && IsBlank(current_[next])) ++next;
  const auto& ends = separators_ == Separators::CommasAndBlanks ? kEndsWithBlanks : kEnds;
  if (next < current_.size() && !ends[static_cast<unsigned char>(current_[next])]) return false;
  col_ = next;
  PassSeparator();
  return true;
}

double ValueReader::Number() {
  // A plain number is parsed where it lies: finding its field's end first walks it twice.
  if (double value = 0; NumberInPlace(value)) return value;
  const int line = line_;
  const std::string_view field = NextField("a number");
  // The common case, a plain number, goes straight to from_chars; other forms (a leading
  // '+') take the general parser. Both refuse what is not finite.
  double value = 0;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  if (error == std::errc() && end == field.data() + field.size() && std::isfinite(value)) return value;
  if (const auto parsed = ParseNumber(field)) return *parsed;
  throw FileError(LinePrefix(line) + "\"" + std::string(field) + "\" is " +
                  (IsNonFiniteNumber(field) ? "not a finite number." : "not a number."));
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

std::string ValueReader::Line() { return std::string(LineView()); }

std::string_view ValueReader::LineView() {
  if (!haveLine_ && !LoadLine())
    throw FileError(LinePrefix(line_) + "the file ends where a line of text was expected.");
  const std::string_view text = current_.substr(col_);
  FinishLine();
  return text;
}

bool ValueReader::AtEnd() {
  for (;;) {
    if (!haveLine_ && !LoadLine()) return true;
    while (col_ < current_.size() && IsBlank(current_[col_])) ++col_;
    if (col_ < current_.size()) return false;
    FinishLine();
  }
}

// ---------------------------------------------------------------- SafeFileWriter

void RemoveAbandonedTemporaryFiles(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (!IsTemporaryName(name)) continue;
    const std::string path = prefix + name;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    // A writer holds its lock until it has renamed the file; one that can be locked was
    // left by a writer that died.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(path.c_str());
    ::close(fd);
  }
  ::closedir(dir);
}

SafeFileWriter::SafeFileWriter(std::string path, WriteSync sync)
    : path_(std::move(path)), buffer_(TakeSpareBuffer()), sync_(sync) {
  const std::string name = NamePart(path_);
  if (name.empty() || name == "." || name == "..")
    throw FileError("The name is a folder, not a file name; nothing is written.");
  struct stat st {};
  if (::stat(path_.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
    throw FileError("It is a folder; a file cannot be saved in its place.");
  const std::string folder = FolderPart(path_);
  if (sync_ == WriteSync::kEachFile) RemoveAbandonedTemporaryFiles(folder);

  // The temporary file lives in the target's folder so the final rename cannot cross file
  // systems; O_EXCL refuses to reuse a name that exists.
  for (int attempt = 0; attempt < 20; ++attempt) {
    const std::string suffix = TemporarySuffix();
    tempPath_ = (folder == "." && path_.find('/') == std::string::npos ? std::string() : folder) + "." + name +
                kTempMark + suffix + kTempEnd;
    const int fd = ::open(tempPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      throw SystemError(errno);
    }
    // Locked so that another writer's clean-up leaves it alone; if one removed it before
    // the lock was taken, the name no longer leads to this file and another is made.
    struct stat mine {}, named {};
    if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &mine) == 0 && ::stat(tempPath_.c_str(), &named) == 0 &&
        mine.st_ino == named.st_ino && mine.st_dev == named.st_dev) {
      fd_ = fd;
      return;
    }
    ::close(fd);
  }
  throw FileError("Cannot create a temporary file beside the file.");
}

SafeFileWriter::~SafeFileWriter() {
  if (fd_ >= 0) {
    if (!published_) ::unlink(tempPath_.c_str());
    ::close(fd_);
  }
}

void SafeFileWriter::Line(std::string_view text) {
  ++lines_;
  if (text.size() > kMaxLineLength) RefuseLongLine();
  buffer_.append(text);
  buffer_.append("\r\n");
}

void SafeFileWriter::RefuseLongLine() const {
  throw FileError("Line " + std::to_string(lines_) + " would be longer than " + std::to_string(kMaxLineLength) +
                  " characters; nothing is written.");
}

std::string SafeFileWriter::NumberText(double x) const {
  if (!std::isfinite(x))
    throw FileError("Line " + std::to_string(lines_ + 1) + " would hold \"" + FormatNonFinite(x) +
                    "\", which is not a finite number; nothing is written.");
  return FormatFileNumber(x);
}

void SafeFileWriter::Bytes(std::string_view bytes) { buffer_.append(bytes); }

void SafeFileWriter::PutNonZero(double x) {
  if (!std::isfinite(x)) NumberText(x);  // throws with the line's number
  char text[kFileNumberRoom];
  buffer_.append(text, WriteFileNumber(text, x));
}

void SafeFileWriter::PutWhole(long long x) {
  char text[24];
  const auto result = std::to_chars(text, text + sizeof text, x);
  buffer_.append(text, result.ptr);
}

void SafeFileWriter::Value(double x) { Line(NumberText(x)); }

void SafeFileWriter::Values(std::initializer_list<double> values) {
  std::string line;
  for (double x : values) {
    if (!line.empty()) line += ',';
    line += NumberText(x);
  }
  Line(line);
}

void SafeFileWriter::Write() {
  if (fd_ < 0) throw FileError("The file is no longer open for writing.");
  const char* data = buffer_.data();
  std::size_t left = buffer_.size();
  while (left > 0) {
    const ssize_t put = ::write(fd_, data, left);
    if (put < 0) {
      if (errno == EINTR) continue;
      throw SystemError(errno);
    }
    data += put;
    left -= static_cast<std::size_t>(put);
  }
  if (sync_ == WriteSync::kEachFile && ::fsync(fd_) != 0) throw SystemError(errno);
  written_ = true;
  KeepSpareBuffer(buffer_);
}

void SafeFileWriter::Publish(bool syncFolder) {
  if (!written_) Write();
  if (std::rename(tempPath_.c_str(), path_.c_str()) != 0) throw SystemError(errno);
  published_ = true;
  if (syncFolder && sync_ == WriteSync::kEachFile) SyncFolder(FolderPart(path_));
}

void SafeFileWriter::Commit() {
  Write();
  Publish();
}

void SyncFiles(const std::vector<std::string>& paths) {
  std::vector<std::string> folders;
  for (const std::string& path : paths) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw FileError(path + ": " + ErrorText(errno), std::error_code(errno, std::generic_category()));
    const bool synced = ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    if (!synced) throw FileError(path + ": " + ErrorText(error), std::error_code(error, std::generic_category()));
    std::string folder = FolderPart(path);
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(std::move(folder));
  }
  for (const std::string& folder : folders) SyncFolder(folder);
}

bool SyncFileSystem(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::syncfs(fd) == 0;
  ::close(fd);
  return synced;
}

std::vector<std::string> ReadTextLines(const std::string& path) {
  ValueReader in(path);
  std::vector<std::string> lines;
  while (in.HasLine()) lines.push_back(in.Line());
  return lines;
}

}  // namespace parvane
