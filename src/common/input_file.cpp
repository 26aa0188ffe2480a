/*
 * Opens a file for reading only once it has been shown to be a regular file, both by path before
 * the open and by descriptor after it. Each refusal or system error is thrown as a FileError whose
 * text is a sentence about the file or the system's message for errno. An InputFile owns its
 * descriptor alone: moves hand it over and leave -1 behind, and the destructor closes it. ReadAll
 * reads up to the size recorded at the open.
 */
#include "common/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

#include "common/text_file.h"

namespace parvane {

namespace {

std::string ErrorText(int error) { return std::generic_category().message(error); }

// An empty string means a regular file. Any other kind gets a sentence, with a general one for
// kinds not named here.
std::string KindOf(const struct stat& st) {
  if (S_ISDIR(st.st_mode)) return "It is a folder, not a file.";
  if (S_ISFIFO(st.st_mode)) return "It is a pipe, not a file, and is not read.";
  if (S_ISSOCK(st.st_mode)) return "It is a socket, not a file, and is not read.";
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "It is a device, not a file, and is not read.";
  if (!S_ISREG(st.st_mode)) return "It is not a regular file and is not read.";
  return {};
}

}  // namespace

std::string NotARegularFile(const std::string& path) {
  struct stat st {};
  // A path that cannot be stat'ed is not refused here, so the open that follows reports the
  // system's own error for it.
  if (::stat(path.c_str(), &st) != 0) return {};
  return KindOf(st);
}

InputFile InputFile::Open(const std::string& path, std::uint64_t maxBytes) {
  // The kind is checked before the open, since opening some devices already acts on them;
  // the open itself never waits (O_NONBLOCK), and the descriptor is checked again so a file
  // swapped in between is still refused.
  if (std::string kind = NotARegularFile(path); !kind.empty()) throw FileError(kind);
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) throw FileError(ErrorText(errno));
  // The file owns the descriptor from here on, so each throw below closes it through the
  // destructor.
  InputFile file(fd, 0);
  struct stat st {};
  if (::fstat(fd, &st) != 0) throw FileError(ErrorText(errno));
  if (std::string kind = KindOf(st); !kind.empty()) throw FileError(kind);
  file.size_ = static_cast<std::uint64_t>(st.st_size);
  if (file.size_ > maxBytes)
    throw FileError("It holds " + std::to_string(file.size_) + " bytes, more than a file of this kind can (" +
                    std::to_string(maxBytes) + ").");
  // Clears the non-blocking flag so later reads wait for data as usual; if the flags cannot be
  // read, they are left as they are.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return file;
}

InputFile::InputFile(InputFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), size_(other.size_) {}

// The self-move check keeps the descriptor from being closed and then taken back; otherwise the
// old descriptor is closed first.
InputFile& InputFile::operator=(InputFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    size_ = other.size_;
  }
  return *this;
}

InputFile::~InputFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::size_t InputFile::Read(char* into, std::size_t size) {
  for (;;) {
    const ssize_t got = ::read(fd_, into, size);
    if (got >= 0) return static_cast<std::size_t>(got);
    // A read interrupted by a signal is retried; any other error is thrown.
    if (errno != EINTR) throw FileError(ErrorText(errno));
  }
}

// Reads from the current position. A file of 100 bytes at the open that has shrunk to 60 ends on a
// read of 0, and the string is cut to 60.
void InputFile::ReadAll(std::string& bytes) {
  bytes.resize(static_cast<std::size_t>(size_));
  std::size_t got = 0;
  while (got < bytes.size()) {
    const std::size_t n = Read(bytes.data() + got, bytes.size() - got);
    if (n == 0) break;
    got += n;
  }
  bytes.resize(got);
}

}  // namespace parvane
