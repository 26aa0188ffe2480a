#pragma once
// The one way the program opens a file it reads. Only regular files are read: a folder, a
// device (/dev/zero never ends) or a pipe (its open waits for a writer) is refused before a
// byte is read, with a message the caller shows after the path.

#include <cstddef>
#include <cstdint>
#include <string>

namespace parvane {

/// An open, readable regular file. Move-only; closes itself.
class InputFile {
 public:
  /// Opens `path` for reading; throws FileError (declared in text_file.h) when it is not a
  /// regular file, cannot be opened, or is larger than `maxBytes`.
  static InputFile Open(const std::string& path, std::uint64_t maxBytes = UINT64_MAX);

  InputFile(InputFile&& other) noexcept;
  InputFile& operator=(InputFile&& other) noexcept;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  ~InputFile();

  /// Reads up to `size` bytes; 0 at the end of the file. Throws FileError on a read error.
  std::size_t Read(char* into, std::size_t size);

  /// Reads the rest of the file, up to its size when it was opened, into `bytes` (replacing
  /// what it held, keeping its room): fewer bytes when the file has shrunk since. Throws
  /// FileError on a read error.
  void ReadAll(std::string& bytes);

  /// Size of the file when it was opened.
  std::uint64_t Size() const { return size_; }

 private:
  InputFile(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
  int fd_ = -1;
  std::uint64_t size_ = 0;
};

/// Why `path` cannot be read as a file, or "" when it is a regular file (or does not exist,
/// which the open reports). Does not open the file.
std::string NotARegularFile(const std::string& path);

}  // namespace parvane
